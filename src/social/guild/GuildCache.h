#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/social/GuildRecords.h"
#include "engine/core/Event.h"
#include "foundation/util/DateTime.h"
#include "foundation/util/OrderedMap.h"

namespace corvel {

/// The player's guild as the client last learnt it. A player in no guild has no id.
class Guild final {
public:
    static constexpr int GUILD_NAME_MIN_LENGTH = 3;
    static constexpr int GUILD_NAME_MAX_LENGTH = 20;
    static constexpr std::string_view GUILD_NAME_REGEX = "^[a-zA-Z0-9]*$";

    /// None gives the state of no guild.
    void SetState(const GuildStateData* state);
    void UpdateEntryProcess(GuildEntryProcess entryProcess) { EntryProcess = entryProcess; }
    void UpdateGuildRankData(std::optional<GuildRankData> rankData) { GuildRanks = std::move(rankData); }

    /// Whether the character is a member allowed the permission. None asks for plain membership; the
    /// leader may do everything; a rank that the table does not list may do nothing.
    bool IsPermittedMember(const std::string& charID, GuildPermission permission) const;
    /// The same for the player's own character.
    bool IsPermittedMember(GuildPermission permission) const;

    int MemberCount() const { return static_cast<int>(Members.size()); }
    /// The member cap at the guild's level, from the guild settings; -1 when they do not say.
    std::int32_t MemberCap() const;

    std::optional<std::string> GuildID;
    std::string Name;
    std::int32_t Level = 0;
    std::int64_t TotalXp = 0;
    GuildEntryProcess EntryProcess = GuildEntryProcess::None;
    std::string RecruitmentMessage;
    std::optional<GuildRankData> GuildRanks;
    std::vector<GuildMemberData> Members;
    std::string AnnouncementMessage;
    DateTime LastAnnouncementMessageChange;
};

/// The client's copy of the player's guild, its roster and its pending applications, each with the
/// server time of its last sync. Screens refresh a part that is more than a minute old before showing
/// it; the cache never fetches by itself.
class GuildCache final {
public:
    using Duration = corvel::Duration;
    static constexpr Duration ONE_MINUTE = Duration(DateTime::TICKS_PER_MINUTE);

    bool IsInGuild() const { return cachedGuild.GuildID.has_value(); }
    bool IsGuildUpToDate(std::optional<Duration> lastUpdateTimeSpan = std::nullopt) const;
    bool IsRosterUpToDate(std::optional<Duration> lastUpdateTimeSpan = std::nullopt) const;
    bool IsApplicationListUpToDate(std::optional<Duration> lastUpdateTimeSpan = std::nullopt) const;

    /// Stores a sync of the guild state; none means the player is in no guild. A change of guild id
    /// empties the roster and the applications and raises OnNotInSameGuildAnyMore; OnGuildChanged last.
    void UpdateCachedGuild(const GuildStateData* state);
    void UpdateCachedRoster(const std::vector<GuildRosterData>* roster);
    void UpdateCachedApplicationList(const std::vector<GuildApplicationData>* applications);
    void UpdateLevelAndExperience(std::int32_t level, std::int64_t totalXp);
    /// Removes the applicant's applications; OnApplicationListChanged is raised even when none was there.
    void RemoveApplicationByApplicantID(const std::string& charID);
    /// Forgets the guild after the server said the client is out of sync. The last guild id is kept, so
    /// a sync that finds the same guild again does not count as a change of guild.
    void Wipe();

    /// Whether the player has seen the current announcement of this guild; kept on the device.
    bool HasViewedLatestGuildAnnouncement() const;
    void SetHasViewedLatestGuildAnnouncement(bool viewed);

    /// Marks the roster never synced, without an event.
    void InvalidateRoster() { LastSyncedRoster = DateTime::MinValue(); }

    Guild cachedGuild;
    std::vector<GuildRosterData> cachedRoster;
    std::vector<GuildApplicationData> cachedApplicationList;
    DateTime LastSyncedGuild;
    DateTime LastSyncedRoster;
    DateTime LastSyncedApplicationList;
    std::optional<std::string> lastGuildID;

    engine::Event<> OnNotInSameGuildAnyMore;
    engine::Event<> OnGuildChanged;
    engine::Event<> OnRosterChanged;
    engine::Event<> OnApplicationListChanged;

    /// The root's guild cache, or none before the root has one.
    static std::shared_ptr<GuildCache> Current();

private:
    static bool Fresh(DateTime synced, std::optional<Duration> span);
    void WipeSubCaches();
};

/// A rank's permissions as a flag for each permission from EditBanner to Invite, in value order. A rank
/// that the table does not list gives an empty map.
OrderedMap<GuildPermission, bool> GetPermissionsForRankAsBoolMap(const GuildRankData& ranks, GuildRank rank);
/// The experience that unlocks the level; the largest 64-bit value outside the table.
std::int64_t GetXpRequiredToUnlockLevel(const GuildSettingsData& settings, std::int32_t level);
struct GuildPermission_EXT {
    /// The name shown for a permission; "..." for those without one.
    static std::string GetNameText(GuildPermission permission);
};

struct GuildUtil {
    /// Runs the action with a guild state at most a minute old: at once when the cache is that fresh, else
    /// once a fetch behind the loading screen has brought it. A refused fetch shows the server's error and
    /// runs nothing.
    static void WithUpToDateGuildData(std::function<void()> action);
};

struct ErrorHandlingUtil {
    /// The error box of a refused guild request: the guild's own texts for an existing membership and a
    /// taken name, nothing for running out of log-in rewards, else the server's reason with its code.
    static void ShowAsError(std::int16_t code, const std::optional<std::string>& reason);
    /// Wipes the guild cache when the server says the client's guild is out of sync.
    static void HandleIfGuildSyncError(std::int16_t code);
};

}  // namespace corvel

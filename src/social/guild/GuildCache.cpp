/*
 * Keeps the client's copy of the player's guild, roster and applications in step with the server's
 * answers and tells listeners of changes. A full sync enters through one of the UpdateCached
 * methods, which stores the data, stamps it with the server time and only then raises its event;
 * the freshness checks later compare that stamp with a span. lastGuildID outlives a wipe and
 * decides whether a sync means another guild. WithUpToDateGuildData builds on this by running an
 * action at once on fresh data or after a request. The other functions read the permission and
 * experience tables and word the errors.
 */
#include "social/guild/GuildCache.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "client/ClientViews.h"
#include "client/platform/SaveState.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/character/Character.h"
#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "data/core/ErrorCode.h"
#include "data/time/ServerTime.h"
#include "engine/core/Enum.h"
#include "social/guild/GuildRequests.h"
#include "world/flows/GuildSync.h"

namespace corvel {

// Replaces the whole state, with null resetting it to that of a new Guild. A field added to Guild
// must be copied here too, or it would keep its value from the previous sync.
void Guild::SetState(const GuildStateData* state) {
    if (!state) {
        *this = Guild();
        return;
    }
    // The server sends an empty id for no guild as readily as no id at all.
    GuildID = state->guildID.empty() ? std::nullopt : std::optional(state->guildID);
    Name = state->name;
    Level = state->level;
    TotalXp = state->totalXp;
    EntryProcess = state->entryProcess;
    RecruitmentMessage = state->recruitmentMessage;
    AnnouncementMessage = state->announcementMessage;
    LastAnnouncementMessageChange = state->lastAnnouncementMessageChange;
    GuildRanks = state->guildRanks;
    Members = state->members;
}

bool Guild::IsPermittedMember(const std::string& charID, GuildPermission permission) const {
    const auto member = std::ranges::find(Members, charID, &GuildMemberData::charID);
    // Membership is settled before anything else, so even GuildPermission::None is refused to a
    // character who is not in the list.
    if (member == Members.end()) return false;
    if (permission == GuildPermission::None || member->rank == GuildRank::Leader) return true;
    // Without a rank table only the leader, already accepted above, has any permission beyond
    // membership.
    if (!GuildRanks) return false;
    const auto granted = GuildRanks->rankPermissions.find(member->rank);
    if (granted == GuildRanks->rankPermissions.end()) return false;
    return std::ranges::find(granted->second, permission) != granted->second.end();
}

bool Guild::IsPermittedMember(GuildPermission permission) const {
    const auto& id = Corvel2::Instance().character().ID;
    return id && IsPermittedMember(*id, permission);
}

std::int32_t Guild::MemberCap() const {
    const auto& settings = Codex::GuildSettings().Content();
    return settings ? settings->GetMemberCapAtLevel(Level) : -1;
}

bool GuildCache::Fresh(DateTime synced, std::optional<Duration> span) {
    // MinValue marks data that was never synced or has been invalidated, and it is stale whatever
    // span is asked for.
    if (synced == DateTime::MinValue()) return false;
    // The comparison is strict: with the default span, data synced 59 seconds ago is fresh and
    // data synced exactly 60 seconds ago is not.
    return synced > ServerTime::Now() - span.value_or(ONE_MINUTE);
}

bool GuildCache::IsGuildUpToDate(std::optional<Duration> span) const {
    return Fresh(LastSyncedGuild, span);
}

bool GuildCache::IsRosterUpToDate(std::optional<Duration> span) const {
    return Fresh(LastSyncedRoster, span);
}

bool GuildCache::IsApplicationListUpToDate(std::optional<Duration> span) const {
    return Fresh(LastSyncedApplicationList, span);
}

// Clearing the stamps along with the lists makes the freshness checks report them stale, so an
// emptied list is not taken for one the server sent empty.
void GuildCache::WipeSubCaches() {
    cachedRoster.clear();
    LastSyncedRoster = DateTime::MinValue();
    OnRosterChanged.Raise();
    cachedApplicationList.clear();
    LastSyncedApplicationList = DateTime::MinValue();
    OnApplicationListChanged.Raise();
}

void GuildCache::UpdateCachedGuild(const GuildStateData* state) {
    cachedGuild.SetState(state);
    LastSyncedGuild = ServerTime::Now();
    // Compared with lastGuildID rather than the cached id, which Wipe clears. After guild A, a
    // wipe and a sync of A nothing counts as changed, while a sync of B does. A first guild counts
    // as a change as well, since no id differs from any id.
    if (lastGuildID != cachedGuild.GuildID) {
        lastGuildID = cachedGuild.GuildID;
        WipeSubCaches();
        OnNotInSameGuildAnyMore.Raise();
    }
    OnGuildChanged.Raise();
}

void GuildCache::UpdateCachedRoster(const std::vector<GuildRosterData>* roster) {
    // Null stands for an empty roster and is still stamped below, so it counts as synced and
    // fresh.
    cachedRoster = roster ? *roster : std::vector<GuildRosterData>();
    LastSyncedRoster = ServerTime::Now();
    OnRosterChanged.Raise();
}

void GuildCache::UpdateCachedApplicationList(const std::vector<GuildApplicationData>* applications) {
    cachedApplicationList = applications ? *applications : std::vector<GuildApplicationData>();
    LastSyncedApplicationList = ServerTime::Now();
    OnApplicationListChanged.Raise();
}

// Leaves LastSyncedGuild alone, because only these two values are new and the rest of the guild is
// as old as before.
void GuildCache::UpdateLevelAndExperience(std::int32_t level, std::int64_t totalXp) {
    cachedGuild.Level = level;
    cachedGuild.TotalXp = totalXp;
    OnGuildChanged.Raise();
}

void GuildCache::RemoveApplicationByApplicantID(const std::string& charID) {
    std::erase_if(cachedApplicationList,
                  [&](const GuildApplicationData& application) { return application.charID == charID; });
    OnApplicationListChanged.Raise();
}

// Leaves lastGuildID as it is and raises the event without comparing ids, so listeners hear of
// every wipe.
void GuildCache::Wipe() {
    cachedGuild.SetState(nullptr);
    LastSyncedGuild = DateTime::MinValue();
    WipeSubCaches();
    OnNotInSameGuildAnyMore.Raise();
}

bool GuildCache::HasViewedLatestGuildAnnouncement() const {
    const auto record = SaveState::GuildAnnouncementViewed();
    // The device holds a single record, so one written for another guild says nothing about this
    // one and counts as not viewed.
    if (!record || !lastGuildID || record->guildID != *lastGuildID) return false;
    return record->lastSeenMessage >= cachedGuild.LastAnnouncementMessageChange;
}

// With a change at .1234567 seconds, the stored .123 would fall before it and the announcement
// would look unseen; adding a millisecond stores .124, which passes the >= in
// HasViewedLatestGuildAnnouncement. Marking it not viewed stores the earliest date instead.
void GuildCache::SetHasViewedLatestGuildAnnouncement(bool viewed) {
    GuildAnnouncementViewedData record;
    record.guildID = lastGuildID.value_or(std::string());
    // The stored date keeps whole milliseconds only, so one more makes it at or after the change.
    record.lastSeenMessage =
        viewed ? cachedGuild.LastAnnouncementMessageChange.AddMilliseconds(1) : DateTime::MinValue();
    SaveState::SetGuildAnnouncementViewed(record);
}

std::shared_ptr<GuildCache> GuildCache::Current() {
    return Corvel2::Instance().Part<GuildCache>();
}

// Reads the table alone, without the leader's exemption that IsPermittedMember grants: a leader
// rank missing from the table gives an empty map here. For a listed rank, a permission it lacks is
// present as false.
OrderedMap<GuildPermission, bool> GetPermissionsForRankAsBoolMap(const GuildRankData& ranks, GuildRank rank) {
    OrderedMap<GuildPermission, bool> flags;
    const auto granted = ranks.rankPermissions.find(rank);
    if (granted == ranks.rankPermissions.end()) return flags;
    for (const auto permission : engine::EnumValues<GuildPermission>()) {
        if (permission == GuildPermission::None) continue;
        flags.insert_or_assign(permission,
                               std::ranges::find(granted->second, permission) != granted->second.end());
    }
    return flags;
}

std::int64_t GetXpRequiredToUnlockLevel(const GuildSettingsData& settings, std::int32_t level) {
    // Levels count from 1 and the table from 0, so with three entries level 3 reads index 2, while
    // levels 0 and 4 give the maximum. The size is cast to a signed type to keep the comparison
    // signed.
    if (level < 1 || level > static_cast<std::int64_t>(settings.xpRequiredPerLevel.size()))
        return std::numeric_limits<std::int64_t>::max();
    return settings.xpRequiredPerLevel[static_cast<std::size_t>(level - 1)];
}

std::string GuildPermission_EXT::GetNameText(GuildPermission permission) {
    switch (permission) {
        case GuildPermission::EditBanner:
            return "Edit Banner";
        case GuildPermission::EditRank:
            return "Edit Ranks";
        case GuildPermission::ChangeAnnouncement:
            return "Edit Announcements";
        case GuildPermission::KickMember:
            return "Kick Players From Guild";
        case GuildPermission::ChangeRank:
            return "Promote / Demote Players";
        case GuildPermission::ChangeRecruitmentStatus:
            return "Change Recruitment Status";
        case GuildPermission::EditRecruitment:
            return "Edit Recruitment Message";
        case GuildPermission::AcceptApplications:
            return "Accept Applications";
        case GuildPermission::SummonGuildInstances:
            return "Summon Guild Instances";
        case GuildPermission::StartCampaign:
            return "Start Campaigns";
        case GuildPermission::Invite:
            return "Invite Players to Guild";
        default:
            return "...";
    }
}

// The action may run before this returns or later from the request's answer, so whatever it
// captures must stay valid until then.
void GuildUtil::WithUpToDateGuildData(std::function<void()> action) {
    const auto cache = GuildCache::Current();
    auto* server = Server::Instance();
    // With no server there is nothing to ask, and the action runs on whatever the cache holds.
    // With a server but no cache, the request is sent.
    if (!server || (cache && cache->IsGuildUpToDate(GuildCache::ONE_MINUTE))) {
        if (action) action();
        return;
    }
    auto request = std::make_shared<GetGuildRequest>();
    // The answer has updated the cache by the time it is reported, while the loading screen still holds.
    request->OnSuccess.Add([action = std::move(action)] {
        const auto fresh = GuildCache::Current();
        // Success alone does not prove that the cache was filled, so its freshness is checked
        // again before the action may rely on it.
        if (fresh && fresh->IsGuildUpToDate(GuildCache::ONE_MINUTE)) {
            if (action) action();
        } else {
            ClientViews::Current().ShowMessageBoxAsError("Error", "Failed to determine guild membership",
                                                         "OK", nullptr);
        }
    });
    request->OnError.Add([](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
        ClientViews::Current().ShowAsError(code, reason.value_or(""));
    });
    // The handlers and the loading screen are tied to the request before it is sent, so they are
    // in place for its answer.
    HoldLoadingScreenUntilAnswered(request);
    server->SendRequest(request);
}

void ErrorHandlingUtil::ShowAsError(std::int16_t code, const std::optional<std::string>& reason) {
    auto& views = ClientViews::Current();
    switch (code) {
        case ErrorCode::ALREADY_IN_GUILD:
            views.ShowMessageBoxAsError("Error", "Already in a guild.", "OK", nullptr);
            return;
        case ErrorCode::GUILD_NAME_IN_USE:
            views.ShowMessageBoxAsError("Error", "Guild name is already in use.", "OK", nullptr);
            return;
        case ErrorCode::OUT_OF_LOGIN_REWARDS:
            return;
        default:
            // A reason of "Guild is full" with code 7 reads "Guild is full (code: 7)"; without a
            // reason only the code part is shown.
            views.ShowMessageBoxAsError("Error", fmt::format("{} (code: {})", reason.value_or(""), code),
                                        "OK", nullptr);
    }
}

void ErrorHandlingUtil::HandleIfGuildSyncError(std::int16_t code) {
    // The guild cache hears of it through the one signal that the world's requests raise too.
    corvel::HandleIfGuildSyncError(code);
}

}  // namespace corvel

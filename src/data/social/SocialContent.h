#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/scene/Fields.h"
#include "foundation/util/OrderedMap.h"

namespace corvel {

CORVEL_ENUM(GuildRank, std::int32_t, None = 0, Recruit = 1, Member = 2, Veteran = 3, Officer = 4, Leader = 5)
CORVEL_ENUM(GuildPermission, std::int32_t, None = 0, EditBanner = 1, EditRank = 2, ChangeAnnouncement = 3,
            KickMember = 4, ChangeRank = 5, ChangeRecruitmentStatus = 6, EditRecruitment = 7,
            AcceptApplications = 8, SummonGuildInstances = 9, StartCampaign = 10, GvG = 11, Invite = 12)
CORVEL_ENUM(GuildEntryProcess, std::int32_t, None = 0, Open = 1, InviteOnly = 2, DevGuild = 3)

/// The names of a guild's ranks and what each may do.
class GuildRankData final {
public:
    void Describe(engine::Fields& fields);
    static constexpr std::string_view KICK_TEXT = "Kick";

    OrderedMap<GuildRank, std::string> rankNames;
    /// Sets: each permission once.
    OrderedMap<GuildRank, std::vector<GuildPermission>> rankPermissions;
};

/// The rules of guilds: the codex page "GuildSettings".
class GuildSettingsData final {
public:
    void Describe(engine::Fields& fields);
    /// The member cap at a level from 1 to the table's length; -1 otherwise.
    std::int32_t GetMemberCapAtLevel(std::int32_t level) const;

    std::int32_t maxLevel = 0;
    /// Entry i is the experience that unlocks level i + 1.
    std::vector<std::int32_t> xpRequiredPerLevel;
    /// Shown by the permission screen when the player is in no guild.
    std::optional<GuildRankData> defaultRanks;
    /// Entry i is the member cap at level i + 1.
    std::vector<std::int32_t> memberCountPerLvl;
    std::int32_t creationCost = 0;
    std::int32_t joinCooldown = 0;
    std::int32_t daysToGuildMemberExpiration = 0;
    std::int32_t guildVsGuildLevelUnlock = 0;
    std::int32_t allowedGuildApplicationSize = 0;
    std::int32_t maxGuildsPerPage = 0;
};

/// The banned and the allowed words of player texts: the codex page "ProfanityFilter".
class ProfanityFilterData final {
public:
    void Describe(engine::Fields& fields);
    ProfanityFilterData() = default;
    ProfanityFilterData(std::vector<std::string> words, std::vector<std::string> allowed)
        : words(std::move(words)), allowed(std::move(allowed)) {}
    const std::vector<std::string>& Words() const { return words; }
    const std::vector<std::string>& Allowed() const { return allowed; }

    std::vector<std::string> words;
    std::vector<std::string> allowed;
};

}  // namespace corvel

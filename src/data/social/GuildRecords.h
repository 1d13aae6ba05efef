#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/social/SocialContent.h"
#include "engine/core/Enum.h"
#include "engine/scene/Fields.h"
#include "foundation/util/DateTime.h"
#include "foundation/util/SortOrder.h"

namespace corvel {

CORVEL_ENUM(GuildSort, std::int32_t, Name = 0, Level = 1, Members = 2)

class GuildMemberData final {
public:
    void Describe(engine::Fields& fields);

    std::string charID;
    GuildRank rank = GuildRank::None;
    DateTime joined;
};

/// The server's state of the player's guild ("guildstate").
class GuildStateData final {
public:
    void Describe(engine::Fields& fields);

    std::string guildID;
    std::string name;
    std::int32_t level = 0;
    std::int64_t totalXp = 0;
    GuildEntryProcess entryProcess = GuildEntryProcess::None;
    std::string recruitmentMessage;
    std::string announcementMessage;
    DateTime lastAnnouncementMessageChange;
    std::optional<GuildRankData> guildRanks;
    std::vector<GuildMemberData> members;
};

/// One line of the guild roster.
class GuildRosterData final {
public:
    void Describe(engine::Fields& fields);

    std::string charID;
    std::string charName;
    std::int32_t playerLevel = 0;
    DateTime lastLoginDate;
    GuildRank rank = GuildRank::None;
    DateTime joinedDate;
};

/// One pending application to the guild.
class GuildApplicationData final {
public:
    void Describe(engine::Fields& fields);

    std::string guildID;
    /// The applicant.
    std::string charID;
    std::string message;
    DateTime date;
    /// The applicant's name.
    std::string name;
    std::int32_t level = 0;
};

/// One entry of the guild list.
class GuildDisplayData final {
public:
    void Describe(engine::Fields& fields);

    std::string guildID;
    std::string name;
    std::int32_t level = 0;
    std::int32_t memberCount = 0;
    GuildEntryProcess entryProcess = GuildEntryProcess::None;
    std::string recruitmentMessage;
};

/// The search filter of the guild list.
class GuildListFilterData final {
public:
    void Describe(engine::Fields& fields);
    GuildListFilterData() = default;
    /// Any guild of that name: any size, level 1 up, either recruitment.
    explicit GuildListFilterData(std::string name)
        : name(std::move(name)),
          maxMembers(2147483647),
          minGuildLevel(1),
          openRecruitment(true),
          applicationRecruitment(true) {}

    std::string name;
    std::int32_t minMembers = 0;
    std::int32_t maxMembers = 0;
    std::int32_t minGuildLevel = 0;
    bool openRecruitment = false;
    bool applicationRecruitment = false;
};

/// When the player last saw the guild's announcement; kept on the device.
class GuildAnnouncementViewedData final {
public:
    void Describe(engine::Fields& fields);

    std::string guildID;
    DateTime lastSeenMessage;
};

}  // namespace corvel

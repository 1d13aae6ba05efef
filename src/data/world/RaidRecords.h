#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/battle/AbilityRecords.h"
#include "data/items/ItemQtyRef.h"
#include "engine/core/Enum.h"
#include "engine/scene/Fields.h"
#include "foundation/util/DateTime.h"

namespace corvel {

CORVEL_ENUM(RaidType, std::int32_t, Public = 0, Guild = 1)

/// The rewards for reaching an amount of damage in a raid.
struct RaidDamageRewardsTier {
    std::int64_t damageMinimum = 0;
    std::vector<ItemQtyRef> earnedLoot;
    std::string earnedLootPoolID;

    void Describe(engine::Fields& fields);
};

/// A raid of the "Raids" book.
struct RaidContentData {
    std::string raidContentID;
    RaidType type = RaidType::Public;
    /// The resource that raid attacks spend.
    std::string resourceCostID;
    std::string assetID;
    std::string displayName;
    std::string bossIconAssetID;
    std::vector<RaidDamageRewardsTier> personalDamageTiers;
    std::vector<RaidDamageRewardsTier> communityDamageTiers;
    /// Paid once per player.
    std::vector<RaidDamageRewardsTier> firstTimeDamageTiers;
    std::string abilityIconAssetID;
    /// The attacks offered in the raid.
    std::vector<RaidAbilityData> abilities;

    void Describe(engine::Fields& fields);
};

struct RaidPlayerData {
    std::string charID;
    std::string raidContentID;
    std::int64_t damageContributed = 0;

    void Describe(engine::Fields& fields);
};

struct FirstTimeRaidPlayerData {
    std::string charID;
    std::string raidContentID;
    /// The first-time tiers already earned; the server sends each once.
    std::vector<std::int64_t> firstTimeRewardsTiers;

    void Describe(engine::Fields& fields);
};

struct RaidDamageInfo {
    std::int64_t playerDamage = 0;
    std::int64_t communityDamage = 0;

    void Describe(engine::Fields& fields);
};

struct LeaderboardEntryData {
    std::string charID;
    std::string displayName;
    std::int32_t rank = 0;
    std::int64_t points = 0;

    void Describe(engine::Fields& fields);
};

struct LeaderboardData {
    std::vector<LeaderboardEntryData> topRanked;
    std::optional<LeaderboardEntryData> personalRank;

    void Describe(engine::Fields& fields);
};

/// Known to the JSON reader by its tag; no flow of the client uses it.
struct RaidRef {
    RaidType type = RaidType::Public;
    std::string typeID;

    void Describe(engine::Fields& fields);
};

/// Known to the JSON reader by its tag; no flow of the client uses it.
struct RaidStateData {
    std::string id;
    std::string raidContentID;
    DateTime startDate;
    DateTime endDate;
    bool looted = false;
    std::optional<RaidRef> raidRef;
    std::vector<RaidPlayerData> members;

    void Describe(engine::Fields& fields);
};

}  // namespace corvel

/*
 * Describes the raid content, player, leaderboard and state records, one field call per member.
 * Tiers, leaderboard entries, raid references and raid members are nested in larger records and
 * have their own Describe here. The functions compute nothing and keep no state, so a new member
 * stays outside the described data until it gets a line here.
 */
#include "data/world/RaidRecords.h"

namespace corvel {

void RaidDamageRewardsTier::Describe(engine::Fields& fields) {
    fields("damageMinimum", damageMinimum);
    fields("earnedLoot", earnedLoot);
    fields("earnedLootPoolID", earnedLootPoolID);
}

void RaidContentData::Describe(engine::Fields& fields) {
    fields("raidContentID", raidContentID);
    fields("type", type);
    fields("resourceCostID", resourceCostID);
    fields("assetID", assetID);
    fields("displayName", displayName);
    fields("bossIconAssetID", bossIconAssetID);
    // The three lists share one tier type, so only the key tells them apart; swapping two of them
    // would still compile.
    fields("personalDamageTiers", personalDamageTiers);
    fields("communityDamageTiers", communityDamageTiers);
    fields("firstTimeDamageTiers", firstTimeDamageTiers);
    fields("abilityIconAssetID", abilityIconAssetID);
    fields("abilities", abilities);
}

void RaidPlayerData::Describe(engine::Fields& fields) {
    fields("charID", charID);
    fields("raidContentID", raidContentID);
    fields("damageContributed", damageContributed);
}

void FirstTimeRaidPlayerData::Describe(engine::Fields& fields) {
    fields("charID", charID);
    fields("raidContentID", raidContentID);
    // Plain 64-bit numbers, not tier records like the lists in RaidContentData.
    fields("firstTimeRewardsTiers", firstTimeRewardsTiers);
}

void RaidDamageInfo::Describe(engine::Fields& fields) {
    fields("playerDamage", playerDamage);
    fields("communityDamage", communityDamage);
}

void LeaderboardEntryData::Describe(engine::Fields& fields) {
    fields("charID", charID);
    fields("displayName", displayName);
    fields("rank", rank);
    fields("points", points);
}

void LeaderboardData::Describe(engine::Fields& fields) {
    fields("topRanked", topRanked);
    // Optional, so a leaderboard can come without a personal entry.
    fields("personalRank", personalRank);
}

void RaidRef::Describe(engine::Fields& fields) {
    fields("type", type);
    fields("typeID", typeID);
}

void RaidStateData::Describe(engine::Fields& fields) {
    fields("id", id);
    fields("raidContentID", raidContentID);
    fields("startDate", startDate);
    fields("endDate", endDate);
    fields("looted", looted);
    fields("raidRef", raidRef);
    fields("members", members);
}

}  // namespace corvel

/*
 * Checks the rank, level and purchase rules with small tables whose results can be worked out by
 * hand. ThreeShardRanks and LevelRule build the rules that several tests share, so changing a
 * number there changes the expected values in each of them.
 */
#include <gtest/gtest.h>

#include "data/rules/RuleContentData.h"

namespace corvel {
namespace {

// Each inner pair is the shard cost and then the gold cost of one rank.
ShardRankContentData ThreeShardRanks() {
    return ShardRankContentData({{{10, 100}}, {{20, 200}}, {{30, 300}}});
}

TEST(ShardRankRule, UnlockSumsShardsButChargesOnlyTheLastRanksGold) {
    const auto rule = ThreeShardRanks();
    EXPECT_EQ(rule.maxRank, 3);
    const struct {
        std::int32_t rank;
        std::int64_t shards, gold;
    } cases[] = {{3, 60, 300}, {2, 30, 200}, {1, 10, 100}, {0, 0, 0}, {-4, 0, 0}};
    // Rank 3 needs 10 + 20 + 30 = 60 shards but only its own 300 gold. Ranks of zero or below cost
    // nothing.
    for (const auto& [rank, shards, gold] : cases) {
        const auto cost = rule.GetCostForUnlock(rank);
        EXPECT_EQ(cost.shards, shards) << "rank " << rank;
        EXPECT_EQ(cost.gold, gold) << "rank " << rank;
    }
    // A rank above the table throws, while one below it gives a zero cost.
    EXPECT_THROW(rule.GetCostForUnlock(4), std::out_of_range);
}

TEST(ShardRankRule, RanksCountFromOne) {
    const auto rule = ThreeShardRanks();
    EXPECT_FALSE(rule.GetShardRankInfoForRank(0));
    EXPECT_FALSE(rule.GetShardRankInfoForRank(4));
    ASSERT_TRUE(rule.GetShardRankInfoForRank(1));
    // Rank 1 is the first entry of the list and rank 3 the last. Ranks 0 and 4 give an empty
    // result, so the value is tested before it is read.
    EXPECT_EQ(rule.GetShardRankInfoForRank(1)->cost.shards, 10);
    EXPECT_EQ(rule.GetShardRankInfoForRank(3)->cost.gold, 300);

    const TrainingRankContentData training({{{1, 2, 3, 4}}});
    EXPECT_EQ(training.maxRank, 1);
    EXPECT_EQ(training.GetTrainingRankInfoForRank(1)->cost.greaterSealCost, 3);
    EXPECT_FALSE(training.GetTrainingRankInfoForRank(2));
}

// With these numbers a level starts at 100 * level * level experience, so level 3 starts at 900.
AllyLevelContentData LevelRule() {
    AllyLevelContentData rule;
    rule.minLevel = 1;
    rule.maxLevel = 60;
    rule.xpPerLevelExponent = 2;
    rule.xpPerLevelMultiple = 100;
    rule.goldPerLevelExponent = 1.5f;
    rule.goldPerLevelMultiple = 10;
    return rule;
}

TEST(AllyLevelRule, ExperienceAtTheMinimumLevelIsTheWholeNextMinimum) {
    const auto rule = LevelRule();
    const struct {
        std::int32_t level;
        std::int64_t required;
    } cases[] = {{0, 400}, {1, 400}, {2, 500}, {59, 100 * (60 * 60 - 59 * 59)}, {60, 0}, {99, 0}};
    for (const auto& [level, required] : cases) {
        EXPECT_EQ(rule.CalcExperienceRequiredToNextLevel(level), required) << "level " << level;
    }
    EXPECT_EQ(rule.CalcMinimumExperienceForLevel(3), 900);
}

TEST(AllyLevelRule, GoldCountsFromTheMinimumLevelAndTruncates) {
    const auto rule = LevelRule();
    const struct {
        std::int64_t level, gold;
    } cases[] = {{0, 28}, {1, 28}, {2, 51}, {3, 80}, {60, 0}};
    for (const auto& [level, gold] : cases) {
        EXPECT_EQ(rule.CalcGoldCostForNextLevel(level), gold) << "level " << level;
    }
}

TEST(AllyLevelRule, HugeContentValuesSaturateInsteadOfOverflowing) {
    auto rule = LevelRule();
    rule.xpPerLevelExponent = 40;
    // 100 * 59 ^ 40 is far beyond 64 bits, so the result has to be limited before it is converted
    // to an integer.
    EXPECT_EQ(rule.CalcMinimumExperienceForLevel(59), INT64_MAX);
}

TEST(IAPInfoRule, ProductIdsMatchExactly) {
    IAPInfoContentData rule;
    rule.info["gems.small"] = {"Small gems", "$0.99", 99};
    ASSERT_NE(rule.GetEntry("gems.small"), nullptr);
    EXPECT_EQ(rule.GetEntry("gems.small")->palvPrice, 99);
    EXPECT_EQ(rule.GetEntry("Gems.Small"), nullptr);
}

TEST(RuleTags, EachKindHasItsTagAndUnknownTagsMakeNothing) {
    using Tags = engine::PolymorphicTags<RuleContentData>;
    for (const char* tag :
         {"ShardRankContentData", "TrainingRankContentData", "AllyLevelContentData", "IAPInfoContentData"}) {
        const auto rule = Tags::Make(tag);
        ASSERT_NE(rule, nullptr) << tag;
        EXPECT_EQ(Tags::Tag(*rule), tag);
    }
    EXPECT_EQ(Tags::Make("shardrankcontentdata"), nullptr);
    // An empty tag makes nothing, just like a tag in the wrong case.
    EXPECT_EQ(Tags::Make(""), nullptr);
}

}  // namespace
}  // namespace corvel

/*
 * Pins the arithmetic for level experience, stat point costs and the power rating, with rows
 * placed right at the points where a result changes. The functions are static and keep nothing
 * between calls here, so each row stands alone.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "data/formulas/Level.h"
#include "data/formulas/PowerLevel.h"
#include "data/formulas/StatPoint.h"

namespace corvel {
namespace {

TEST(Level, ExperienceForTheNextLevelSwitchesMultiplierAtTheCutoffs) {
    const struct {
        std::int32_t level;
        // Experience is the level times a multiplier of 14, then 15 from level 499 and 16 from
        // level 999: 498 x 14 = 6972, but 499 x 15 = 7485.
        std::int64_t experience;
    } cases[] = {{0, 0}, {1, 14}, {498, 6972}, {499, 7485}, {998, 14970}, {999, 15984}};
    for (const auto& [level, experience] : cases) {
        EXPECT_EQ(Level::CalcPlayerExperienceRequiredForNextLevel(level), experience) << "level " << level;
    }
}

TEST(Level, NegativeLevelsHaveNoMultiplier) {
    try {
        Level::CalcPlayerExperienceRequiredForNextLevel(-1);
        FAIL() << "a negative level has no cutoff";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Couldn't find a level that was less than or equal to level=-1");
    }
}

TEST(StatPoint, CostsRiseEveryFiveHundredValuesAndFallEveryThousandLevels) {
    const struct {
        std::int64_t from, to, level, cost;
    } cases[] = {
        {0, 499, 5, 499},
        {0, 500, 5, 501},
        {498, 502, 5, 7},
        {502, 498, 5, -7},
        {7, 7, 5, 0},
        {0, 1000, 1000, 499 + 500 + 2},  // one point off every band, never below 1
        {0, 1500, 0, 499 + 1000 + 1500 + 4},
    };
    for (const auto& [from, to, level, cost] : cases) {
        EXPECT_EQ(StatPoint::CostToIncreaseStat(from, to, level), cost)
            << from << " -> " << to << " at " << level;
    }
}

TEST(StatPoint, FinalCostIsDiscountedByLevelButAtLeastOne) {
    // Value 600 costs 2 and level 2500 takes off 2, which would leave 0, so the floor of 1
    // applies. Value 1600 costs 4, less 1 at level 1000, which gives 3.
    EXPECT_EQ(StatPoint::FinalCostOfStat(600, 2500), 1);
    EXPECT_EQ(StatPoint::FinalCostOfStat(1600, 1000), 3);
    EXPECT_EQ(StatPoint::UndiscountedCostOfStat(499), 1);
    EXPECT_EQ(StatPoint::UndiscountedCostOfStat(500), 2);
    EXPECT_EQ(StatPoint::DiscountAtLevel(1999), 1);
}

TEST(PowerLevel, RatesStatsInSinglePrecisionRoundingHalvesToEven) {
    const struct {
        PowerLevelStats stats;
        std::int64_t rating;
    } cases[] = {
        // 60/6 + (4+4)/4 + 12 + 100 x 0.07
        {{60, 10, 4, 12, 4, 100}, 31},
        // 0.5 from a sixth of the health: 30.5 goes to 30, 31.5 to 32
        {{3, 30, 0, 0, 0, 0}, 30},
        {{9, 30, 0, 0, 0, 0}, 32},
        // Defense quarters: 2 x 0.25 = 0.5 on top of 20 goes to 20, on 21 to 22
        {{0, 20, 1, 0, 1, 0}, 20},
        {{0, 21, 1, 0, 1, 0}, 22},
        // 50 x 0.07f lies just above 3.5 in single precision, so 3.5 + 10 rounds up to 14
        {{0, 10, 0, 0, 0, 50}, 14},
    };
    for (const auto& [stats, rating] : cases) {
        EXPECT_EQ(PowerLevel::FromLevelStats(stats), rating)
            << stats.health << " " << stats.physicalAttack << " " << stats.luck;
    }
}

}  // namespace
}  // namespace corvel

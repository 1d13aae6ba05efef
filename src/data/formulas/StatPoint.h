#pragma once

#include <cstdint>

namespace corvel {

/// The price, in stat points, of raising the hero's stats: each band of 500 values costs one point more
/// per step, and every 1000 character levels take one point off, never below 1.
class StatPoint {
public:
    static constexpr std::int64_t COST_PER_STAT_INCREASES_EVERY_X_POINTS = 500;
    static constexpr std::int64_t COST_PER_STAT_DECREASES_EVERY_X_LEVELS = 1000;

    static std::int64_t UndiscountedCostOfStat(std::int64_t statValue);
    static std::int64_t DiscountAtLevel(std::int64_t level);
    /// The price of the point that brings the stat to the value.
    static std::int64_t FinalCostOfStat(std::int64_t statValue, std::int64_t level);
    /// The points that moving a stat between two values costs; lowering it refunds the same amount.
    static std::int64_t CostToIncreaseStat(std::int64_t from, std::int64_t to, std::int64_t level);
};

}  // namespace corvel

/*
 * Prices stat increases by walking from one band of equal cost to the next instead of point by
 * point.
 */
#include "data/formulas/StatPoint.h"

#include <algorithm>
#include <stdexcept>

namespace corvel {

std::int64_t StatPoint::UndiscountedCostOfStat(std::int64_t statValue) {
    return statValue / COST_PER_STAT_INCREASES_EVERY_X_POINTS + 1;
}

std::int64_t StatPoint::DiscountAtLevel(std::int64_t level) {
    return level / COST_PER_STAT_DECREASES_EVERY_X_LEVELS;
}

std::int64_t StatPoint::FinalCostOfStat(std::int64_t statValue, std::int64_t level) {
    return std::max<std::int64_t>(1, UndiscountedCostOfStat(statValue) - DiscountAtLevel(level));
}

std::int64_t StatPoint::CostToIncreaseStat(std::int64_t from, std::int64_t to, std::int64_t level) {
    if (from == to) return 0;
    if (from > to) return -CostToIncreaseStat(to, from, level);
    constexpr auto band = COST_PER_STAT_INCREASES_EVERY_X_POINTS;
    std::int64_t total = 0;
    // From 498 to 502 at level 0, one step to 499 costs 1, then three steps to 502 cost 2 each, 7
    // in all.
    while (from < to) {
        // The last value of the band that holds from + 1.
        const auto next = std::min(to, from + band - (from + 1) % band);
        // The remainder is at most 499, so each pass moves at least one value.
        if (next <= from) throw std::logic_error("Infinite loop averted");
        total += (next - from) * FinalCostOfStat(from + 1, level);
        from = next;
    }
    return total;
}

}  // namespace corvel

#include "data/formulas/PowerLevel.h"

#include <algorithm>

#include "data/formulas/Numbers.h"

namespace corvel {

std::int64_t PowerLevel::FromLevelStats(const PowerLevelStats& stats) {
    const float defense =
        static_cast<float>(WrappingAdd32(stats.magicDefense, stats.physicalDefense)) * 0.25f;
    const float attack = defense + static_cast<float>(std::max(stats.physicalAttack, stats.magicAttack));
    const float luck = static_cast<float>(stats.luck) * 0.07f + attack;
    const float total = static_cast<float>(stats.health) / 6.0f + luck;
    return RoundHalfEvenToInt64(static_cast<double>(total));
}

}  // namespace corvel

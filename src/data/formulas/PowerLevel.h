#pragma once

#include <cstdint>

namespace corvel {

/// The six stats that rate a fighter, already scaled to its level.
struct PowerLevelStats {
    std::int32_t health = 0;
    std::int32_t physicalAttack = 0;
    std::int32_t physicalDefense = 0;
    std::int32_t magicAttack = 0;
    std::int32_t magicDefense = 0;
    std::int32_t luck = 0;
};

/// The single number that rates an ally, a piece of equipment or a character.
class PowerLevel {
public:
    /// The rating of stats at their level. The steps run in single precision in a fixed order, since the
    /// server computes the same figure that way and a wider sum can land on another integer.
    static std::int64_t FromLevelStats(const PowerLevelStats& stats);
};

}  // namespace corvel

#pragma once

#include <array>
#include <cstdint>
#include <limits>

namespace corvel {

/// The experience that the hero needs for the next level, which the client computes itself.
class Level {
public:
    struct PlayerLevelExpMultiplierCutoff {
        std::int32_t minNextLevel;
        std::int32_t expMultiplier;
    };

    /// From the last to the first, the first cutoff at or below the next level gives the multiplier.
    static constexpr std::array<PlayerLevelExpMultiplierCutoff, 3> PLAYER_LEVEL_MULTIPLIER_CUTOFFS{{
        {1, 14},
        {500, 15},
        {1000, 16},
    }};

    /// The highest level whose experience for the next level the rule gives without its 32 bits wrapping.
    static constexpr std::int32_t MAX_PLAYER_LEVEL =
        std::numeric_limits<std::int32_t>::max() / PLAYER_LEVEL_MULTIPLIER_CUTOFFS.back().expMultiplier;

    /// Whether the rule covers the level: from 0, whose next level is the first cutoff's, to
    /// MAX_PLAYER_LEVEL. A hero's level outside it is bad data.
    static constexpr bool CoversLevel(std::int64_t level) { return level >= 0 && level <= MAX_PLAYER_LEVEL; }

    /// The multiplier times the current level. Fails for a negative level, which no cutoff covers.
    static std::int64_t CalcPlayerExperienceRequiredForNextLevel(std::int32_t currentLevel);
};

}  // namespace corvel

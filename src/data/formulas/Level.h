#pragma once

#include <array>
#include <cstdint>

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

    /// The multiplier times the current level. Fails for a negative level, which no cutoff covers.
    static std::int64_t CalcPlayerExperienceRequiredForNextLevel(std::int32_t currentLevel);
};

}  // namespace corvel

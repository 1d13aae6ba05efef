#include "data/formulas/Level.h"

#include <stdexcept>

#include <fmt/format.h>

#include "data/formulas/Numbers.h"

namespace corvel {

std::int64_t Level::CalcPlayerExperienceRequiredForNextLevel(std::int32_t currentLevel) {
    // The next level of the largest level wraps like the server's 32-bit arithmetic does.
    const auto nextLevel = WrappingAdd32(currentLevel, 1);
    for (auto it = PLAYER_LEVEL_MULTIPLIER_CUTOFFS.rbegin(); it != PLAYER_LEVEL_MULTIPLIER_CUTOFFS.rend();
         ++it) {
        if (it->minNextLevel <= nextLevel) {
            // Multiplied in 32 bits, as the server does, then widened.
            return WrappingMultiply32(it->expMultiplier, currentLevel);
        }
    }
    throw std::logic_error(
        fmt::format("Couldn't find a level that was less than or equal to level={}", currentLevel));
}

}  // namespace corvel

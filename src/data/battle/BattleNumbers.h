#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace corvel {

/// A float as a whole number toward zero, saturated to the 32-bit range; NaN gives 0. Content and
/// server numbers can take a formula out of range, where a plain conversion is undefined.
inline std::int32_t TruncateToInt32(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

/// Round half to even, then saturate like TruncateToInt32.
inline std::int32_t RoundHalfEvenToInt32(float value) {
    return TruncateToInt32(std::nearbyint(value));
}

/// 32-bit addition and subtraction that saturate instead of overflowing.
inline std::int32_t SaturatingAdd32(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}
inline std::int32_t SaturatingSubtract32(std::int32_t a, std::int32_t b) {
    const std::int64_t difference = static_cast<std::int64_t>(a) - b;
    if (difference > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (difference < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(difference);
}

}  // namespace corvel

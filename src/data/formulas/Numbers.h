#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace corvel {

/// A floating value as a whole number toward zero, clamped to the 64-bit range; NaN gives 0. Content
/// numbers can take a formula past the range, and the conversion would otherwise be undefined.
inline std::int64_t TruncateToInt64(double value) {
    if (std::isnan(value)) return 0;
    constexpr double limit = 9223372036854775808.0;  // 2^63
    if (value >= limit) return std::numeric_limits<std::int64_t>::max();
    if (value < -limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

/// The nearest whole number, a half going to the even neighbour, clamped like TruncateToInt64.
inline std::int64_t RoundHalfEvenToInt64(double value) {
    return TruncateToInt64(std::nearbyint(value));
}

/// Addition and multiplication in 32 bits that wrap as the server's arithmetic does.
inline std::int32_t WrappingAdd32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int64_t WrappingAdd64(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

inline std::int32_t WrappingMultiply32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace corvel

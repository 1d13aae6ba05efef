#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

// Float helpers whose exact behaviour the rules depend on. Every step stays in single precision.
namespace corvel {

/// Rounds halves to the even neighbour (2.5 to 2, 3.5 to 4), as the battle formulas expect.
inline float RoundHalfToEven(float value) {
    return std::nearbyint(value);  // The default rounding mode is to nearest, ties to even.
}

inline float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

/// Interpolates with t clamped to 0..1.
inline float Lerp(float from, float to, float t) {
    return from + (to - from) * Clamp01(t);
}

inline float LerpUnclamped(float from, float to, float t) {
    return from + (to - from) * t;
}

/// Equal within a millionth of the larger magnitude; near zero, within 8 of the smallest positive floats.
inline bool Approximately(float a, float b) {
    const float scale = std::max(std::abs(a), std::abs(b));
    return std::abs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8);
}

/// Vectors count as equal when the squared distance is below 1e-10.
inline bool ApproximatelyEqual(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

}  // namespace corvel

/*
 * Computes easing curves, nearest points on lines, tolerance comparisons and angle interpolation,
 * without keeping any state. The easing curves turn a fraction into a weight and blend start and
 * end with it. Vector forms of the curves run the float form per component, through EachComponent
 * where start and end are vectors.
 */
#include "foundation/util/Mathfx.h"

#include <algorithm>
#include <cmath>

#include "foundation/util/MathUtil.h"

namespace corvel {
namespace {

template <class Vector, class Curve>
Vector EachComponent(const Vector& start, const Vector& end, float value, Curve curve) {
    Vector result;
    for (int i = 0; i < Vector::length(); ++i) result[i] = curve(start[i], end[i], value);
    return result;
}

}  // namespace

float Mathfx::Hermite(float start, float end, float value) {
    // The corvel:: prefix selects the clamping Lerp from MathUtil.h; a bare Lerp here would find
    // the unclamped member. A value of 0.25 gives the weight 0.0625 × 2.5 = 0.15625.
    return corvel::Lerp(start, end, value * value * (3.0f - 2.0f * value));
}

glm::vec2 Mathfx::Hermite(const glm::vec2& start, const glm::vec2& end, float value) {
    return EachComponent(start, end, value, [](float a, float b, float t) { return Hermite(a, b, t); });
}

glm::vec3 Mathfx::Hermite(const glm::vec3& start, const glm::vec3& end, float value) {
    return EachComponent(start, end, value, [](float a, float b, float t) { return Hermite(a, b, t); });
}

float Mathfx::Sinerp(float start, float end, float value) {
    return corvel::Lerp(start, end, std::sin(value * PI * 0.5f));
}

glm::vec2 Mathfx::Sinerp(const glm::vec2& start, const glm::vec2& end, float value) {
    return EachComponent(start, end, value, [](float a, float b, float t) { return Sinerp(a, b, t); });
}

glm::vec3 Mathfx::Sinerp(const glm::vec3& start, const glm::vec3& end, float value) {
    return EachComponent(start, end, value, [](float a, float b, float t) { return Sinerp(a, b, t); });
}

float Mathfx::Coserp(float start, float end, float value) {
    return corvel::Lerp(start, end, 1.0f - std::cos(value * PI * 0.5f));
}

glm::vec2 Mathfx::Coserp(const glm::vec2& start, const glm::vec2& end, float value) {
    return EachComponent(start, end, value, [](float a, float b, float t) { return Coserp(a, b, t); });
}

glm::vec3 Mathfx::Coserp(const glm::vec3& start, const glm::vec3& end, float value) {
    return EachComponent(start, end, value, [](float a, float b, float t) { return Coserp(a, b, t); });
}

float Mathfx::Berp(float start, float end, float value) {
    // Clamping keeps the base of the power below from going negative, which would give NaN. The
    // weight is 0 at 0 and 1 at 1, but already about 1.05 at 0.5, so the blend is written out
    // without a clamp to keep the overshoot.
    float v = Clamp01(value);
    v = (std::sin(v * PI * (0.2f + 2.5f * v * v * v)) * std::pow(1.0f - v, 2.2f) + v) *
        (1.0f + 1.2f * (1.0f - v));
    return start + (end - start) * v;
}

glm::vec2 Mathfx::Berp(const glm::vec2& start, const glm::vec2& end, float value) {
    return EachComponent(start, end, value, [](float a, float b, float t) { return Berp(a, b, t); });
}

glm::vec3 Mathfx::Berp(const glm::vec3& start, const glm::vec3& end, float value) {
    return EachComponent(start, end, value, [](float a, float b, float t) { return Berp(a, b, t); });
}

float Mathfx::SmoothStep(float x, float min, float max) {
    x = std::clamp(x, min, max);
    // Needs min below max, since equal bounds would divide zero by zero. For x = 3 between 2 and
    // 6, u is 0.25 and the result 0.15625.
    const float u = (x - min) / (max - min);
    return 3.0f * u * u - 2.0f * u * u * u;
}

glm::vec2 Mathfx::SmoothStep(const glm::vec2& x, float min, float max) {
    return {SmoothStep(x.x, min, max), SmoothStep(x.y, min, max)};
}

glm::vec3 Mathfx::SmoothStep(const glm::vec3& x, float min, float max) {
    return {SmoothStep(x.x, min, max), SmoothStep(x.y, min, max), SmoothStep(x.z, min, max)};
}

float Mathfx::Lerp(float start, float end, float value) {
    return (1.0f - value) * start + value * end;
}

glm::vec3 Mathfx::NearestPoint(const glm::vec3& lineStart, const glm::vec3& lineEnd, const glm::vec3& point) {
    // The two points must differ, because a zero vector has no direction to normalize. With unit
    // length, the dot product is the distance along the line.
    const glm::vec3 direction = glm::normalize(lineEnd - lineStart);
    return lineStart + direction * glm::dot(point - lineStart, direction);
}

glm::vec3 Mathfx::NearestPointStrict(const glm::vec3& lineStart, const glm::vec3& lineEnd,
                                     const glm::vec3& point) {
    const glm::vec3 full = lineEnd - lineStart;
    const glm::vec3 direction = glm::normalize(full);
    // Limits the distance to the segment: from (0,0,0) to (4,0,0), the point (6,3,0) lies 6 along
    // and yields (4,0,0), where NearestPoint yields (6,0,0).
    const float along = std::clamp(glm::dot(point - lineStart, direction), 0.0f, glm::length(full));
    return lineStart + direction * along;
}

float Mathfx::Bounce(float x) {
    return std::abs(std::sin(6.28f * (x + 1.0f) * (x + 1.0f)) * (1.0f - x));
}

glm::vec2 Mathfx::Bounce(const glm::vec2& x) {
    return {Bounce(x.x), Bounce(x.y)};
}

glm::vec3 Mathfx::Bounce(const glm::vec3& x) {
    return {Bounce(x.x), Bounce(x.y), Bounce(x.z)};
}

bool Mathfx::Approx(float value, float about, float range) {
    // The comparison is strict, so a range of 0 rejects even equal values.
    return std::abs(value - about) < range;
}

bool Mathfx::Approx(const glm::vec3& value, const glm::vec3& about, float range) {
    const glm::vec3 d = value - about;
    return d.x * d.x + d.y * d.y + d.z * d.z < range * range;
}

float Mathfx::Clerp(float start, float end, float value) {
    const float difference = end - start;
    // Crosses the 0/360 seam upwards: 350 to 10 differs by -340, so it runs 20 degrees on and ends
    // at 370. The next case mirrors it, taking 10 to 350 down to -10. A difference of exactly 180
    // goes straight. The angles are expected to lie within one turn.
    if (difference < -180.0f) return start + (360.0f - start + end) * value;
    if (difference > 180.0f) return start - (360.0f - end + start) * value;
    return start + difference * value;
}

}  // namespace corvel

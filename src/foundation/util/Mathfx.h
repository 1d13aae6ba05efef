#pragma once

#include <glm/glm.hpp>

namespace corvel {

/// Easing and interpolation curves: fighters move along Berp, the map avatar along Sinerp. Vector forms
/// apply the float form to each component. Unless a curve says otherwise its fraction is clamped to 0..1.
struct Mathfx {
    static constexpr float PI = 3.1415927f;

    /// Eases in and out: value² × (3 − 2 × value).
    static float Hermite(float start, float end, float value);
    static glm::vec2 Hermite(const glm::vec2& start, const glm::vec2& end, float value);
    static glm::vec3 Hermite(const glm::vec3& start, const glm::vec3& end, float value);

    /// Eases out along a quarter sine.
    static float Sinerp(float start, float end, float value);
    static glm::vec2 Sinerp(const glm::vec2& start, const glm::vec2& end, float value);
    static glm::vec3 Sinerp(const glm::vec3& start, const glm::vec3& end, float value);

    /// Eases in along a quarter cosine.
    static float Coserp(float start, float end, float value);
    static glm::vec2 Coserp(const glm::vec2& start, const glm::vec2& end, float value);
    static glm::vec3 Coserp(const glm::vec3& start, const glm::vec3& end, float value);

    /// Springs past the end and settles back; unclamped output.
    static float Berp(float start, float end, float value);
    static glm::vec2 Berp(const glm::vec2& start, const glm::vec2& end, float value);
    static glm::vec3 Berp(const glm::vec3& start, const glm::vec3& end, float value);

    /// 0 at min, 1 at max, smooth between and flat outside.
    static float SmoothStep(float x, float min, float max);
    static glm::vec2 SmoothStep(const glm::vec2& x, float min, float max);
    static glm::vec3 SmoothStep(const glm::vec3& x, float min, float max);

    /// (1 − value) × start + value × end, unclamped.
    static float Lerp(float start, float end, float value);

    /// The nearest point on the infinite line through the two points.
    static glm::vec3 NearestPoint(const glm::vec3& lineStart, const glm::vec3& lineEnd,
                                  const glm::vec3& point);
    /// The nearest point on the segment between the two points.
    static glm::vec3 NearestPointStrict(const glm::vec3& lineStart, const glm::vec3& lineEnd,
                                        const glm::vec3& point);

    /// A decaying bounce: |sin(6.28 × (x + 1)²) × (1 − x)|.
    static float Bounce(float x);
    static glm::vec2 Bounce(const glm::vec2& x);
    static glm::vec3 Bounce(const glm::vec3& x);

    static bool Approx(float value, float about, float range);
    /// Within range by squared distance.
    static bool Approx(const glm::vec3& value, const glm::vec3& about, float range);

    /// Interpolates angles in degrees the shorter way round; the result is not wrapped into 0..360.
    static float Clerp(float start, float end, float value);
};

}  // namespace corvel

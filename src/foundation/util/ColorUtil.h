#pragma once

#include "engine/scene/Fields.h"

namespace corvel {

/// Colour blending in hue, saturation and value, so that a fade between two colours passes through
/// colours rather than greys.
struct ColorUtil {
    /// Hue as a fraction of a full turn (0 to 1); saturation, value and alpha 0 to 1.
    struct HSVColor {
        float h = 0, s = 0, v = 0, a = 1;

        HSVColor() = default;
        HSVColor(float h, float s, float v, float a = 1) : h(h), s(s), v(v), a(a) {}
        explicit HSVColor(const engine::Color& rgb);
        engine::Color ToRGB() const;
    };

    static HSVColor ToHSV(const engine::Color& rgb) { return HSVColor(rgb); }
    /// Both converted to HSV, blended there, and converted back.
    static engine::Color HSVLerp(const engine::Color& a, const engine::Color& b, float t);
    /// A black end takes the other's hue and saturation, and so does a grey end; otherwise the hue turns
    /// the shorter way round. t is clamped to 0..1.
    static HSVColor HSVLerp(const HSVColor& a, const HSVColor& b, float t);
};

}  // namespace corvel

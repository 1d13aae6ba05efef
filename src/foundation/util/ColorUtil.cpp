#include "foundation/util/ColorUtil.h"

#include <algorithm>
#include <cmath>

#include "foundation/util/MathUtil.h"

namespace corvel {
namespace {

/// Turns from one angle to another the shorter way round; the result is not wrapped.
float LerpAngle(float from, float to, float t) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta < 0) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    return from + delta * Clamp01(t);
}

}  // namespace

ColorUtil::HSVColor::HSVColor(const engine::Color& rgb) : a(rgb.a) {
    const float high = std::max({rgb.r, rgb.g, rgb.b});
    const float low = std::min({rgb.r, rgb.g, rgb.b});
    const float delta = high - low;
    v = high;
    s = high > 0 ? delta / high : 0;
    if (delta <= 0) {
        h = 0;
        return;
    }
    if (high == rgb.r)
        h = (rgb.g - rgb.b) / delta;
    else if (high == rgb.g)
        h = (rgb.b - rgb.r) / delta + 2;
    else
        h = (rgb.r - rgb.g) / delta + 4;
    h /= 6;
    if (h < 0) h += 1;
}

engine::Color ColorUtil::HSVColor::ToRGB() const {
    if (s <= 0) return {v, v, v, a};
    const float sector = (h - std::floor(h)) * 6;
    const int index = int(sector) % 6;
    const float f = sector - std::floor(sector);
    const float p = v * (1 - s);
    const float q = v * (1 - s * f);
    const float u = v * (1 - s * (1 - f));
    switch (index) {
        case 0:
            return {v, u, p, a};
        case 1:
            return {q, v, p, a};
        case 2:
            return {p, v, u, a};
        case 3:
            return {p, q, v, a};
        case 4:
            return {u, p, v, a};
        default:
            return {v, p, q, a};
    }
}

engine::Color ColorUtil::HSVLerp(const engine::Color& a, const engine::Color& b, float t) {
    return HSVLerp(HSVColor(a), HSVColor(b), t).ToRGB();
}

ColorUtil::HSVColor ColorUtil::HSVLerp(const HSVColor& a, const HSVColor& b, float t) {
    float h = 0, s = 0;
    if (a.v == 0) {
        h = b.h;
        s = b.s;
    } else if (b.v == 0) {
        h = a.h;
        s = a.s;
    } else {
        if (a.s == 0) {
            h = b.h;
        } else if (b.s == 0) {
            h = a.h;
        } else {
            float angle = LerpAngle(a.h * 360, b.h * 360, t);
            while (angle < 0) angle += 360;
            while (angle > 360) angle -= 360;
            h = angle / 360;
        }
        s = Lerp(a.s, b.s, t);
    }
    return {h, s, Lerp(a.v, b.v, t), Lerp(a.a, b.a, t)};
}

}  // namespace corvel

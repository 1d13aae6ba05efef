/*
 * Works out the pair of colours a button shows, by plain arithmetic on a base and a highlight
 * colour. OfStandardColor picks the starting pair; GetColorScheme then passes it through
 * ApplySelectionState and hands the result to ApplyOnOffState, so the two effects multiply up.
 * Values outside the enumerations end in magenta instead of failing. Results are not clamped, so
 * channels may exceed 1.
 */
#include "ui/widgets/ButtonColors.h"

#include <algorithm>

namespace corvel {

using engine::Color;

namespace {
Color Mix(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}
Color Scaled(const Color& color, float factor) {
    return {color.r * factor, color.g * factor, color.b * factor, color.a * factor};
}
const Color MAGENTA{1, 0, 1, 1};
}  // namespace

const ColorScheme ColorScheme::BLACK{{0, 0, 0, 1}, {0, 0, 0, 1}};
const ColorScheme ColorScheme::ERROR{MAGENTA, MAGENTA};

ColorScheme ColorScheme::Lerp(const ColorScheme& from, const ColorScheme& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {Mix(from.baseColor, to.baseColor, t), Mix(from.highlightColor, to.highlightColor, t)};
}

// A saturation of 0 keeps the colour and 1 makes it fully grey. Alpha moves towards the grey value
// too: opaque red at 0.1 has y = 0.299 and becomes about (0.93, 0.03, 0.03, 0.93).
ColorScheme ColorScheme::Saturation(const ColorScheme& scheme, float saturation) {
    auto toGrey = [saturation](const Color& color) {
        const float y = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
        return Mix(color, Color{y, y, y, y}, saturation);
    };
    return {toGrey(scheme.baseColor), toGrey(scheme.highlightColor)};
}

ColorScheme ColorBlockUtil::ApplySelectionState(const ColorScheme& scheme, SelectionState state) {
    switch (state) {
        case SelectionState::Normal:
            return scheme;
        case SelectionState::Highlighted:
            // BLACK is opaque, so blending from it darkens the colour without fading it: an opaque
            // channel of 1 drops to 0.75 here and to 0.33 when pressed, while alpha stays 1.
            return ColorScheme::Lerp(ColorScheme::BLACK, scheme, 0.75f);
        case SelectionState::Pressed:
            return ColorScheme::Lerp(ColorScheme::BLACK, scheme, 0.33f);
        case SelectionState::Disabled:
            return ColorScheme::Saturation(scheme, 0.1f);
    }
    return ColorScheme::ERROR;
}

ColorScheme ColorBlockUtil::ApplyOnOffState(const ColorScheme& scheme, OnOffState state) {
    auto withAlpha = [](Color color, float factor) {
        color.a *= factor;
        return color;
    };
    switch (state) {
        case OnOffState::NoState:
            return scheme;
        case OnOffState::On:
            // The base is scaled in all four channels, the highlight in alpha alone. Orange's base
            // (0.7, 0.4, 0.1, 1) becomes (1.05, 0.6, 0.15, 1.5), while its yellow highlight keeps
            // its hue.
            return {Scaled(scheme.baseColor, 1.5f), withAlpha(scheme.highlightColor, 1.5f)};
        case OnOffState::Off:
            return {Scaled(scheme.baseColor, 0.5f), withAlpha(scheme.highlightColor, 0.5f)};
    }
    // An unknown state keeps the base colour, so only the highlight image turns magenta.
    return {scheme.baseColor, MAGENTA};
}

ColorBlock ColorBlock::OfStandardColor(StandardColor color, bool matte) {
    struct Entry {
        Color base, highlight;
    };
    const Color yellow{1, 1, 0, 1}, cyan{0, 1, 1, 1}, white{1, 1, 1, 1};
    Entry entry;
    switch (color) {
        case StandardColor::Orange:
            entry = {{0.7f, 0.4f, 0.1f, 1}, yellow};
            break;
        case StandardColor::Red:
            entry = {{1, 0, 0, 1}, {1, 0.5f, 0, 1}};
            break;
        case StandardColor::Green:
            entry = {{0.15f, 0.45f, 0.15f, 1}, yellow};
            break;
        case StandardColor::Blue:
            entry = {{0.1f, 0.2f, 0.8f, 1}, cyan};
            break;
        case StandardColor::Teal:
            entry = {{0.1f, 0.7f, 1, 1}, cyan};
            break;
        case StandardColor::Purple:
            entry = {{0.33f, 0.15f, 0.5f, 1}, MAGENTA};
            break;
        case StandardColor::Gray:
            entry = {{0.5f, 0.5f, 0.5f, 1}, white};
            break;
        default:
            // Returns before entry is read, since no case has filled it; the matte flag makes no
            // difference here.
            return Matte(MAGENTA);
    }
    return matte ? Matte(entry.base) : Highlighted(entry.base, entry.highlight);
}

}  // namespace corvel

#pragma once

#include <cstdint>

#include "engine/core/Enum.h"
#include "engine/scene/Fields.h"

namespace corvel {

/// The named colours of the standard button.
CORVEL_ENUM(StandardColor, std::int32_t, Orange, Red, Green, Blue, Teal, Purple, Gray)
/// The on/off style of a standard button (a tab that is on, say).
CORVEL_ENUM(OnOffState, std::int32_t, NoState, On, Off)
/// The pointer state of a button, as the toolkit reports it.
CORVEL_ENUM(SelectionState, std::int32_t, Normal, Highlighted, Pressed, Disabled)

/// The two colours a standard button shows: its own image's and its highlight image's.
struct ColorScheme {
    engine::Color baseColor;
    engine::Color highlightColor;

    static const ColorScheme BLACK;
    /// Shown for values outside the enumerations, never as an error.
    static const ColorScheme ERROR;

    /// Each colour from + (to − from) · t, alpha included, with t clamped to 0..1.
    static ColorScheme Lerp(const ColorScheme& from, const ColorScheme& to, float t);
    /// Each colour moved by the saturation towards its grey (y, y, y, y), without clamping.
    static ColorScheme Saturation(const ColorScheme& scheme, float saturation);
    bool operator==(const ColorScheme&) const = default;
};

struct ColorBlockUtil {
    static ColorScheme ApplySelectionState(const ColorScheme& scheme, SelectionState state);
    static ColorScheme ApplyOnOffState(const ColorScheme& scheme, OnOffState state);
};

/// The scheme to show for a pointer state and on/off style. A matte block has one colour for both
/// images; a highlighted block has a base and a highlight colour.
struct ColorBlock {
    ColorScheme colorScheme;

    static ColorBlock Matte(const engine::Color& color) { return {{color, color}}; }
    static ColorBlock Highlighted(const engine::Color& base, const engine::Color& highlight) {
        return {{base, highlight}};
    }
    /// The block of a standard colour; magenta for a value outside the enumeration.
    static ColorBlock OfStandardColor(StandardColor color, bool matte);

    ColorScheme GetColorScheme(SelectionState state, OnOffState onOffState) const {
        return ColorBlockUtil::ApplyOnOffState(ColorBlockUtil::ApplySelectionState(colorScheme, state),
                                               onOffState);
    }
};

}  // namespace corvel

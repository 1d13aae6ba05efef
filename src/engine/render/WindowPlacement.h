#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace corvel::engine {

/// A rectangle of the desktop, in screen points from its top left.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Contains(glm::ivec2 point) const {
        return point.x >= x && point.y >= y && point.x < x + width && point.y < y + height;
    }
    bool operator==(const ScreenRect&) const = default;
};

/// Where the window stands when it is not full screen, and whether it is full screen; kept between runs
/// as one line of text, "x y width height fullscreen".
struct WindowPlacement {
    ScreenRect rect;
    bool fullScreen = false;

    std::string ToText() const;
    /// None for a damaged line, or one with an empty size.
    static std::optional<WindowPlacement> Parse(std::string_view text);
    bool operator==(const WindowPlacement&) const = default;
};

/// The shapes the game is drawn well at: it opens at its own shape (16:9) and can be made anything from
/// the narrowest to the widest aspect, no smaller than the minimum, before the layout stops fitting.
struct WindowShape {
    glm::ivec2 aspect{16, 9};
    glm::ivec2 minimum{640, 480};
    glm::ivec2 narrowest{4, 3};
    glm::ivec2 widest{20, 9};

    /// The size nearest to SIZE that keeps within the aspects and the minimum: the height is kept where it
    /// can be and the width follows it.
    glm::ivec2 Allowed(glm::ivec2 size) const;
    /// The largest size of the game's own shape that fits in AREA.
    glm::ivec2 LargestIn(glm::ivec2 area) const;
};

/// Where the window opens on displays with these usable areas (the first being the primary one): at the
/// remembered place when its middle lies on one of them, moved and shrunk as needed to lie wholly inside
/// that one; else at the largest size of the game's shape that fits the primary display, in its middle.
WindowPlacement PlaceWindow(std::span<const ScreenRect> usableAreas,
                            const std::optional<WindowPlacement>& remembered, const WindowShape& shape);

}  // namespace corvel::engine

/*
 * Turns the window's place into a line of five numbers and back, and works out in plain integer
 * arithmetic what size the window may take and where it opens. PlaceWindow tries the remembered
 * rectangle first and falls back on LargestIn, centred on the primary display. The functions keep
 * no state and ask no display; the caller hands in the usable areas.
 */
#include "engine/render/WindowPlacement.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

namespace corvel::engine {
namespace {

std::optional<int> ReadNumber(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    text.remove_prefix(std::size_t(end - text.data()));
    return value;
}

/// RECT moved, and shrunk where it is larger, to lie wholly inside AREA.
ScreenRect KeptInside(ScreenRect rect, const ScreenRect& area) {
    // The size shrinks first, so that the upper bound of each clamp below does not fall under its
    // lower one, which std::clamp does not allow.
    rect.width = std::min(rect.width, area.width);
    rect.height = std::min(rect.height, area.height);
    rect.x = std::clamp(rect.x, area.x, area.x + area.width - rect.width);
    rect.y = std::clamp(rect.y, area.y, area.y + area.height - rect.height);
    return rect;
}

}  // namespace

std::string WindowPlacement::ToText() const {
    return fmt::format("{} {} {} {} {}\n", rect.x, rect.y, rect.width, rect.height, fullScreen ? 1 : 0);
}

std::optional<WindowPlacement> WindowPlacement::Parse(std::string_view text) {
    int values[5];
    for (int& value : values) {
        const auto read = ReadNumber(text);
        if (!read) return std::nullopt;
        value = *read;
    }
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    if (!text.empty() || values[2] <= 0 || values[3] <= 0 || (values[4] != 0 && values[4] != 1))
        return std::nullopt;
    return WindowPlacement{{values[0], values[1], values[2], values[3]}, values[4] == 1};
}

glm::ivec2 WindowShape::Allowed(glm::ivec2 size) const {
    const int height = std::max(size.y, minimum.y);
    // Rounded up, while the widest is rounded down, so that neither passes its aspect: a height of
    // 481 at the default shape allows widths from 642 to 1068.
    const int narrowestWidth = (height * narrowest.x + narrowest.y - 1) / narrowest.y;
    const int widestWidth = height * widest.x / widest.y;
    return {std::clamp(std::max(size.x, minimum.x), narrowestWidth, widestWidth), height};
}

glm::ivec2 WindowShape::LargestIn(glm::ivec2 area) const {
    // Whole multiples of the shape, so that 1920x1080 stays exactly that.
    const int steps = std::max(1, std::min(area.x / aspect.x, area.y / aspect.y));
    // An area of 1920 by 1040 takes 115 steps of 16:9, so 1840 by 1035; one too small for a single
    // step still gets 16 by 9.
    return {steps * aspect.x, steps * aspect.y};
}

WindowPlacement PlaceWindow(std::span<const ScreenRect> usableAreas,
                            const std::optional<WindowPlacement>& remembered, const WindowShape& shape) {
    const ScreenRect primary = usableAreas.empty() ? ScreenRect{0, 0, 1280, 720} : usableAreas.front();
    if (remembered) {
        const ScreenRect& rect = remembered->rect;
        const glm::ivec2 middle{rect.x + rect.width / 2, rect.y + rect.height / 2};
        const auto on =
            std::ranges::find_if(usableAreas, [&](const ScreenRect& area) { return area.Contains(middle); });
        // A middle on no area, as after a display was unplugged, drops the rectangle but not the
        // full-screen flag, which the last return still passes on.
        if (on != usableAreas.end()) return {KeptInside(rect, *on), remembered->fullScreen};
    }
    const glm::ivec2 size = shape.LargestIn({primary.width, primary.height});
    return {
        {primary.x + (primary.width - size.x) / 2, primary.y + (primary.height - size.y) / 2, size.x, size.y},
        remembered && remembered->fullScreen};
}

}  // namespace corvel::engine

#pragma once

#include <glm/glm.hpp>

namespace corvel::engine {

/// An axis-aligned rectangle by its two corners, y up: texture coordinates, sprite areas in pixels, clip
/// rectangles in screen pixels.
struct Rect {
    glm::vec2 min{0};
    glm::vec2 max{0};

    static Rect FromSize(glm::vec2 position, glm::vec2 size) { return {position, position + size}; }

    glm::vec2 Size() const { return max - min; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Empty() const { return !(max.x > min.x && max.y > min.y); }
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    /// The overlap of two rectangles; empty when they do not meet.
    Rect Intersect(const Rect& other) const {
        return {glm::max(min, other.min), glm::max(glm::max(min, other.min), glm::min(max, other.max))};
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace corvel::engine

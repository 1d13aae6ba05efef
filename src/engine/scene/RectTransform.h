#pragma once

#include <array>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace corvel::engine {

/// The four world-space corners of a UI rectangle: bottom left, top left, top right, bottom right.
struct WorldCorners {
    glm::vec3 bottomLeft{0}, topLeft{0}, topRight{0}, bottomRight{0};

    glm::vec3 Max() const { return glm::max(glm::max(bottomLeft, topLeft), glm::max(topRight, bottomRight)); }
    glm::vec3 Min() const { return glm::min(glm::min(bottomLeft, topLeft), glm::min(topRight, bottomRight)); }
    glm::vec3 Center() const { return (bottomLeft + topLeft + topRight + bottomRight) / 4.0f; }
    /// The point at a normalised anchor, interpolating linearly and without clamping.
    glm::vec3 GetAnchorPosition(const glm::vec2& anchor) const;
    const glm::vec3& operator[](int index) const;
};

enum class RectAxis { Horizontal, Vertical };
enum class RectEdge { Left, Right, Top, Bottom };

/// A node's rectangle inside its parent's: anchors and pivot as fractions of the parent, an anchored
/// position and a size difference in units. It keeps the node's local x and y in step with them.
class RectTransform final : public Component {
public:
    void Describe(Fields& fields) override;

    const glm::vec2& AnchorMin() const { return anchorMin; }
    const glm::vec2& AnchorMax() const { return anchorMax; }
    const glm::vec2& Pivot() const { return pivot; }
    const glm::vec2& AnchoredPosition() const { return anchoredPosition; }
    const glm::vec2& SizeDelta() const { return sizeDelta; }
    void SetAnchorMin(const glm::vec2& value);
    void SetAnchorMax(const glm::vec2& value);
    void SetAnchors(const glm::vec2& min, const glm::vec2& max);
    void SetPivot(const glm::vec2& value);
    void SetAnchoredPosition(const glm::vec2& value);
    void SetSizeDelta(const glm::vec2& value);

    /// The lower-left and upper-right corners, relative to the anchors: offsetMin = (left, bottom) insets.
    glm::vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1) - pivot); }
    void SetOffsetMin(const glm::vec2& value);
    void SetOffsetMax(const glm::vec2& value);

    /// The rectangle's size in its own units.
    glm::vec2 Size() const;
    /// The rectangle in the node's local space: x, y of the lower-left corner, then width and height.
    glm::vec4 LocalRect() const;
    WorldCorners GetWorldCorners() const;
    /// Sets the size along one axis, relative to the current anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    /// Anchors the rectangle to one edge of its parent, inset from it and with the given size.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);
    /// Whether the point (in world space, on the rectangle's plane) lies inside.
    bool ContainsWorldPoint(const glm::vec3& world) const;

    /// Reads a scene file's shorthand: size, position, anchor (a preset or numbers), pivot, inset.
    /// False with a message for an attribute that is not a rectangle's.
    bool ReadAttribute(std::string_view name, std::string_view value, std::string& error);

    /// Asks the layout pass to lay out again the tree that places this rectangle.
    void MarkLayoutDirty();
    bool LayoutDirty() const { return layoutDirty; }
    void ClearLayoutDirty() { layoutDirty = false; }

    /// Places the node from the rectangle and its parent's, then its children's rectangles.
    void Apply();
    /// Whether the node stands where the rectangle puts it and the rectangle's size is the one last
    /// applied, so that applying it again would change nothing.
    bool IsApplied() const;
    /// Sets the anchored position so that the rectangle stays where the node's local x and y put it.
    void AdoptLocalPosition();

private:
    glm::vec2 AnchorReference() const;
    glm::vec2 ParentSize() const;
    glm::vec2 ParentPivot() const;

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0};
    glm::vec2 sizeDelta{100};
    glm::vec2 appliedSize{-1};
    bool layoutDirty = true;
};

}  // namespace corvel::engine

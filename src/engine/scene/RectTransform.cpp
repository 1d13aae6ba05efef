/*
 * Works out where a UI rectangle lies within its parent's and keeps its node there. The setters
 * change anchors, pivot, anchored position or size difference and end in Apply, which writes the
 * node's local x and y, compares the size with the one last applied, and does the same for the
 * child rectangles. Sizes are worked out on demand from the parent's, so a stretched rectangle
 * follows its parent once Apply reaches it. ReadAttribute feeds a scene file's text through the
 * same setters, except for a named anchor, which sets the fields together before a single Apply.
 */
#include "engine/scene/RectTransform.h"

#include <charconv>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace corvel::engine {

// Finds the point at anchor.x along the bottom edge and along the top edge, then goes anchor.y of
// the way from one to the other. Anchor (0.5, 1) is the middle of the top edge, also when the
// rectangle is rotated.
glm::vec3 WorldCorners::GetAnchorPosition(const glm::vec2& anchor) const {
    const glm::vec3 bottom = bottomLeft + (bottomRight - bottomLeft) * anchor.x;
    const glm::vec3 top = topLeft + (topRight - topLeft) * anchor.x;
    return bottom + (top - bottom) * anchor.y;
}

const glm::vec3& WorldCorners::operator[](int index) const {
    switch (index) {
        case 0:
            return bottomLeft;
        case 1:
            return topLeft;
        case 2:
            return topRight;
        case 3:
            return bottomRight;
        default:
            throw std::out_of_range("a rectangle has four corners");
    }
}

// The fields are handed over directly, without Apply, so whoever fills them this way must call
// Apply before the node stands in its new place. The applied size and the dirty flag are working
// state and are not described.
void RectTransform::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Optional("anchorMin", anchorMin);
    fields.Optional("anchorMax", anchorMax);
    fields.Optional("pivot", pivot);
    fields.Optional("anchoredPosition", anchoredPosition);
    fields.Optional("sizeDelta", sizeDelta);
}

void RectTransform::SetAnchorMin(const glm::vec2& value) {
    anchorMin = value;
    Apply();
}

void RectTransform::SetAnchorMax(const glm::vec2& value) {
    anchorMax = value;
    Apply();
}

// Sets both anchors before the one Apply. Two separate calls would walk the child rectangles
// twice, the first time with a half-changed spread.
void RectTransform::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    anchorMin = min;
    anchorMax = max;
    Apply();
}

void RectTransform::SetPivot(const glm::vec2& value) {
    pivot = value;
    SceneChanges::Picture();  // The rectangle moves about its node even where the node stays.
    Apply();
}

void RectTransform::SetAnchoredPosition(const glm::vec2& value) {
    anchoredPosition = value;
    Apply();
}

void RectTransform::SetSizeDelta(const glm::vec2& value) {
    sizeDelta = value;
    Apply();
}

// Keeps the upper-right corner where it is. The old OffsetMax must be read before sizeDelta
// changes, since it is derived from it. With pivot 0.5, offsets 0 to 100 and a new minimum of 20,
// sizeDelta becomes 80 and anchoredPosition 20 + 40 = 60.
void RectTransform::SetOffsetMin(const glm::vec2& value) {
    const glm::vec2 max = OffsetMax();
    sizeDelta = max - value;
    anchoredPosition = value + sizeDelta * pivot;
    Apply();
}

void RectTransform::SetOffsetMax(const glm::vec2& value) {
    const glm::vec2 min = OffsetMin();
    sizeDelta = value - min;
    anchoredPosition = min + sizeDelta * pivot;
    Apply();
}

glm::vec2 RectTransform::ParentSize() const {
    const Node* node = OwnerOrNull();
    const Node* parent = node ? node->Parent() : nullptr;
    const RectTransform* parentRect = parent ? parent->Rect() : nullptr;
    return parentRect ? parentRect->Size() : glm::vec2(0);
}

// Without a parent rectangle ParentSize is zero, so this default of one half is multiplied away in
// AnchorReference and the anchored position counts from the parent's origin.
glm::vec2 RectTransform::ParentPivot() const {
    const Node* node = OwnerOrNull();
    const Node* parent = node ? node->Parent() : nullptr;
    const RectTransform* parentRect = parent ? parent->Rect() : nullptr;
    return parentRect ? parentRect->Pivot() : glm::vec2(0.5f);
}

glm::vec2 RectTransform::Size() const {
    // A rectangle anchored at a point on both axes, as a layout group leaves each of its children, has the
    // size it was given whatever its parent's: the walk up the tree that the parent's size takes is spared.
    if (anchorMin == anchorMax) return sizeDelta;
    // A parent 400 wide with anchors at 0 and 1 and a sizeDelta of -40 gives 360. A stretched
    // parent asks its own parent in turn.
    return ParentSize() * (anchorMax - anchorMin) + sizeDelta;
}

// The node's origin is the pivot, so the lower-left corner lies at minus pivot times size: pivot
// 0.5 and size 100 by 40 give (-50, -20, 100, 40).
glm::vec4 RectTransform::LocalRect() const {
    const glm::vec2 size = Size();
    const glm::vec2 min = -pivot * size;
    return {min.x, min.y, size.x, size.y};
}

WorldCorners RectTransform::GetWorldCorners() const {
    const glm::vec4 rect = LocalRect();
    const Node& node = Owner();
    // The order must match the members of WorldCorners, as this is an aggregate: bottom left, top
    // left, top right, bottom right. In rect, z is the width and w the height.
    return {node.TransformPoint({rect.x, rect.y, 0}), node.TransformPoint({rect.x, rect.y + rect.w, 0}),
            node.TransformPoint({rect.x + rect.z, rect.y + rect.w, 0}),
            node.TransformPoint({rect.x + rect.z, rect.y, 0})};
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = axis == RectAxis::Horizontal ? 0 : 1;
    // Solves Size for sizeDelta on one axis. For a width of 300 in a parent 400 wide with anchors
    // 0 and 1, it stores -100.
    sizeDelta[i] = size - ParentSize()[i] * (anchorMax[i] - anchorMin[i]);
    Apply();
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    const int i = edge == RectEdge::Left || edge == RectEdge::Right ? 0 : 1;
    const bool fromEnd = edge == RectEdge::Right || edge == RectEdge::Top;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    anchorMin[i] = anchor;
    anchorMax[i] = anchor;
    sizeDelta[i] = size;
    // The position is that of the pivot, measured from the edge. For the right edge, inset 10,
    // size 100 and pivot 0.5 give -10 - 50 = -60, so the rectangle ends 10 short of the edge.
    anchoredPosition[i] = fromEnd ? -inset - size * (1 - pivot[i]) : inset + size * pivot[i];
    Apply();
}

bool RectTransform::ContainsWorldPoint(const glm::vec3& world) const {
    const glm::vec3 local = Owner().InverseTransformPoint(world);
    const glm::vec4 rect = LocalRect();
    // The borders count as inside, so a point on an edge shared by two rectangles lies in both.
    // The local z is ignored.
    return local.x >= rect.x && local.x <= rect.x + rect.z && local.y >= rect.y && local.y <= rect.y + rect.w;
}

namespace {

// Splits at spaces only. Empty or blank text gives an empty list, while one token that is no
// number makes the whole result none.
std::optional<std::vector<float>> Numbers(std::string_view text) {
    std::vector<float> values;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        if (i == start) break;
        float value = 0;
        auto [end, status] = std::from_chars(text.data() + start, text.data() + i, value);
        // The second test refuses a token that is a number only at its start, such as "10px".
        if (status != std::errc() || end != text.data() + i) return std::nullopt;
        values.push_back(value);
    }
    return values;
}

struct AnchorPreset {
    std::string_view name;
    glm::vec2 min, max, pivot;
};

// A preset also sets the pivot to the anchored edge, so that a position reads as a distance from it.
constexpr AnchorPreset ANCHOR_PRESETS[] = {
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
    {"top", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}},
    {"bottom", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}},
    {"left", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}},
    {"right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}},
    {"top-left", {0, 1}, {0, 1}, {0, 1}},
    {"top-right", {1, 1}, {1, 1}, {1, 1}},
    {"bottom-left", {0, 0}, {0, 0}, {0, 0}},
    {"bottom-right", {1, 0}, {1, 0}, {1, 0}},
    {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}},
    {"stretch-top", {0, 1}, {1, 1}, {0.5f, 1}},
    {"stretch-bottom", {0, 0}, {1, 0}, {0.5f, 0}},
    {"stretch-middle", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}},
    {"stretch-left", {0, 0}, {0, 1}, {0, 0.5f}},
    {"stretch-right", {1, 0}, {1, 1}, {1, 0.5f}},
    {"stretch-center", {0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}},
};

}  // namespace

bool RectTransform::ReadAttribute(std::string_view name, std::string_view value, std::string& error) {
    auto numbers = Numbers(value);
    auto need = [&](std::size_t count) {
        if (numbers && numbers->size() == count) return true;
        error = fmt::format("\"{}\" needs {} numbers, not \"{}\"", name, count, value);
        return false;
    };
    // Reads the first two numbers unchecked, so it may be called only after their count has been
    // tested.
    auto vec = [&] { return glm::vec2((*numbers)[0], (*numbers)[1]); };
    if (name == "size") {
        // Along a stretched axis the size is what the rectangle adds to its parent's (0 fills it): the
        // parent's own size is not known yet while a file is read.
        if (!need(2)) return false;
        SetSizeDelta(vec());
    } else if (name == "position") {
        if (!need(2)) return false;
        SetAnchoredPosition(vec());
    } else if (name == "pivot") {
        if (!need(2)) return false;
        SetPivot(vec());
    } else if (name == "inset") {
        // left top right bottom, as a reader of the file thinks of them.
        if (!need(4)) return false;
        // For "10 20 30 40" the minimum offset is (10, 40) and the maximum (-30, -20). The right
        // and top insets are negated because offsets grow to the right and upwards.
        const auto& n = *numbers;
        SetOffsetMin({n[0], n[3]});
        SetOffsetMax({-n[2], -n[1]});
    } else if (name == "anchor") {
        for (const auto& preset : ANCHOR_PRESETS) {
            if (preset.name == value) {
                // The size has to be taken before the anchors change, because Size depends on
                // them. The preset also resets the position to zero, so a position written earlier
                // in the same element is lost.
                const glm::vec2 size = Size();
                anchorMin = preset.min;
                anchorMax = preset.max;
                pivot = preset.pivot;
                // Stretching presets fill the parent; the others keep the size they had.
                sizeDelta.x = preset.min.x != preset.max.x ? 0 : size.x;
                sizeDelta.y = preset.min.y != preset.max.y ? 0 : size.y;
                anchoredPosition = glm::vec2(0);
                Apply();
                return true;
            }
        }
        if (numbers && numbers->size() == 2) {
            SetAnchors(vec(), vec());
        } else if (numbers && numbers->size() == 4) {
            // Four numbers are min x, min y, max x, max y; two numbers put both anchors at the
            // same point.
            SetAnchors({(*numbers)[0], (*numbers)[1]}, {(*numbers)[2], (*numbers)[3]});
        } else {
            error = fmt::format("\"{}\" is no anchor: use a preset such as stretch or top-left, or numbers",
                                value);
            return false;
        }
    } else {
        error = fmt::format("a node has no attribute \"{}\"", name);
        return false;
    }
    return true;
}

void RectTransform::MarkLayoutDirty() {
    layoutDirty = true;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
}

glm::vec2 RectTransform::AnchorReference() const {
    // The point, in the parent's local space, from which anchoredPosition counts: the pivot's
    // place between the two anchors. In a parent 200 high with pivot 0.5, anchors at y 1 give -100
    // + 200 = 100.
    const glm::vec2 parentSize = ParentSize();
    const glm::vec2 parentMin = -ParentPivot() * parentSize;
    return parentMin + parentSize * (anchorMin + (anchorMax - anchorMin) * pivot);
}

// The reverse of the sum in Apply: with the reference at y 100 and the node at y 80, the anchored
// y becomes -20. The node itself is not moved.
void RectTransform::AdoptLocalPosition() {
    const Node* node = OwnerOrNull();
    if (!node) return;
    anchoredPosition = glm::vec2(node->LocalPosition()) - AnchorReference();
}

bool RectTransform::IsApplied() const {
    const Node* node = OwnerOrNull();
    if (!node) return true;
    const glm::vec2 position = AnchorReference() + anchoredPosition;
    const glm::vec3 current = node->LocalPosition();
    return current.x == position.x && current.y == position.y && Size() == appliedSize;
}

void RectTransform::Apply() {
    Node* node = OwnerOrNull();
    if (!node) return;
    const glm::vec2 position = AnchorReference() + anchoredPosition;
    const glm::vec3 current = node->LocalPosition();
    if (current.x != position.x || current.y != position.y)
        node->SetLocalPosition({position.x, position.y, current.z});
    const glm::vec2 size = Size();
    if (size != appliedSize) {
        // Stored before the components are notified, so that a handler which applies this
        // rectangle again finds the size unchanged and does not start another round of notices.
        // The initial value of -1 makes an ordinary first size count as a change.
        appliedSize = size;
        layoutDirty = true;
        SceneChanges::Picture();  // A mask clips to it, drawn or not.
        Component::Notify(*node, &Component::OnRectSizeChanged);
    }
    // The children's places depend on this rectangle's size and pivot.
    for (const auto& child : node->Children())
        if (auto* rect = child->Rect()) rect->Apply();
}

}  // namespace corvel::engine

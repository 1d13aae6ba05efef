/*
 * Places a node's children in a row, a column or a grid, in four steps that must run in order:
 * measure across, place across, measure down, place down. The first step gathers the children that
 * the later ones walk. Rows and columns can also skip the leading children that the last complete
 * pass placed: BeginLayout decides how many to keep, the measuring resumes from stored sums, and
 * the placing resumes from a stored position or falls back to every child. That record is replaced
 * only when the vertical placing ends, so a pass cut short leaves it whole.
 */
#include "engine/ui/layout/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/scene/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace corvel::engine {
namespace {

/// Below the minimum gives the minimum, else above the maximum gives the maximum.
float Clamp(float value, float min, float max) {
    // The minimum is tested first, so bounds that cross still give a defined result, which
    // std::clamp does not promise: 5 between 10 and 3 gives 10, and 12 gives 3.
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

// The grid relies on the order of the tests when it has no children: a count of 1 held between 1
// and 0 gives 0.
int ClampInt(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

}  // namespace

void RectOffset::Describe(Fields& fields) {
    fields.Optional("left", left);
    fields.Optional("right", right);
    fields.Optional("top", top);
    fields.Optional("bottom", bottom);
}

void LayoutGroup::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Optional("padding", padding);
    fields.Optional("childAlignment", childAlignment);
}

void LayoutGroup::SetPadding(const RectOffset& value) {
    if (value == padding) return;
    padding = value;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(ChildAlignment value) {
    if (value == childAlignment) return;
    childAlignment = value;
    SetDirty();
}

RectTransform& LayoutGroup::TargetRect() const {
    auto* rect = Owner().Rect();
    if (!rect) throw NullReferenceError("a layout group's node has no rectangle");
    return *rect;
}

// For a change that can move any child, such as padding or spacing. The flag makes the next
// BeginLayout give up the kept children; marking alone would let it keep them and leave them at
// their old places.
void LayoutGroup::SetDirty() {
    everyChildChanged = true;
    MarkForLayout();
}

void LayoutGroup::MarkForLayout() {
    // A disabled group still marks its own node once awoken, so that its tree is laid out without
    // it. This path checks for an owner and a rectangle, while the active one goes through
    // TargetRect, which throws when the node has none.
    if (!IsActiveAndEnabled()) {
        if (OwnerOrNull() && Owner().Rect() && HasAwoken())
            LayoutRebuilder::MarkLayoutForRebuild(*Owner().Rect());
        return;
    }
    LayoutRebuilder::MarkLayoutForRebuild(TargetRect());
}

void LayoutGroup::OnRectSizeChanged() {
    // Resized while its own tree is laid out, by a fitter of its own node that runs before it on each axis,
    // the group places its children in the new size in that same pass.
    if (IsRootLayoutGroup() && !LayoutRebuilder::IsBeingLaidOut(TargetRect())) SetDirty();
}

// Collects which children changed, for BeginLayout to judge. Only a repeat of the latest child is
// dropped, so A, B, A is stored as three; that does not alter the result, but each counts towards
// the limit there. Once every child counts as changed, the list has no use and nothing is added.
void LayoutGroup::ChildMarked(const Node& child) {
    if (everyChildChanged) return;
    if (markedChildren.empty() || markedChildren.back().Get() != &child)
        markedChildren.emplace_back(const_cast<Node*>(&child));
}

// Sets how many leading children this pass may leave as they are, and has to run before the
// children are gathered. The marks move from markedChildren, which holds those since the last
// call, to markedSinceLaidOut, which holds those since the last complete pass. A pass that
// measures but never finishes therefore loses none of them.
void LayoutGroup::BeginLayout() {
    // A line added to a long log marks its node two or three times; past this many, it is as cheap to lay
    // the whole group out.
    constexpr std::size_t MOST_MARKED = 1024;
    kept = 0;
    if (everyChildChanged || markedSinceLaidOut.size() + markedChildren.size() > MOST_MARKED) {
        everyChildSinceLaidOut = true;
        markedSinceLaidOut.clear();
    } else if (!everyChildSinceLaidOut) {
        markedSinceLaidOut.insert(markedSinceLaidOut.end(), markedChildren.begin(), markedChildren.end());
    }
    everyChildChanged = false;
    markedChildren.clear();
    if (everyChildSinceLaidOut || laidOutChildren == 0 || !KeepsEarlierChildren()) return LayOutEveryChild();
    // The children of the last complete pass must still come first, each laid out, nothing in them marked.
    const auto& children = TargetRect().Owner().Children();
    const std::size_t earlier = laidOutChildren;
    if (children.size() < earlier || rectChildren.size() < earlier) return LayOutEveryChild();
    // Index i must mean the same child in both lists, because the gathering later resumes at that
    // index in the node's children. An ignored or inactive child among these shifts the lists
    // apart, and then every child is laid out.
    for (std::size_t i = 0; i < earlier; ++i) {
        const Node& child = *children[i];
        if (rectChildren[i].Get() != child.Rect() || !child.ActiveInHierarchy() ||
            LayoutUtility::IsIgnored(child))
            return LayOutEveryChild();
    }
    // A mark on a child added after the kept ones does no harm, as that child is measured anyway;
    // a mark on any other means that a kept size may be stale. With 500 rows kept and one
    // appended, a mark on the new row keeps the 500, while a mark on row 3 lays out all 501.
    if (!markedSinceLaidOut.empty()) {
        std::vector<const Node*> added;
        added.reserve(children.size() - earlier);
        for (std::size_t i = earlier; i < children.size(); ++i) added.push_back(children[i].get());
        std::sort(added.begin(), added.end());
        for (const auto& ref : markedSinceLaidOut) {
            // One destroyed since is no longer among the children, which the comparison above has seen.
            const Node* node = ref.Get();
            if (node && !std::binary_search(added.begin(), added.end(), node)) return LayOutEveryChild();
        }
    }
    kept = earlier;
}

// May also be called in the middle of a pass, by the placing step when its room has changed. The
// steps that follow then start from the first child too, and the flag stays set until
// FinishLayout, so a pass that stops before that cannot be built upon.
void LayoutGroup::LayOutEveryChild() {
    kept = 0;
    // Until a pass has placed them all, none is as the last complete pass left it.
    everyChildSinceLaidOut = true;
    markedSinceLaidOut.clear();
}

void LayoutGroup::EndLayout() {
    // Kept for this pass alone: one that places the group without measuring it first lays every child out.
    kept = 0;
}

// Call only when both axes are placed: from here on the gathered children count as correctly laid
// out, and the next BeginLayout may keep that many.
void LayoutGroup::FinishLayout() {
    laidOutChildren = rectChildren.size();
    everyChildSinceLaidOut = false;
    markedSinceLaidOut.clear();
}

// A group whose parent has an enabled group is sized and placed by that one, so only a root needs
// to react to its own change of size.
bool LayoutGroup::IsRootLayoutGroup() const {
    const Node* parent = Owner().Parent();
    if (!parent) return true;
    return !LayoutUtility::HasEnabledGroup(*parent);
}

// Cuts the list back to the kept children and appends the rest, leaving out those with no
// rectangle, inactive or ignored. The vertical steps reuse this list and do not gather again.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    // The children kept are those gathered by the last complete pass.
    const std::size_t from = std::min(KeptChildren(), rectChildren.size());
    rectChildren.resize(from);
    const auto& children = TargetRect().Owner().Children();
    for (std::size_t i = from; i < children.size(); ++i) {
        const auto& child = children[i];
        auto* rect = child->Rect();
        if (!rect || !child->ActiveInHierarchy() || LayoutUtility::IsIgnored(*child)) continue;
        rectChildren.emplace_back(rect);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin[axis] = min;
    totalPreferred[axis] = preferred;
    totalFlexible[axis] = flexible;
}

// Reads the alignment as a cell of a three by three table, numbered row by row: value 5 is column
// 2 and row 1, which gives 1 across and 0.5 down. The result is the share of the spare room that
// goes before the content.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int value = int(childAlignment);
    return axis == 0 ? float(value % 3) * 0.5f : float(value / 3) * 0.5f;
}

// requiredSpace excludes the padding, which is added here. With a width of 100, padding of 10 on
// each side, content of 40 and centre alignment, the spare room is 40 and the start is 10 + 20 =
// 30. Content larger than the room gives a negative spare, so centred content spills over both
// ends.
float LayoutGroup::GetStartOffset(int axis, float requiredSpace) const {
    const float required = requiredSpace + float(axis == 0 ? padding.Horizontal() : padding.Vertical());
    const float available = TargetRect().Size()[axis];
    return float(axis == 0 ? padding.left : padding.top) + (available - required) * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, pos, size);
}

// Here size is the slot and not the child's size: a child of 30 in a slot of 50 at 10, centred,
// goes to 20 and stays 30.
void LayoutGroup::SetChildAlongAxisKeepingSize(RectTransform& child, int axis, float pos, float size) const {
    const float own = child.Size()[axis];
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top,
                                        pos + (size - own) * AlignmentOnAxis(axis), own);
}

void HorizontalOrVerticalLayoutGroup::Describe(Fields& fields) {
    LayoutGroup::Describe(fields);
    fields.Optional("spacing", spacing);
    // Index 0 is the width and 1 the height, the same numbering as the axis argument used
    // throughout.
    fields.Optional("childForceExpandWidth", forceExpand[0]);
    fields.Optional("childForceExpandHeight", forceExpand[1]);
    fields.Optional("childControlWidth", control[0]);
    fields.Optional("childControlHeight", control[1]);
}

void HorizontalOrVerticalLayoutGroup::SetSpacing(float value) {
    if (value == spacing) return;
    spacing = value;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildForceExpand(bool width, bool height) {
    if (width == forceExpand[0] && height == forceExpand[1]) return;
    forceExpand[0] = width;
    forceExpand[1] = height;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildControl(bool width, bool height) {
    if (width == control[0] && height == control[1]) return;
    control[0] = width;
    control[1] = height;
    SetDirty();
}

// A child whose size the group does not control counts with its present size as both minimum and
// preferred, so it neither shrinks nor grows. Forced expansion raises a flexible share to at least
// 1 and leaves a larger one alone; for an uncontrolled child it widens the slot, not the child.
void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    if (control[axis]) {
        const auto sizes = LayoutUtility::GetSizes(child, axis);
        min = sizes.min;
        preferred = sizes.preferred;
        flexible = sizes.flexible;
    } else {
        min = preferred = child.Size()[axis];
        flexible = 0;
    }
    if (forceExpand[axis]) flexible = std::max(flexible, 1.0f);
}

bool HorizontalOrVerticalLayoutGroup::KeepsEarlierChildren() const {
    // Sizes that a group takes from its children's own rectangles may change with no mark, and a group that
    // lays out another rectangle's children is reached through its own node's.
    return control[0] && control[1] && &TargetRect() == Owner().Rect();
}

void HorizontalOrVerticalLayoutGroup::CalculateAlongAxis(int axis, bool vertical) {
    const float pad = float(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    // True when the axis runs across the line of children: the width of a column or the height of
    // a row. There the largest child decides, while along the line the sizes add up.
    const bool cross = vertical != (axis == 1);
    const std::size_t from = KeptChildren();
    if (from > 0) {
        // The earlier children's sizes are those of the last complete pass, summed in the same order.
        totalMin = laidOutMeasured[axis].min;
        totalPreferred = laidOutMeasured[axis].preferred;
        totalFlexible = laidOutMeasured[axis].flexible;
    }
    for (std::size_t i = from; i < rectChildren.size(); ++i) {
        auto& child = *rectChildren[i];
        float min, preferred, flexible;
        ChildSizes(child, axis, min, preferred, flexible);
        if (cross) {
            totalMin = std::max(min + pad, totalMin);
            totalPreferred = std::max(preferred + pad, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // Stored before the trailing spacing is taken off, so that a later pass can go on adding. With
    // padding 10, spacing 5 and minimums 20 and 30, 70 is stored and 65 reported; a third child of
    // 40 makes it 115 and 110.
    measured[axis] = {totalMin, totalPreferred, totalFlexible};
    if (!cross && !rectChildren.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Keeps the preferred total from falling below the minimum, so the range used for
    // interpolation in placing is never negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool vertical) {
    const float size = TargetRect().Size()[axis];
    const float pad = float(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    const bool cross = vertical != (axis == 1);
    auto place = [&](RectTransform& child, float pos, float childSize) {
        if (control[axis])
            SetChildAlongAxis(child, axis, pos, childSize);
        else
            SetChildAlongAxisKeepingSize(child, axis, pos, childSize);
    };
    if (cross) {
        // Across, a child's place depends on the group's size alone.
        if (!laidOutPlaced[axis] || laidOutPlaced[axis]->size != size) LayOutEveryChild();
        for (std::size_t i = KeptChildren(); i < rectChildren.size(); ++i) {
            auto& child = *rectChildren[i];
            float min, preferred, flexible;
            ChildSizes(child, axis, min, preferred, flexible);
            // Fills the room inside the padding, but not below the minimum, nor above the
            // preferred size unless the child is flexible. With size 100, padding 10, minimum 20
            // and preferred 50, a rigid child gets 50 and a flexible one 90.
            const float required = Clamp(size - pad, min, flexible > 0 ? size : preferred);
            place(child, GetStartOffset(axis, required), required);
        }
        placed[axis] = Placed{size, 0, 0, 0, 0};
        if (axis == 1) Finish();
        return;
    }
    const float totalMin = GetTotalMinSize(axis);
    const float totalPreferred = GetTotalPreferredSize(axis);
    const float totalFlexible = GetTotalFlexibleSize(axis);
    float pos = float(axis == 0 ? Padding().left : Padding().top);
    float multiplier = 0;
    // Room beyond the preferred total either moves the whole line by the alignment, when no child
    // is flexible, or is shared out by flexible weight. With size 200, preferred 140 and a
    // flexible total of 3, the multiplier is 20, so a child of weight 2 gains 40. GetStartOffset
    // adds the padding itself, hence the subtraction.
    if (size > totalPreferred) {
        if (totalFlexible == 0)
            pos = GetStartOffset(axis, totalPreferred - pad);
        else if (totalFlexible > 0)
            multiplier = (size - totalPreferred) / totalFlexible;
    }
    // How far the children go from minimum to preferred size: with totals of 60 and 100 in a size
    // of 80 it is 0.5, and a child of 10 to 30 gets 20. Below the minimum total it stays 0 and the
    // line overflows. Equal totals skip the division by zero.
    float lerp = 0;
    if (totalMin != totalPreferred)
        lerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
    // Along, the earlier children keep their places while the start and the shares of the room that their
    // sizes take are those of the last complete pass; the new ones follow them.
    const float start = pos;
    const auto& last = laidOutPlaced[axis];
    // The group's size is deliberately not compared. A list whose height is fitted to its rows
    // grows with each new one, yet its start, multiplier and lerp stay the same, so the old rows
    // keep their places. The comparison is exact: the slightest difference places every child
    // again.
    if (KeptChildren() > 0 && last && last->start == start && last->multiplier == multiplier &&
        last->lerp == lerp)
        pos = last->next;
    else
        LayOutEveryChild();
    for (std::size_t i = KeptChildren(); i < rectChildren.size(); ++i) {
        auto& child = *rectChildren[i];
        float min, preferred, flexible;
        ChildSizes(child, axis, min, preferred, flexible);
        const float childSize = min + (preferred - min) * lerp + flexible * multiplier;
        place(child, pos, childSize);
        pos += childSize + spacing;
    }
    placed[axis] = Placed{size, start, multiplier, lerp, pos};
    if (axis == 1) Finish();
}

// Runs at the end of the vertical placing and saves both axes together, so the saved sums and
// positions always belong to the same children that FinishLayout counts.
void HorizontalOrVerticalLayoutGroup::Finish() {
    for (int axis = 0; axis < 2; ++axis) {
        laidOutMeasured[axis] = measured[axis];
        laidOutPlaced[axis] = placed[axis];
    }
    FinishLayout();
}

// The base must gather the children first, since the measuring walks that list.
void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalculateAlongAxis(0, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalculateAlongAxis(0, true);
}

void GridLayoutGroup::Describe(Fields& fields) {
    LayoutGroup::Describe(fields);
    fields.Optional("cellSize", cellSize);
    fields.Optional("spacing", spacing);
    fields.Optional("startCorner", startCorner);
    fields.Optional("startAxis", startAxis);
    fields.Optional("constraint", constraint);
    fields.Optional("constraintCount", constraintCount);
}

void GridLayoutGroup::SetCellSize(glm::vec2 value) {
    if (value == cellSize) return;
    cellSize = value;
    SetDirty();
}

void GridLayoutGroup::SetSpacing(glm::vec2 value) {
    if (value == spacing) return;
    spacing = value;
    SetDirty();
}

void GridLayoutGroup::SetStartCorner(GridCorner value) {
    if (value == startCorner) return;
    startCorner = value;
    SetDirty();
}

void GridLayoutGroup::SetStartAxis(GridAxis value) {
    if (value == startAxis) return;
    startAxis = value;
    SetDirty();
}

void GridLayoutGroup::SetConstraint(GridConstraint value) {
    if (value == constraint) return;
    constraint = value;
    SetDirty();
}

void GridLayoutGroup::SetConstraintCount(int value) {
    // Raised before the comparison, since the count divides the number of children; asking for 0
    // when it is already 1 changes nothing.
    value = std::max(1, value);
    if (value == constraintCount) return;
    constraintCount = value;
    SetDirty();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const float n = float(rectChildren.size());
    float minColumns, preferredColumns;
    // The 0.001 absorbs rounding, so that an exact quotient does not round up to an extra column:
    // 9 children in 3 rows need 3 columns, 10 need 4. With no constraint the grid prefers a near
    // square, 4 columns for 10 children, and can shrink to one.
    if (constraint == GridConstraint::FixedColumnCount) {
        minColumns = preferredColumns = float(constraintCount);
    } else if (constraint == GridConstraint::FixedRowCount) {
        minColumns = preferredColumns = std::ceil(n / float(constraintCount) - 0.001f);
    } else {
        minColumns = 1;
        preferredColumns = std::ceil(std::sqrt(n));
    }
    const float pad = float(Padding().Horizontal());
    SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * minColumns - spacing.x,
                          pad + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const float n = float(rectChildren.size());
    float minRows;
    if (constraint == GridConstraint::FixedColumnCount) {
        minRows = std::ceil(n / float(constraintCount) - 0.001f);
    } else if (constraint == GridConstraint::FixedRowCount) {
        minRows = float(constraintCount);
    } else {
        // Needs the width that the horizontal placing has settled. With width 200, padding 20,
        // cells of 50 and spacing 10, (180 + 10) / 60 gives 3 columns, so 10 children need 4 rows.
        const float width = TargetRect().Size().x;
        const float columns =
            std::max(1.0f, std::floor((width - float(Padding().Horizontal()) + spacing.x + 0.001f) /
                                      (cellSize.x + spacing.x)));
        minRows = std::ceil(n / columns);
    }
    const float space = float(Padding().Vertical()) + (cellSize.y + spacing.y) * minRows - spacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

// Only sizes the cells and anchors them to one corner. Positions wait for the vertical step,
// because the number of columns and rows may depend on both sides of the rectangle.
void GridLayoutGroup::SetLayoutHorizontal() {
    for (const auto& child : rectChildren) {
        child->SetAnchors({0, 1}, {0, 1});
        child->SetSizeDelta(cellSize);
    }
}

void GridLayoutGroup::SetLayoutVertical() {
    const int n = int(rectChildren.size());
    const glm::vec2 size = TargetRect().Size();
    // One spacing is added to the room because n cells have only n - 1 gaps. A step of zero or
    // less would never fill the room, so it gives INT_MAX and the clamps below bring the count
    // down to the number of children.
    auto fitting = [&](int axis, float room, float pad) {
        const float step = cellSize[axis] + spacing[axis];
        if (step <= 0) return INT_MAX;
        return std::max(1, int(std::floor((room - pad + spacing[axis] + 0.001f) / step)));
    };
    int countX = 1, countY = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        countX = constraintCount;
        if (n > countX) countY = n / countX + (n % countX > 0 ? 1 : 0);
    } else if (constraint == GridConstraint::FixedRowCount) {
        countY = constraintCount;
        if (n > countY) countX = n / countY + (n % countY > 0 ? 1 : 0);
    } else {
        countX = fitting(0, size.x, float(Padding().Horizontal()));
        countY = fitting(1, size.y, float(Padding().Vertical()));
    }
    const int cornerX = int(startCorner) % 2;
    const int cornerY = int(startCorner) / 2;
    int perLine, actualX, actualY;
    // perLine decides where a line breaks, while actualX and actualY are the cells really covered,
    // which alignment and mirroring use. Two children where four columns fit give actualX 2, so
    // the pair is aligned as a block of two.
    if (startAxis == GridAxis::Horizontal) {
        perLine = countX;
        actualX = ClampInt(countX, 1, n);
        actualY = ClampInt(countY, 1, int(std::ceil(float(n) / float(perLine))));
    } else {
        perLine = countY;
        actualY = ClampInt(countY, 1, n);
        actualX = ClampInt(countX, 1, int(std::ceil(float(n) / float(perLine))));
    }
    const glm::vec2 required{float(actualX) * cellSize.x + float(actualX - 1) * spacing.x,
                             float(actualY) * cellSize.y + float(actualY - 1) * spacing.y};
    const glm::vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int x = startAxis == GridAxis::Horizontal ? i % perLine : i / perLine;
        int y = startAxis == GridAxis::Horizontal ? i / perLine : i % perLine;
        // Positions are measured from the left and top edges, so starting at the opposite corner
        // mirrors the index within the covered cells: with 3 columns, index 0 becomes 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(*rectChildren[i], 0, start.x + (cellSize.x + spacing.x) * float(x), cellSize.x);
        SetChildAlongAxis(*rectChildren[i], 1, start.y + (cellSize.y + spacing.y) * float(y), cellSize.y);
    }
}

}  // namespace corvel::engine

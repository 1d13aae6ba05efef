/*
 * Arranges child rectangles in rows, columns and grids, with sizes and positions worked out again
 * at each layout pass. The row and column groups leave the arithmetic to CalculateAlongAxis and
 * SetChildrenAlongAxis, passing the axis and whether the group is vertical, while the grid does
 * its own in SetLayoutVertical. Setters store first and mark the layout dirty afterwards, so the
 * next pass sees the new values. TargetRect decides which rectangle is measured, and a substitute
 * changes that answer without changing where the layout pass enters.
 */
#include "ui/widgets/LayoutGroups.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace corvel {

void SubstitutableLayoutGroup::Describe(engine::Fields& fields) {
    HorizontalOrVerticalLayoutGroup::Describe(fields);
    fields.Optional("substituteRect", substituteRect);
}

void SubstitutableLayoutGroup::SetSubstituteRect(engine::RectTransform* value) {
    // Setting the same rectangle again costs no rebuild. Null is allowed and returns the group to
    // its own rectangle through TargetRect.
    if (value == substituteRect.Get()) return;
    substituteRect = engine::Ref<engine::RectTransform>(value);
    SetDirty();
    MarkOwnRect();
}

void SubstitutableLayoutGroup::OnEnable() {
    HorizontalOrVerticalLayoutGroup::OnEnable();
    MarkOwnRect();
}

void SubstitutableLayoutGroup::MarkOwnRect() {
    // An inactive group is not marked. OnEnable marks it later, so a substitute set in the
    // meantime still takes effect.
    if (!IsActiveAndEnabled()) return;
    if (auto* rect = Owner().Rect()) engine::LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

engine::RectTransform& SubstitutableLayoutGroup::TargetRect() const {
    if (auto* substitute = substituteRect.Get()) return *substitute;
    return HorizontalOrVerticalLayoutGroup::TargetRect();
}

void RowOrColumnLayoutGroup::Describe(engine::Fields& fields) {
    // The base reads its fields first. The forced setting has to follow, or a value read from a
    // file would win.
    SubstitutableLayoutGroup::Describe(fields);
    // The group always sizes its children, whatever a file says.
    SetChildControl(true, true);
}

void VarnHorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    // Axis 0 is the width; false says that the children run along it.
    CalculateAlongAxis(0, false);
}

void VarnVerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalculateAlongAxis(0, true);
}

DrivenHorizontalOrVerticalLayout::DrivenHorizontalOrVerticalLayout() {
    // Until a file or Set says otherwise, children keep their own sizes and are only placed.
    SetChildForceExpand(false, false);
    SetChildControl(false, false);
}

void DrivenHorizontalOrVerticalLayout::Describe(engine::Fields& fields) {
    HorizontalOrVerticalLayoutGroup::Describe(fields);
    fields.Optional("axis", axis);
}

void DrivenHorizontalOrVerticalLayout::SetAxis(LayoutAxis value) {
    if (value == axis) return;
    axis = value;
    SetDirty();
}

void DrivenHorizontalOrVerticalLayout::Set(LayoutAxis newAxis, const engine::RectOffset& padding,
                                           engine::ChildAlignment childAlignment, float spacing,
                                           bool childForceExpandWidth, bool childForceExpandHeight,
                                           bool childControlWidth, bool childControlHeight) {
    // The axis is written directly and not through SetAxis, because the SetDirty at the end covers
    // all the settings, changed or not.
    axis = newAxis;
    SetPadding(padding);
    SetChildAlignment(childAlignment);
    SetSpacing(spacing);
    SetChildForceExpand(childForceExpandWidth, childForceExpandHeight);
    SetChildControl(childControlWidth, childControlHeight);
    SetDirty();
}

void DrivenHorizontalOrVerticalLayout::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalculateAlongAxis(0, Vertical());
}

void FlexibleGridLayoutGroup::Describe(engine::Fields& fields) {
    GridLayoutGroup::Describe(fields);
    fields.Optional("fillConstraint", fill);
}

void FlexibleGridLayoutGroup::SetFillConstraint(FillConstraint value) {
    if (value == fill) return;
    fill = value;
    SetDirty();
}

namespace {
int ClampCount(int value, int low, int high) {
    // The inner max keeps the range valid when high is below low: ClampCount(5, 1, 0) gives 1.
    return std::max(low, std::min(value, std::max(low, high)));
}
int CeilDivide(int n, int by) {
    // The small subtraction stops a quotient just above a whole number from rounding up, while
    // real remainders still do: 6 by 3 gives 2, 7 by 3 gives 3. A divisor of zero or less gives 1
    // and avoids the division.
    return by <= 0 ? 1 : static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(by) - 0.001f));
}
}  // namespace

// Places the children on both axes in this one pass: it counts columns and rows, limits them to
// what the children need, finds the starting corner, stretches the cells and then sets each child.
void FlexibleGridLayoutGroup::SetLayoutVertical() {
    const int n = static_cast<int>(rectChildren.size());
    if (n == 0) return;
    const glm::vec2 size = TargetRect().Size();
    const glm::vec2 cell = CellSize();
    const glm::vec2 gap = Spacing();
    const auto& padding = Padding();
    // Cells in a line have one gap fewer than cells, so one gap is added to the room before
    // dividing. Room 310, padding 20, cell 90 and gap 10 give 300 / 100, so 3 cells fit.
    auto fitting = [&](int axis, float room, float pad) {
        const float step = cell[axis] + gap[axis];
        // Cells that take no room would divide by zero. The huge count puts all children on one
        // line, and ClampCount cuts it to n below.
        if (step <= 0) return INT_MAX;
        // Saturated: a huge rectangle over a tiny cell still gives a count that an int holds.
        const double count = std::floor((room - pad + gap[axis] + 0.001) / step);
        return static_cast<int>(std::clamp(count, 1.0, static_cast<double>(INT_MAX)));
    };
    int countX = 1, countY = 1;
    switch (Constraint()) {
        case engine::GridConstraint::FixedColumnCount:
            countX = ConstraintCount();
            countY = CeilDivide(n, countX);
            break;
        case engine::GridConstraint::FixedRowCount:
            countY = ConstraintCount();
            countX = CeilDivide(n, countY);
            break;
        default:
            countX = fitting(0, size.x, static_cast<float>(padding.Horizontal()));
            countY = fitting(1, size.y, static_cast<float>(padding.Vertical()));
            break;
    }
    // The corner's number is split in two: the remainder mirrors columns, the half mirrors rows,
    // so 3 mirrors both.
    const int cornerX = static_cast<int>(StartCorner()) % 2;
    const int cornerY = static_cast<int>(StartCorner()) / 2;
    int perLine, actualX, actualY;
    if (StartAxis() == engine::GridAxis::Horizontal) {
        // perLine stays unclamped, as it only divides the index. With 2 children and 5 columns,
        // perLine is 5 and actualX is 2.
        perLine = countX;
        actualX = ClampCount(countX, 1, n);
        actualY = ClampCount(countY, 1, CeilDivide(n, countX));
    } else {
        perLine = countY;
        actualY = ClampCount(countY, 1, n);
        actualX = ClampCount(countX, 1, CeilDivide(n, countY));
    }
    const glm::vec2 required{actualX * cell.x + (actualX - 1) * gap.x,
                             actualY * cell.y + (actualY - 1) * gap.y};
    const glm::vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};

    // A short last row keeps the cell size of a full one; only a shrinking grid leaves out the padding.
    auto stretched = [&](float room, int actual, int count, float step, float nominal, float padSum) {
        // With room 320, padding 20, gap 10, a nominal 90 and 3 cells, the first width is 100;
        // that exceeds 90, so the padding comes off and 93.3 is returned. With room 270 the first
        // width is 83.3 and is kept.
        float width = (room - step * float(actual - 1)) / float(actual);
        if (width > nominal) width = (room - step * float(count - 1) - padSum) / float(count);
        return width;
    };
    const bool fillX = fill == FillConstraint::FillX || fill == FillConstraint::FillParent;
    const bool fillY = fill == FillConstraint::FillY || fill == FillConstraint::FillParent;
    const float w =
        fillX ? stretched(size.x, actualX, countX, gap.x, cell.x, float(padding.Horizontal())) : cell.x;
    const float h =
        fillY ? stretched(size.y, actualY, countY, gap.y, cell.y, float(padding.Vertical())) : cell.y;

    for (int i = 0; i < n; ++i) {
        int column = StartAxis() == engine::GridAxis::Horizontal ? i % perLine : i / perLine;
        int row = StartAxis() == engine::GridAxis::Horizontal ? i / perLine : i % perLine;
        // Mirroring counts from the used columns, not the possible ones: of 3, column 0 becomes 2.
        if (cornerX == 1) column = actualX - 1 - column;
        if (cornerY == 1) row = actualY - 1 - row;
        SetChildAlongAxis(*rectChildren[i], 0, start.x + (w + gap.x) * float(column), w);
        SetChildAlongAxis(*rectChildren[i], 1, start.y + (h + gap.y) * float(row), h);
    }
}

}  // namespace corvel

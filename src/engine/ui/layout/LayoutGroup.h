#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/ui/layout/LayoutInterfaces.h"

namespace corvel::engine {

class RectTransform;

/// Where leftover room goes: the first word is the vertical place, the second the horizontal one.
CORVEL_ENUM(ChildAlignment, std::int32_t, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter,
            MiddleRight, LowerLeft, LowerCenter, LowerRight)

/// Inner margins of a layout group, in units.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    void Describe(Fields& fields);
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

/// The base of the groups that place their children: it gathers the children to lay out, reports the
/// sizes that a subclass computes, and offers the steps every group uses (the start offset of the
/// content, placing a child on an axis). Axis 0 is horizontal, 1 vertical.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup {
public:
    void Describe(Fields& fields) override;
    bool NeedsRect() const override { return true; }

    const RectOffset& Padding() const { return padding; }
    void SetPadding(const RectOffset& value);
    ChildAlignment GetChildAlignment() const { return childAlignment; }
    void SetChildAlignment(ChildAlignment value);

    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return totalMin.x; }
    float PreferredWidth() const override { return totalPreferred.x; }
    float FlexibleWidth() const override { return totalFlexible.x; }
    float MinHeight() const override { return totalMin.y; }
    float PreferredHeight() const override { return totalPreferred.y; }
    float FlexibleHeight() const override { return totalFlexible.y; }
    int LayoutPriority() const override { return 0; }

    /// Marks the group's rectangle for the layout pass, when the group is active, and has the pass lay out
    /// every child.
    void SetDirty();

    void ChildMarked(const Node& child) override;
    void BeginLayout() override;
    void EndLayout() override;
    std::size_t KeptChildren() const override { return kept; }

    /// The children laid out in the current pass, gathered at its start.
    const std::vector<Ref<RectTransform>>& RectChildren() const { return rectChildren; }

protected:
    /// The rectangle measured and whose children are placed: the group's own.
    virtual RectTransform& TargetRect() const;

    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void OnRectSizeChanged() override;
    // The pass compares the children with those of the last one, and keeps them when some were only added.
    void OnChildrenChanged() override { MarkForLayout(); }

    /// Whether the group may keep its earlier children as they were when others were only appended after
    /// them: it then lays out the appended ones, and the others too when what placed them has changed.
    virtual bool KeepsEarlierChildren() const { return false; }
    /// What the earlier children were given no longer holds: this pass lays out every child.
    void LayOutEveryChild();
    /// The group has placed its children on both axes: the pass is complete.
    void FinishLayout();

    float GetTotalMinSize(int axis) const { return totalMin[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible[axis]; }
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    /// Where content needing this much room starts on the axis, after the padding and the alignment.
    float GetStartOffset(int axis, float requiredSpace) const;
    float AlignmentOnAxis(int axis) const;
    /// Anchors the child to the top-left corner, inset by pos along the axis, with the size.
    void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const;
    /// Likewise, keeping the child's own size and moving it by the alignment within size.
    void SetChildAlongAxisKeepingSize(RectTransform& child, int axis, float pos, float size) const;
    /// Whether this group is the outermost of a run of groups.
    bool IsRootLayoutGroup() const;

    std::vector<Ref<RectTransform>> rectChildren;

private:
    void MarkForLayout();

    RectOffset padding;
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;
    glm::vec2 totalMin{0}, totalPreferred{0}, totalFlexible{0};
    // What changed: since the last pass began, and since the last complete pass began (a pass of an outer
    // tree measures the group without placing its children when a node between them places nothing).
    // Too many marked children to list counts as a change of the group itself.
    bool everyChildChanged = true;
    std::vector<Ref<Node>> markedChildren;
    bool everyChildSinceLaidOut = true;
    std::vector<Ref<Node>> markedSinceLaidOut;
    std::size_t laidOutChildren = 0;
    std::size_t kept = 0;
};

/// A row or a column. Per axis it either sizes its children (from their minimum, preferred and flexible
/// sizes) or only places them; force-expand gives every child a flexible size of at least 1.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    void Describe(Fields& fields) override;

    float Spacing() const { return spacing; }
    void SetSpacing(float value);
    bool ChildForceExpandWidth() const { return forceExpand[0]; }
    bool ChildForceExpandHeight() const { return forceExpand[1]; }
    void SetChildForceExpand(bool width, bool height);
    bool ChildControlWidth() const { return control[0]; }
    bool ChildControlHeight() const { return control[1]; }
    void SetChildControl(bool width, bool height);

protected:
    /// The row's main axis is horizontal, the column's vertical.
    void CalculateAlongAxis(int axis, bool vertical);
    void SetChildrenAlongAxis(int axis, bool vertical);
    bool KeepsEarlierChildren() const override;

private:
    void ChildSizes(RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;
    /// Keeps what this pass measured and placed, for the next.
    void Finish();

    /// The sums over the children measured on an axis, before the spacing after the last is taken off.
    struct Measured {
        float min = 0, preferred = 0, flexible = 0;
    };
    /// What placed the children on an axis, and where a child after them would go.
    struct Placed {
        float size = 0, start = 0, multiplier = 0, lerp = 0, next = 0;
    };
    // This pass's, and those of the last complete pass, from which children appended since are laid out.
    Measured measured[2];
    std::optional<Placed> placed[2];
    Measured laidOutMeasured[2];
    std::optional<Placed> laidOutPlaced[2];
    float spacing = 0;
    bool forceExpand[2] = {true, true};
    bool control[2] = {true, true};
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalculateAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalculateAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

CORVEL_ENUM(GridCorner, std::int32_t, UpperLeft, UpperRight, LowerLeft, LowerRight)
CORVEL_ENUM(GridAxis, std::int32_t, Horizontal, Vertical)
CORVEL_ENUM(GridConstraint, std::int32_t, Flexible, FixedColumnCount, FixedRowCount)

/// Equal cells in rows and columns, filled from a corner along an axis.
class GridLayoutGroup : public LayoutGroup {
public:
    void Describe(Fields& fields) override;

    glm::vec2 CellSize() const { return cellSize; }
    void SetCellSize(glm::vec2 value);
    glm::vec2 Spacing() const { return spacing; }
    void SetSpacing(glm::vec2 value);
    GridCorner StartCorner() const { return startCorner; }
    void SetStartCorner(GridCorner value);
    GridAxis StartAxis() const { return startAxis; }
    void SetStartAxis(GridAxis value);
    GridConstraint Constraint() const { return constraint; }
    void SetConstraint(GridConstraint value);
    /// At least 1.
    int ConstraintCount() const { return constraintCount; }
    void SetConstraintCount(int value);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    glm::vec2 cellSize{100, 100};
    glm::vec2 spacing{0, 0};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
};

}  // namespace corvel::engine

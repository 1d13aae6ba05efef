#pragma once

#include <cstdint>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace corvel {

/// A row or column that may lay out the children of another rectangle in place of its own, and
/// measures that rectangle instead.
class SubstitutableLayoutGroup : public engine::HorizontalOrVerticalLayoutGroup {
public:
    void Describe(engine::Fields& fields) override;
    engine::RectTransform* SubstituteRect() const { return substituteRect.Get(); }
    void SetSubstituteRect(engine::RectTransform* value);

protected:
    engine::RectTransform& TargetRect() const override;
    void OnEnable() override;

private:
    /// The layout pass reaches the group through its own rectangle, whichever rectangle it lays out.
    void MarkOwnRect();

    engine::Ref<engine::RectTransform> substituteRect;
};

/// A row or column whose children are always sized by the group.
class RowOrColumnLayoutGroup : public SubstitutableLayoutGroup {
public:
    RowOrColumnLayoutGroup() { SetChildControl(true, true); }
    void Describe(engine::Fields& fields) override;
};

class VarnHorizontalLayoutGroup final : public RowOrColumnLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalculateAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VarnVerticalLayoutGroup final : public RowOrColumnLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalculateAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

CORVEL_ENUM(LayoutAxis, std::int32_t, Horizontal, Vertical)

/// A row or a column that is told per axis whether it sizes its children or only places them.
class DrivenHorizontalOrVerticalLayout final : public engine::HorizontalOrVerticalLayoutGroup {
public:
    DrivenHorizontalOrVerticalLayout();
    void Describe(engine::Fields& fields) override;

    LayoutAxis Axis() const { return axis; }
    void SetAxis(LayoutAxis value);
    void Set(LayoutAxis axis, const engine::RectOffset& padding, engine::ChildAlignment childAlignment,
             float spacing, bool childForceExpandWidth, bool childForceExpandHeight, bool childControlWidth,
             bool childControlHeight);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalculateAlongAxis(1, Vertical()); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, Vertical()); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, Vertical()); }

private:
    bool Vertical() const { return axis == LayoutAxis::Vertical; }
    LayoutAxis axis = LayoutAxis::Horizontal;
};

CORVEL_ENUM(FillConstraint, std::int32_t, FillX, FillY, FillParent)

/// A grid of equal cells that can stretch its cells to fill its width, its height or both.
class FlexibleGridLayoutGroup final : public engine::GridLayoutGroup {
public:
    void Describe(engine::Fields& fields) override;

    FillConstraint fillConstraint() const { return fill; }
    void SetFillConstraint(FillConstraint value);

    void SetLayoutVertical() override;

private:
    FillConstraint fill = FillConstraint::FillX;
};

}  // namespace corvel

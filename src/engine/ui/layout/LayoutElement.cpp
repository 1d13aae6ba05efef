/*
 * Feeds hand-given sizes into layout and lets a node size its own rectangle, by its content or by
 * an aspect ratio. LayoutElement and ContentSizeFitter do no layout when a value changes: they
 * mark their node's rectangle with LayoutRebuilder, and the fitter resizes later, when its
 * horizontal and then vertical step calls Fit. AspectRatioFitter bypasses the rebuilder and writes
 * its rectangle at once, on enabling, on a resize, on a setter and from Update. Setters return
 * early on an unchanged value, so repeating a call costs no new pass.
 */
#include "engine/ui/layout/LayoutElement.h"

#include "engine/scene/Fields.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace corvel::engine {
namespace {

// Marks the component's own node. A component with no owner, or whose node has no rectangle, is
// passed over silently, so setters can run before the component is attached.
void MarkParent(const Component& component) {
    const Node* node = component.OwnerOrNull();
    if (!node || !node->Rect()) return;
    LayoutRebuilder::MarkLayoutForRebuild(*node->Rect());
}

}  // namespace

void LayoutElement::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Optional("ignoreLayout", ignoreLayout);
    fields.Optional("minWidth", minWidth);
    fields.Optional("minHeight", minHeight);
    fields.Optional("preferredWidth", preferredWidth);
    fields.Optional("preferredHeight", preferredHeight);
    fields.Optional("flexibleWidth", flexibleWidth);
    fields.Optional("flexibleHeight", flexibleHeight);
    fields.Optional("layoutPriority", layoutPriority);
}

void LayoutElement::SetDirty() {
    MarkParent(*this);
}

// The reference must be to one of this element's own size fields, since the comparison and the
// write both go through it. The mark is made whether or not the element is enabled.
void LayoutElement::Set(float& field, float value) {
    if (field == value) return;
    field = value;
    SetDirty();
}

void LayoutElement::SetIgnoreLayout(bool value) {
    if (value == ignoreLayout) return;
    ignoreLayout = value;
    SetDirty();
}

void LayoutElement::SetMinWidth(float value) {
    Set(minWidth, value);
}
void LayoutElement::SetMinHeight(float value) {
    Set(minHeight, value);
}
void LayoutElement::SetPreferredWidth(float value) {
    Set(preferredWidth, value);
}
void LayoutElement::SetPreferredHeight(float value) {
    Set(preferredHeight, value);
}
void LayoutElement::SetFlexibleWidth(float value) {
    Set(flexibleWidth, value);
}
void LayoutElement::SetFlexibleHeight(float value) {
    Set(flexibleHeight, value);
}

void LayoutElement::SetLayoutPriority(int value) {
    if (value == layoutPriority) return;
    layoutPriority = value;
    SetDirty();
}

void ContentSizeFitter::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Optional("horizontalFit", horizontalFit);
    fields.Optional("verticalFit", verticalFit);
}

// Both axes are compared and stored together, so changing the two makes one mark.
void ContentSizeFitter::SetFit(FitMode horizontal, FitMode vertical) {
    if (horizontal == horizontalFit && vertical == verticalFit) return;
    horizontalFit = horizontal;
    verticalFit = vertical;
    SetDirty();
}

void ContentSizeFitter::OnRectSizeChanged() {
    // Resized by the pass of its own tree, by itself or by a group above it that runs before it on each
    // axis, it has fitted or fits again in that same pass.
    auto* rect = Owner().Rect();
    if (!rect || !LayoutRebuilder::IsBeingLaidOut(*rect)) SetDirty();
}

// A fitter that is disabled still marks once it has awoken, so that OnDisable gets the tree laid
// out without it; one that has never awoken marks nothing.
void ContentSizeFitter::SetDirty() {
    if (IsActiveAndEnabled() || HasAwoken()) MarkParent(*this);
}

// An unconstrained axis keeps its size untouched. The size is asked for at the time of the call,
// so the vertical step measures with the width that the horizontal step has just set.
void ContentSizeFitter::Fit(int axis) {
    auto& rect = *Owner().Rect();
    const FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    if (fit == FitMode::Unconstrained) return;
    const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                               : LayoutUtility::GetPreferredSize(rect, axis);
    rect.SetSizeWithCurrentAnchors(axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical, size);
}

void AspectRatioFitter::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Optional("mode", mode);
    fields.Optional("aspectRatio", aspectRatio);
}

void AspectRatioFitter::SetMode(AspectMode value) {
    if (value == mode) return;
    mode = value;
    UpdateRect();
}

void AspectRatioFitter::SetAspectRatio(float value) {
    if (value == aspectRatio) return;
    aspectRatio = value;
    UpdateRect();
}

void AspectRatioFitter::Update() {
    // A change of the parent's size reaches the fitter here, since only its own size is told to it.
    if (mode == AspectMode::FitInParent || mode == AspectMode::EnvelopeParent || dirty) UpdateRect();
}

void AspectRatioFitter::UpdateRect() {
    // Written as a negated test so that zero, a negative ratio and NaN all stop here, before the
    // divisions below. The updating flag stops the resize made below from entering again through
    // OnRectSizeChanged. A mode or ratio set while disabled is applied by OnEnable.
    if (!IsActiveAndEnabled() || updating || !(aspectRatio > 0)) return;
    auto& rect = *Owner().Rect();
    updating = true;
    dirty = false;
    const Node* parent = Owner().Parent();
    const glm::vec2 parentSize = parent && parent->Rect() ? parent->Rect()->Size() : glm::vec2(0);
    switch (mode) {
        case AspectMode::WidthControlsHeight:
            rect.SetSizeWithCurrentAnchors(RectAxis::Vertical, rect.Size().x / aspectRatio);
            break;
        case AspectMode::HeightControlsWidth:
            rect.SetSizeWithCurrentAnchors(RectAxis::Horizontal, rect.Size().y * aspectRatio);
            break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            glm::vec2 size = parentSize;
            // In a parent of 1920 by 1080 with ratio 1, 1080 < 1920 holds: fitting goes by height
            // and gives 1080 by 1080, while enveloping goes by width and gives 1920 by 1920, a
            // delta of (0, 840).
            const bool fitByHeight =
                (parentSize.y * aspectRatio < parentSize.x) == (mode == AspectMode::FitInParent);
            if (fitByHeight)
                size.x = size.y * aspectRatio;
            else
                size.y = size.x / aspectRatio;
            const glm::vec2 delta = size - parentSize;
            // The delta is relative to the parent's size only with the anchors on the parent's
            // corners. Each value is written only when it differs, since Update repeats this call
            // in these modes.
            if (rect.AnchorMin() != glm::vec2(0) || rect.AnchorMax() != glm::vec2(1))
                rect.SetAnchors({0, 0}, {1, 1});
            if (rect.AnchoredPosition() != glm::vec2(0)) rect.SetAnchoredPosition({0, 0});
            if (rect.SizeDelta() != delta) rect.SetSizeDelta(delta);
            break;
        }
        default:
            break;
    }
    updating = false;
}

}  // namespace corvel::engine

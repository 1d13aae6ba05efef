/*
 * Keeps UI rects in proportion in two ways. The layout elements only report sizes, with -1 for an
 * axis they make no claim on, and mark their rect for a rebuild when a setting changes, so the
 * layout pass does the resizing. The image fitter instead takes its ratio from the sprite on show
 * and resizes its own rect directly. Ratios are width over height in the sizer and the fitter.
 */
#include "ui/widgets/AspectRatioLayout.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/render/Sprite.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace corvel {

namespace {

// A missing parent, or one without a rect, counts as 0 by 0.
glm::vec2 SizeOfParent(const engine::Component& component) {
    const auto* parent = component.Owner().Parent();
    const auto* rect = parent ? parent->Rect() : nullptr;
    return rect ? rect->Size() : glm::vec2(0);
}

void Mark(engine::Component& component) {
    // An inactive or disabled component takes no part in layout, so its changes cause no rebuild.
    if (!component.IsActiveAndEnabled()) return;
    if (auto* rect = component.Owner().Rect()) engine::LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

}  // namespace

// ---- Sizer ----

void LayoutElementAspectRatioSizer::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("mode", mode);
    fields.Optional("aspectRatio", aspectRatio);
}

void LayoutElementAspectRatioSizer::SetMode(SizerDriveMode value) {
    if (value == mode) return;
    mode = value;
    MarkDirty();
}

void LayoutElementAspectRatioSizer::SetAspectRatio(float value) {
    // Written as a negated test so that NaN is caught along with zero and negatives. All become
    // the smallest positive float, which keeps the divisor in PreferredHeight above zero.
    if (!(value > 0)) value = std::numeric_limits<float>::denorm_min();
    if (value == aspectRatio) return;
    aspectRatio = value;
    MarkDirty();
}

glm::vec2 LayoutElementAspectRatioSizer::ParentSize() const {
    const auto* parent = Owner().Parent();
    if (const auto* rect = parent ? parent->Rect() : nullptr) return rect->Size();
    // Unlike SizeOfParent, this falls back to the object's own size when the parent has no rect.
    return Owner().Rect() ? Owner().Rect()->Size() : glm::vec2(0);
}

float LayoutElementAspectRatioSizer::PreferredWidth() const {
    switch (mode) {
        case SizerDriveMode::HeightDrivesWidth:
            // In a parent of 300 by 100 with ratio 1.5 this asks for a width of 150; the other
            // mode asks for a height of 300 / 1.5 = 200.
            return ParentSize().y * aspectRatio;
        case SizerDriveMode::WidthDrivesHeight:
            return -1;
    }
    // Reached only if mode holds neither of the two values. As the switch has no default,
    // compilers can warn when a new mode is left out.
    throw std::logic_error("Unexpected Mode type");
}

float LayoutElementAspectRatioSizer::PreferredHeight() const {
    switch (mode) {
        case SizerDriveMode::HeightDrivesWidth:
            return -1;
        case SizerDriveMode::WidthDrivesHeight:
            return ParentSize().x / aspectRatio;
    }
    throw std::logic_error("Unexpected Mode type");
}

// The driving axis is flexible with weight 1, so it can take up free space, while the derived axis
// makes no flexible claim and relies on its preferred size.
float LayoutElementAspectRatioSizer::FlexibleWidth() const {
    switch (mode) {
        case SizerDriveMode::HeightDrivesWidth:
            return -1;
        case SizerDriveMode::WidthDrivesHeight:
            return 1;
    }
    throw std::logic_error("Unexpected Mode type");
}

float LayoutElementAspectRatioSizer::FlexibleHeight() const {
    switch (mode) {
        case SizerDriveMode::HeightDrivesWidth:
            return 1;
        case SizerDriveMode::WidthDrivesHeight:
            return -1;
    }
    throw std::logic_error("Unexpected Mode type");
}

void LayoutElementAspectRatioSizer::MarkDirty() {
    Mark(*this);
}

// ---- Aspect-ratio layout element ----

void AspectRatioLayoutElement::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("aspectMode", mode);
    fields.Optional("offsets", offset);
    fields.Optional("aspectRatio", ratio);
}

void AspectRatioLayoutElement::SetAspectMode(RatioAspectMode value) {
    if (value == mode) return;
    mode = value;
    MarkDirty();
}

void AspectRatioLayoutElement::SetOffsets(glm::vec2 value) {
    if (value == offset) return;
    offset = value;
    MarkDirty();
}

void AspectRatioLayoutElement::SetAspectRatio(float value) {
    if (value == ratio) return;
    ratio = value;
    MarkDirty();
}

float AspectRatioLayoutElement::PreferredWidth() const {
    const glm::vec2 parent = SizeOfParent(*this);
    const glm::vec2 own = Owner().Rect() ? Owner().Rect()->Size() : glm::vec2(0);
    switch (mode) {
        case RatioAspectMode::HeightControlsWidth:
            // Uses the element's own height and not the parent's: height 100, ratio 1.5 and offset
            // 10 ask for 160. The answer therefore changes whenever the layout changes that
            // height.
            return own.y * ratio + offset.x;
        case RatioAspectMode::FitInParent:
            // A parent of 400 by 200 with ratio 1.5 gives 300, which fits, so the width is
            // claimed. PreferredHeight makes the opposite test, so in the fit and envelope modes
            // one axis makes a claim and the other returns -1.
            return parent.y * ratio < parent.x ? parent.y * ratio + offset.x : -1;
        case RatioAspectMode::EnvelopeParent:
            // Here the width is claimed only when it covers the parent: with ratio 3 the same
            // parent gives 600, at least its 400.
            return parent.y * ratio >= parent.x ? parent.y * ratio + offset.x : -1;
        default:
            return -1;
    }
}

float AspectRatioLayoutElement::PreferredHeight() const {
    const glm::vec2 parent = SizeOfParent(*this);
    const glm::vec2 own = Owner().Rect() ? Owner().Rect()->Size() : glm::vec2(0);
    switch (mode) {
        case RatioAspectMode::WidthControlsHeight:
            return own.x * ratio + offset.y;
        case RatioAspectMode::FitInParent:
            return parent.y * ratio >= parent.x ? parent.x * ratio + offset.y : -1;
        case RatioAspectMode::EnvelopeParent:
            return parent.y * ratio < parent.x ? parent.x * ratio + offset.y : -1;
        default:
            return -1;
    }
}

void AspectRatioLayoutElement::OnDisable() {
    // Goes round Mark, whose active check a component that is being disabled may not pass; the
    // layout must still be redone without its claims.
    if (auto* rect = Owner().Rect()) engine::LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void AspectRatioLayoutElement::Update() {
    // A size change is marked a frame later, so that the layout that caused it has finished.
    if (!markNextFrame) return;
    markNextFrame = false;
    MarkDirty();
}

void AspectRatioLayoutElement::MarkDirty() {
    Mark(*this);
}

// ---- Image aspect-ratio fitter ----

void ImageAspectRatioFitter::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("aspectMode", mode);
    fields.Optional("image", image);
}

void ImageAspectRatioFitter::SetAspectMode(RatioAspectMode value) {
    if (value == mode) return;
    mode = value;
    // Takes effect at once, where the layout elements above would wait for a rebuild.
    UpdateRect();
}

void ImageAspectRatioFitter::LateUpdate() {
    // Without a described image, the one on the same object is used, and it is looked for again
    // each frame until found.
    if (!image) image = engine::Ref<engine::Image>(Owner().GetComponent<engine::Image>());
    auto* sprite = image ? image->ActiveSprite() : nullptr;
    // Without a usable sprite the rect keeps its size. The height check also guards the division
    // below.
    if (!sprite || sprite->Area().Height() <= 0) {
        ratio = 1;
        return;
    }
    const float next = sprite->Area().Width() / sprite->Area().Height();
    // The sprite is polled every frame, so tiny differences must not trigger a resize. The
    // tolerance is relative above 1 and absolute below: at ratio 2 a change of up to 0.000002 is
    // ignored.
    if (std::abs(next - ratio) <= 1e-6f * std::max(1.0f, std::abs(ratio))) return;
    ratio = next;
    UpdateRect();
}

void ImageAspectRatioFitter::UpdateRect() {
    auto* rect = Owner().Rect();
    // The ratio test also turns away NaN, so the divisions below have a positive divisor.
    if (!rect || !IsActiveAndEnabled() || updating || !(ratio > 0)) return;
    updating = true;  // Resizing calls back through the size-change notice.
    const glm::vec2 size = rect->Size();
    switch (mode) {
        case RatioAspectMode::WidthControlsHeight:
            rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, size.x / ratio);
            break;
        case RatioAspectMode::HeightControlsWidth:
            rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, size.y * ratio);
            break;
        case RatioAspectMode::FitInParent:
        case RatioAspectMode::EnvelopeParent: {
            const glm::vec2 parent = SizeOfParent(*this);
            // Anchored to the whole parent at position 0, the rect has its pivot at the same
            // fraction of the parent, so a central pivot centres it.
            rect->SetAnchors(glm::vec2(0), glm::vec2(1));
            rect->SetAnchoredPosition(glm::vec2(0));
            glm::vec2 goal = parent;
            // One axis keeps the parent's size and the other is derived. For a parent of 400 by
            // 200 and ratio 1.6, the height allows a width of 320, under 400: fitting gives 320 by
            // 200 and a size offset of (-80, 0), enveloping gives 400 by 250 and (0, 50).
            if ((mode == RatioAspectMode::FitInParent) != (parent.y * ratio < parent.x))
                goal.y = parent.x / ratio;
            else
                goal.x = parent.y * ratio;
            // Stretched anchors: the size offset is what the size exceeds the parent by.
            rect->SetSizeDelta(goal - parent);
            break;
        }
        case RatioAspectMode::None:
            break;
    }
    // Each case must break to reach this line; a return inside the switch would leave the flag set
    // and block every later resize.
    updating = false;
}

// ---- Auto layout element ----

void AutoLayoutElement::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("usePreferredWidth", usePreferredWidth);
    fields.Optional("usePreferredHeight", usePreferredHeight);
    fields.Optional("flexibleWidth", flexibleWidth);
    fields.Optional("flexibleHeight", flexibleHeight);
}

float AutoLayoutElement::PreferredWidth() const {
    // Reports the rect's present size as its wish, so a layout that honours it keeps the size the
    // rect already has.
    return usePreferredWidth && Owner().Rect() ? Owner().Rect()->Size().x : -1;
}

float AutoLayoutElement::PreferredHeight() const {
    return usePreferredHeight && Owner().Rect() ? Owner().Rect()->Size().y : -1;
}

void AutoLayoutElement::MarkDirty() {
    Mark(*this);
}

}  // namespace corvel

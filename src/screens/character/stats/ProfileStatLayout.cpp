#include "screens/character/stats/ProfileStatLayout.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace corvel {

namespace {
/// Stretches the child over the row, then places it from the left edge with an inset and a width.
void Place(engine::RectTransform* child, float inset, float width) {
    if (!child) return;
    child->SetAnchors({0, 0}, {1, 1});
    child->SetSizeDelta({0, 0});
    child->SetAnchoredPosition({0, 0});
    child->SetInsetAndSizeFromParentEdge(engine::RectEdge::Left, inset, width);
}
}  // namespace

void ProfileStatLayout::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("image", image);
    fields.Optional("text", text);
    fields.Optional("box", box);
}

void ProfileStatLayout::SetLayoutHorizontal() {
    const auto* own = Owner().Rect();
    if (!own) return;
    const glm::vec2 size = own->Size();
    Place(image.Get(), 0, size.y);
    Place(text.Get(), size.y, size.x - size.y);
    Place(box.Get(), size.y / 2, size.x - size.y / 2);
}

void ProfileStatLayout::OnEnable() {
    Rebuild();
}

void ProfileStatLayout::OnDisable() {
    Rebuild();
}

void ProfileStatLayout::OnRectSizeChanged() {
    // Only a root row lays itself out when it changes size; a group above does it otherwise.
    const auto* parent = Owner().Parent();
    if (!parent || !parent->GetComponent<engine::LayoutGroup>()) Rebuild();
}

void ProfileStatLayout::Rebuild() {
    if (auto* own = Owner().Rect()) engine::LayoutRebuilder::MarkLayoutForRebuild(*own);
}

}  // namespace corvel

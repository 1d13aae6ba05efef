/*
 * Shows a window frame's title and fits a content rectangle into its parent. A title travels from
 * the spawner to the clone during setup, then through OnSetTitle to the label and plate. The inset
 * works alone: its setters and the enable, resize and parent events all end in Fit.
 */
#include "ui/widgets/WindowFrame.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"

namespace corvel {

void WindowFrameTemplate::Describe(engine::Fields& fields) {
    UIEventsBehaviour::Describe(fields);
    fields("titleLabel", titleLabel);
    fields.Optional("titlePlate", titlePlate);
}

void WindowFrameTemplate::Awake() {
    OnSetTitle.Add(this, &WindowFrameTemplate::ShowTitle);
}

void WindowFrameTemplate::ShowTitle(const std::string& title) {
    if (auto* label = titleLabel.Get()) label->SetText(title);
    // A frame without a title shows no empty plate.
    if (auto* plate = titlePlate.Get()) plate->SetActive(!title.empty());
}

void WindowFrameSpawner::Describe(engine::Fields& fields) {
    SpawnerBehaviour::Describe(fields);
    fields.Optional("title", title);
}

void WindowFrameSpawner::SetTitle(std::optional<std::string> value) {
    title = std::move(value);
    ForceRebuild();
}

void WindowFrameSpawner::InstanceSetup(WindowFrameTemplate& instance) {
    // No title leaves the template's label and plate untouched, while an empty one clears the
    // label and hides the plate.
    if (title) instance.SetTitle(*title);
    SpawnerBehaviour::InstanceSetup(instance);
}

void WindowFrameInset::Describe(engine::Fields& fields) {
    UIEventsBehaviour::Describe(fields);
    fields.Optional("useCustomInset", useCustomInset);
    fields.Optional("inset", inset);
    fields.Optional("aspectRatio", aspectRatio);
}

void WindowFrameInset::SetUseCustomInset(bool value) {
    useCustomInset = value;
    Fit();
}

void WindowFrameInset::SetInset(glm::vec2 value) {
    inset = value;
    Fit();
}

void WindowFrameInset::SetAspectRatio(float value) {
    aspectRatio = value;
    Fit();
}

void WindowFrameInset::Fit() {
    // The negated test also stops NaN, and a zero ratio never reaches the division below.
    if (!IsActiveAndEnabled() || !(aspectRatio > 0)) return;
    auto* rect = Owner().Rect();
    auto* parent = Owner().Parent();
    auto* parentRect = parent ? parent->Rect() : nullptr;
    if (!rect || !parentRect) return;
    // A parent of 900 x 650 less 50 and 75 on each side leaves 800 x 500. At ratio 1.5 the height
    // limits: 500 * 1.5 = 750 is under 800, giving 750 x 500. Margins larger than the parent give
    // size 0, not a negative one.
    const glm::vec2 inner = glm::max(parentRect->Size() - 2.0f * Inset(), glm::vec2(0));
    const glm::vec2 size = inner.x > inner.y * aspectRatio ? glm::vec2(inner.y * aspectRatio, inner.y)
                                                           : glm::vec2(inner.x, inner.x / aspectRatio);
    const glm::vec2 centre(0.5f);
    // Each setter runs only on a difference, so a Fit reached again through OnRectSizeChanged
    // writes nothing once the values have settled.
    if (rect->AnchorMin() != centre || rect->AnchorMax() != centre) rect->SetAnchors(centre, centre);
    if (rect->Pivot() != centre) rect->SetPivot(centre);
    if (rect->AnchoredPosition() != glm::vec2(0)) rect->SetAnchoredPosition(glm::vec2(0));
    if (rect->SizeDelta() != size) rect->SetSizeDelta(size);
}

void WindowFrameInset::OnEnable() {
    UIEventsBehaviour::OnEnable();
    Fit();
}

void WindowFrameInset::OnRectSizeChanged() {
    UIEventsBehaviour::OnRectSizeChanged();
    Fit();
}

void WindowFrameInset::OnParentChanged() {
    UIEventsBehaviour::OnParentChanged();
    Fit();
}

}  // namespace corvel

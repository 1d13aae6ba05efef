/*
 * Moves a side panel towards a target expansion between collapsed and expanded, a step each frame.
 * Expand, Colapse and ToggleSlideBar only change the target; Update walks the current amount
 * towards it, and SetExpansion turns an amount into position and opacity and raises OnMove. Size
 * changes are flagged and applied by the next Update.
 */
#include "battle_view/allies/BattleSidePanelAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Selectable.h"

namespace corvel {

void BattleSidePanelAnimator::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("mover", mover);
    fields.Optional("content", content);
    fields.Optional("canvasGroup", canvasGroup);
    fields.Optional("ButtonSizer", ButtonSizer);
    fields.Optional("toggleButton", toggleButton);
    fields.Optional("slideDuration", slideDuration);
    fields.Optional("expansionTarget", expansionTarget);
}

void BattleSidePanelAnimator::Awake() {
    // The starting state is placed at once, without a slide.
    SetExpansion(expansionTarget);
    if (auto* button = toggleButton.Get())
        button->OnClick.Add(this, &BattleSidePanelAnimator::ToggleSlideBar);
}

float BattleSidePanelAnimator::Width() const {
    return content.Get() ? content->Size().x : 0.f;
}

float BattleSidePanelAnimator::Height() const {
    return content.Get() ? content->Size().y : 0.f;
}

void BattleSidePanelAnimator::SetWidth(float value) {
    if (auto* rect = content.Get()) rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, value);
    sizeChanged = true;
}

void BattleSidePanelAnimator::SetHeight(float value) {
    if (auto* rect = content.Get()) rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, value);
    sizeChanged = true;
}

float BattleSidePanelAnimator::CollapsedXposition() const {
    const auto* own = Owner().Rect();
    return (own ? own->Size().x : 0.f) - Width();
}

// Leaves the target unchanged, so a later Update moves the panel back towards it if the two
// differ.
void BattleSidePanelAnimator::SetExpansion(float amount) {
    expansionAmount = amount;
    if (auto* rect = mover.Get()) {
        const float handle = ButtonSizer.Get() ? ButtonSizer->Size().x : 0.f;
        // A panel 400 wide with a handle of 40 travels 360, so amount 1 places it at x = -360 and
        // 0.5 at -180.
        const float travel = Width() - handle;
        rect->SetAnchoredPosition({-(travel * amount), rect->AnchoredPosition().y});
    }
    // Squaring makes the panel fade faster than it moves: half expanded, its opacity is 0.25.
    if (auto* group = canvasGroup.Get()) group->SetAlpha(amount * amount);
    OnMove.Raise();
}

void BattleSidePanelAnimator::Update() {
    constexpr float EPSILON = 1e-5f;
    // A resize gets through even when the panel is at rest, because the travel depends on the
    // width.
    if (std::abs(expansionAmount - expansionTarget) < EPSILON && !sizeChanged) return;
    sizeChanged = false;
    const float sign = expansionTarget >= expansionAmount ? 1.f : -1.f;
    // Unscaled time keeps the slide independent of the game's time scale. With a duration of 0.1,
    // a frame of 0.016 seconds moves 0.16 of the full way.
    const float step =
        slideDuration > 0 ? engine::Application::Current().Time().unscaledDeltaTime / slideDuration : 1.f;
    float amount = expansionAmount + sign * step;
    // Stops at the target: 0.9 + 0.16 would be 1.06 and becomes 1.
    amount = sign > 0 ? std::min(amount, expansionTarget) : std::max(amount, expansionTarget);
    SetExpansion(amount);
}

}  // namespace corvel

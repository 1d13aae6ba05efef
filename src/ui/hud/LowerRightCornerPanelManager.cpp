/*
 * Cross-fades two canvas groups, with one current at a time. SetCurrentFadeGroup moves input over
 * at once and starts the fade; Update then steps the alphas until a step changes nothing. Start
 * selects allies and sets the alphas directly, so the panel opens without a fade.
 */
#include "ui/hud/LowerRightCornerPanelManager.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/scene/Fields.h"

namespace corvel {

void LowerRightCornerPanelManager::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("transitionDuration", transitionDuration);
    fields("allies", allies);
    fields("discard", discard);
}

void LowerRightCornerPanelManager::SetCurrentFadeGroup(engine::CanvasGroup* group) {
    for (auto* each : FadeGroups()) {
        if (!each) continue;
        // The outgoing group stops taking input while it is still visible. A null group leaves
        // neither interactive and fades both out.
        each->SetBlocksRaycasts(each == group);
        each->SetInteractable(each == group);
    }
    currentFadeGroup = engine::Ref<engine::CanvasGroup>(group);
    // A fade already running picks up the new goals at its next step.
    transitioning = true;
}

void LowerRightCornerPanelManager::Start() {
    SetCurrentFadeGroup(allies.Get());
    for (auto* each : FadeGroups())
        if (each) each->SetAlpha(each == currentFadeGroup.Get() ? 1.0f : 0.0f);
}

void LowerRightCornerPanelManager::Update() {
    if (transitioning) transitioning = StepFade(engine::Application::Current().Time().deltaTime);
}

bool LowerRightCornerPanelManager::StepFade(float deltaTime) {
    // A duration of 0.5 and a frame of 0.1 give a step of 0.2. Without a positive duration, one
    // step covers the whole range.
    const float most = transitionDuration > 0 ? deltaTime / transitionDuration : 1.0f;
    bool changed = false;
    for (auto* each : FadeGroups()) {
        if (!each) continue;
        const float goal = each == currentFadeGroup.Get() ? 1.0f : 0.0f;
        const float alpha = each->Alpha();
        const float next = alpha < goal ? std::min(goal, alpha + most) : std::max(goal, alpha - most);
        if (next != alpha) {
            each->SetAlpha(next);
            changed = true;
        }
    }
    return changed;
}

}  // namespace corvel

/*
 * Scales a root canvas to the screen's height and makes the touch-catching layer of a window. The
 * scaler runs Handle on enabling and on each update, and remembers the last scale so that the
 * canvas is touched only when it changes. A blocker starts switched off and is turned on through
 * SetActive, as UIManager::UpdateClickBlocker does for one window at a time.
 */
#include "ui/ClickBlocker.h"

#include "engine/core/Application.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/Canvas.h"
#include "ui/UIManager.h"

namespace corvel {

// A screen 1440 high gives 1440 / 720 = 2, and one 360 high gives 0.5; the width plays no part.
float Corvel2CanvasScaler::ScaleFactor() {
    const auto screen = engine::EventSystem::Of(engine::Application::Current()).GetInput().ScreenSize();
    return static_cast<float>(screen.y) / referenceResolutionY;
}

void Corvel2CanvasScaler::SetScaleFactor(float value) {
    if (value == previousScaleFactor) return;
    if (auto* target = canvas.Get()) target->SetScaleFactor(value);
    // Stored even when there is no canvas, so a repeat of the same value is skipped until OnEnable
    // resets this to 0.
    previousScaleFactor = value;
}

void Corvel2CanvasScaler::SetReferencePixelsPerUnit(float value) {
    if (value == previousReferencePixelsPerUnit) return;
    if (auto* target = canvas.Get()) target->SetReferencePixelsPerUnit(value);
    previousReferencePixelsPerUnit = value;
}

void Corvel2CanvasScaler::Handle() {
    auto* target = canvas.Get();
    // A nested canvas is left alone, so the scale is not applied a second time inside a scaled
    // root.
    if (!target || !target->IsRoot()) return;
    const float scale = ScaleFactor();
    // No screen yet: leave the canvas following the screen by itself.
    if (scale > 0) SetScaleFactor(scale);
    target->SetReferencePixelsPerUnit(referencePixelsPerUnit);
}

void Corvel2CanvasScaler::OnEnable() {
    Component::OnEnable();
    canvas = engine::Ref<engine::Canvas>(Owner().GetComponent<engine::Canvas>());
    // A fresh canvas has no scale of its own yet: make the first Handle apply one.
    previousScaleFactor = 0;
    Handle();
}

void Corvel2CanvasScaler::OnDisable() {
    SetScaleFactor(1);
    SetReferencePixelsPerUnit(referencePixelsPerUnit);
    Component::OnDisable();
}

void ClickBlocker::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("images", images);
    fields.Optional("active", active);
}

void ClickBlocker::Awake() {
    for (auto& image : images)
        if (auto* catcher = image.Get()) catcher->SetEnabled(false);
}

void ClickBlocker::SetActive(bool value) {
    for (auto& image : images)
        if (auto* catcher = image.Get()) catcher->SetEnabled(value);
    active = value;
}

ClickBlocker* ClickBlocker::MakeInCanvasOf(engine::Node& node) {
    auto* manager = UIManager::InstanceExists() ? UIManager::Instance() : nullptr;
    return MakeInCanvasOf(node, manager ? manager->ClickBlockerTemplate() : nullptr);
}

ClickBlocker* ClickBlocker::MakeInCanvasOf(engine::Node& node, const ClickBlocker* blockerTemplate) {
    if (!blockerTemplate || !blockerTemplate->OwnerOrNull()) return nullptr;
    // Inactive objects count, so a window that is still hidden gets its blocker too.
    auto* canvas = node.GetComponentInChildren<engine::Canvas>(engine::Search::IncludeInactive);
    if (!canvas) return nullptr;
    auto copy = engine::Instantiate(blockerTemplate->Owner(), &canvas->Owner());
    copy->SetAsFirstSibling();  // Behind everything of the window.
    auto* blocker = copy->GetComponent<ClickBlocker>();
    // Switches off the images as well as the flag, whatever state the template was in.
    if (blocker) blocker->SetActive(false);
    return blocker;
}

}  // namespace corvel

/*
 * Binds an enemy's plate to the fighter view above it and keeps it in step each frame. Start finds
 * the view and listens for its setup; once that is announced, the handler passes the fighter to
 * the bar, counters, icons and floating messages. Update then rescales the plate for the camera's
 * distance and switches off its canvas when health runs out. Any of the child widgets may be
 * absent, and each is tested before use.
 */
#include "battle_view/hud/NamePlate.h"

#include "battle/fighters/EnemyFighter.h"
#include "battle_view/board/CameraPositioner.h"
#include "battle_view/fighters/FighterController.h"
#include "battle_view/fighters/FloatingMessageController.h"
#include "battle_view/hud/FighterStatePanels.h"
#include "battle_view/hud/HealthBar.h"
#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/FrameRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/Canvas.h"

#include <cmath>

namespace corvel {

void NamePlate::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("healthBar", healthBar);
    fields.Optional("coolDownCountersPanel", coolDownCountersPanel);
    fields.Optional("buffIconsPanel", buffIconsPanel);
    fields.Optional("floatingMessageController", floatingMessageController);
}

engine::Canvas* NamePlate::PlateCanvas() {
    // The fighter view may ask for a sorting order before the plate's first frame has found its canvas.
    if (!fighterStatCanvas) fighterStatCanvas = engine::Ref<engine::Canvas>(GetComponent<engine::Canvas>());
    return fighterStatCanvas.Get();
}

void NamePlate::Start() {
    // Read before the first rescale: later scales are multiples of this one, so reading it back
    // afterwards would compound the growth.
    drawnScale = Owner().LocalScale();
    auto* view = Owner().GetComponentInParent<FighterController>();
    fighterController = engine::Ref<FighterController>(view);
    if (view) view->OnSetupComplete.Add(this, &NamePlate::OnFighterControllerSetup);
}

void NamePlate::OnFighterControllerSetup() {
    auto* view = fighterController.Get();
    const auto enemy = view ? view->Model() : nullptr;
    // A setup announced without a model leaves the widgets unbound.
    if (!enemy) return;
    if (auto* bar = healthBar.Get()) bar->Setup(enemy.get());
    if (auto* cooldowns = coolDownCountersPanel.Get()) cooldowns->Setup(*view);
    if (auto* buffs = buffIconsPanel.Get()) buffs->Setup(*enemy, true);
    if (auto* floating = floatingMessageController.Get()) floating->Setup(enemy);
    fighterStatCanvas = engine::Ref<engine::Canvas>(GetComponent<engine::Canvas>());
}

void NamePlate::Update() {
    // Runs ahead of the early return, so the scale is kept up even before the fighter is set up.
    KeepSizeWhereTheCameraPullsBack();
    auto* view = fighterController.Get();
    if (!view || !view->IsSetup() || !view->Model() || view->Model()->Health() >= 1) return;
    // Once the enemy's health is gone the plate stays hidden.
    if (auto* canvas = PlateCanvas()) canvas->SetEnabled(false);
}

void NamePlate::KeepSizeWhereTheCameraPullsBack() {
    const auto* camera = engine::CameraComponent::Main();
    const auto* positioner = camera ? camera->Owner().GetComponent<CameraPositioner>() : nullptr;
    const auto* view = fighterController.Get();
    // Stays 1 without a camera, positioner, view or pull-back, which puts the drawn scale back at
    // the end.
    float grow = 1;
    if (positioner && view && positioner->PullBack() > 0) {
        // Judged where the plate stands before the lift that keeps plates apart, so that the lift never
        // changes the size it is judged by.
        const glm::ivec2 screen = engine::FrameRenderer::Of(engine::Application::Current()).ScreenSize();
        // The plate's local position goes through the view's matrix below, so it is taken to be
        // measured in the view's own space.
        const glm::vec3 unlifted = Owner().LocalPosition() - glm::vec3(0, view->PlateLift(), 0);
        const float depth =
            camera->View(screen).Depth(glm::vec3(view->Owner().LocalToWorld() * glm::vec4(unlifted, 1)));
        // With a depth of 12 and a pull-back of 2 the plate was drawn for 10: 12 / 10 * 256 =
        // 307.2, rounded up to 308, gives a growth of 1.203.
        const float drawnForDepth = depth - positioner->PullBack();
        // Whole steps of a 256th, so that a still board keeps the same scale frame after frame.
        if (drawnForDepth > 0) grow = std::ceil(depth / drawnForDepth * 256) / 256;
    }
    Owner().SetLocalScale(drawnScale * glm::vec3(grow, grow, 1));
}

bool NamePlate::Shown() const {
    const auto* canvas = fighterStatCanvas.Get();
    // A plate whose canvas has not been found yet counts as shown.
    return !canvas || canvas->Enabled();
}

void NamePlate::SortingOrder(int order) {
    if (auto* canvas = PlateCanvas()) canvas->SetSortingOrder(order);
}

void NamePlate::PreviewSetup(const FighterTemplateData* data) {
    if (auto* bar = healthBar.Get()) bar->PreviewSetup();
    if (auto* cooldowns = coolDownCountersPanel.Get()) cooldowns->PreviewSetup(data);
    if (auto* buffs = buffIconsPanel.Get()) buffs->PreviewSetup(3);
}

}  // namespace corvel

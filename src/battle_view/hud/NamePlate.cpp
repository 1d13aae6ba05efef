#include "battle_view/hud/NamePlate.h"

#include "battle/fighters/EnemyFighter.h"
#include "battle_view/fighters/FighterController.h"
#include "battle_view/fighters/FloatingMessageController.h"
#include "battle_view/hud/FighterStatePanels.h"
#include "battle_view/hud/HealthBar.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/Canvas.h"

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
    auto* view = Owner().GetComponentInParent<FighterController>();
    fighterController = engine::Ref<FighterController>(view);
    if (view) view->OnSetupComplete.Add(this, &NamePlate::OnFighterControllerSetup);
}

void NamePlate::OnFighterControllerSetup() {
    auto* view = fighterController.Get();
    const auto enemy = view ? view->Model() : nullptr;
    if (!enemy) return;
    if (auto* bar = healthBar.Get()) bar->Setup(enemy.get());
    if (auto* cooldowns = coolDownCountersPanel.Get()) cooldowns->Setup(*view);
    if (auto* buffs = buffIconsPanel.Get()) buffs->Setup(*enemy, true);
    if (auto* floating = floatingMessageController.Get()) floating->Setup(enemy);
    fighterStatCanvas = engine::Ref<engine::Canvas>(GetComponent<engine::Canvas>());
}

void NamePlate::Update() {
    auto* view = fighterController.Get();
    if (!view || !view->IsSetup() || !view->Model() || view->Model()->Health() >= 1) return;
    // Once the enemy's health is gone the plate stays hidden.
    if (auto* canvas = PlateCanvas()) canvas->SetEnabled(false);
}

bool NamePlate::Shown() const {
    const auto* canvas = fighterStatCanvas.Get();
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

/*
 * Runs the heads-up display of the instance map, from the party's panels up to the canvas.
 * InstanceUICanvas::Setup stores the controller, takes over the Back button and listens for state
 * changes; each change passes the controller to InstanceAlliesDisplay, which builds its panels on
 * the first call and refills them on later ones. Taps travel the other way: a panel raises
 * OnAllyClick with its ally, and the canvas opens the matching window. Setup must run before Back,
 * loot or ally taps have any effect.
 */
#include "screens/world/instance/InstanceUICanvas.h"

#include <stdexcept>

#include "assets/icons/PortraitIconUtil.h"
#include "data/codex/Codex.h"
#include "engine/core/Application.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"
#include "foundation/scene/SceneExtensions.h"
#include "screens/consumables/InstanceAllyConsumableWindow.h"
#include "screens/shop/currency/CurrencyBar.h"
#include "screens/world/instance/InstanceWindows.h"
#include "ui/UIManager.h"
#include "world/controllers/InstanceController.h"
#include "world/model/BaseInstance.h"
#include "world/model/InstanceRun.h"

namespace corvel {

InstanceAllyDisplay::InstanceAllyDisplay() {
    OnAllyClick.Add([](const std::shared_ptr<const InstanceAlly>&) {});
}

void InstanceAllyDisplay::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("onStateObject", onStateObject);
}

void InstanceAllyDisplay::Awake() {
    // The same panel works on a toggle or on a plain button, which report taps through different
    // events. A control of another kind gets no handler.
    if (auto* toggle = dynamic_cast<engine::Toggle*>(button.Get())) {
        toggle->OnValueChanged.Add(this, &InstanceAllyDisplay::Toggled);
    } else if (auto* plain = dynamic_cast<engine::Button*>(button.Get())) {
        plain->OnClick.Add(this, &InstanceAllyDisplay::Clicked);
    }
    // Starts unmarked, whatever state the scene was saved in.
    SetIsOn(false);
}

void InstanceAllyDisplay::Clicked() {
    if (ally) OnAllyClick.Raise(ally);
}

void InstanceAllyDisplay::Toggled(bool on) {
    // A toggle also reports being switched off; only switching on counts as a tap.
    if (on && ally) OnAllyClick.Raise(ally);
}

bool InstanceAllyDisplay::IsOn() const {
    // The node's active flag is the state itself; there is no separate boolean. Without that node
    // IsOn stays false, even after SetIsOn(true).
    const auto* state = onStateObject.Get();
    return state && state->ActiveSelf();
}

void InstanceAllyDisplay::SetIsOn(bool value) {
    if (auto* state = onStateObject.Get()) state->SetActive(value);
}

bool InstanceAllyDisplay::Interactable() const {
    const auto* control = button.Get();
    return control && control->Interactable();
}

void InstanceAllyDisplay::SetInteractable(bool value) {
    // Off, the panel ignores taps and is drawn as off, not only left unanswered.
    if (auto* control = button.Get()) control->SetInteractable(value);
    if (auto* group = fade.Get()) group->SetAlpha(value ? 1.0f : OFF_ALPHA);
}

void InstanceAllyDisplay::SetAlly(std::shared_ptr<const InstanceAlly> value) {
    ally = std::move(value);
    // A null ally is stored first, so taps stop reporting, while the drawing is left as it was.
    if (!ally) return;
    if (const auto content = Codex::AllyBook().Lookup(ally->AllyID()))
        AllyIconUtil::TryRequestAndDrawPortrait(*content, headshot.Get());
    // Down means health below 1. An ally at 30 of 120 is up, with the bar filled to 0.25; one at 0
    // gets the skull, the grey tint and an empty bar.
    const bool down = ally->CurrentHealth() < 1;
    if (auto* mark = skull.Get()) mark->SetActive(down);
    if (auto* portrait = headshot.Get()) portrait->SetColor(down ? DOWN_TINT : engine::Color{1, 1, 1, 1});
    if (auto* bar = healthBar.Get()) {
        // A maximum of 0 would divide by zero: such an ally shows an empty bar.
        const float fill = ally->MaxHealth() > 0 ? static_cast<float>(ally->CurrentHealth()) /
                                                       static_cast<float>(ally->MaxHealth())
                                                 : 0.0f;
        bar->SetFillAmount(fill);
    }
}

void InstanceAlliesDisplay::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void InstanceAlliesDisplay::SetInstanceController(std::shared_ptr<IInstanceController> controller) {
    // Held weakly by the member, so this display does not keep the controller alive.
    instanceController = controller;
    if (!controller) return;
    const auto instance = controller->Instance();
    const auto run = instance ? instance->Run() : nullptr;
    // Gives the reference below something lasting to bind to when there is no run.
    static const std::vector<std::shared_ptr<InstanceAlly>> none;
    const auto& allies = run ? run->Allies() : none;
    auto* original = allyDisplayTemplate.Get();
    // The template serves only as a model for the clones and must not show as a panel of its own.
    if (original) original->Owner().SetActive(false);
    if (!allyPanels) {
        // The optional tells "not built yet" from "built but empty", so building happens once even
        // if the party is empty or the template is missing.
        allyPanels.emplace();
        if (!original) return;
        for (const auto& ally : allies) {
            auto& panel = engine::Instantiate(*original, &Owner());
            panel.SetAlly(ally);
            allyPanels->emplace_back(&panel);
            // Shown only after SetAlly, so the panel does not appear with the template's
            // placeholder look.
            panel.Owner().SetActive(true);
        }
    }
    // The panels were made for the run's first party; a longer list later shows only what fits.
    for (std::size_t i = 0; i < allies.size() && i < allyPanels->size(); ++i)
        if (auto* panel = (*allyPanels)[i].Get()) panel->SetAlly(allies[i]);
}

void InstanceAlliesDisplay::EnableAllyPanels(bool enable) {
    for (auto* panel : GetAllyPanels()) panel->SetInteractable(enable);
}

std::vector<InstanceAllyDisplay*> InstanceAlliesDisplay::GetAllyPanels() const {
    std::vector<InstanceAllyDisplay*> panels;
    // Panels whose nodes are gone are skipped, so positions in the result need not match positions
    // in the party.
    if (allyPanels)
        for (const auto& panel : *allyPanels)
            if (auto* live = panel.Get()) panels.push_back(live);
    return panels;
}

void InstanceUICanvas::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void InstanceUICanvas::Setup(std::shared_ptr<IInstanceController> controller) {
    if (!controller) throw std::invalid_argument("InstanceController");
    if (UIManager::InstanceExists()) {
        if (const auto scene = UIManager::Instance()->CurrentScene()) CurrencyBar::Instance()->Show(scene);
        // The callback holds a Ref instead of a bare pointer, so a press after the canvas is gone
        // does nothing. The last argument marks this canvas as the holder, and OnDestroy passes it
        // again to release the override.
        CurrencyBar::Instance()->SetBackButtonOverride(
            [self = engine::Ref<InstanceUICanvas>(this)] {
                if (auto* canvas = self.Get()) canvas->OnBack();
            },
            this);
        overridingBack = true;
    }
    // Stored before the rest because the subscription and UpdateAllyDisplay both read the member,
    // and the parameter is empty after the move.
    instanceController = std::move(controller);
    instanceController->OnStateChange().Listen(this, &InstanceUICanvas::UpdateAllyDisplay);
    // The widget is optional under this node; failing that, the display is looked up in the scene.
    if (!alliesDisplay)
        alliesDisplay = engine::Ref<InstanceAlliesDisplay>(
            BehaviourExtensions::FindObjectOfType<InstanceAlliesDisplay>(false));
    if (auto* button = lootButton.Get()) {
        button->OnClick.Listen(this, &InstanceUICanvas::OnLoot);
    }
    // The first drawing is asked for directly, since the event reports only later changes.
    UpdateAllyDisplay();
}

void InstanceUICanvas::UpdateAllyDisplay() {
    auto* display = alliesDisplay.Get();
    if (!display || !instanceController) return;
    // This call creates the panels the first time, so click handlers can be attached only after
    // it.
    display->SetInstanceController(instanceController);
    for (auto* panel : display->GetAllyPanels()) {
        panel->OnAllyClick.Listen(this, &InstanceUICanvas::OnAllyClick);
    }
}

void InstanceUICanvas::EnableUI(bool enable, bool includeLootButton) {
    if (auto* display = alliesDisplay.Get()) display->EnableAllyPanels(enable);
    // With includeLootButton false the loot button keeps its present state; it is not switched the
    // other way.
    if (includeLootButton)
        if (auto* button = lootButton.Get()) button->SetInteractable(enable);
}

void InstanceUICanvas::OnBack() {
    if (instanceController) InstanceBackPopupAsset::CreateAndShowInScene(instanceController);
}

void InstanceUICanvas::OnLoot() {
    // The window gets its own list of the loot, so what is gathered later does not appear in one
    // already open.
    if (instanceController) InstanceLootWindowAsset::CreateAndShowInScene(instanceController->Loot());
}

void InstanceUICanvas::OnAllyClick(const std::shared_ptr<const InstanceAlly>& ally) {
    if (instanceController && ally)
        InstanceAllyConsumableWindowAsset::CreateAndShowInInstance(instanceController, ally->AllyID());
}

void InstanceUICanvas::OnDestroy() {
    // Back does its usual work again once the map is gone; the next map may already have taken it over.
    if (overridingBack && CurrencyBar::InstanceExists())
        CurrencyBar::Instance()->ClearBackButtonOverride(this);
}

}  // namespace corvel

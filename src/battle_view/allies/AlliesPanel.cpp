/*
 * Shows one panel per ally, with name, portrait, health bar and a skull for the fallen.
 * AlliesPanel clones its template and sets up each clone, which then follows its ally through the
 * health event. A loss of health starts a shake that Update plays frame by frame. The optional
 * shake value is the shared state: while it is set, Update controls the portrait's colour, and
 * otherwise the ally's health does.
 */
#include "battle_view/allies/AlliesPanel.h"

#include "assets/content/AllyAsset.h"
#include "battle/fighters/AllyFighter.h"
#include "battle_view/assets/BattleAssetCollection.h"
#include "battle_view/hud/HealthBar.h"
#include "engine/core/Application.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"

namespace corvel {

namespace {
constexpr engine::Color WHITE{1, 1, 1, 1};
constexpr engine::Color DEAD_TINT{0.3f, 0.3f, 0.3f, 0.9f};

engine::Color Lerp(const engine::Color& a, const engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void AllyPanel::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("allyName", allyName);
    fields("allyPortrait", allyPortrait);
    fields("skullPortrait", skullPortrait);
    fields("shakeTransform", shakeTransform);
    // The health bar is the one field that may be absent, so Setup checks it before use while the
    // name and portrait are used directly.
    fields.Optional("healthBar", healthBar);
}

void AllyPanel::Setup(const std::shared_ptr<AllyFighter>& value,
                      const std::shared_ptr<AllyAsset>& allyAsset) {
    if (!value) return;
    // Ending the old subscription first keeps a reused panel from following its previous ally as
    // well.
    following.Renew();
    ally = value;
    if (auto* bar = healthBar.Get()) bar->Setup(value.get());
    allyName->SetText(value->DisplayName);
    if (allyAsset) {
        if (auto headshot = allyAsset->GetHeadshot()) allyPortrait->SetSprite(std::move(headshot));
    }
    value->OnFighterHealthChanged.Add(this, &AllyPanel::OnFighterHealthChanged, following);
    // Called by hand to show the current health at once; with no damage values it cannot start a
    // shake.
    OnFighterHealthChanged(value.get(), nullptr);
}

void AllyPanel::OnFighterHealthChanged(AbstractFighter* fighter,
                                       const std::shared_ptr<DamageValues>& damageValues) {
    if (!fighter) return;
    // Only a loss shakes the panel. Healing just refreshes the skull and the colour.
    if (damageValues && damageValues->amountChanged < 0) AnimateShake();
    ShowHealthState(*fighter);
}

void AllyPanel::ShowHealthState(const AbstractFighter& fighter) {
    const bool dead = fighter.Health() < 1;
    skullPortrait->Owner().SetActive(dead);
    // During a shake the colour is left to Update, which calls this method again when the shake
    // ends.
    if (!shake) allyPortrait->SetColor(dead ? DEAD_TINT : WHITE);
}

void AllyPanel::AnimateShake() {
    // The resting position is read only when no shake is running. A second hit during a shake
    // would otherwise store the displaced position, and the panel would drift.
    if (!shake) {
        if (auto* rect = shakeTransform.Get()) restingPosition = rect->AnchoredPosition();
    }
    shake = 1.f;
}

void AllyPanel::Update() {
    if (!shake) return;
    auto& app = engine::Application::Current();
    auto* rect = shakeTransform.Get();
    // The value falls from 1 at a rate of 2 per second, so a shake lasts about half a second. At
    // 0.5 the offset is at most a quarter of SHAKE_DISTANCE, because t is squared, and the tint is
    // halfway to red: 1, 0.5, 0.5.
    if (*shake > 0) {
        const float t = *shake;
        const glm::vec3 offset = app.Rng().InsideUnitSphere() * (t * t * SHAKE_DISTANCE);
        if (rect) rect->SetAnchoredPosition(restingPosition + glm::vec2(offset));
        allyPortrait->SetColor(Lerp(WHITE, {1, 0, 0, 1}, t));
        *shake -= 2 * app.Time().deltaTime;
        return;
    }
    if (rect) rect->SetAnchoredPosition(restingPosition);
    // The reset must come before ShowHealthState, which leaves the colour alone while a shake is
    // set.
    shake.reset();
    // The flash ends on the colour of the ally's health, so a fallen ally's portrait stays dark.
    if (auto live = ally.lock()) ShowHealthState(*live);
}

void AlliesPanel::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("allyPanelTemplate", allyPanelTemplate);
}

void AlliesPanel::Setup(const std::vector<std::shared_ptr<AllyFighter>>& allies,
                        const IAllyAssetCollection* assetCollection) {
    const auto* panelTemplate = allyPanelTemplate.Get();
    if (!panelTemplate) return;
    // A template that stands in the scene is hidden, so that it does not appear as an extra panel;
    // one without a parent is left as it is.
    if (panelTemplate->Owner().Parent()) panelTemplate->Owner().SetActive(false);
    allyPanels.clear();
    for (const auto& ally : allies) {
        if (!ally) continue;
        auto& panel = engine::Instantiate(*panelTemplate, &Owner(), false);
        // Without a collection the panel still shows name and health, and the portrait keeps the
        // template's picture.
        panel.Setup(ally, assetCollection ? assetCollection->GetAlly(ally->AssetID) : nullptr);
        // The clone is switched on only after Setup has filled it.
        panel.Owner().SetActive(true);
        allyPanels.emplace_back(&panel);
    }
}

// Panels destroyed since Setup are left out, so the result can be shorter than the list of allies.
std::vector<AllyPanel*> AlliesPanel::GetAllyPanels() const {
    std::vector<AllyPanel*> panels;
    for (const auto& panel : allyPanels)
        if (auto* live = panel.Get()) panels.push_back(live);
    return panels;
}

}  // namespace corvel

/*
 * Adds an ally's looks to the player ability button: its headshot, stun and skull marks follow the
 * lock state in Update, and a large picture of the ally is raised as the ability becomes ready.
 * The base class's event hooks drive that picture, with the base handler running first. Becoming
 * ready makes a new picture, becoming not ready only slides it down, and a failed or executed use
 * slides it down for good. The canvas and the art lookup are searched for when first needed and
 * then kept.
 */
#include "battle_view/allies/AllyAbilityButton.h"

#include "assets/content/AllyAsset.h"
#include "battle/abilities/Ability.h"
#include "battle/effects/Effect.h"
#include "battle/fighters/AllyFighter.h"
#include "battle_view/allies/AllyPortraitSlider.h"
#include "battle_view/assets/BattleAssetCollection.h"
#include "battle_view/hud/AbilityDescriptionWindow.h"
#include "battle_view/windows/BattleUICanvas.h"
#include "engine/core/Application.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"

namespace corvel {

namespace {
// Gives null for no ability and, through the dynamic_cast, also for a source that is missing or is
// not an ally, so callers need only one check.
AllyFighter* OwningAlly(const corvel::Ability* ability) {
    return ability ? dynamic_cast<AllyFighter*>(ability->Source()) : nullptr;
}
}  // namespace

void AllyAbilityButton::Describe(engine::Fields& fields) {
    PlayerAbilityButton::Describe(fields);
    fields.Optional("battleUICanvas", battleUICanvas);
    fields.Optional("allyAssetCollectionController", allyAssetCollectionController);
    fields("portraitSlider", portraitSlider);
    fields.Optional("stunEffect", stunEffect);
    fields.Optional("skullImage", skullImage);
    fields.Optional("abilityEffectIconParent", abilityEffectIconParent);
    fields.Optional("abilityEffectIconTemplate", abilityEffectIconTemplate);
    fields.Optional("abilityEffectIconRows", abilityEffectIconRows);
}

void AllyAbilityButton::Update() {
    const bool dead = IsDeathLocked();
    // The colour is set in both cases, so a headshot faded to half opacity returns to full once
    // the death lock ends.
    if (auto* headshot = Portrait())
        headshot->SetColor(dead ? engine::Color{1, 1, 1, 0.5f} : engine::Color{1, 1, 1, 1});
    if (auto* stun = stunEffect.Get()) stun->Owner().SetActive(IsStunLocked());
    if (auto* skull = skullImage.Get()) skull->Owner().SetActive(dead);
    PlayerAbilityButton::Update();
}

void AllyAbilityButton::SetAbility(corvel::Ability* ability) {
    PlayerAbilityButton::SetAbility(ability);
    // Without an ability an empty list is passed, so the row is still updated and not skipped.
    if (auto* rows = abilityEffectIconRows.Get())
        ShowEffectIcons(*rows, ability ? EffectIconsOf(*ability) : std::vector<IconData>{},
                        &abilityEffectIcons);
}

BattleUICanvas* AllyAbilityButton::Canvas() {
    // A card made from the shared template finds the scene's canvas and art by searching, as the HUD's
    // other parts do.
    if (!battleUICanvas.Get()) {
        // A canvas above the button wins over one found anywhere in the scene.
        auto* found = Owner().GetComponentInParent<BattleUICanvas>();
        if (!found) found = engine::Application::Current().FindObjectOfType<BattleUICanvas>();
        battleUICanvas = engine::Ref<BattleUICanvas>(found);
    }
    return battleUICanvas.Get();
}

const AllyAssetCollectionController* AllyAbilityButton::Lookup() {
    if (!allyAssetCollectionController.Get())
        allyAssetCollectionController = engine::Ref<AllyAssetCollectionController>(
            engine::Application::Current().FindObjectOfType<AllyAssetCollectionController>());
    return allyAssetCollectionController.Get();
}

// Leaves the current sprite alone until the art is set up and both an owning ally and a portrait
// exist, so it can be called early and again later.
void AllyAbilityButton::SetHeadShotIfReady() {
    const auto* lookup = Lookup();
    const auto* ally = OwningAlly(Ability());
    auto* headshot = Portrait();
    if (!lookup || !lookup->IsSetup() || !ally || !headshot) return;
    if (const auto art = lookup->GetAlly(ally->AssetID))
        if (auto sprite = art->GetHeadshot()) headshot->SetSprite(std::move(sprite));
}

void AllyAbilityButton::OnReadyToUse() {
    PlayerAbilityButton::OnReadyToUse();
    DisplayPortrait();
}

void AllyAbilityButton::OnNotReadyToUse() {
    PlayerAbilityButton::OnNotReadyToUse();
    HidePortrait();
}

void AllyAbilityButton::OnReadyToDiscard() {
    PlayerAbilityButton::OnReadyToDiscard();
    if (displaySliderPortrait.Get()) HidePortrait();
}

void AllyAbilityButton::OnUseAbilityFailed() {
    PlayerAbilityButton::OnUseAbilityFailed();
    HideAndDestroyPortrait();
}

void AllyAbilityButton::OnAbilityExecuted(corvel::Ability* executed) {
    PlayerAbilityButton::OnAbilityExecuted(executed);
    HideAndDestroyPortrait();
}

void AllyAbilityButton::DisplayPortrait() {
    const auto* ally = OwningAlly(Ability());
    const auto* sliderTemplate = portraitSlider.Get();
    auto* canvas = Canvas();
    auto* own = Owner().Rect();
    if (!ally || !sliderTemplate || !canvas || !own) return;
    // An ally may come without art; it then has no picture to raise.
    const auto* lookup = Lookup();
    const auto art = lookup ? lookup->GetAlly(ally->AssetID) : nullptr;
    if (!art || !art->fullFrontalArt) return;
    auto& slider = engine::Instantiate(*sliderTemplate, &canvas->Owner(), false);
    // The old picture must be dismissed before the reference is overwritten, or nothing here could
    // reach it any more.
    HideAndDestroyPortrait();
    displaySliderPortrait = engine::Ref<AllyPortraitSlider>(&slider);
    slider.Owner().SetActive(true);
    // The cap has to be set before SetUp, which turns it into the travel distance. A button 150
    // units high allows a rise of at most 300.
    slider.SetMaxHeight(2 * own->Size().y);
    slider.SetUp(art, *own);
    // A locked button gets its picture ready below the edge but does not raise it.
    if (!Lock()) slider.Show();
}

void AllyAbilityButton::HidePortrait() {
    if (auto* slider = displaySliderPortrait.Get()) slider->Hide();
}

void AllyAbilityButton::HideAndDestroyPortrait() {
    if (auto* slider = displaySliderPortrait.Get()) slider->HideAndDestroy();
    // The reference is dropped at once, while the slider's own routine finishes the slide and
    // destroys the node.
    displaySliderPortrait = {};
}

}  // namespace corvel

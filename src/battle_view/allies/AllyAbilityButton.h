#pragma once

#include <vector>

#include "battle_view/hud/BattleAbilityButton.h"
#include "engine/core/Ref.h"

namespace corvel::engine {
class Image;
class Node;
class RowList;
}  // namespace corvel::engine

namespace corvel {

class AbilityEffectIcon;
class AllyAssetCollectionController;
class AllyPortraitSlider;
class BattleUICanvas;

/// The player button of an ally's ability: the owning ally's headshot, greyed with a skull while the
/// ally is dead and marked while it is stunned, the icons of the ability's effects, and the ally's
/// picture raised from below the screen while the ability is armed.
class AllyAbilityButton final : public PlayerAbilityButton {
public:
    void Describe(engine::Fields& fields) override;

    void SetAbility(corvel::Ability* ability) override;
    void SetHeadShotIfReady() override;
    void DisplayPortrait();
    void HidePortrait();
    void HideAndDestroyPortrait();

    AllyPortraitSlider* DisplaySliderPortrait() const { return displaySliderPortrait.Get(); }
    std::size_t EffectIconCount() const { return abilityEffectIcons.size(); }

protected:
    void Update() override;
    void OnReadyToUse() override;
    void OnNotReadyToUse() override;
    void OnUseAbilityFailed() override;
    void OnAbilityExecuted(corvel::Ability* executed) override;
    void OnReadyToDiscard() override;

private:
    BattleUICanvas* Canvas();
    const AllyAssetCollectionController* Lookup();

    engine::Ref<BattleUICanvas> battleUICanvas;
    engine::Ref<AllyAssetCollectionController> allyAssetCollectionController;
    engine::Ref<AllyPortraitSlider> portraitSlider;
    engine::Ref<engine::Image> stunEffect;
    engine::Ref<AllyPortraitSlider> displaySliderPortrait;
    engine::Ref<engine::Image> skullImage;
    engine::Ref<engine::Node> abilityEffectIconParent;
    engine::Ref<AbilityEffectIcon> abilityEffectIconTemplate;
    engine::Ref<engine::RowList> abilityEffectIconRows;
    std::vector<engine::Ref<AbilityEffectIcon>> abilityEffectIcons;
};

}  // namespace corvel

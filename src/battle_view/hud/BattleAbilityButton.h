#pragma once

#include <memory>

#include "battle/phases/BattlePhase.h"
#include "battle_view/hud/BaseAbilityButton.h"

namespace corvel::engine {
class Image;
}

namespace corvel {

class AbstractFighter;
class Battle;
class BattleController;
class BoardController;
class ShapeIcon;

/// An ability button bound to the running battle: locked while the battle is not waiting for the
/// player's choice and while the ability's owner is dead or stunned. A release over the board offers
/// the ability and the cell under the finger as the player's choice; a tap opens its description.
class BattleAbilityButton : public BaseAbilityButton {
public:
    void Describe(engine::Fields& fields) override;

    bool IsTurnLocked() override;
    bool IsUseLocked() override;
    virtual bool IsDeathLocked();
    virtual bool IsStunLocked();
    void SetAbility(corvel::Ability* ability) override;
    void HandlePointerClick(engine::PointerEventData& pointer);

    corvel::BoardController* BoardController() const { return boardController.Get(); }
    corvel::BattleController* BattleController() const { return battleController.Get(); }
    /// The running battle, once the battle controller is set up.
    std::shared_ptr<corvel::Battle> Battle() const { return battle.lock(); }

protected:
    void Awake() override;
    void OnDiscardAbility() override {}
    bool CanUseAbility(engine::PointerEventData& pointer) override;

private:
    void OnBattleControllerSetupComplete();
    void OnPhaseChanged(const BattlePhasePtr& phase);
    void OnFighterDeath(AbstractFighter* fighter);

    engine::Ref<corvel::BattleController> battleController;
    engine::Ref<corvel::BoardController> boardController;
    std::weak_ptr<corvel::Battle> battle;
};

/// The battle button of the player's own deck: it shows the ability's name and shape and the hero's
/// headshot, discards through the battle, and comes back into view after its ability has been carried
/// out.
class PlayerAbilityButton : public BattleAbilityButton {
public:
    void Describe(engine::Fields& fields) override;

    void SetAbility(corvel::Ability* ability) override;
    virtual void SetHeadShotIfReady();
    corvel::ShapeIcon* Icon() const { return icon.Get(); }

protected:
    void OnAbilityExecuted(corvel::Ability* executed) override;
    void OnDiscardAbility() override;

    engine::Image* Portrait() const { return portrait.Get(); }

private:
    engine::Ref<corvel::ShapeIcon> icon;
    engine::Ref<engine::Image> portrait;
};

}  // namespace corvel

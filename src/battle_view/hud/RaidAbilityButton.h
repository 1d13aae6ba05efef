#pragma once

#include <memory>

#include "battle_view/hud/BaseAbilityButton.h"

namespace corvel::engine {
class Image;
class Sprite;
}  // namespace corvel::engine

namespace corvel {

class RaidAbility;
class RaidAssetCollectionController;
class RaidBattleController;

/// The raid's attack button: it shows the attack's picture and cost, is locked while an attack is on its way
/// or when the player cannot pay, and a release over the raid's attack area sends the attack. It has no
/// discard.
class RaidAbilityButton final : public BaseAbilityButton {
public:
    void Describe(engine::Fields& fields) override;

    bool IsTurnLocked() override { return waitingOnRaidAttack; }
    bool IsUseLocked() override;
    void SetAbility(corvel::Ability* ability) override;
    void LockOnRaidAttack();
    void UnlockFromRaidAttack(const std::shared_ptr<RaidAbility>& ability);
    void OnEndDrag(engine::PointerEventData& pointer) override;

protected:
    void Awake() override;
    void OnUseAbility() override;
    void OnReadyToDiscard() override {}
    void OnDiscardAbility() override;
    bool CanUseAbility(engine::PointerEventData& pointer) override;

private:
    void OnRaidAbilityExecuted(const std::shared_ptr<RaidAbility>& ability);
    bool InAttackArea(glm::vec2 screenPoint) const;
    bool CannotPay() const;
    void OfferResourcePurchase() const;
    /// The raid's picture of the attack: its id is the number of one of the raid's three pictures.
    std::shared_ptr<engine::Sprite> PictureOf(const RaidAbility& attack) const;
    void ShowPicture(const RaidAbility* attack);

    engine::Ref<RaidBattleController> controller;
    engine::Ref<RaidAssetCollectionController> raidAssetCollectionController;
    engine::Ref<engine::Image> portrait;
    bool waitingOnRaidAttack = false;
};

}  // namespace corvel

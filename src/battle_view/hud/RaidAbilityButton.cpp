/*
 * Runs the raid's attack button from display to payment. SetAbility accepts raid attacks alone and
 * shows their picture and cost; the lock follows both the attack under way and the player's stock
 * of the raid's resource. A release over the attack area sends the attack through the raid
 * controller, whose damage reports unlock the button and finish the use. A release there without
 * enough of the resource opens an offer to buy more.
 */
#include "battle_view/hud/RaidAbilityButton.h"

#include <charconv>
#include <stdexcept>

#include "assets/content/SpriteAsset.h"
#include "battle/raid/RaidAbility.h"
#include "battle/raid/RaidBattleController.h"
#include "battle_view/assets/RaidAssetCollection.h"
#include "battle_view/hud/SceneLookup.h"
#include "client/root/Corvel2.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "engine/core/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/text/RichText.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "foundation/scene/Controller.h"
#include "foundation/scene/SceneExtensions.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "world/WorldWindows.h"

namespace corvel {

void RaidAbilityButton::Describe(engine::Fields& fields) {
    BaseAbilityButton::Describe(fields);
    fields.Optional("controller", controller);
    fields.Optional("raidAssetCollectionController", raidAssetCollectionController);
    fields.Optional("portrait", portrait);
}

void RaidAbilityButton::Awake() {
    // References set in the scene file win; the search in the button's own scene fills in just
    // those left empty.
    if (!controller)
        controller = engine::Ref<RaidBattleController>(FindInOwnScene<RaidBattleController>(*this));
    if (!raidAssetCollectionController)
        raidAssetCollectionController =
            engine::Ref<RaidAssetCollectionController>(FindInOwnScene<RaidAssetCollectionController>(*this));
    if (auto* raid = controller.Get()) {
        // These two listeners stay for later attacks, unlike the one that OnUseAbility adds for a
        // single attack.
        raid->OnRaidDamageCalled.Add(this, &RaidAbilityButton::LockOnRaidAttack);
        raid->OnRaidDamageComplete.Add(this, &RaidAbilityButton::UnlockFromRaidAttack);
    }
}

bool RaidAbilityButton::CannotPay() const {
    const auto* raid = controller.Get();
    const auto* attack = dynamic_cast<const RaidAbility*>(Ability());
    // Anything missing counts as unable to pay, so the button stays locked until the raid's
    // content, an attack and the client are there.
    if (!raid || !raid->RaidContent() || !attack || !Corvel2::InstanceExists()) return true;
    const auto resource = Corvel2::Instance().inventory().GetResource(raid->RaidContent()->resourceCostID);
    // A resource the inventory does not hold also fails. At a cost of 3, a stock of 2 cannot pay
    // and a stock of 3 can.
    return !resource || resource->CurrentQuantity() < attack->Cost();
}

bool RaidAbilityButton::IsUseLocked() {
    return CannotPay();
}

void RaidAbilityButton::SetAbility(corvel::Ability* value) {
    // Tested before the base class takes the value, so a wrong ability changes nothing. Null
    // passes and clears the attack.
    if (value && !dynamic_cast<RaidAbility*>(value))
        throw std::invalid_argument("Ability passed in was not a raid ability. Ability ID = " + value->ID());
    BaseAbilityButton::SetAbility(value);
    const auto* attack = dynamic_cast<const RaidAbility*>(Ability());
    if (attack) ShowPicture(attack);
    // A cost of 3 reads "3x", with the x in smaller type.
    if (attack && NameText()) NameText()->SetText(std::to_string(attack->Cost()) + "<size=24>x</size>");
    // Whether the player can pay depends on the attack's cost, so the lock is worked out again for
    // the new one.
    UpdateLock();
}

std::shared_ptr<engine::Sprite> RaidAbilityButton::PictureOf(const RaidAbility& attack) const {
    const auto* art = raidAssetCollectionController.Get();
    const auto pictures = art ? art->GetRaidAbilityAsset() : nullptr;
    if (!pictures) return nullptr;
    const auto id = attack.ID();
    int number = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
    // The whole id must be a number: "2" passes, "2b" stops at the b, and an empty id gives an
    // error.
    if (error != std::errc() || end != id.data() + id.size()) {
        // Content whose attack is named, not numbered, still shows its card, without a picture.
        engine::Log::Warning("The raid attack \"{}\" has no picture: its id is not a number", id);
        return nullptr;
    }
    return pictures->Item(number);
}

void RaidAbilityButton::ShowPicture(const RaidAbility* attack) {
    auto* image = portrait.Get();
    if (!image) return;
    auto picture = attack ? PictureOf(*attack) : nullptr;
    // Without a picture the card shows none, rather than an empty frame.
    image->Owner().SetActive(picture != nullptr);
    image->SetSprite(std::move(picture));
}

void RaidAbilityButton::LockOnRaidAttack() {
    // Set before UpdateLock, since IsTurnLocked answers from this flag.
    waitingOnRaidAttack = true;
    UpdateLock();
}

void RaidAbilityButton::UnlockFromRaidAttack(const std::shared_ptr<RaidAbility>&) {
    // The report's ability is not looked at: whichever attack completes, the wait ends.
    waitingOnRaidAttack = false;
    UpdateLock();
}

bool RaidAbilityButton::InAttackArea(glm::vec2 screenPoint) const {
    // Without a controller or an area no point counts as inside, so nothing can be sent.
    const auto* raid = controller.Get();
    const auto* area = raid ? raid->AttackArea() : nullptr;
    // The area lies on an overlay canvas, whose world is the screen.
    return area && area->ContainsWorldPoint(glm::vec3(screenPoint, 0));
}

bool RaidAbilityButton::CanUseAbility(engine::PointerEventData& pointer) {
    return InAttackArea(pointer.position) && !IsTurnLocked() && !IsUseLocked();
}

void RaidAbilityButton::OnUseAbility() {
    BaseAbilityButton::OnUseAbility();
    auto* raid = controller.Get();
    auto* attack = dynamic_cast<RaidAbility*>(Ability());
    if (!raid || !attack) return;
    // Added before the attack is sent, so that a report raised during the call itself is still
    // heard.
    raid->OnRaidDamageComplete.Add(this, &RaidAbilityButton::OnRaidAbilityExecuted);
    // The controller gets shared ownership of the attack, which therefore must already be held by
    // a shared pointer.
    raid->UseAbility(std::static_pointer_cast<RaidAbility>(attack->shared_from_this()));
}

void RaidAbilityButton::OnRaidAbilityExecuted(const std::shared_ptr<RaidAbility>& ability) {
    // Heard for the one attack this button sent: the next damage report is another's.
    if (auto* raid = controller.Get())
        raid->OnRaidDamageComplete.Remove(this, &RaidAbilityButton::OnRaidAbilityExecuted);
    OnAbilityExecuted(ability.get());
}

void RaidAbilityButton::OnDiscardAbility() {
    // The empty OnReadyToDiscard goes with this: a raid attack has no discard, and a call here is
    // a programming error.
    throw NotSupportedError("Raid Abilities should not be able to discard!");
}

void RaidAbilityButton::OnEndDrag(engine::PointerEventData& pointer) {
    // An attack that the player cannot pay for never arms; dropped on the attack area all the same, it
    // offers more of the resource.
    const bool unaffordableAttack =
        IsCurrentAbilityButton(this) && !IsTurnLocked() && CannotPay() && InAttackArea(pointer.position);
    BaseAbilityButton::OnEndDrag(pointer);
    if (unaffordableAttack) OfferResourcePurchase();
}

void RaidAbilityButton::OfferResourcePurchase() const {
    const auto* raid = controller.Get();
    if (!raid || !raid->RaidContent()) return;
    // Copied, because the box's answer comes later and the listener must not depend on the raid's
    // content by then.
    const std::string resource = raid->RaidContent()->resourceCostID;
    // The resource's name comes from the server: the box shows it as written, never as mark-up.
    const std::string shown = engine::RichText::Escape(resource);
    auto box = MessageBoxUIAsset::ShowInScene("Out of " + shown, "Would you like to buy more " + shown + "?",
                                              "Yes", "No");
    // The window gets the raw id, not the escaped text, which is meant for display.
    box->OnOkayEvent.Add([resource] { Windows::Open(WorldWindows::PLAYER_CONSUMABLES, resource); });
}

}  // namespace corvel

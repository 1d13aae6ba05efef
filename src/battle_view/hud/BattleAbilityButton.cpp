/*
 * Binds the ability buttons to the battle in progress. The controller's setup event delivers the
 * battle, which is held weakly; from then on phase changes refresh the lock, and taps and releases
 * act on that battle and its player. An ability's death subscription is made in SetAbility only if
 * the battle is already bound, so setup has to come before the deal. The player's button adds the
 * visible face and returns to its start position after a use or a discard.
 */
#include "battle_view/hud/BattleAbilityButton.h"

#include "assets/avatars/PlayerIconUtil.h"
#include "battle/abilities/Ability.h"
#include "battle/core/Battle.h"
#include "battle/fighters/AbstractFighter.h"
#include "battle/fighters/BattlePlayer.h"
#include "battle/phases/TurnPhases.h"
#include "battle_view/battle/BattleController.h"
#include "battle_view/board/BoardController.h"
#include "battle_view/hud/AbilityDescriptionWindow.h"
#include "battle_view/hud/SceneLookup.h"
#include "battle_view/hud/ShapeIcon.h"
#include "client/root/Corvel2.h"
#include "data/character/Character.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/text/RichText.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "foundation/scene/SceneExtensions.h"
#include "ui/widgets/Graphics.h"

namespace corvel {

void BattleAbilityButton::Describe(engine::Fields& fields) {
    BaseAbilityButton::Describe(fields);
    // Both views may be absent from the scene data, since Awake looks up the ones left empty.
    fields.Optional("battleController", battleController);
    fields.Optional("boardController", boardController);
}

void BattleAbilityButton::Awake() {
    // A button made from a template finds the battle's views in the loaded scenes.
    if (!battleController)
        battleController =
            engine::Ref<corvel::BattleController>(FindInOwnScene<corvel::BattleController>(*this));
    if (!boardController)
        boardController =
            engine::Ref<corvel::BoardController>(FindInOwnScene<corvel::BoardController>(*this));
    if (auto* controller = battleController.Get())
        controller->OnSetupComplete.Add(this, &BattleAbilityButton::OnBattleControllerSetupComplete);
}

void BattleAbilityButton::OnBattleControllerSetupComplete() {
    auto* controller = battleController.Get();
    if (!controller || !controller->Model()) return;
    const std::shared_ptr<corvel::Battle> running = controller->Model();
    // A repeated setup with the same battle ends here, before the handlers below would be added
    // again.
    if (running == battle.lock()) return;
    battle = running;
    running->OnEnterPhase().Add(this, &BattleAbilityButton::OnPhaseChanged);
    running->OnExitPhase().Add(this, &BattleAbilityButton::OnPhaseChanged);
    OnClickEvent.Add(this, &BattleAbilityButton::HandlePointerClick);
    // The battle may already be in a phase, so the lock is brought up to date without waiting for
    // the next change.
    UpdateLock();
}

void BattleAbilityButton::OnPhaseChanged(const BattlePhasePtr&) {
    UpdateLock();
}

bool BattleAbilityButton::IsTurnLocked() {
    const auto running = battle.lock();
    // With no battle bound, or once it has been destroyed, the button counts as locked.
    return !running || !running->GetPhaseIsActive<WaitToChooseAttackPhase>();
}

bool BattleAbilityButton::IsUseLocked() {
    return IsDeathLocked() || IsStunLocked();
}

// An empty button, or an ability without a source, is not death-locked.
bool BattleAbilityButton::IsDeathLocked() {
    const auto* shown = Ability();
    return shown && shown->Source() && !shown->Source()->IsAlive();
}

bool BattleAbilityButton::IsStunLocked() {
    const auto* shown = Ability();
    // Stun is asked of fighters alone, so a source of another kind fails the cast and leaves the
    // button unlocked.
    const auto* fighter = shown ? dynamic_cast<const AbstractFighter*>(shown->Source()) : nullptr;
    return fighter && fighter->IsStunned();
}

void BattleAbilityButton::SetAbility(corvel::Ability* value) {
    // The base call goes first because Ability() is read back below to learn what the button now
    // holds.
    BaseAbilityButton::SetAbility(value);
    const auto running = battle.lock();
    if (!Ability() || !running) return;
    running->OnFighterDeath.Add(this, &BattleAbilityButton::OnFighterDeath, AbilitySpan());
}

void BattleAbilityButton::OnFighterDeath(AbstractFighter* fighter) {
    const auto* shown = Ability();
    // Every fighter's death arrives here; only that of this ability's own source, compared by
    // identity, touches the lock.
    if (shown && fighter && shown->Source() == static_cast<IAbilitySource*>(fighter)) UpdateLock();
}

// This is more than a query: it puts the ability and the cell to the player's AI as a choice and
// returns whether that was accepted.
bool BattleAbilityButton::CanUseAbility(engine::PointerEventData& pointer) {
    const auto running = battle.lock();
    if (!running) return false;
    std::optional<Index2> cell;
    // A missing board controller leaves the cell empty, which is then treated like a release off
    // the board.
    if (auto* board = boardController.Get()) cell = board->ScreenToBoardIndex(pointer.position);
    // Off the board the cell is NONE: whether the ability may land there is the ability's own rule.
    return running->Player().AI().TryToChooseAction(Ability(), cell.value_or(Index2::NONE));
}

void BattleAbilityButton::HandlePointerClick(engine::PointerEventData&) {
    const auto* rect = Owner().Rect();
    // The midpoint of the world corners is the visible centre wherever the pivot lies; a node
    // without a rect gives its own position.
    const glm::vec3 centre =
        rect ? rect->GetWorldCorners().GetAnchorPosition({0.5f, 0.5f}) : Owner().WorldPosition();
    AbilityDescriptionWindowAsset::CreateAndShowInScene(Ability(), centre, {0.5f, 0.5f}, std::nullopt,
                                                        std::nullopt);
}

void PlayerAbilityButton::Describe(engine::Fields& fields) {
    BattleAbilityButton::Describe(fields);
    fields.Optional("icon", icon);
    fields.Optional("portrait", portrait);
}

void PlayerAbilityButton::SetAbility(corvel::Ability* value) {
    BattleAbilityButton::SetAbility(value);
    if (auto* shown = Ability()) {
        if (auto* label = NameText()) label->SetText(shown->DisplayName());
        if (auto* shape = icon.Get()) shape->SetShapeFromAbility(*shown);
        shown->OnUseEvent.Add(this, &PlayerAbilityButton::OnAbilityExecuted, AbilitySpan());
    } else {
        // Only an explicit null wipes the name and shape; the cleanup after a use or discard does
        // not pass through here.
        if (auto* label = NameText()) label->SetText("");
        if (auto* shape = icon.Get()) shape->SetShape(nullptr, std::nullopt, std::nullopt);
    }
    // The lock tint must reach the freshly built icon.
    if (auto* multi = dynamic_cast<MultiImageButton*>(UIButton())) multi->RegrabGraphics();
    UpdateLock();
    SetHeadShotIfReady();
}

// Runs at each SetAbility, so a portrait skipped because the client instance did not exist yet is
// tried again with the next ability.
void PlayerAbilityButton::SetHeadShotIfReady() {
    auto* picture = portrait.Get();
    if (!picture || !Corvel2::InstanceExists()) return;
    const auto& hero = Corvel2::Instance().character();
    PlayerIconUtil::TryRequestAndDrawPortrait(hero.GetAppearance(), hero.GetEquippableSlots(), picture);
}

void PlayerAbilityButton::OnAbilityExecuted(corvel::Ability*) {
    // The button keeps showing the old name and shape until the next deal gives it an ability.
    CleanupAbility();
    SetMovementStrategy(WaitAndTweenButton(DELAY_BEFORE_REAPPEAR, StartPosition()));
}

void PlayerAbilityButton::OnDiscardAbility() {
    auto* shown = Ability();
    // An empty button (surplus, or just discarded) has nothing to throw away; it only comes back.
    if (shown) {
        // The battle is told while the button still holds the ability, and CleanupAbility follows.
        // Without a battle the ability is only released.
        if (const auto running = Battle()) running->Player().ChooseToDiscardHand(shown);
        CleanupAbility();
    }
    SetMovementStrategy(WaitAndTweenButton(DELAY_BEFORE_REAPPEAR, StartPosition()));
}

}  // namespace corvel

/*
 * Two stacked windows lead the player out of a running battle: the options window opens a
 * confirmation for the same battle, and confirming concedes it. The components wire the buttons
 * and pass clicks to their assets, which hold the battle. Concede alone decides whether a press
 * counts.
 */
#include "battle_view/windows/BattleWindows.h"

#include "battle/core/Battle.h"
#include "battle/phases/EndPhases.h"
#include "engine/scene/Fields.h"
#include "ui/widgets/SmallControls.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

bool BattleHasEnded(const Battle& battle) {
    return battle.ResultReported() || battle.GetPhaseIsActive<ConcedeBattlePhase>() ||
           battle.GetPhaseIsActive<LoseBattlePhase>() || battle.GetPhaseIsActive<CompleteBattlePhase>() ||
           battle.GetPhaseIsActive<CheatBattlePhase>();
}

void BattleOptionsWindowAsset::OnQuit() {
    ConfirmQuitBattleUIWindowAsset::CreateAndShowInScene(battle);
}

void BattleOptionsWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("closeButton", closeButton);
    fields("quitButton", quitButton);
    fields.Action("Quit", OnAsset(&BattleOptionsWindowAsset::OnQuit));
}

void BattleOptionsWindow::OnSetup() {
    // A weak handle, so the button's callback neither keeps the asset alive nor calls it once it
    // is gone.
    const std::weak_ptr<BattleOptionsWindowAsset> window = TypedAsset();
    closeButton->SetCloseBehaviourOverride([window] {
        if (auto live = window.lock()) live->Close();
    });
}

bool ConfirmQuitBattleUIWindowAsset::Concede() {
    // The window stays up until the battle scene leaves; a second press must not send a second report.
    if (conceded || !battle || BattleHasEnded(*battle)) return false;
    // Set before the call, so a press that arrives while ConcedeBattle runs is already refused.
    conceded = true;
    battle->ConcedeBattle();
    return true;
}

void ConfirmQuitBattle::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("closeButton", closeButton);
    fields("confirmButton", confirmButton);
    fields.Action("Confirm", [this] { OnClickConfirm(); });
}

void ConfirmQuitBattle::OnSetup() {
    // The callback touches this only while life still finds the component.
    closeButton->SetCloseBehaviourOverride([this, life = engine::Ref<ConfirmQuitBattle>(this)] {
        if (life.Get()) OnClickClose();
    });
}

void ConfirmQuitBattle::OnClickClose() {
    if (auto window = TypedAsset()) window->Close();
}

void ConfirmQuitBattle::OnClickConfirm() {
    auto window = TypedAsset();
    if (!window || !window->Concede()) return;
    // Reached only after a concession went through; a refused press leaves the button as it was.
    if (auto* button = confirmButton.Get()) button->SetInteractable(false);
}

}  // namespace corvel

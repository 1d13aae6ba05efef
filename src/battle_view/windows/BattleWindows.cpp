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

BattleOptionsWindowAsset::BattleOptionsWindowAsset(std::shared_ptr<corvel::Battle> battle)
    : AbstractWindowedUIAsset(SCENE), battle(std::move(battle)) {}

std::shared_ptr<BattleOptionsWindowAsset> BattleOptionsWindowAsset::CreateAndShowInScene(
    std::shared_ptr<corvel::Battle> battle) {
    return CreateAndShow<BattleOptionsWindowAsset>(std::move(battle));
}

void BattleOptionsWindowAsset::OnQuit() {
    ConfirmQuitBattleUIWindowAsset::CreateAndShowInScene(battle);
}

void BattleOptionsWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("closeButton", closeButton);
    fields("quitButton", quitButton);
}

void BattleOptionsWindow::OnSetup() {
    const std::weak_ptr<BattleOptionsWindowAsset> window = TypedAsset();
    closeButton->SetCloseBehaviourOverride([window] {
        if (auto live = window.lock()) live->Close();
    });
    quitButton->onClick.Listen(this, &BattleOptionsWindow::Quit);
}

void BattleOptionsWindow::Quit() {
    if (auto window = TypedAsset()) window->OnQuit();
}

void BattleOptionsWindow::OnDestroy() {
    if (auto* button = quitButton.Get()) button->onClick.Remove(this, &BattleOptionsWindow::Quit);
    if (auto* button = closeButton.Get()) button->SetCloseBehaviourOverride(nullptr);
    UIAssetRoot::OnDestroy();
}

ConfirmQuitBattleUIWindowAsset::ConfirmQuitBattleUIWindowAsset(std::shared_ptr<corvel::Battle> battle)
    : AbstractWindowedUIAsset(SCENE), battle(std::move(battle)) {}

std::shared_ptr<ConfirmQuitBattleUIWindowAsset> ConfirmQuitBattleUIWindowAsset::CreateAndShowInScene(
    std::shared_ptr<corvel::Battle> battle) {
    return CreateAndShow<ConfirmQuitBattleUIWindowAsset>(std::move(battle));
}

bool ConfirmQuitBattleUIWindowAsset::Concede() {
    // The window stays up until the battle scene leaves; a second press must not send a second report.
    if (conceded || !battle || BattleHasEnded(*battle)) return false;
    conceded = true;
    battle->ConcedeBattle();
    return true;
}

void ConfirmQuitBattle::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("closeButton", closeButton);
    fields("confirmButton", confirmButton);
}

void ConfirmQuitBattle::OnSetup() {
    closeButton->SetCloseBehaviourOverride([this, life = engine::Ref<ConfirmQuitBattle>(this)] {
        if (life.Get()) OnClickClose();
    });
    confirmButton->onClick.Listen(this, &ConfirmQuitBattle::OnClickConfirm);
}

void ConfirmQuitBattle::OnClickClose() {
    if (auto window = TypedAsset()) window->Close();
}

void ConfirmQuitBattle::OnClickConfirm() {
    auto window = TypedAsset();
    if (!window || !window->Concede()) return;
    if (auto* button = confirmButton.Get()) button->SetInteractable(false);
}

void ConfirmQuitBattle::OnDestroy() {
    if (auto* button = closeButton.Get()) button->SetCloseBehaviourOverride(nullptr);
    if (auto* button = confirmButton.Get()) button->onClick.Remove(this, &ConfirmQuitBattle::OnClickConfirm);
    UIAssetRoot::OnDestroy();
}

}  // namespace corvel

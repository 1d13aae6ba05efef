/*
 * Shows two triggered tutorials during an ordinary battle, one after the other and each within a
 * turn of the player's. BattleUpdate yields ShowAtPlayerTurn for each, which checks that the
 * tutorial is due, waits for the turn, shows it and waits the turn out. Only a weak pointer is
 * kept between steps, so the routine does not hold the battle alive.
 */
#include "battle_view/scene/BattleUpdateStrategies.h"

#include "battle/core/Battle.h"
#include "battle/phases/TurnPhases.h"
#include "battle_view/battle/BattleController.h"
#include "foundation/async/AsyncUtil.h"
#include "quests/tutorial/TutorialController.h"

namespace corvel {

namespace {

bool IsPlayerTurn(const std::weak_ptr<Battle>& battle) {
    const auto alive = battle.lock();
    const auto* turn = alive ? alive->CurrentTurn() : nullptr;
    return turn && turn->TurnType() == TeamType::Player;
}

bool IsDue(TriggeredTutorialType kind) {
    auto* tutorials = TutorialController::Instance();
    return tutorials && tutorials->TriggeredTutorial().NeedToShow(kind);
}

engine::Routine ShowAtPlayerTurn(std::weak_ptr<Battle> battle, TriggeredTutorialType tutorial) {
    // Tested once, when this routine starts: the second tutorial's test comes after the first has
    // run its course.
    if (!IsDue(tutorial)) co_return;
    co_yield engine::WaitUntil([battle] { return battle.expired() || IsPlayerTurn(battle); });
    if (battle.expired()) co_return;
    co_yield AsyncUtil::AsWaitCondition(TriggeredTutorialController::ShowAndComplete(tutorial));
    // Keeps the second pop-up out of the same turn. An expired battle counts as no player's turn,
    // so the wait ends with it.
    co_yield engine::WaitWhile([battle] { return IsPlayerTurn(battle); });
}

}  // namespace

engine::Routine NormalBattleControllerUpdateStrategy::BattleUpdate(BattleController* battleController,
                                                                   BattleUICanvas*, AbilityButtonGroup*) {
    const std::weak_ptr<Battle> battle = battleController ? battleController->Model() : nullptr;
    co_yield ShowAtPlayerTurn(battle, TriggeredTutorialType::AbilityDetails);
    co_yield ShowAtPlayerTurn(battle, TriggeredTutorialType::PlayerAbility);
}

}  // namespace corvel

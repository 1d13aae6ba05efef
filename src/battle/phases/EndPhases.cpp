/*
 * Locks the board, reports a result and then pauses forever, which is how a battle ends. Since
 * EndBattle never finishes, nothing placed after its yield would run. Log records therefore come
 * before it, ahead of the report.
 */
#include "battle/phases/EndPhases.h"

#include "battle/core/Battle.h"
#include "battle/log/BattleLog.h"

namespace corvel {

namespace {

/// Every end phase stays on top for the rest of the battle.
BattleRoutine EndBattle(corvel::Battle* battle, BattleResultType result) {
    battle->Board().SetLocked(true);
    battle->SendBattleResultsToServer(result);
    for (;;) co_yield Pause{};
}

}  // namespace

BattleRoutine CompleteBattlePhase::OnRun() {
    if (groupBattle) co_yield corvel::Battle::WaitUntilServerConfirmsBossDeath(battle);
    co_yield EndBattle(battle, BattleResultType::Win);
}

BattleRoutine LoseBattlePhase::OnRun() {
    battle->BattleLogger().LogBattleEnd();
    co_yield EndBattle(battle, BattleResultType::Lost);
}

BattleRoutine ConcedeBattlePhase::OnRun() {
    battle->BattleLogger().LogBattleEnd();
    co_yield EndBattle(battle, BattleResultType::Quit);
}

BattleRoutine CheatBattlePhase::OnRun() {
    // The cheat record precedes the end record, and the result is still reported as a win.
    battle->BattleLogger().LogCheat();
    battle->BattleLogger().LogBattleEnd();
    co_yield EndBattle(battle, BattleResultType::Win);
}

}  // namespace corvel

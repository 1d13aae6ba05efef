// Playing a battle on screen in the journeys: the choices that a player makes, made through the rules.
#pragma once

#include <memory>
#include <vector>

#include "battle/abilities/Ability.h"
#include "battle/core/Battle.h"
#include "battle/fighters/BattlePlayer.h"
#include "battle/fighters/EnemyFighter.h"
#include "battle/phases/TurnPhases.h"
#include "battle_view/scene/BattleScene.h"
#include "battle_view/scene/BattleSceneController.h"
#include "support/GameDriver.h"
#include "ui/UIManager.h"

namespace corvel::testing {

/// At the player's choice, aims the first ability of the hand that the rules accept at a living enemy;
/// with none, discards the first for a new one.
inline void ChooseWhenAsked(Battle& battle) {
    auto& player = battle.Player();
    if (!battle.GetPhaseIsActive<WaitToChooseAttackPhase>() || player.AI().GetChosenAction()) return;
    std::vector<Ability*> hand = player.AllyAbilities().HandAbilities();
    for (auto* ability : player.PlayerAbilities().HandAbilities()) hand.push_back(ability);
    for (auto* ability : hand)
        for (const auto& enemy : *battle.CurrentEnemies())
            if (enemy && enemy->IsAlive() && player.AI().TryToChooseAction(ability, enemy->Position)) return;
    if (!hand.empty())
        player.ChooseToDiscardHand(hand.front());
    else
        player.ChooseSkipTurn();
}

inline bool InBattleScene() {
    auto* manager = UIManager::InstanceExists() ? UIManager::Instance() : nullptr;
    return manager && std::dynamic_pointer_cast<BattleScene>(manager->CurrentScene()) != nullptr;
}

/// Waits for the battle scene that a battle node opens, fights it to its end and leaves it: by the victory
/// window's continue button when the win brought something, else as the scene itself does.
inline void FightTheOpenedBattle(GameDriver& driver) {
    BattleSceneController* scene = nullptr;
    ASSERT_TRUE(driver.WaitUntil(
        [&] {
            scene = driver.App().FindObjectOfType<BattleSceneController>();
            return InBattleScene() && scene && scene->Battle();
        },
        "the battle scene", 2400));
    const auto battle = scene->Battle();
    ASSERT_TRUE(driver.WaitUntil(
        [&] {
            ChooseWhenAsked(*battle);
            return !InBattleScene() || driver.Find("BattleVictory/Frame/Continue");
        },
        "the battle to end", 60 * 240));
    if (driver.Find("BattleVictory/Frame/Continue")) driver.Click("BattleVictory/Frame/Continue");
}

}  // namespace corvel::testing

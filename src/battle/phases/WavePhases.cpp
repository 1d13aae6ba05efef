/*
 * Builds a wave's enemies and plays rounds until none is alive. A round is the player's turn and
 * then, if a wave is current, a reorder and the enemy turn, with deaths checked after each turn.
 * The wave fills two lists: enemies is replaced on a reorder and emptied at the end, while
 * allEnemies is left alone by both steps.
 */
#include "battle/phases/WavePhases.h"

#include <algorithm>

#include "battle/core/Battle.h"
#include "battle/core/StableSort.h"
#include "battle/fighters/EnemyFighter.h"
#include "battle/phases/TurnPhases.h"

namespace corvel {

WavePhase::WavePhase(const BattleWaveData& wave, corvel::Battle* battle)
    : AbstractBattlePhase(battle), enemies(std::make_shared<EnemyList>()) {
    for (const auto& record : wave.enemies) {
        if (!record) continue;
        auto enemy = std::make_shared<EnemyFighter>(*record, &battle->Board(), battle->LoggerPtr(),
                                                    battle->Services());
        enemy->OnFighterDead.Add([battle](AbstractFighter* fighter) { battle->CallOnFighterDeath(fighter); });
        allEnemies.push_back(enemy);
        enemies->push_back(std::move(enemy));
    }
}

void WavePhase::StartWave() {
    OnWaveStart.Raise(enemies);
}

void WavePhase::ReorderEnemies() {
    // Sorting a copy leaves the order unchanged for anyone still holding the old list.
    auto reordered = std::make_shared<EnemyList>(*enemies);
    StableSort(*reordered, [](const auto& a, const auto& b) {
        // Higher y goes first, then lower x: (2,3), (0,1), (1,3) becomes (1,3), (2,3), (0,1).
        if (a->Position.y != b->Position.y) return a->Position.y > b->Position.y;
        return a->Position.x < b->Position.x;
    });
    enemies = std::move(reordered);
}

BattleRoutine WavePhase::OnRun() {
    battle->BattleLogger().LogWaveStart();
    StartWave();
    for (;;) {
        // Tested before the first round too, so a wave without enemies logs its start and end and
        // plays no round.
        if (!FighterTeam(std::shared_ptr<const EnemyList>(enemies)).AnyAlive()) {
            enemies->clear();
            battle->BattleLogger().LogWaveEnd();
            co_return;
        }
        co_yield std::make_shared<RoundPhase>(battle);
    }
}

BattleRoutine RoundPhase::OnRun() {
    co_yield std::make_shared<PlayerTeamTurnPhase>(FighterTeam(battle->AlliesList()),
                                                   FighterTeam(battle->CurrentEnemies()), battle);
    battle->CheckForTeamDeaths();
    if (auto* wave = battle->CurrentWave()) {
        // Done before the enemy turn is built, so that CurrentEnemies is read after the new order
        // is in place.
        wave->ReorderEnemies();
        co_yield std::make_shared<EnemyTeamTurnPhase>(FighterTeam(battle->CurrentEnemies()),
                                                      FighterTeam(battle->AlliesList()), battle);
        battle->CheckForTeamDeaths();
    }
    co_yield Pause{};
}

}  // namespace corvel

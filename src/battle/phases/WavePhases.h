#pragma once

#include <memory>
#include <vector>

#include "battle/fighters/Board.h"
#include "battle/phases/BattlePhase.h"
#include "data/battle/BattleRecords.h"
#include "engine/core/Event.h"

namespace corvel {

/// One wave of enemies: rounds for as long as one of them lives.
class WavePhase final : public AbstractBattlePhase {
public:
    WavePhase(const BattleWaveData& wave, corvel::Battle* battle);

    engine::Event<const std::shared_ptr<EnemyList>&> OnWaveStart;

    /// The wave's enemies in acting order. Turns and views hold the list they were given; a reorder
    /// makes a new list and the end of the wave clears the current one in place.
    const std::shared_ptr<EnemyList>& Enemies() const { return enemies; }
    /// Every enemy of the wave, as built; never cleared.
    const EnemyList& AllEnemies() const { return allEnemies; }
    void StartWave();
    /// Larger row first, then smaller column; equal cells keep their order.
    void ReorderEnemies();

private:
    BattleRoutine OnRun() override;

    EnemyList allEnemies;
    std::shared_ptr<EnemyList> enemies;
};

/// One round: the player's team turn, then the enemies'.
class RoundPhase final : public AbstractBattlePhase {
public:
    using AbstractBattlePhase::AbstractBattlePhase;

private:
    BattleRoutine OnRun() override;
};

}  // namespace corvel

#pragma once

#include <memory>
#include <vector>

#include "battle/core/FighterTeam.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel {

class BoardController;
class FighterController;
class MonsterAssetCollectionController;
class WavePhase;

/// The view of one wave: a fighter view per enemy, shown when the wave starts.
class BattleWaveController final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    /// Makes a fighter view for each of the wave's enemies, in order. The view stays hidden until the
    /// wave starts, so that later waves do not stand on the board during the first.
    void Setup(const std::shared_ptr<WavePhase>& newModel, BoardController* boardController,
               MonsterAssetCollectionController* assetCollection);
    const std::vector<engine::Ref<FighterController>>& Enemies() const { return enemies; }

protected:
    void Awake() override;

private:
    void OnWaveStart(const std::shared_ptr<EnemyList>& waveEnemies);

    engine::Ref<FighterController> fighterControllerTemplate;
    std::vector<engine::Ref<FighterController>> enemies;
    std::weak_ptr<WavePhase> wave;
};

}  // namespace corvel

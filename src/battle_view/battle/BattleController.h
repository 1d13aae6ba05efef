#pragma once

#include <memory>
#include <vector>

#include "battle/core/Battle.h"
#include "engine/core/Ref.h"
#include "foundation/scene/Controller.h"

namespace corvel {

class BattleWaveController;
class BoardController;
class MonsterAssetCollectionController;

/// Owns the battle in its scene: steps it once a frame and makes a view for each of its waves.
class BattleController final : public Controller<corvel::Battle> {
public:
    void Describe(engine::Fields& fields) override;

    const std::vector<engine::Ref<BattleWaveController>>& WaveControllers() const { return waveControllers; }

protected:
    void Awake() override;
    void Update() override;
    void OnModelSet() override;
    void OnModelUnset() override;

private:
    engine::Ref<BattleWaveController> battleWaveControllerTemplate;
    engine::Ref<MonsterAssetCollectionController> monsterAssetCollectionController;
    engine::Ref<corvel::BoardController> boardController;
    std::vector<engine::Ref<BattleWaveController>> waveControllers;
    engine::Ref<engine::Node> wavesParent;
};

}  // namespace corvel

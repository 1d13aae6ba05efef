#include "battle_view/battle/BattleWaveController.h"

#include "battle/phases/WavePhases.h"
#include "battle_view/fighters/FighterController.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"

namespace corvel {

void BattleWaveController::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("fighterControllerTemplate", fighterControllerTemplate);
}

void BattleWaveController::Awake() {
    if (auto* original = fighterControllerTemplate.Get()) original->Owner().SetActive(false);
}

void BattleWaveController::Setup(const std::shared_ptr<WavePhase>& newModel, BoardController*,
                                 MonsterAssetCollectionController*) {
    if (!newModel) return;
    wave = newModel;
    const auto* original = fighterControllerTemplate.Get();
    // A copy of the list: the wave replaces and clears its own as the battle goes on.
    const EnemyList waveEnemies = newModel->Enemies() ? *newModel->Enemies() : EnemyList{};
    for (const auto& enemy : waveEnemies) {
        if (!enemy || !original) continue;
        auto& view = engine::Instantiate(*original, &Owner(), false);
        view.Setup(enemy);
        view.Owner().SetActive(true);
        enemies.emplace_back(&view);
    }
    newModel->OnWaveStart.Add(this, &BattleWaveController::OnWaveStart);
}

void BattleWaveController::OnWaveStart(const std::shared_ptr<EnemyList>&) {
    Owner().SetActive(true);
}

}  // namespace corvel

/*
 * Steps the battle model each frame and keeps one wave view per wave, in the model's order. The
 * views are copied from a template when a model is set and destroyed when it is unset, so each
 * model starts with a fresh list.
 */
#include "battle_view/battle/BattleController.h"

#include <fmt/format.h>

#include "battle/phases/WavePhases.h"
#include "battle_view/assets/BattleAssetCollection.h"
#include "battle_view/battle/BattleWaveController.h"
#include "battle_view/board/BoardController.h"
#include "engine/core/Application.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"

namespace corvel {

void BattleController::Describe(engine::Fields& fields) {
    Controller::Describe(fields);
    fields("battleWaveControllerTemplate", battleWaveControllerTemplate);
    fields.Optional("monsterAssetCollectionController", monsterAssetCollectionController);
    fields.Optional("boardController", boardController);
    fields.Optional("wavesParent", wavesParent);
}

void BattleController::Awake() {
    // The template is only a source for copies; left active, it would stand in the scene as a wave
    // of its own.
    if (auto* original = battleWaveControllerTemplate.Get()) original->Owner().SetActive(false);
}

void BattleController::OnModelSet() {
    const auto* original = battleWaveControllerTemplate.Get();
    // Without a template no views are made, but Update still steps the battle.
    if (!Model() || !original) return;
    engine::Node* parent = wavesParent.Get() ? wavesParent.Get() : &Owner();
    const auto& waves = Model()->Waves();
    for (std::size_t i = 0; i < waves.size(); ++i) {
        auto& view = engine::Instantiate(*original, parent, false);
        view.Owner().SetName(fmt::format("Wave {}", i + 1));
        view.Setup(waves[i], boardController.Get(), monsterAssetCollectionController.Get());
        waveControllers.emplace_back(&view);
    }
}

void BattleController::OnModelUnset() {
    // A view may already be gone with its scene, so each ref is checked before its node is
    // destroyed.
    for (const auto& view : waveControllers)
        if (auto* alive = view.Get()) engine::Application::Current().Destroy(alive->Owner());
    waveControllers.clear();
}

void BattleController::Update() {
    if (IsSetup() && Model()) Model()->Update();
}

}  // namespace corvel

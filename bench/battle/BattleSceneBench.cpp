#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "../../tests/battle/BattleBuilder.h"
#include "app/Boot.h"
#include "battle/fighters/BattlePlayer.h"
#include "battle/fighters/EnemyFighter.h"
#include "battle/phases/TurnPhases.h"
#include "battle/phases/WavePhases.h"
#include "battle_view/assets/BattleAssetCollection.h"
#include "battle_view/battle/BattleController.h"
#include "battle_view/board/BoardController.h"
#include "battle_view/fighters/DefaultFighterRenderer.h"
#include "battle_view/scene/BattleSceneController.h"
#include "engine/core/Application.h"
#include "engine/input/EventSystem.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace corvel::testing {
namespace {

namespace fs = std::filesystem;

/// One still figure for every enemy, as a monster archive would give.
class StillFigures final : public IMonsterAssetCollection {
public:
    explicit StillFigures(engine::Application& app) {
        figure = engine::Node::Create("Figure");
        figure->AddComponent<engine::SpriteRenderer>().SetSprite(
            app.Resources().Load<engine::Sprite>("Battle/Board/glow"));
        figure->AddComponent<DefaultFighterRenderer>();
        figure->SetActive(false);
    }
    std::shared_ptr<engine::Node> GetMonster(const std::string&) const override { return figure; }
    std::shared_ptr<engine::Node> figure;
};

/// The battle scene from its file, with an enemy on every cell of a 6 by 4 board hitting the party and
/// the party hitting every enemy each turn, so that lunges, flinches and the turn's delays all run.
struct FullBoard {
    engine::Application app{engine::Application::Options{
        {fs::path(CORVEL_SOURCE_PACKAGE), fs::path(CORVEL_BUILT_PACKAGE)}, 1, true}};
    std::unique_ptr<BattleRig> rig;

    FullBoard() {
        RegisterGameTypes(app);
        engine::EventSystem::Of(app).GetInput().SetScreenSize({1280, 720});
        auto roots = engine::SceneLoader(app.Resources())
                         .LoadScene(fs::path(CORVEL_SOURCE_PACKAGE) / "Scenes/Battle.xml");
        for (const auto& root : roots) app.ActiveScene().AddRoot(root);
        auto* scene = app.FindObjectOfType<BattleSceneController>();

        BattleSetup setup;
        setup.width = 6;
        setup.height = 4;
        const auto strike = TeamAbility("strike", TeamTargetType::Opponent, Physical(0.05f));
        for (const char* ally : {"a1", "a2", "a3"})
            setup.allies.push_back(
                Fighter(ally, CachedFighterType::Ally, {.health = 1'000'000, .physicalAttack = 5}, {strike}));
        setup.waves.emplace_back();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                auto enemy = Fighter("e" + std::to_string(x) + std::to_string(y), CachedFighterType::Fighter,
                                     {.health = 1'000'000, .physicalAttack = 5}, {strike}, {x, y});
                setup.waves.back().push_back(enemy);
            }
        rig = std::make_unique<BattleRig>(setup);
        for (const auto& enemy : rig->battle->Waves()[0]->AllEnemies()) enemy->AssetID = "figure";
        rig->battle->StartBattle();

        // The scene's own binding, with still figures in place of downloaded ones.
        auto* lookup = app.FindObjectOfType<MonsterAssetCollectionController>();
        lookup->Setup(std::make_shared<StillFigures>(app));
        scene->Board()->Setup(std::shared_ptr<Board>(rig->battle, &rig->battle->Board()));
        scene->BattleController()->Setup(rig->battle);
        rig->battle->OnRequestDelays.Add(scene, &BattleSceneController::ProvideBattleDelays);
        for (int i = 0; i < 120; ++i) Step();
    }

    void Step() {
        auto& player = rig->battle->Player();
        if (rig->battle->GetPhaseIsActive<WaitToChooseAttackPhase>() && !player.AI().GetChosenAction()) {
            const auto& hand = player.AllyAbilities().HandAbilities();
            if (hand.empty() || !player.AI().TryToChooseAction(hand.front(), std::nullopt))
                player.ChooseSkipTurn();
        }
        rig->now += 1.0 / 60;
        app.Step(1.0 / 60);
    }
};

// One frame of a battle with every cell of the board taken, before rasterising: the battle's step, the
// views' animations and the drawing list of the scene.
void BM_BattleFrameWithAFullBoard(benchmark::State& state) {
    FullBoard board;
    engine::DrawList list;
    for (auto _ : state) {
        board.Step();
        list.Clear();
        engine::WorldRenderer::Of(board.app).Collect(list, {1280, 720});
        list.Finish();
    }
    state.counters["drawn"] = double(engine::WorldRenderer::Of(board.app).DrawnCount());
    if (engine::WorldRenderer::Of(board.app).DrawnCount() < 24)
        state.SkipWithError("the enemies were not drawn");
}
BENCHMARK(BM_BattleFrameWithAFullBoard)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace corvel::testing

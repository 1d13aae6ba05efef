#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../tests/battle/BattleBuilder.h"
#include "../support/ServedArchives.h"
#include "BuildPaths.h"
#include "app/Boot.h"
#include "assets/content/SystemAssets.h"
#include "battle/fighters/BattlePlayer.h"
#include "battle/fighters/EnemyFighter.h"
#include "battle/phases/TurnPhases.h"
#include "battle/phases/WavePhases.h"
#include "battle_view/assets/BattleAssetCollection.h"
#include "battle_view/battle/BattleController.h"
#include "battle_view/board/BoardController.h"
#include "battle_view/effects/AbilityEffectFlow.h"
#include "battle_view/fighters/DefaultFighterRenderer.h"
#include "battle_view/fighters/FloatingMessageController.h"
#include "battle_view/hud/FighterStatePanels.h"
#include "battle_view/hud/HealthBar.h"
#include "battle_view/scene/BattleSceneController.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Application.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "ui/theme/Theme.h"

namespace corvel::testing {
namespace {

namespace fs = std::filesystem;

/// The effect that the party's strikes play on every enemy's cell; its archive is among the served ones.
constexpr const char* STRIKE_EFFECT = "fx_slash";

/// A strike of the whole enemy team that plays its effect on each enemy's cell and leaves a bleeding
/// wound, so that the board shows hits, numbers, bars, buff icons and effects at once.
std::shared_ptr<AbilityContentData> PartyStrike() {
    auto strike = TeamAbility("strike", TeamTargetType::Opponent, Physical(0.05f));
    auto& component = dynamic_cast<TargetedEffectsData&>(*strike->abilityComponents.front());
    component.targetingData->assetID = STRIKE_EFFECT;
    component.visualTarget = VisualTarget::Targets;
    component.effects.push_back(BuffOf(BuffType::PhysicalDamage, 2, {Physical(0.01f)}));
    return strike;
}

/// The battle scene from its file, with an ash wolf on every cell of a 6 by 4 board lunging at the party
/// and the party striking every wolf each turn, with the served art: the wolves' animated figures, the
/// strike's effect with its sparks and sound, and the buffs' icons.
struct FullBoard {
    engine::Application app{engine::Application::Options{
        {fs::path(corvel::build::SOURCE_PACKAGE), fs::path(corvel::build::BUILT_PACKAGE)}, 1, true}};
    std::shared_ptr<BattleAssetCollection> art = std::make_shared<BattleAssetCollection>();
    std::unique_ptr<BattleRig> rig;

    FullBoard() {
        RegisterGameTypes(app);
        Theme::Apply(app);
        bench::Cached().Serve(app);
        SystemAssets::Instance().Init();
        auto loading = art->LoadAssets({}, {"ash_wolf"}, {STRIKE_EFFECT}, "");
        for (int i = 0; i < 6000 && !(loading.IsDone() && SystemAssets::Instance().AllAssetsLoaded()); ++i)
            app.Step(1.0 / 60);
        if (!art->GetMonster("ash_wolf") || !art->GetParticleEffect(STRIKE_EFFECT))
            throw std::runtime_error("the served art did not load");

        engine::EventSystem::Of(app).GetInput().SetScreenSize({1280, 720});
        auto roots = engine::SceneLoader(app.Resources())
                         .LoadScene(fs::path(corvel::build::SOURCE_PACKAGE) / "Scenes/Battle.xml");
        for (const auto& root : roots) app.ActiveScene().AddRoot(root);
        auto* scene = app.FindObjectOfType<BattleSceneController>();

        BattleSetup setup;
        setup.width = 6;
        setup.height = 4;
        const auto bite = TeamAbility("bite", TeamTargetType::Opponent, Physical(0.05f));
        for (const char* ally : {"a1", "a2", "a3"})
            setup.allies.push_back(Fighter(ally, CachedFighterType::Ally,
                                           {.health = 1'000'000, .physicalAttack = 5}, {PartyStrike()}));
        setup.waves.emplace_back();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                auto enemy = Fighter("e" + std::to_string(x) + std::to_string(y), CachedFighterType::Fighter,
                                     {.health = 1'000'000, .physicalAttack = 5}, {bite}, {x, y});
                setup.waves.back().push_back(enemy);
            }
        rig = std::make_unique<BattleRig>(setup);
        for (const auto& enemy : rig->battle->Waves()[0]->AllEnemies()) enemy->AssetID = "ash_wolf";
        rig->battle->StartBattle();

        // The scene's own binding, with the art that the battle's transition would have loaded.
        scene->Setup(rig->battle, art, std::nullopt);
        for (int i = 0; i < 120; ++i) Step();
    }
    ~FullBoard() {
        AbilityEffectFlow::ForceKillAll();
        art->Cleanup();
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

    /// What the frame had running: effect flows, floating numbers, bars on the move, buff icons, lunges.
    struct Running {
        std::size_t effects = 0, numbers = 0, bars = 0, buffIcons = 0, lunges = 0;
    };
    Running Count() const {
        Running running;
        running.effects = AbilityEffectFlow::LiveCount();
        for (const auto* numbers : app.FindObjectsOfType<FloatingMessageController>())
            running.numbers += numbers->Owner().ChildCount() - 1;
        for (const auto* bar : app.FindObjectsOfType<FighterHealthBar>()) running.bars += bar->IsAnimating();
        running.buffIcons = app.FindObjectsOfType<BuffIcon>().size();
        for (const auto* player : app.FindObjectsOfType<engine::AnimationPlayer>())
            running.lunges += player->CurrentState() == "attack";
        return running;
    }
};

/// The processor time of this thread, so that a frame's figure leaves out the time that other programs on
/// the machine took from it.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One frame of a battle with every cell of the board taken and its effects running, before rasterising:
// the battle's step, the views' animations, particles, numbers and bars, the layout and the drawing list
// of the scene, which the frame builds itself. A frame must stay within 2 ms of CPU in the release build,
// in the mean and in all but the slowest hundredth of the frames.
void BM_BattleFrameWithAFullBoardAndItsEffects(benchmark::State& state) {
    bench::Cached();  // Filled by an application of its own, before the board's.
    FullBoard board;
    FullBoard::Running seen;
    std::int64_t frames = 0, framesWithEffects = 0;
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        const double start = ThreadSeconds();
        board.Step();
        times.push_back(ThreadSeconds() - start);
        state.PauseTiming();
        const auto running = board.Count();
        seen.effects += running.effects;
        seen.numbers += running.numbers;
        seen.bars += running.bars;
        seen.buffIcons += running.buffIcons;
        seen.lunges += running.lunges;
        framesWithEffects += running.effects > 0;
        ++frames;
        state.ResumeTiming();
    }
    const double total = std::accumulate(times.begin(), times.end(), 0.0);
    std::sort(times.begin(), times.end());
    const double worst = times.empty() ? 0 : times.back();
    const double p99 = times.empty() ? 0 : times[times.size() * 99 / 100];
    const auto perFrame = [&](std::size_t sum) { return static_cast<double>(sum) / double(frames); };
    state.counters["effects"] = perFrame(seen.effects);
    state.counters["numbers"] = perFrame(seen.numbers);
    state.counters["bars"] = perFrame(seen.bars);
    state.counters["buffIcons"] = perFrame(seen.buffIcons);
    state.counters["lunges"] = perFrame(seen.lunges);
    state.counters["withEffects"] = perFrame(static_cast<std::size_t>(framesWithEffects));
    state.counters["mean_us"] = total / double(frames) * 1e6;
    state.counters["p99_us"] = p99 * 1e6;
    state.counters["worst_us"] = worst * 1e6;
    state.counters["drawn"] = double(engine::WorldRenderer::Of(board.app).DrawnCount());
    if (engine::WorldRenderer::Of(board.app).DrawnCount() < 24)
        state.SkipWithError("the enemies were not drawn");
    static std::string missing;
    missing.clear();
    for (const auto& [what, count] : {std::pair{"effects", seen.effects},
                                      {"numbers", seen.numbers},
                                      {"bars", seen.bars},
                                      {"buff icons", seen.buffIcons},
                                      {"lunges", seen.lunges}})
        if (count == 0) missing += std::string(missing.empty() ? "" : ", ") + what;
    if (!missing.empty()) {
        missing = "the board ran without " + missing;
        state.SkipWithError(missing.c_str());
    }
#ifdef NDEBUG
    static std::string tooSlow;
    if (const double mean = total / double(frames); mean > 0.002 || p99 > 0.002) {
        tooSlow = fmt::format(
            "frames took {:.0f} us in the mean, {:.0f} us at the 99th percentile and {:.0f} us "
            "at worst: over 2 ms",
            mean * 1e6, p99 * 1e6, worst * 1e6);
        state.SkipWithError(tooSlow.c_str());
    }
#endif
}
BENCHMARK(BM_BattleFrameWithAFullBoardAndItsEffects)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->Iterations(2400);

}  // namespace
}  // namespace corvel::testing

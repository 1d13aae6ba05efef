#include <benchmark/benchmark.h>

#include <chrono>

#include "../../tests/battle/RandomBattle.h"

namespace corvel::testing {
namespace {

class NullReporter final : public IBattleReporter {
public:
    void SendBattleResult(const std::shared_ptr<Battle>&, const BattleReport&,
                          const BattleWonEvent&) override {}
};

struct PreparedBattle {
    std::shared_ptr<BattleContentData> content;
    std::shared_ptr<BattleStateData> state;
};

/// Builds and plays one battle to its end; the frames it took.
int Play(const PreparedBattle& prepared, std::uint64_t seed) {
    engine::Random battleRandom(seed * 31);
    engine::Random choices(seed * 17);
    double clock = 0;
    BattleServices services;
    services.random = &battleRandom;
    services.realTime = [&clock] { return clock; };
    auto battle = std::make_shared<Battle>(prepared.content, prepared.state,
                                           std::make_shared<NormalBattleCompleteStrategy>(), false, services);
    battle->reporter = std::make_shared<NullReporter>();
    return PlayRandomly(*battle, choices, clock, 100000);
}

// A three-wave battle from the start answer's records to its report, in CPU time.
void BM_ThreeWaveBattleToItsEnd(benchmark::State& state) {
    RandomContent content(4);
    auto [battleContent, battleState] = content.Battle(3);
    const PreparedBattle prepared{battleContent, battleState};
    std::int64_t frames = 0;
    for (auto _ : state) {
        const int played = Play(prepared, 4);
        if (played < 0) state.SkipWithError("the battle did not end");
        frames += played;
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ThreeWaveBattleToItsEnd)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The frames of the same battle with its log already long cost the same: a turn only appends to the
// log. The report, which copies the whole log once, is left out.
void BM_FrameCostAsTheLogGrows(benchmark::State& state) {
    RandomContent content(4);
    auto [battleContent, battleState] = content.Battle(3);
    std::int64_t frames = 0;
    for (auto _ : state) {
        engine::Random battleRandom(4 * 31);
        engine::Random choices(4 * 17);
        double clock = 0;
        BattleServices services;
        services.random = &battleRandom;
        services.realTime = [&clock] { return clock; };
        auto battle = std::make_shared<Battle>(
            battleContent, battleState, std::make_shared<NormalBattleCompleteStrategy>(), false, services);
        battle->reporter = std::make_shared<NullReporter>();
        // One record, logged many times: the log is long, but the heap is left as a real battle leaves it,
        // without the hundreds of thousands of freed records of the last iteration to sift through.
        const auto filler = std::make_shared<BattleLogMarker>(BattleLogType::WaveEnd, std::nullopt);
        for (std::int64_t i = 0; i < state.range(0); ++i) battle->BattleLogger().Log(filler);
        const auto begin = std::chrono::steady_clock::now();
        // Stops short of the last frame, which sends the report.
        const int played = PlayRandomly(*battle, choices, clock, 100000, /*stopBeforeReport=*/true);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        frames += played;
    }
    state.counters["perFrame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameCostAsTheLogGrows)->Arg(0)->Arg(200000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A thousand random battles over the sample content, all of which must end.
void BM_ThousandRandomBattles(benchmark::State& state) {
    for (auto _ : state) {
        for (std::uint64_t seed = 1; seed <= 1000; ++seed) {
            RandomContent content(seed);
            auto [battleContent, battleState] = content.Battle(content.Int(1, 3));
            if (Play({battleContent, battleState}, seed) < 0) {
                state.SkipWithError("a random battle did not end");
                return;
            }
        }
    }
}
BENCHMARK(BM_ThousandRandomBattles)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace corvel::testing

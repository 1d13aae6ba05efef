/*
 * Plays seeded random battles to their end and checks, through a reporter that collects results,
 * that a battle reports once and stays quiet afterwards. Content, battle randomness and choices
 * all derive from the loop's seed, so the seed printed on failure is enough to replay that battle.
 * The clock is a plain double shared by the battle, which reads it through a lambda, and the
 * random player.
 */
#include <gtest/gtest.h>

#include "RandomBattle.h"

namespace corvel::testing {
namespace {

class CountingReporter final : public IBattleReporter {
public:
    void SendBattleResult(const std::shared_ptr<Battle>&, const BattleReport& report,
                          const BattleWonEvent&) override {
        results.push_back(report.result);
    }
    std::vector<BattleResultType> results;
};

// A thousand battles under the sanitizers: none may leak, read freed memory or fail to end.
TEST(RandomBattles, EveryBattleWithRandomLegalChoicesEndsWithOneReport) {
    for (std::uint64_t seed = 1; seed <= 1000; ++seed) {
        RandomContent content(seed);
        auto [battleContent, state] = content.Battle(content.Int(1, 3));
        engine::Random battleRandom(seed * 31);
        engine::Random choices(seed * 17);
        double clock = 0;
        BattleServices services;
        services.random = &battleRandom;
        services.realTime = [&clock] { return clock; };
        auto reporter = std::make_shared<CountingReporter>();
        auto battle = std::make_shared<Battle>(
            battleContent, state, std::make_shared<NormalBattleCompleteStrategy>(), false, services);
        battle->reporter = reporter;
        // A view that holds every wait-for-attack phase for two frames.
        battle->OnRequestDelays.Add([&](Battle& b, const std::function<void(BattleRoutine)>& addDelay) {
            if (!b.GetPhaseIsActive<WaitForAttackToFinishPhase>()) return;
            // The routine takes its count as a parameter because parameters are copied into the
            // coroutine, while this temporary lambda is gone before the first resume.
            addDelay([](int frames) -> BattleRoutine {
                for (int i = 0; i < frames; ++i) co_yield Pause{};
            }(2));
        });
        const int frames = PlayRandomly(*battle, choices, clock, 20000);
        ASSERT_GE(frames, 0) << "seed " << seed << " did not end";
        ASSERT_EQ(reporter->results.size(), 1u) << "seed " << seed;
        // Updates past the end must still return true and add no second report.
        for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(battle->Update());
        EXPECT_EQ(reporter->results.size(), 1u) << "seed " << seed;
    }
}

}  // namespace
}  // namespace corvel::testing

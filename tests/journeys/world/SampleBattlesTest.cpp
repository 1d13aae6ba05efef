#include <gtest/gtest.h>

#include "StandIn.h"
#include "battle/RandomBattle.h"
#include "data/battle/BattleRecords.h"
#include "foundation/binary/VarnArray.h"
#include "standin/GameClient.h"
#include "standin/SampleStandIn.h"

namespace corvel::testing {
namespace {

using standin::testing::GameAnswer;
using standin::testing::GameClient;

class SampleBattles : public ::testing::Test {
protected:
    SampleBattles() {
        standIn = std::make_unique<standin::StandIn>(
            standin::testing::SampleStandInOptions(folder.path, [] { return std::int64_t{1798718400000}; }));
    }

    // The client's handler captures the fixture, so the client must not outlive the test. The
    // log-in is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    GameClient Player(const std::string& device) {
        GameClient client([this](const standin::HttpRequest& request) { return standIn->Handle(request); });
        EXPECT_EQ(client.Login(device).status, 200);
        return client;
    }

    static VarnObject At(const std::string& type, const std::string& id, const std::string& node) {
        VarnObject parameters;
        // Type and id go into the JSON text as they are, so neither may need escaping. "Solo" and
        // "x1" give {"instanceType":"Solo","mongoID":"x1"}.
        parameters.PutUtfString("instref", R"({"instanceType":")" + type + R"(","mongoID":")" + id + R"("})");
        parameters.PutUtfString("instn01", node);
        return parameters;
    }

    /// Builds the answer's battle in the client's engine and plays it with random legal choices.
    static BattleResultType Play(const GameAnswer& started, std::uint64_t seed) {
        // The battle and the chooser draw from separate generators, so the same seed gives both
        // the same starting points again. Seed 3 gives 3 to the battle and 39 to the choices.
        engine::Random battleRandom(seed);
        engine::Random choices(seed * 13);
        double clock = 0;
        BattleServices services;
        services.random = &battleRandom;
        services.realTime = [&clock] { return clock; };
        struct Kept final : IBattleReporter {
            void SendBattleResult(const std::shared_ptr<Battle>&, const BattleReport& report,
                                  const BattleWonEvent&) override {
                result = report.result;
            }
            // Stays None when no report arrives, which the test takes as a battle that never ended
            // properly.
            BattleResultType result = BattleResultType::None;
        };
        auto reporter = std::make_shared<Kept>();
        auto battle =
            std::make_shared<Battle>(BattleContentData::FromVarnObject(*started.payload->GetVarnObject("bt")),
                                     BattleStateData::FromVarnObject(*started.payload->GetVarnObject("bts")),
                                     std::make_shared<NormalBattleCompleteStrategy>(), false, services);
        battle->reporter = reporter;
        EXPECT_GE(PlayRandomly(*battle, choices, clock, 20000), 0);
        return reporter->result;
    }

    standin::testing::TemporaryFolder folder{"sample-battles"};
    std::unique_ptr<standin::StandIn> standIn;
};

TEST_F(SampleBattles, EverySoloBattleOfTheSampleWorldBuildsInTheClientAndEnds) {
    for (const char* instance : {"wolfden", "old_mill", "sunken_shrine", "wreckers_cove"}) {
        auto player = Player(std::string("device-") + instance);
        VarnObject start;
        start.PutUtfString("inst01", instance);
        start.PutUtfString("for01", "line_of_three");
        const std::string id(player.Send("soloin_st", start).Json("insts").at("_id").as_string());
        // Starts again at 1 for each instance, so its three fights use seeds 1, 2 and 3.
        std::uint64_t seed = 1;
        for (const char* node : {"fight_1", "ambush", "boss"}) {
            ASSERT_FALSE(player.Send("soloin_node", At("Solo", id, node)).IsError())
                << instance << " " << node;
            const auto started = player.Send("btl_st", At("Solo", id, node));
            ASSERT_FALSE(started.IsError()) << instance << " " << node;
            EXPECT_NE(Play(started, seed++), BattleResultType::None) << instance << " " << node;
            // Move on whatever the random player did: the server takes the report as it comes.
            VarnObject report;
            report.PutVarnArray("bts02", std::make_shared<VarnArray>());
            ASSERT_FALSE(player.Send("btl_win", report).IsError()) << instance << " " << node;
        }
    }
}

}  // namespace
}  // namespace corvel::testing

#include <gtest/gtest.h>

#include "GameClient.h"
#include "StandIn.h"
#include "game/CommandTable.h"

namespace corvel::standin {
namespace {

using testing::FindState;
using testing::GameAnswer;
using testing::GameClient;

/// Thu 2026-12-31 12:00 UTC, while the sample raid runs.
constexpr std::int64_t NOW = 1798718400000;
constexpr std::int64_t RAID_START = 1767225600000;

class Instances : public ::testing::Test {
protected:
    Instances() {
        StandInOptions options;
        options.port = 47812;
        options.dataFolder = folder.path;
        options.contentFolder = folder.path;
        options.worldFolder = testing::SampleWorld();
        options.clientVersion = "0.3.5";
        options.clock = [this] { return now; };
        standIn = std::make_unique<StandIn>(options);
    }

    GameClient Player(const std::string& device) {
        GameClient client([this](const HttpRequest& request) { return standIn->Handle(request); });
        EXPECT_EQ(client.Login(device).status, 200);
        return client;
    }

    static VarnObject Params(std::initializer_list<std::pair<const char*, std::string>> texts) {
        VarnObject parameters;
        for (const auto& [key, value] : texts) parameters.PutUtfString(key, value);
        return parameters;
    }
    static std::string Ref(const std::string& type, const std::string& id) {
        return R"({"instanceType":")" + type + R"(","mongoID":")" + id + R"("})";
    }
    static std::int64_t Held(const GameAnswer& answer, std::string_view type, std::string_view id) {
        const auto saved = answer.Json("invsr");
        const auto* state = FindState(saved.at("items"), type, id);
        return state ? state->at("quantity").to_number<std::int64_t>() : -1;
    }
    static std::string RunNode(const GameAnswer& answer) {
        return std::string(answer.Json("insts").at("currentRun").at("currentNode").as_string());
    }

    testing::TemporaryFolder folder{"instances"};
    std::int64_t now = NOW;
    std::unique_ptr<StandIn> standIn;
};

TEST_F(Instances, ASoloInstanceHasAStateBeforeAnyRunAndItsContentWithOne) {
    auto player = Player("device-solo");
    const auto before = player.Send("soloin_get", Params({{"inst01", "wolfden"}}));
    ASSERT_FALSE(before.IsError());
    const auto state = before.Json("insts");
    EXPECT_EQ(state.at("__serializedType"), "SoloInstanceStateData");
    const std::string id(state.at("_id").as_string());
    EXPECT_FALSE(id.empty());
    EXPECT_FALSE(state.as_object().contains("currentRun"));
    EXPECT_FALSE(before.payload->ContainsKey("inst"));

    const auto start = player.Send("soloin_st", Params({{"inst01", "wolfden"}, {"for01", "line_of_three"}}));
    ASSERT_FALSE(start.IsError()) << start.payload->GetUtfString("err02").value_or("");
    EXPECT_EQ(start.payload->GetData("inst").Type(), VarnDataType::UtfString) << "never packed";
    EXPECT_EQ(start.Json("insts").at("_id").as_string(), id) << "the same instance";
    const auto run = start.Json("insts").at("currentRun");
    EXPECT_EQ(run.at("currentNode"), "start");
    ASSERT_EQ(run.at("allies").as_array().size(), 3u);
    const auto& brannoc = run.at("allies").as_array()[0].as_object();
    EXPECT_EQ(brannoc.at("allyID"), "brannoc");
    EXPECT_EQ(brannoc.at("currentHealth"), 420);
    EXPECT_EQ(brannoc.at("currentHealth"), brannoc.at("maxHealth"));
    EXPECT_EQ(run.at("formationBuffs").as_array().size(), 1u);

    VarnObject byRef;
    byRef.PutUtfString("instref", Ref("Solo", id));
    const auto again = player.Send("soloin_get", byRef);
    EXPECT_TRUE(again.payload->ContainsKey("inst")) << "with a run the content comes too";
    EXPECT_EQ(RunNode(again), "start");
}

TEST_F(Instances, TravelFindsThePathChargesStaminaAndStopsAtTheFirstUnfinishedBattle) {
    auto player = Player("device-travel");
    const auto start = player.Send("soloin_st", Params({{"inst01", "wolfden"}, {"for01", "line_of_three"}}));
    const std::string id(start.Json("insts").at("_id").as_string());
    auto travel = [&](const std::string& node) {
        auto parameters = Params({{"instn01", node}});
        parameters.PutUtfString("instref", Ref("Solo", id));
        return player.Send("soloin_node", parameters);
    };
    const auto moved = travel("boss");
    ASSERT_FALSE(moved.IsError()) << moved.payload->GetUtfString("err02").value_or("");
    EXPECT_EQ(RunNode(moved), "fight_1");
    const auto path = moved.Json("instrt").as_array();
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path[0].at("nodeID"), "fight_1");
    EXPECT_EQ(Held(moved, "Resource", "stamina"), 58);

    const auto blocked = travel("cache");
    ASSERT_TRUE(blocked.IsError()) << "the fight must be won first";
    const auto wrongRef = player.Send("soloin_node", [&] {
        auto parameters = Params({{"instn01", "boss"}});
        parameters.PutUtfString("instref", Ref("Solo", "nope"));
        return parameters;
    }());
    EXPECT_EQ(wrongRef.ErrorCode(), 12);

    const auto quit = player.Send("soloin_qt", Params({{"inst01", "wolfden"}}));
    EXPECT_FALSE(quit.IsError());
    EXPECT_EQ(travel("fight_1").ErrorCode(), 12) << "a quit ends the run";
    EXPECT_EQ(player.Send("soloin_fin", Params({{"inst01", "wolfden"}})).ErrorCode(), 12);
}

TEST_F(Instances, TravelThatCannotBePaidIsOutOfResourceAndChangesNothing) {
    auto player = Player("device-tired");
    const auto start = player.Send("soloin_st", Params({{"inst01", "wolfden"}, {"for01", "line_of_three"}}));
    const std::string id(start.Json("insts").at("_id").as_string());
    // Thirty runs of two stamina each empty the pool; regeneration is slow against the fixed clock.
    for (int i = 0; i < 30; ++i) {
        player.Send("soloin_st", Params({{"inst01", "wolfden"}, {"for01", "line_of_three"}}));
        auto parameters = Params({{"instn01", "fight_1"}});
        parameters.PutUtfString("instref", Ref("Solo", id));
        ASSERT_FALSE(player.Send("soloin_node", parameters).IsError()) << i;
    }
    player.Send("soloin_st", Params({{"inst01", "wolfden"}, {"for01", "line_of_three"}}));
    auto parameters = Params({{"instn01", "fight_1"}});
    parameters.PutUtfString("instref", Ref("Solo", id));
    EXPECT_EQ(player.Send("soloin_node", parameters).ErrorCode(), 9);
    VarnObject byRef;
    byRef.PutUtfString("instref", Ref("Solo", id));
    EXPECT_EQ(RunNode(player.Send("soloin_get", byRef)), "start");
}

TEST_F(Instances, AConsumableHealsALivingAllyUpToItsMaximumAndIsSpent) {
    auto player = Player("device-potion");
    const auto start = player.Send("soloin_st", Params({{"inst01", "wolfden"}, {"for01", "line_of_three"}}));
    auto parameters = Params({{"cnsm01", "trail_ration"}, {"ally01", "sefa"}});
    parameters.PutUtfString("instref", Ref("Solo", std::string(start.Json("insts").at("_id").as_string())));
    const auto used = player.Send("inst_consume", parameters);
    ASSERT_FALSE(used.IsError()) << used.payload->GetUtfString("err02").value_or("");
    EXPECT_EQ(used.Json("insts02").at("currentHealth"), used.Json("insts02").at("maxHealth"));
    EXPECT_EQ(Held(used, "InstanceConsumable", "trail_ration"), 2);
    auto revive = parameters;
    revive.PutUtfString("cnsm01", "phoenix_feather");
    EXPECT_TRUE(player.Send("inst_consume", revive).IsError()) << "a living ally cannot be revived";
}

TEST_F(Instances, TwoPlayersShareOneGroupInstanceFromLobbyToRun) {
    auto summoner = Player("device-lead");
    auto friendly = Player("device-mate");
    const auto summoned = summoner.Send("grpin_node", Params({{"inst01", "barrow_of_kings"}}));
    ASSERT_FALSE(summoned.IsError()) << summoned.payload->GetUtfString("err02").value_or("");
    const auto state = summoned.Json("insts");
    EXPECT_EQ(state.at("__serializedType"), "GroupInstanceStateData");
    EXPECT_EQ(state.at("phase"), "Lobby");
    const std::string id(state.at("_id").as_string());
    EXPECT_EQ(summoner.Send("grpin_node", Params({{"inst01", "barrow_of_kings"}}))
                  .Json("insts")
                  .at("_id")
                  .as_string(),
              id)
        << "the live instance is found again";

    VarnObject ref;
    ref.PutUtfString("instref", Ref("Group", id));
    const auto joined = friendly.Send("grpin_join", ref);
    EXPECT_EQ(joined.Json("insts").at("activePlayers").as_array().size(), 2u);
    EXPECT_EQ(friendly.Send("grpin_strt", ref).ErrorCode(), 3) << "only the summoner starts";
    auto run = ref;
    run.PutUtfString("for01", "line_of_three");
    EXPECT_TRUE(friendly.Send("grpin_run", run).IsError()) << "no runs in the lobby";
    EXPECT_EQ(summoner.Send("grpin_strt", ref).Json("insts").at("phase"), "Running");
    EXPECT_FALSE(summoner.Send("grpin_run", run).IsError());
    EXPECT_FALSE(friendly.Send("grpin_run", run).IsError());

    auto travel = ref;
    travel.PutUtfString("instn01", "boss");
    const auto moved = summoner.Send("soloin_node", travel);
    ASSERT_FALSE(moved.IsError()) << moved.payload->GetUtfString("err02").value_or("");
    EXPECT_EQ(moved.Json("instrt").as_array().size(), 1u) << "stops at the group fight at the gate";

    const auto poll = friendly.Send("grpin_poll", ref).Json("instspll");
    const auto& nodes = poll.at("activePlayerCurrentNodes").as_object();
    EXPECT_EQ(nodes.size(), 2u);
    std::vector<std::string> where;
    for (const auto& [charID, node] : nodes) where.emplace_back(node.as_string());
    std::sort(where.begin(), where.end());
    EXPECT_EQ(where, (std::vector<std::string>{"gate", "start"}));

    VarnObject type;
    type.PutUtfString("instyp", "\"Group\"");
    EXPECT_EQ(friendly.Send("insts_get_active", type).Json("instils").as_array().size(), 1u);
    const auto done = friendly.Send("grpin_fin", ref);
    EXPECT_FALSE(done.payload->GetBool("instvic")) << "the boss still stands";
    EXPECT_TRUE(done.Json("itmr").as_array().empty());
    EXPECT_TRUE(friendly.Send("insts_get_active", type).Json("instils").as_array().empty())
        << "a looted run is over";
}

TEST_F(Instances, RaidAttacksCostTheirResourceAndAddUpForEveryone) {
    auto first = Player("device-raid-1");
    auto second = Player("device-raid-2");
    VarnObject occurrence;
    occurrence.PutUtfString("raidid", "old_ember_wakes");
    occurrence.PutLong("raiddate", RAID_START);
    for (auto* player : {&first, &second}) {
        const auto entered = player->Send("raid_ent", occurrence);
        ASSERT_FALSE(entered.IsError()) << entered.payload->GetUtfString("err02").value_or("");
        EXPECT_EQ(entered.Json("raidplayerstate").at("damageContributed"), 0);
    }
    auto attack = occurrence;
    attack.PutUtfString("raidability", "hew");
    const auto hit = first.Send("raid_attack", attack);
    ASSERT_FALSE(hit.IsError()) << hit.payload->GetUtfString("err02").value_or("");
    EXPECT_EQ(hit.payload->GetLong("raiddmg"), 100);
    EXPECT_EQ(Held(hit, "Resource", "honor"), 15);
    EXPECT_EQ(hit.Json("itmr").as_array().size(), 1u) << "the first-time tier";
    attack.PutUtfString("raidability", "ember_lance");
    EXPECT_EQ(first.Send("raid_attack", attack).payload->GetLong("raidtotdmg"), 350);
    attack.PutUtfString("raidability", "hew");
    second.Send("raid_attack", attack);

    const auto info = second.Send("raid_info", occurrence).Json("raiddmginfo");
    EXPECT_EQ(info.at("playerDamage"), 100);
    EXPECT_EQ(info.at("communityDamage"), 450);
    const auto board = second.Send("raid_leaderboard", occurrence).Json("leaderboard");
    EXPECT_EQ(board.at("topRanked").as_array()[0].at("points"), 350);
    EXPECT_EQ(board.at("personalRank").at("rank"), 2);

    attack.PutUtfString("raidability", "ember_lance");
    EXPECT_EQ(first.Send("raid_attack", attack).ErrorCode(), 9) << "five honor left";
    now = RAID_START - 1;
    EXPECT_TRUE(first.Send("raid_ent", occurrence).IsError()) << "not before it starts";
}

}  // namespace
}  // namespace corvel::standin

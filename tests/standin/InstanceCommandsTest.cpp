#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "GameClient.h"
#include "SampleStandIn.h"
#include "StandIn.h"
#include "foundation/binary/VarnArray.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "game/CommandTable.h"
#include "game/Player.h"
#include "game/World.h"

namespace corvel::standin {
namespace {

using testing::FindState;
using testing::GameAnswer;
using testing::GameClient;

/// Thu 2026-12-31 12:00 UTC, while the sample raid runs.
constexpr std::int64_t NOW = 1798718400000;
// In milliseconds, 364.5 days before NOW. Requests send it to say which occurrence of the raid
// they mean.
constexpr std::int64_t RAID_START = 1767225600000;

// The server is declared last and so destroyed first, while the folder and the clock that it was
// given still exist.
class Instances : public ::testing::Test {
protected:
    // The server gets a function that reads the member now, not a copy of its value, so a test
    // that assigns now moves the server's time.
    Instances() {
        auto options = testing::SampleStandInOptions(folder.path, [this] { return now; });
        options.port = 47812;
        standIn = std::make_unique<StandIn>(options);
    }

    // Logging in again with the same device gives the same player. The client looks up standIn at
    // each request, so it must not outlive the fixture. The check is an EXPECT because an ASSERT
    // cannot be used in a function that returns a value.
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
    // The text of a reference to an instance: Ref("Solo", "ab") gives
    // {"instanceType":"Solo","mongoID":"ab"}. Nothing is escaped, so both parts must be plain.
    static std::string Ref(const std::string& type, const std::string& id) {
        return R"({"instanceType":")" + type + R"(","mongoID":")" + id + R"("})";
    }
    // How much the inventory in this answer holds of an item. An item without an entry gives -1,
    // which keeps it apart from one whose count is zero.
    static std::int64_t Held(const GameAnswer& answer, std::string_view type, std::string_view id) {
        // Kept in a local because the state found below points into it.
        const auto saved = answer.Json("invsr");
        const auto* state = FindState(saved.at("items"), type, id);
        return state ? state->at("quantity").to_number<std::int64_t>() : -1;
    }
    // Copies the text, since the parsed answer is gone at the end of the statement. Without a
    // current run the lookup throws and the test fails.
    static std::string RunNode(const GameAnswer& answer) {
        return std::string(answer.Json("insts").at("currentRun").at("currentNode").as_string());
    }

    static bool Contains(const boost::json::value& list, std::string_view id) {
        for (const auto& entry : list.as_array())
            if (entry.as_string() == id) return true;
        return false;
    }

    testing::TemporaryFolder folder{"instances"};
    // Read by the server through the function given in the constructor.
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
    // The instance's content is left out as long as there is no run to play it in.
    EXPECT_FALSE(before.payload->ContainsKey("inst"));

    const auto start = player.Send("soloin_st", Params({{"inst01", "wolfden"}, {"for01", "line_of_three"}}));
    ASSERT_FALSE(start.IsError()) << start.payload->GetUtfString("err02").value_or("");
    EXPECT_EQ(start.payload->GetData("inst").Type(), VarnDataType::UtfString) << "never packed";
    EXPECT_EQ(start.Json("insts").at("_id").as_string(), id) << "the same instance";
    // A copy of the run, because the reference to the first ally below points into it.
    const auto run = start.Json("insts").at("currentRun");
    EXPECT_EQ(run.at("currentNode"), "start");
    ASSERT_EQ(run.at("allies").as_array().size(), 3u);
    const auto& brannoc = run.at("allies").as_array()[0].as_object();
    EXPECT_EQ(brannoc.at("allyID"), "brannoc");
    EXPECT_EQ(brannoc.at("currentHealth"), 420);
    EXPECT_EQ(brannoc.at("currentHealth"), brannoc.at("maxHealth"));
    EXPECT_EQ(run.at("formationBuffs").as_array().size(), 1u);

    // The same command also finds the instance by a reference to its id, in place of the name used
    // above.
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
    // Repeats the reference in each call, so the trips below differ in their target alone.
    auto travel = [&](const std::string& node) {
        auto parameters = Params({{"instn01", node}});
        parameters.PutUtfString("instref", Ref("Solo", id));
        return player.Send("soloin_node", parameters);
    };
    // The boss is asked for, but the fight on the way is not won yet, so the party stops there.
    const auto moved = travel("boss");
    ASSERT_FALSE(moved.IsError()) << moved.payload->GetUtfString("err02").value_or("");
    EXPECT_EQ(RunNode(moved), "fight_1");
    const auto path = moved.Json("instrt").as_array();
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path[0].at("nodeID"), "fight_1");
    // The pool of 60 has lost two, the price of the one step walked; the rest of the way to the
    // boss is not charged.
    EXPECT_EQ(Held(moved, "Resource", "stamina"), 58);

    const auto blocked = travel("cache");
    ASSERT_TRUE(blocked.IsError()) << "the fight must be won first";
    // The right command and node with an unknown id, so that the reference alone can be the cause
    // of the error.
    const auto wrongRef = player.Send("soloin_node", [&] {
        auto parameters = Params({{"instn01", "boss"}});
        parameters.PutUtfString("instref", Ref("Solo", "nope"));
        return parameters;
    }());
    // Code 12 is the answer when what is asked for is not there for the asker: here an unknown id,
    // further down a run that was quit, and in the group test a group not joined.
    EXPECT_EQ(wrongRef.ErrorCode(), 12);

    const auto quit = player.Send("soloin_qt", Params({{"inst01", "wolfden"}}));
    EXPECT_FALSE(quit.IsError());
    EXPECT_EQ(travel("fight_1").ErrorCode(), 12) << "a quit ends the run";
    // A run that was quit cannot be completed for its rewards either.
    EXPECT_EQ(player.Send("soloin_fin", Params({{"inst01", "wolfden"}})).ErrorCode(), 12);
}

TEST_F(Instances, TravelThatCannotBePaidIsOutOfResourceAndChangesNothing) {
    auto player = Player("device-tired");
    const auto start = player.Send("soloin_st", Params({{"inst01", "wolfden"}, {"for01", "line_of_three"}}));
    const std::string id(start.Json("insts").at("_id").as_string());
    // Thirty runs of two stamina each empty the pool; regeneration is slow against the fixed clock.
    for (int i = 0; i < 30; ++i) {
        // A new run puts the party back at the start, so the same first step can be charged again.
        // The instance keeps its id, which is why one reference serves all the rounds.
        player.Send("soloin_st", Params({{"inst01", "wolfden"}, {"for01", "line_of_three"}}));
        auto parameters = Params({{"instn01", "fight_1"}});
        parameters.PutUtfString("instref", Ref("Solo", id));
        ASSERT_FALSE(player.Send("soloin_node", parameters).IsError()) << i;
    }
    // Goes through with an empty pool, as starting a run costs no stamina; the step after it does.
    player.Send("soloin_st", Params({{"inst01", "wolfden"}, {"for01", "line_of_three"}}));
    auto parameters = Params({{"instn01", "fight_1"}});
    parameters.PutUtfString("instref", Ref("Solo", id));
    // The thirty-first step finds 60 - 30 * 2 = 0 stamina left, and code 9 says that a resource is
    // lacking.
    EXPECT_EQ(player.Send("soloin_node", parameters).ErrorCode(), 9);
    VarnObject byRef;
    byRef.PutUtfString("instref", Ref("Solo", id));
    // The refused step must not have moved the party.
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
    // One ration of three is gone.
    EXPECT_EQ(Held(used, "InstanceConsumable", "trail_ration"), 2);
    // Copies the request and overwrites the item alone, so the ally and the instance stay the
    // same.
    auto revive = parameters;
    revive.PutUtfString("cnsm01", "phoenix_feather");
    EXPECT_TRUE(player.Send("inst_consume", revive).IsError()) << "a living ally cannot be revived";
}

TEST_F(Instances, TwoPlayersShareOneGroupInstanceFromLobbyToRun) {
    auto summoner = Player("device-lead");
    auto friendly = Player("device-mate");
    // Whoever asks for a group instance first becomes its summoner, the one player here who may
    // start it.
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

    // The requests below that need more than the reference copy this one and add to it.
    VarnObject ref;
    ref.PutUtfString("instref", Ref("Group", id));
    EXPECT_EQ(friendly.Send("grpin_get", ref).ErrorCode(), 12) << "only its players see the group";
    const auto joined = friendly.Send("grpin_join", ref);
    EXPECT_EQ(joined.Json("insts").at("activePlayers").as_array().size(), 2u);
    const auto lobby = joined.Json("insts");
    // The figure is the one that the power level test below works out for the three starting
    // pieces.
    for (const auto& player : lobby.at("activePlayers").as_array())
        EXPECT_EQ(player.at("powerLevel"), 69) << "a new player's hero in the three pieces it starts in";
    // A buckler put on in the lobby (6 more) shows at the wearer's next look, and so to everyone.
    auto buckler = std::make_shared<VarnObject>();
    buckler->PutUtfString("itm01", "Equipment");
    buckler->PutUtfString("itm00", "oak_buckler");
    VarnObject equip;
    equip.PutVarnObject("equi", buckler);
    ASSERT_FALSE(friendly.Send("equip", equip).IsError());
    // Takes the asker as well as the player looked for, because a player's power is brought up to
    // date when that player asks. It answers -1 for someone who is not in the group.
    const auto powerOf = [&](GameClient& asker, const std::string& charID) -> std::int64_t {
        const auto state = asker.Send("grpin_get", ref).Json("insts");
        for (const auto& player : state.at("activePlayers").as_array())
            if (player.at("charID").as_string() == charID)
                return player.at("powerLevel").to_number<std::int64_t>();
        return -1;
    };
    // The order of these three looks is the test. The summoner sees the stored 69, the wearer's
    // own look refreshes it to 69 + 6 = 75, and the summoner then sees the new value.
    EXPECT_EQ(powerOf(summoner, friendly.id), 69) << "not until the wearer looks";
    EXPECT_EQ(powerOf(friendly, friendly.id), 75);
    EXPECT_EQ(powerOf(summoner, friendly.id), 75);
    const auto seen = summoner.Send("grpin_get", ref).Json("insts");
    for (const auto& player : seen.at("activePlayers").as_array())
        if (player.at("charID").as_string() == friendly.id)
            EXPECT_EQ(player.at("headshotEquipment"), (boost::json::object{{"Head", "wanderers_hood"},
                                                                           {"Chest", "ringmail_vest"},
                                                                           {"MainHand", "ember_blade"},
                                                                           {"OffHand", "oak_buckler"}}))
                << "the headshot wears what the player wears";
    // Code 3 stands for a player who is not allowed to do this, unlike the 12 for one who cannot
    // see the group.
    EXPECT_EQ(friendly.Send("grpin_strt", ref).ErrorCode(), 3) << "only the summoner starts";
    auto run = ref;
    run.PutUtfString("for01", "line_of_three");
    EXPECT_TRUE(friendly.Send("grpin_run", run).IsError()) << "no runs in the lobby";
    // Runs are open to both players from here on; before the phase changes to Running, the same
    // request is refused.
    EXPECT_EQ(summoner.Send("grpin_strt", ref).Json("insts").at("phase"), "Running");
    EXPECT_FALSE(summoner.Send("grpin_run", run).IsError());
    EXPECT_FALSE(friendly.Send("grpin_run", run).IsError());

    // Groups have no travel command of their own here: the solo one is sent, and the reference
    // says that a group is meant.
    auto travel = ref;
    travel.PutUtfString("instn01", "boss");
    const auto moved = summoner.Send("soloin_node", travel);
    ASSERT_FALSE(moved.IsError()) << moved.payload->GetUtfString("err02").value_or("");
    EXPECT_EQ(moved.Json("instrt").as_array().size(), 1u) << "stops at the group fight at the gate";

    // The mate polls and so sees where the summoner stands without having moved.
    const auto poll = friendly.Send("grpin_poll", ref).Json("instspll");
    const auto& nodes = poll.at("activePlayerCurrentNodes").as_object();
    EXPECT_EQ(nodes.size(), 2u);
    std::vector<std::string> where;
    for (const auto& [charID, node] : nodes) where.emplace_back(node.as_string());
    // The nodes come keyed by character id, whose order the test does not know, so they are sorted
    // before the comparison.
    std::sort(where.begin(), where.end());
    EXPECT_EQ(where, (std::vector<std::string>{"gate", "start"}));

    VarnObject type;
    // The value is JSON text, so the quotation marks belong to it.
    type.PutUtfString("instyp", "\"Group\"");
    EXPECT_EQ(friendly.Send("insts_get_active", type).Json("instils").as_array().size(), 1u);
    // Leaving without the victory is allowed in a group, but it brings no rewards. In the solo
    // tests the same step is an error while the boss stands.
    const auto done = friendly.Send("grpin_fin", ref);
    EXPECT_FALSE(done.payload->GetBool("instvic")) << "the boss still stands";
    EXPECT_TRUE(done.Json("itmr").as_array().empty());
    EXPECT_TRUE(friendly.Send("insts_get_active", type).Json("instils").as_array().empty())
        << "a looted run is over";
}

TEST(PlayerPowerLevel, IsTheHerosStatsAtItsLevelAndEachWornPiecesAtThatLevelRoundedHalfToEven) {
    const World world(testing::SampleWorld());
    constexpr const char* TEN =
        R"("PhysicalAttack":10,"PhysicalDefense":10,"MagicAttack":10,"MagicDefense":10,"Luck":10)";
    // Puts the character together from pieces of JSON text; an empty piece gives an empty object,
    // that is, no stats or nothing worn.
    const auto hero = [&](int level, const std::string& stats, const std::string& slots) {
        return boost::json::parse(R"({"level":)" + std::to_string(level) + R"(,"stats":{)" + stats +
                                  R"(},"equipmentSlots":{)" + slots + "}}")
            .as_object();
    };
    // Health is kept apart from the other five stats so that the rounding cases can give Health
    // alone.
    const std::string stats = std::string(R"("Health":100,)") + TEN;
    struct Case {
        const char* what;
        boost::json::object character;
        std::int64_t expected;
    };
    // The hero and each piece are rounded on their own before they are added: 32 + 6 + 11 + 20 =
    // 69, while the unrounded sum of 70.01 would give 70. The rounding cases rest on Health / 6: 3
    // gives 0.5 and so 0, 9 gives 1.5 and so 2. Rounding halves up would turn the first into 1.
    const Case cases[] = {
        // 100 / 6 + 10 * 0.07 + 10 + (10 + 10) / 4 = 32.37.
        {"bare stats", hero(1, stats, ""), 32},
        // Every stat 20 % up at level 11: 120 / 6 + 12 * 0.07 + 12 + 24 / 4 = 38.84.
        {"stats at level 11", hero(11, stats, ""), 39},
        // The hood 6.33, the vest 11.17 and the blade 20.14 on top of 32.
        {"the pieces a new player wears",
         hero(1, stats, R"("Head":"wanderers_hood","Chest":"ringmail_vest","MainHand":"ember_blade")"), 69},
        {"a piece the world lacks", hero(1, stats, R"("Head":"no_such_piece")"), 32},
        {"a half rounds down to even", hero(1, R"("Health":3)", ""), 0},
        {"a half rounds up to even", hero(1, R"("Health":9)", ""), 2},
        {"no stats at all", boost::json::object{{"level", 1}}, 0},
    };
    for (const auto& each : cases)
        EXPECT_EQ(CharacterPowerLevel(world, each.character), each.expected) << each.what;
}

TEST_F(Instances, RaidAttacksCostTheirResourceAndAddUpForEveryone) {
    auto first = Player("device-raid-1");
    auto second = Player("device-raid-2");
    VarnObject occurrence;
    // The raid's id and its start together name one occurrence, and each request about it carries
    // both.
    occurrence.PutUtfString("raidid", "old_ember_wakes");
    occurrence.PutLong("raiddate", RAID_START);
    for (auto* player : {&first, &second}) {
        const auto entered = player->Send("raid_ent", occurrence);
        ASSERT_FALSE(entered.IsError()) << entered.payload->GetUtfString("err02").value_or("");
        // Entering makes the player's record with nothing contributed yet; the attacks below add
        // to it.
        EXPECT_EQ(entered.Json("raidplayerstate").at("damageContributed"), 0);
    }
    auto attack = occurrence;
    attack.PutUtfString("raidability", "1");
    const auto hit = first.Send("raid_attack", attack);
    ASSERT_FALSE(hit.IsError()) << hit.payload->GetUtfString("err02").value_or("");
    // The damage of this one hit. The total is a field of its own, read after the second hit: 100
    // + 250 = 350.
    EXPECT_EQ(hit.payload->GetLong("raiddmg"), 100);
    // What the first ability leaves. The second then takes 10 of the 15, which matters for the
    // refusal near the end.
    EXPECT_EQ(Held(hit, "Resource", "honor"), 15);
    EXPECT_EQ(hit.Json("itmr").as_array().size(), 1u) << "the first-time tier";
    attack.PutUtfString("raidability", "2");
    EXPECT_EQ(first.Send("raid_attack", attack).payload->GetLong("raidtotdmg"), 350);
    // The other player has honor of their own, so the first player's spending does not hinder this
    // attack.
    attack.PutUtfString("raidability", "1");
    second.Send("raid_attack", attack);

    const auto info = second.Send("raid_info", occurrence).Json("raiddmginfo");
    EXPECT_EQ(info.at("playerDamage"), 100);
    // Both players together: 350 from the first and 100 from the second.
    EXPECT_EQ(info.at("communityDamage"), 450);
    const auto board = second.Send("raid_leaderboard", occurrence).Json("leaderboard");
    EXPECT_EQ(board.at("topRanked").as_array()[0].at("points"), 350);
    EXPECT_EQ(board.at("personalRank").at("rank"), 2);

    attack.PutUtfString("raidability", "2");
    // The second ability costs 10 and 5 are left, so the answer is the same code 9 as for missing
    // stamina.
    EXPECT_EQ(first.Send("raid_attack", attack).ErrorCode(), 9) << "five honor left";
    // One millisecond before the start is already too early, even for a player who has entered
    // before.
    now = RAID_START - 1;
    EXPECT_TRUE(first.Send("raid_ent", occurrence).IsError()) << "not before it starts";
}

TEST_F(Instances, AskingARaidsLeaderboardEntersThePlayerAtNoPointsForEveryoneToSee) {
    auto first = Player("device-board-1");
    auto second = Player("device-board-2");
    VarnObject occurrence;
    occurrence.PutUtfString("raidid", "old_ember_wakes");
    occurrence.PutLong("raiddate", RAID_START);
    // Neither player has entered the raid or attacked; asking for the board is all that they do.
    ASSERT_FALSE(first.Send("raid_leaderboard", occurrence).IsError());
    const auto board = second.Send("raid_leaderboard", occurrence).Json("leaderboard");
    const auto& top = board.at("topRanked").as_array();
    ASSERT_EQ(top.size(), 2u) << "the first asker was kept";
    EXPECT_EQ(top[0].at("charID").as_string(), first.id);
    EXPECT_EQ(top[0].at("points"), 0);
    // Both have no points, so the order of asking decides: the first asker keeps the first place.
    EXPECT_EQ(board.at("personalRank").at("rank"), 2);
}

TEST_F(Instances, AFormationFightsInOneInstanceAtATime) {
    auto player = Player("device-busy");
    const auto wolfden =
        player.Send("soloin_st", Params({{"inst01", "wolfden"}, {"for01", "line_of_three"}}));
    ASSERT_FALSE(wolfden.IsError());
    // Code 17 says that the formation is taken. Both requests name the same one, and its run in
    // the wolfden is still open.
    EXPECT_EQ(
        player.Send("soloin_st", Params({{"inst01", "old_mill"}, {"for01", "line_of_three"}})).ErrorCode(),
        17);
    EXPECT_FALSE(
        player.Send("soloin_st", Params({{"inst01", "wolfden"}, {"for01", "line_of_three"}})).IsError())
        << "a new run of the same instance replaces the old one";
    // Quitting ends the run, and that is what lets the formation go.
    player.Send("soloin_qt", Params({{"inst01", "wolfden"}}));
    EXPECT_FALSE(
        player.Send("soloin_st", Params({{"inst01", "old_mill"}, {"for01", "line_of_three"}})).IsError())
        << "free again after the quit";
}

/// A "bts02" log of hurt and heal records, each (type, target, amount).
std::shared_ptr<VarnArray> Log(std::initializer_list<std::tuple<const char*, const char*, int>> records) {
    auto log = std::make_shared<VarnArray>();
    for (const auto& [type, target, amount] : records) {
        auto record = std::make_shared<VarnObject>();
        record->PutUtfString("btl01", type);
        // The details travel as JSON text within the record: a hurt of 100 on brannoc becomes
        // {"s":"x","t":"brannoc","h":100}.
        record->PutUtfString(
            "btl02", std::string(R"({"s":"x","t":")") + target + R"(","h":)" + std::to_string(amount) + "}");
        log->AddVarnObject(std::move(record));
    }
    return log;
}

// Adds the steps of a fought solo run to the fixture: start, travel, fight, report and look at the
// state.
class Battles : public Instances {
protected:
    /// A player standing in a fresh run of the wolfden; answers the instance id.
    std::string StartRun(GameClient& player) {
        const auto start =
            player.Send("soloin_st", Params({{"inst01", "wolfden"}, {"for01", "line_of_three"}}));
        return std::string(start.Json("insts").at("_id").as_string());
    }
    // Answers where the party really stopped, which may be a battle before the node asked for.
    GameAnswer Travel(GameClient& player, const std::string& id, const std::string& node) {
        auto parameters = Params({{"instn01", node}});
        parameters.PutUtfString("instref", Ref("Solo", id));
        return player.Send("soloin_node", parameters);
    }
    // Starts the battle at a node where the party already stands; it does not walk there, so
    // Travel has to come first.
    GameAnswer Fight(GameClient& player, const std::string& id, const std::string& node) {
        auto parameters = Params({{"instn01", node}});
        parameters.PutUtfString("instref", Ref("Solo", id));
        return player.Send("btl_st", parameters);
    }
    // Names neither the instance nor the node: the server knows which battle the player has open,
    // so a report fits the one started last.
    static VarnObject Report(std::shared_ptr<VarnArray> log) {
        VarnObject parameters;
        parameters.PutVarnArray("bts02", std::move(log));
        return parameters;
    }
    // A fallen ally has 0, so -1 is left for one who is not in the run.
    static std::int64_t AllyHealth(const GameAnswer& state, std::string_view allyID) {
        // Held in a local because the loop walks through a part of it; a temporary would be gone
        // before the first round.
        const auto json = state.Json("insts");
        for (const auto& ally : json.at("currentRun").at("allies").as_array())
            if (ally.at("allyID").as_string() == allyID)
                return ally.at("currentHealth").to_number<std::int64_t>();
        return -1;
    }
    // Asks the server anew, so a test sees what was kept and not what an earlier answer said.
    GameAnswer State(GameClient& player, const std::string& id) {
        VarnObject byRef;
        byRef.PutUtfString("instref", Ref("Solo", id));
        return player.Send("soloin_get", byRef);
    }
};

TEST_F(Battles, ASoloRunIsFoughtThroughItsBossAndCompletedWithoutOpeningTheNextTerritory) {
    auto player = Player("device-hero");
    const auto id = StartRun(player);
    Travel(player, id, "boss");
    EXPECT_TRUE(Fight(player, id, "boss").IsError()) << "the party stands on the first fight";
    const auto started = Fight(player, id, "fight_1");
    ASSERT_FALSE(started.IsError()) << started.payload->GetUtfString("err02").value_or("");
    const auto state = started.payload->GetVarnObject("bts");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->GetVarnArray("bts04")->Size(), 3);
    EXPECT_EQ(state->GetVarnArray("bts05")->Size(), 2);
    EXPECT_TRUE(state->ContainsKey("bts07"));
    EXPECT_TRUE(state->GetVarnObject("bts08"));
    const auto content = started.payload->GetVarnObject("bt");
    const auto enemy =
        content->GetVarnArray("bt02")->GetVarnObject(0)->GetVarnArray("btw01")->GetVarnObject(0);
    EXPECT_EQ(enemy->GetUtfString("fgh03"), "w1e1");
    EXPECT_NE(enemy->GetUtfString("fgh09")->find("indexes"), std::string::npos) << "enemies have cells";

    // The log's hurt and heal records on allies are replayed; a heal never passes the maximum.
    const auto won = player.Send("btl_win", Report(Log({{"Hurt", "brannoc", 100},
                                                        {"Heal", "brannoc", 30},
                                                        {"Hurt", "w1e1", 500},
                                                        {"Heal", "sefa", 999}})));
    ASSERT_FALSE(won.IsError()) << won.payload->GetUtfString("err02").value_or("");
    EXPECT_EQ(won.Json("instrt").as_array()[0].at("nodeID"), "fight_1");
    const auto after = State(player, id);
    // Brannoc starts with 420: 420 - 100 + 30 = 350. The hurt of 500 on w1e1 falls on an enemy and
    // changes no ally.
    EXPECT_EQ(AllyHealth(after, "brannoc"), 350);
    EXPECT_EQ(AllyHealth(after, "sefa"),
              after.Json("insts").at("currentRun").at("allies").as_array()[1].at("maxHealth"));
    // The first report closed the battle, so there is none left for a second one.
    EXPECT_TRUE(player.Send("btl_win", Report(Log({}))).IsError()) << "one report per battle";

    const auto toBoss = Travel(player, id, "boss");
    ASSERT_FALSE(toBoss.IsError());
    // With the fight won, the same request now goes on. A treasure does not stop the party; its
    // loot comes with the step.
    EXPECT_EQ(toBoss.Json("instrt").as_array().size(), 2u) << "through the treasure to the boss";
    EXPECT_EQ(toBoss.Json("instrt").as_array()[0].at("gainedLoot").as_array().size(), 1u);
    EXPECT_TRUE(player.Send("soloin_fin", Params({{"inst01", "wolfden"}})).IsError())
        << "the boss still stands";
    // The start that failed at the beginning of the test succeeds now that the party stands at the
    // boss.
    ASSERT_FALSE(Fight(player, id, "boss").IsError());
    ASSERT_FALSE(player.Send("btl_win", Report(Log({}))).IsError());

    VarnObject greywater;
    greywater.PutUtfString("ter01", "greywater");
    // Asked before the run is completed, so that the same refusal afterwards shows that completing
    // it changed nothing.
    EXPECT_TRUE(player.Send("ter_get", greywater).IsError()) << "locked before the first completion";
    const auto done = player.Send("soloin_fin", Params({{"inst01", "wolfden"}}));
    ASSERT_FALSE(done.IsError()) << done.payload->GetUtfString("err02").value_or("");
    EXPECT_EQ(done.Json("itmr").as_array().size(), 2u) << "the first completion's rewards";
    // The territory beyond waits for the quest that the province map asks for, not for the run's end.
    EXPECT_TRUE(player.Send("ter_get", greywater).IsError()) << "opened by the run's end";
    VarnObject updates;
    VarnObjectExtensions::PutJsonText(updates, "questprogupdates", "{}");
    // An update without any progress must not announce a territory either, so the text is expected
    // to be absent.
    EXPECT_FALSE(player.Send("update_quests", updates).payload->GetUtfString("ter01"));
    // The counters belong to the instance and not to the run, so they are still there after the
    // run has ended.
    const auto counters = State(player, id).Json("insts").at("nodeCompletionCounters");
    EXPECT_EQ(counters.at("boss"), 1);
    EXPECT_FALSE(State(player, id).Json("insts").as_object().contains("currentRun"));
}

TEST_F(Battles, TheHollowPathsEndOpensNothingWhileTheWolfdensQuestOpensGreywater) {
    // A newcomer whose guided tutorial stands at its instance, the tutorial's quest under way.
    standIn.reset();
    // The fixture's server was let go above, so two servers do not share the folder. The new one
    // gets the same folder and clock, and players who log in from here on reach it through the
    // replaced pointer.
    auto options = testing::SampleStandInOptions(folder.path, [this] { return now; });
    options.port = 47812;
    options.start = "tutorial-instance";
    standIn = std::make_unique<StandIn>(options);
    auto player = Player("device-newcomer");
    // Sends the actions of one quest as a single batch, in the order given. Two actions a and b
    // for the quest q become {"q":[a,b]}.
    const auto quests = [&](const std::string& questID, const std::vector<std::string>& actions) {
        std::string list;
        for (const auto& action : actions) list += (list.empty() ? "" : ",") + action;
        VarnObject batch;
        VarnObjectExtensions::PutJsonText(batch, "questprogupdates", "{\"" + questID + "\":[" + list + "]}");
        return player.Send("update_quests", batch);
    };
    // Without members there must be no comma after the tag: the startup action is just
    // {"__serializedType":"StartupQuestActionData"}.
    const auto action = [](const std::string& tag, const std::string& members) {
        return "{\"__serializedType\":\"" + tag + "\"" + (members.empty() ? "" : ",") + members + "}";
    };
    const auto withNPC = [&](const std::string& tag, const std::string& npc, const std::string& quest) {
        return action(tag, "\"npcID\":\"" + npc + "\",\"questID\":\"" + quest + "\"");
    };
    const auto battle = [](const std::string& battleID) { return "\"battleID\":\"" + battleID + "\""; };
    // The quest's phase that the player's quests hold now.
    const auto phase = [&](std::string_view questID) -> std::int64_t {
        // Read back from the server, since the answer to an update is used below for the territory
        // alone. A quest that the player does not have gives -1.
        const auto states = player.Send("get_quests").Json("queststates");
        for (const auto& state : states.as_array())
            if (state.at("questID").as_string() == questID)
                return state.at("phase").to_number<std::int64_t>();
        return -1;
    };
    // Walks a fresh run through each node of the route, winning each battle on the way and telling the quest
    // of each win as the client does, then completes the run.
    const auto finish = [&](const std::string& instance, const std::vector<std::string>& route,
                            const std::function<void(const std::string&)>& won) {
        // An ASSERT in here leaves this function and not the whole test, so after a failure the
        // checks below it still run.
        const auto start =
            player.Send("soloin_st", Params({{"inst01", instance}, {"for01", "line_of_three"}}));
        ASSERT_FALSE(start.IsError()) << start.payload->GetUtfString("err02").value_or("");
        const std::string id(start.Json("insts").at("_id").as_string());
        // The content of the run tells which battle belongs to which node. The quests count
        // battles by their own ids, while travel goes by nodes.
        const auto content = boost::json::parse(*start.payload->GetUtfString("inst"));
        std::map<std::string, std::string> battles;
        for (const auto& node : content.at("instanceMap").at("nodes").as_array())
            battles[std::string(node.at("nodeID").as_string())] = node.at("battleID").as_string();
        for (const auto& target : route)
            for (std::string node; node != target;) {
                // Travel may stop at a battle short of the target, so it is asked again after each
                // win. The round ends when the battle just won was at the target itself; for that
                // reason each target has to be a battle.
                const auto moved = Travel(player, id, target);
                ASSERT_FALSE(moved.IsError()) << moved.payload->GetUtfString("err02").value_or("");
                node = RunNode(moved);
                ASSERT_FALSE(battles[node].empty()) << node << " is no battle";
                ASSERT_FALSE(Fight(player, id, node).IsError()) << node;
                ASSERT_FALSE(player.Send("btl_win", Report(Log({}))).IsError()) << node;
                // The quest hears of the win after the server has accepted the report, with the
                // battle's id and not the node's.
                won(battles[node]);
            }
        const auto done = player.Send("soloin_fin", Params({{"inst01", instance}}));
        ASSERT_FALSE(done.IsError()) << done.payload->GetUtfString("err02").value_or("");
    };
    VarnObject greywater;
    greywater.PutUtfString("ter01", "greywater");
    // A function and not a value, because the same question is asked again at each stage.
    const auto shut = [&] { return player.Send("ter_get", greywater).IsError(); };

    // The Hollow Path to its end, and its quest ended with Anton: Greywater stays shut.
    finish("p1_t1_a2", {"boss"}, [&](const std::string& id) {
        // Checked at each win, so a territory announced halfway through the run would be noticed
        // too.
        EXPECT_FALSE(quests("wolves_in_the_woods", {action("CompleteBattleQuestActionData", battle(id))})
                         .payload->ContainsKey("ter01"));
    });
    // Completing the run does not end the quest; the talk with the quest's character does, and it
    // is sent as an action of its own.
    auto answer = quests("wolves_in_the_woods",
                         {withNPC("EndQuestWithNPCQuestActionData", "anton", "wolves_in_the_woods")});
    // Phase 4 is an ended quest. The Wolfden's quest shows the step before it, phase 3, when its
    // wolves are counted but the end is still to come.
    EXPECT_EQ(phase("wolves_in_the_woods"), 4) << "the tutorial's quest ended";
    EXPECT_FALSE(answer.payload->ContainsKey("ter01")) << "the tutorial's end announced a territory";
    EXPECT_TRUE(shut()) << "the Hollow Path opened Greywater";

    // The Wolfden's run to its end counts the quest's wolves but leaves Greywater shut; the quest's end with
    // Warden Holt opens it, as the province map asks that quest of it.
    quests("the_wolfden", {action("StartupQuestActionData", ""),
                           withNPC("AcceptQuestFromNPCQuestActionData", "warden_holt", "the_wolfden")});
    // The ambush is a target of its own because the way to the boss leads through the treasure and
    // would pass it by, and its battle would not be counted.
    finish("wolfden", {"ambush", "boss"}, [&](const std::string& id) {
        EXPECT_FALSE(quests("the_wolfden", {action("KillCompletionQuestActionData", battle(id))})
                         .payload->ContainsKey("ter01"));
    });
    EXPECT_EQ(phase("the_wolfden"), 3) << "the Wolfden's wolves counted";
    EXPECT_TRUE(shut()) << "the Wolfden's run opened Greywater before its quest ended";
    answer = quests("the_wolfden", {withNPC("EndQuestWithNPCQuestActionData", "warden_holt", "the_wolfden")});
    EXPECT_EQ(phase("the_wolfden"), 4) << "the Wolfden's quest ended";
    // The territory is named in the answer to the very action that ends the quest; the asking
    // below confirms that it is open.
    EXPECT_EQ(answer.payload->GetUtfString("ter01"), "greywater");
    EXPECT_FALSE(shut());
}

TEST_F(Battles, ALostOrConcededBattleKeepsTheLogsHealthAndLeavesTheNodeToFightAgain) {
    // Losing and conceding must leave the same state behind, so both go through the same checks.
    for (const char* ending : {"btl_lose", "btl_qt"}) {
        // A player for each ending, so that the second round does not begin with the wounds of the
        // first.
        auto player = Player(std::string("device-") + ending);
        const auto id = StartRun(player);
        Travel(player, id, "fight_1");
        ASSERT_FALSE(Fight(player, id, "fight_1").IsError());
        // The hurt of 5000 is far more than Brannoc has and must stop at 0, while the 40 leaves
        // Ilvaine standing. One ally on their feet is enough for the new fight below.
        ASSERT_FALSE(
            player.Send(ending, Report(Log({{"Hurt", "brannoc", 5000}, {"Hurt", "ilvaine", 40}}))).IsError());
        const auto after = State(player, id);
        EXPECT_EQ(AllyHealth(after, "brannoc"), 0) << ending;
        EXPECT_GT(AllyHealth(after, "ilvaine"), 0) << ending;
        EXPECT_EQ(after.Json("insts").at("currentRun").at("completedNodes").as_array().size(), 0u) << ending;
        // No travel is needed in between: the party still stands at the node.
        EXPECT_FALSE(Fight(player, id, "fight_1").IsError()) << ending << ": the node can be fought again";
    }
    // The opposite case: all three allies fall, and the same start of a battle is refused.
    auto fallen = Player("device-fallen");
    const auto id = StartRun(fallen);
    Travel(fallen, id, "fight_1");
    Fight(fallen, id, "fight_1");
    fallen.Send("btl_lose",
                Report(Log({{"Hurt", "brannoc", 5000}, {"Hurt", "sefa", 5000}, {"Hurt", "ilvaine", 5000}})));
    EXPECT_TRUE(Fight(fallen, id, "fight_1").IsError()) << "a fallen party cannot fight";
}

TEST_F(Battles, ABattleLeftUnreportedIsNamedAtTheNextLogInOnce) {
    auto player = Player("device-gone");
    const auto id = StartRun(player);
    Travel(player, id, "fight_1");
    Fight(player, id, "fight_1");
    // The same device logs in again without a report having been sent, as after a client that was
    // closed in the middle of a fight.
    auto again = Player("device-gone");
    const auto first = again.Send("start").payload->GetVarnObject("btl_inc");
    ASSERT_TRUE(first->ContainsKey("instref"));
    EXPECT_EQ(first->GetUtfString("inst01"), "wolfden");
    // The field is still sent but names no instance any more: the first start has already told of
    // the battle.
    EXPECT_FALSE(again.Send("start").payload->GetVarnObject("btl_inc")->ContainsKey("instref"));
    // Telling the player of the battle also closed it, so a late victory has nothing to count for.
    EXPECT_TRUE(again.Send("btl_win", Report(Log({}))).IsError()) << "it counts as lost";
}

TEST_F(Battles, TwoPlayersWearDownOneBossHealthTogether) {
    auto lead = Player("device-boss-1");
    auto mate = Player("device-boss-2");
    const std::string id(
        lead.Send("grpin_node", Params({{"inst01", "barrow_of_kings"}})).Json("insts").at("_id").as_string());
    VarnObject ref;
    ref.PutUtfString("instref", Ref("Group", id));
    mate.Send("grpin_join", ref);
    // Runs open after the lobby, so the mate has to join and the summoner has to start the group
    // before either can enter.
    lead.Send("grpin_strt", ref);
    auto run = ref;
    run.PutUtfString("for01", "line_of_three");
    auto travel = ref;
    travel.PutUtfString("instn01", "gate");
    auto boss = ref;
    boss.PutUtfString("instn01", "gate");
    std::int64_t full = 0;
    // Both players walk to the gate and start the fight before any damage is reported, so each has
    // the battle open when the health is shared.
    for (auto* player : {&lead, &mate}) {
        player->Send("grpin_run", run);
        ASSERT_FALSE(player->Send("soloin_node", travel).IsError());
        EXPECT_TRUE(player->Send("btl_st", boss).IsError()) << "a group fight is fought together";
        const auto started = player->Send("grpin_strt_boss", boss);
        ASSERT_FALSE(started.IsError()) << started.payload->GetUtfString("err02").value_or("");
        const auto healths = started.Json("bts09").as_object();
        ASSERT_EQ(healths.size(), 2u);
        // Either round gives the same value, since no one has struck yet; the sums below count
        // down from it.
        full = healths.at("w1e1").to_number<std::int64_t>();
    }
    // The damage done to each of the two enemies: report(10, 0) sends {"w1e1":10,"w1e2":0}. It is
    // the damage since the last report and not a total.
    const auto report = [](std::int64_t first, std::int64_t second) {
        VarnObject parameters;
        parameters.PutUtfString(
            "bts10", R"({"w1e1":)" + std::to_string(first) + R"(,"w1e2":)" + std::to_string(second) + "}");
        return parameters;
    };
    EXPECT_EQ(lead.Send("btlgrp_dmg", report(10, 0)).Json("bts09").at("w1e1"), full - 10);
    // The mate did 15 and the answer is down by 25, so the lead's 10 is in it: the health belongs
    // to the group.
    EXPECT_EQ(mate.Send("btlgrp_dmg", report(15, 0)).Json("bts09").at("w1e1"), full - 25) << "reports add up";
    EXPECT_TRUE(lead.Send("btl_win", Report(Log({}))).IsError()) << "not while the bosses stand";
    // Far more than is left, to show that the health stops at 0 and does not go below it.
    const auto dead = mate.Send("btlgrp_dmg", report(100000, 100000)).Json("bts09");
    EXPECT_EQ(dead.at("w1e1"), 0);
    EXPECT_EQ(dead.at("w1e2"), 0);
    // The lead may report the victory although the mate struck the last blow; what counts is that
    // both enemies are at 0.
    ASSERT_FALSE(lead.Send("btl_win", Report(Log({}))).IsError());
    // The mate sent no victory, yet sees the gate as completed: one player's report settles it for
    // the whole group.
    EXPECT_TRUE(Contains(mate.Send("grpin_poll", ref).Json("instspll").at("completedNodes"), "gate"));
    EXPECT_TRUE(mate.Send("grpin_strt_boss", boss).IsError()) << "the group has won it";
}

}  // namespace
}  // namespace corvel::standin

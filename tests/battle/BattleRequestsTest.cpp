/*
 * Checks battle requests from both ends: the keys and values they put in their bodies, and the
 * events they raise when an answer is handled. The body tests build requests directly and read
 * them back, while the fixture tests run in a logged-in client whose transport records its posts.
 * There a battle is ended, one Update sends the report, the test answers or fails the last post,
 * and a Frame or the next log-in delivers the outcome. Handlers are added before the step that
 * should raise them, because a battle reports once and its report is bound to the handlers present
 * when it is sent.
 */
#include <gtest/gtest.h>

#include "BattleBuilder.h"
#include "ClientFixture.h"
#include "battle/BattleTypes.h"
#include "battle/raid/RaidBattleController.h"
#include "battle/requests/BattleRequests.h"
#include "battle/requests/GroupBattleRequests.h"
#include "battle/requests/RaidAttackRequest.h"
#include "battle/requests/ServerBattleReporter.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/server/ServerResponseHandler.h"
#include "foundation/binary/VarnArray.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "foundation/util/TimeUtil.h"

namespace corvel::testing {
namespace {

// Two records are enough to show that order is kept: index 1 has to come back as Death, with its
// JSON text unchanged.
const std::vector<BattleLogWireRecord> LOG = {{"WaveStart", "{}"}, {"Death", R"({"s":"e1"})"}};

// The result is compared with a vector, so the tests check the order of the keys as well as their
// presence.
std::vector<std::string> Keys(const VarnObject& object) {
    return object.GetKeys();
}

TEST(BattleRequestBodies, CarryTheirKeysInOrder) {
    const WinCurrentBattleRequest win(LOG, {2, 0, 1}, {255}, ItemRewardTracking::BATTLE_WIN);
    // The body has exactly two keys, so the reward tracking argument leaves no trace in it.
    const auto& body = win.RequestParameters();
    EXPECT_EQ(win.Command(), "btl_win");
    EXPECT_EQ(Keys(body), (std::vector<std::string>{"bts02", "bts05"}));
    // Both orders share one key as two byte arrays in constructor order: {2, 0, 1} at index 0 and
    // {255} at index 1. Swapping them would still give a well-formed body, so each is checked by
    // position.
    const auto orders = body.GetVarnArray("bts05");
    ASSERT_EQ(orders->Size(), 2);
    EXPECT_EQ(orders->GetByteArray(0), (Bytes{2, 0, 1}));
    EXPECT_EQ(orders->GetByteArray(1), (Bytes{255}));
    const auto logs = body.GetVarnArray("bts02");
    ASSERT_EQ(logs->Size(), 2);
    EXPECT_EQ(logs->GetVarnObject(1)->GetUtfString("btl01"), "Death");
    EXPECT_EQ(logs->GetVarnObject(1)->GetUtfString("btl02"), R"({"s":"e1"})");

    // A log of nullopt leaves the key out altogether instead of sending an empty array, so the
    // body has size 0. The same quit request with a log carries "bts02".
    EXPECT_EQ(LoseCurrentBattleRequest(std::nullopt).RequestParameters().Size(), 0);
    EXPECT_EQ(QuitCurrentBattleRequest(std::nullopt).RequestParameters().Size(), 0);
    EXPECT_EQ(Keys(QuitCurrentBattleRequest(LOG).RequestParameters()), std::vector<std::string>{"bts02"});

    const StartBattleRequest start(InstanceRef(InstanceType::Solo, "65a1"), "n4");
    EXPECT_EQ(start.Command(), "btl_st");
    // The instance travels in serialized form, so it is read back into an InstanceRef and compared
    // by value rather than as text.
    EXPECT_EQ(VarnObjectExtensions::GetDeserializedObject<InstanceRef>(start.RequestParameters(), "instref"),
              InstanceRef(InstanceType::Solo, "65a1"));
    EXPECT_EQ(start.RequestParameters().GetUtfString("instn01"), "n4");

    const DoDamageAtGroupBattleRequest damage({{"boss", 120}});
    EXPECT_EQ(damage.Command(), "btlgrp_dmg");
    EXPECT_EQ(damage.RequestParameters().GetUtfString("bts10"), R"({"boss":120})");

    const RequestToDoDamageAtRaid attack("wyrm", TimeUtil::UnixTimeStampToDateTime(1000), "smash",
                                         ItemRewardTracking::RAID_ON_HIT);
    EXPECT_EQ(attack.Command(), "raid_attack");
    EXPECT_EQ(Keys(attack.RequestParameters()),
              (std::vector<std::string>{"raidid", "raiddate", "raidability"}));
    // The request takes a date but sends Unix time: the 1000 the date was made from must come out
    // again as a long.
    EXPECT_EQ(attack.RequestParameters().GetLong("raiddate"), 1000);
}

TEST(BattleRequestBodies, ALongDamageMapTravelsPackedAndAPackedAnswerReadsTheSame) {
    BossValues damages;
    // The fixed part of each name has 28 characters, so 200 entries come to at least 5600
    // characters, well past the 2048 at which the map stops travelling as text.
    for (int i = 0; i < 200; ++i) damages["boss-with-a-long-identifier-" + std::to_string(i)] = i;
    const DoDamageAtGroupBattleRequest request(damages);
    EXPECT_TRUE(request.RequestParameters().GetByteArray("bts10")) << "over 2048 characters are packed";

    auto answer = std::make_shared<VarnObject>();
    // The answer is written with the extension helper from the same long map, so equality below
    // shows that the reader undoes the packing without being told of it.
    VarnObjectExtensions::PutSerializedObject(*answer, "bts09", damages);
    DoDamageAtGroupBattleRequest reply({});
    std::optional<BossValues> healths;
    reply.OnDoDamage.Add([&](const std::optional<BossValues>& values) { healths = values; });
    reply.HandleResponse(*answer);
    EXPECT_EQ(healths, damages);

    // An answer without "bts09" still raises the event, with nullopt, so a handler must be ready
    // for no healths at all. The raised flag is needed because the expectation inside the handler
    // would pass unnoticed if the handler were not called.
    DoDamageAtGroupBattleRequest bare({});
    bool raised = false;
    bare.OnDoDamage.Add([&](const std::optional<BossValues>& values) {
        raised = true;
        EXPECT_FALSE(values);
    });
    bare.HandleResponse(VarnObject());
    EXPECT_TRUE(raised);
}

class BattleRequests : public ClientTest {
protected:
    // The base fixture is built first, so app exists here, and the battle types are registered
    // before any test body runs.
    BattleRequests() { RegisterBattleTypes(app); }

    /// A battle of one ally and one enemy that reports through the game-server client.
    std::unique_ptr<BattleRig> ReportingBattle() {
        BattleSetup setup;
        setup.allies = {Fighter("a1", CachedFighterType::Ally)};
        setup.waves = {{Fighter("e1", CachedFighterType::Fighter)}};
        auto rig = std::make_unique<BattleRig>(setup);
        // The rig's reporter is replaced before the battle starts, so that its result goes out as
        // a post the test can answer.
        rig->battle->reporter = std::make_shared<ServerBattleReporter>();
        rig->battle->StartBattle();
        // This frame belongs to the start. A test that then concedes or cheats needs one more
        // Update before the report is posted.
        rig->battle->Update();
        return rig;
    }
};

TEST_F(BattleRequests, AConcessionIsReportedOnceAndItsAnswerLosesTheBattle) {
    LogIn();
    const auto rig = ReportingBattle();
    std::vector<BattleResultType> lost;
    rig->battle->OnBattleLost.Add([&](BattleResultType result) { lost.push_back(result); });
    rig->battle->ConcedeBattle();
    rig->battle->Update();
    ASSERT_EQ(transport->LastCommand(), "btl_qt");
    // The posts are counted because the last command alone proves nothing: a second "btl_qt" would
    // look the same as the first.
    const auto posts = transport->posts.size();
    rig->battle->ConcedeBattle();
    rig->battle->Update();
    EXPECT_EQ(transport->posts.size(), posts) << "a battle reports once";

    // The answer's body is empty, so the Quit that the handlers receive is not read from it. The
    // battle counts as lost when the answer is delivered, not at the concession.
    transport->posts.back()->Answer(Envelope("btl_qt", std::make_shared<VarnObject>()));
    Frame();
    EXPECT_EQ(lost, std::vector<BattleResultType>{BattleResultType::Quit});
}

TEST_F(BattleRequests, AnErrorAnswerAbortsTheBattle) {
    LogIn();
    const auto rig = ReportingBattle();
    int aborts = 0;
    rig->battle->OnBattleAbort.Add([&] { ++aborts; });
    rig->battle->ConcedeBattle();
    rig->battle->Update();
    auto answer = std::make_shared<VarnObject>();
    // The envelope still names "btl_qt", as a good answer does. It is the error keys in the body
    // that turn the outcome from a loss into an abort.
    answer->PutObj("err01", std::int16_t{12}, VarnDataType::Short);
    answer->PutUtfString("err02", "not in the instance");
    transport->posts.back()->Answer(Envelope("btl_qt", answer));
    Frame();
    EXPECT_EQ(aborts, 1);
}

TEST_F(BattleRequests, AReportLostWithTheConnectionAbortsTheBattleAfterTheNextLogInAndIsNotSentAgain) {
    LogIn();
    const auto rig = ReportingBattle();
    int aborts = 0;
    rig->battle->OnBattleAbort.Add([&] { ++aborts; });
    rig->battle->ConcedeBattle();
    rig->battle->Update();
    ASSERT_EQ(transport->LastCommand(), "btl_qt");
    // The post fails without an answer, so the client can't tell whether the server took the
    // report. The abort is held back until the next log-in.
    transport->posts.back()->Fail("401 Unauthorized");
    Frame();
    EXPECT_EQ(aborts, 0) << "nothing is known until the player is back";

    LogIn();
    EXPECT_EQ(aborts, 1);
    // The log-in has posted commands of its own, and the last of them must not be the old report.
    EXPECT_NE(transport->LastCommand(), "btl_qt");
    // A second log-in shows that the pending abort was used up by the first and is not raised
    // again.
    LogIn();
    EXPECT_EQ(aborts, 1);
}

TEST_F(BattleRequests, AWinAnswerGivesTheLootOfEveryNodeToTheHandlersOfTheMomentOfTheReport) {
    LogIn();
    const auto rig = ReportingBattle();
    std::vector<std::string> before;
    std::vector<std::string> after;
    rig->battle->OnBattleWon.Add(
        [&](const std::vector<ItemQtyRef>& loot, const std::vector<ItemQtyRef>& rewards) {
            for (const auto& item : loot) before.push_back(item.Item.itemID.value_or(""));
            for (const auto& item : rewards) before.push_back("reward " + item.Item.itemID.value_or(""));
        });
    // The cheat wins the battle, but the report is posted by the Update that follows, so the first
    // handler is already in place by then.
    rig->battle->CheatBattle();
    rig->battle->Update();
    ASSERT_EQ(transport->LastCommand(), "btl_win");
    // This handler joins while the report is under way and must stay silent. Whoever wants the
    // loot has to subscribe before the Update that sends the report.
    rig->battle->OnBattleWon.Add(
        [&](const std::vector<ItemQtyRef>&, const std::vector<ItemQtyRef>&) { after.push_back("called"); });

    auto answer = std::make_shared<VarnObject>();
    // The first node has no "gainedRewards", which must read as none rather than fail. Loot is
    // expected in node order, A from n1 and then B and C from n2, followed by the reward D.
    answer->PutUtfString("instrt", R"([
        {"nodeID":"n1","gainedLoot":[{"item":{"itemType":"Currency","itemID":"A"},"quantity":1}]},
        {"nodeID":"n2","gainedLoot":[{"item":{"itemType":"Currency","itemID":"B"},"quantity":1},
                                     {"item":{"itemType":"Currency","itemID":"C"},"quantity":2}],
                       "gainedRewards":[{"item":{"itemType":"Currency","itemID":"D"},"quantity":3}]}])");
    transport->posts.back()->Answer(Envelope("btl_win", answer));
    Frame();
    EXPECT_EQ(before, (std::vector<std::string>{"A", "B", "C", "reward D"}));
    EXPECT_TRUE(after.empty());
}

TEST_F(BattleRequests, TheStartBundleSaysWhetherABattleWasLeftUnfinished) {
    // The two outcomes are raised in different places: a found battle on the shared response
    // table, a missing one on the request itself. The test therefore listens to both, and checks
    // that neither outcome raises the other's event.
    auto* table = Server::Response();
    ASSERT_NE(table, nullptr);
    std::vector<std::string> found;
    table->OnFoundIncompleteBattle.Add([&](const InstanceRef& instance, const std::string& contentID) {
        found.push_back(instance.mongoID.value_or("") + " " + contentID);
    });

    CheckIncompleteBattleRequest none;
    int notFound = 0;
    none.OnIncompleteBattleNotFound.Add([&] { ++notFound; });
    none.HandleResponse(VarnObject());
    EXPECT_EQ(notFound, 1);
    EXPECT_TRUE(found.empty());

    CheckIncompleteBattleRequest left;
    left.OnIncompleteBattleNotFound.Add([&] { ++notFound; });
    VarnObject answer;
    answer.PutUtfString("instref", R"({"instanceType":"Solo","mongoID":"65a1"})");
    answer.PutUtfString("inst01", "crypt");
    left.HandleResponse(answer);
    EXPECT_EQ(notFound, 1);
    EXPECT_EQ(found, std::vector<std::string>{"65a1 crypt"});
}

/// A start answer of a battle without waves or allies.
std::shared_ptr<VarnObject> StartAnswer() {
    auto state = std::make_shared<VarnObject>();
    // The instance and node differ from those the solo test asks for ("65a1" and "n4"), so a
    // battle with "g7" and "boss" must have taken them from the answer.
    state->PutUtfString("instref", R"({"instanceType":"Group","mongoID":"g7"})");
    state->PutUtfString("instn01", "boss");
    state->PutUtfString("bts01", "[]");
    state->PutVarnArray("bts04", std::make_shared<VarnArray>());
    // Two orders, in the same form a win sends them, both empty as there are no abilities to
    // arrange.
    auto orders = std::make_shared<VarnArray>();
    orders->AddByteArray({});
    orders->AddByteArray({});
    state->PutVarnArray("bts05", orders);
    state->PutUtfString("bts07", "[]");
    state->PutVarnObject("bts08", std::make_shared<VarnObject>());
    auto content = std::make_shared<VarnObject>();
    content->PutVarnArray("bt02", std::make_shared<VarnArray>());
    auto answer = std::make_shared<VarnObject>();
    answer->PutVarnObject("bts", state);
    answer->PutVarnObject("bt", content);
    return answer;
}

// Keeps the battles it is told of and ignores the other events. It shares ownership, so a recorded
// battle lives at least as long as the recorder.
class RecordedQuestEvents final : public QuestEventSink {
public:
    void ConnectionFlowCreated(ServerConnectionFlow&) override {}
    void ConnectionFlowDestroyed(ServerConnectionFlow&) override {}
    void BattleCreated(const std::shared_ptr<Battle>& battle) override { battles.push_back(battle); }
    void PurchaseSucceeded(const std::string&) override {}
    void PageVisited(const std::string&) override {}
    std::vector<std::shared_ptr<Battle>> battles;
};

TEST_F(BattleRequests, StartAnswersBuildBattlesThatReportToTheServerAndThatTheQuestsFollow) {
    auto quests = std::make_shared<RecordedQuestEvents>();
    // The sink must be in place before the first answer is handled, or the solo battle would be
    // missing from the count of 2 at the end.
    Corvel2::Instance().questEvents = quests;
    StartBattleRequest solo(InstanceRef(InstanceType::Solo, "65a1"), "n4");
    std::shared_ptr<Battle> started;
    solo.OnStartBattle.Add([&](const std::shared_ptr<Battle>& battle) { started = battle; });
    solo.HandleResponse(*StartAnswer());
    ASSERT_TRUE(started);
    // The answer names a Group instance, yet this is not a group battle: the flag does not follow
    // the instance type.
    EXPECT_FALSE(started->IsGroupBattle());
    EXPECT_EQ(started->InstanceNodeID(), "boss");
    EXPECT_EQ(started->InstanceRef(), InstanceRef(InstanceType::Group, "g7"));
    EXPECT_NE(std::dynamic_pointer_cast<ServerBattleReporter>(started->reporter), nullptr);

    StartGroupInstanceBossBattleRequest boss(InstanceRef(InstanceType::Group, "g7"), "boss");
    EXPECT_EQ(boss.Command(), "grpin_strt_boss");
    std::optional<BossValues> healths;
    boss.OnStartBossBattle.Add(
        [&](const std::shared_ptr<Battle>& battle, const std::optional<BossValues>& values) {
            started = battle;
            healths = values;
        });
    auto answer = StartAnswer();
    // The zero for e2 must reach the handler as an entry of its own, not be dropped as if the boss
    // had no known health.
    answer->PutUtfString("bts09", R"({"e1":900,"e2":0})");
    boss.HandleResponse(*answer);
    EXPECT_TRUE(started->IsGroupBattle());
    EXPECT_EQ(healths, (BossValues{{"e1", 900}, {"e2", 0}}));
    EXPECT_EQ(quests->battles.size(), 2u);
}

TEST_F(BattleRequests, ARaidAnswerGivesTheDamageTheTotalAndTheItems) {
    RequestToDoDamageAtRaid attack("wyrm", TimeUtil::UnixTimeStampToDateTime(0), "smash",
                                   ItemRewardTracking::RAID_ON_HIT);
    std::vector<std::string> heard;
    attack.OnDoDamageAtRaid.Add([&](std::int64_t damage, std::int64_t total,
                                    const std::vector<ItemQtyRef>& tiers,
                                    const std::vector<ItemQtyRef>& items) {
        heard.push_back(std::to_string(damage) + " " + std::to_string(total) + " " +
                        std::to_string(tiers.size()) + " " + std::to_string(items.size()));
    });
    VarnObject answer;
    // Both numbers are beyond the 2147483647 a 32-bit integer can hold, so narrowing anywhere on
    // the way would change the text below.
    answer.PutLong("raiddmg", 5'000'000'000);
    answer.PutLong("raidtotdmg", 5'000'000'120);
    // The one item arrives in the third argument and the fourth stays empty, hence "1 0" at the
    // end of the expected text.
    answer.PutUtfString("itmr", R"([{"item":{"itemType":"Currency","itemID":"gold"},"quantity":5}])");
    attack.HandleResponse(answer);
    // An empty answer still raises the event, with zeros and empty lists, so a handler can't tell
    // it from a hit that did nothing.
    attack.HandleResponse(VarnObject());
    EXPECT_EQ(heard, (std::vector<std::string>{"5000000000 5000000120 1 0", "0 0 0 0"}));
}

class RecordedNavigation final : public BattleNavigation {
public:
    void GoHome() override { ++homes; }
    int homes = 0;
};

TEST_F(BattleRequests, ARaidAttackIsSentAnsweredAndAFailedOneLeavesForHome) {
    LogIn();
    auto navigation = std::make_shared<RecordedNavigation>();
    BattleNavigation::Install(app, navigation);
    auto raid = std::make_shared<RaidContentData>();
    raid->raidContentID = "wyrm";
    RaidAbilitySource source;
    std::vector<std::shared_ptr<RaidAbility>> abilities;
    for (const char* id : {"jab", "smash", "cleave"}) {
        auto data = std::make_shared<RaidAbilityData>();
        data->abilityID = id;
        abilities.push_back(std::make_shared<RaidAbility>(&source, data));
    }
    auto& controller = app.CreateNode("Raid").AddComponent<RaidBattleController>();
    controller.Setup(raid, TimeUtil::UnixTimeStampToDateTime(1000),
                     std::make_shared<RaidPlayer>("c1", "wyrm", 0, std::set<std::int64_t>{}), abilities);
    EXPECT_EQ(controller.Hand()->HandAbilities().size(), 3u);

    // The three events write into one list, so the test fixes their order too: called when the
    // attack is sent, then the damage, then completion with the ability used.
    std::vector<std::string> heard;
    controller.OnRaidDamageCalled.Add([&] { heard.push_back("called"); });
    controller.OnDoDamageAtRaid.Add([&](std::int64_t damage, std::int64_t total,
                                        const std::vector<ItemQtyRef>&, const std::vector<ItemQtyRef>&) {
        heard.push_back(std::to_string(damage) + " of " + std::to_string(total));
    });
    controller.OnRaidDamageComplete.Add(
        [&](const std::shared_ptr<RaidAbility>& ability) { heard.push_back("done " + ability->ID()); });
    controller.UseAbility(abilities[1]);
    ASSERT_EQ(transport->LastCommand(), "raid_attack");
    // The ability stays active while its answer is awaited, and is cleared once the attack
    // completes.
    EXPECT_EQ(controller.ActiveAbility(), abilities[1]);
    auto answer = std::make_shared<VarnObject>();
    answer->PutLong("raiddmg", 40);
    answer->PutLong("raidtotdmg", 140);
    transport->posts.back()->Answer(Envelope("raid_attack", answer));
    Frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"called", "40 of 140", "done smash"}));
    EXPECT_EQ(controller.ActiveAbility(), nullptr);

    controller.UseAbility(abilities[0]);
    auto error = std::make_shared<VarnObject>();
    error->PutObj("err01", std::int16_t{9}, VarnDataType::Short);
    error->PutUtfString("err02", "Not enough honor");
    transport->posts.back()->Answer(Envelope("raid_attack", error));
    Frame();
    EXPECT_EQ(views->boxes, std::vector<std::string>{"Error: Not enough honor"});
    EXPECT_EQ(controller.ActiveAbility(), abilities[0]) << "a failed attack completes nothing";
    // The error alone does not leave the raid. Going home waits for the button of the message box,
    // which the test presses next.
    EXPECT_EQ(navigation->homes, 0);
    ASSERT_TRUE(views->lastButton);
    views->lastButton();
    EXPECT_EQ(navigation->homes, 1);
}

TEST_F(BattleRequests, AStartAnswerWithoutTheBattleBuildsNothing) {
    StartBattleRequest request(InstanceRef(InstanceType::Solo, "65a1"), "n4");
    int started = 0;
    request.OnStartBattle.Add([&](const std::shared_ptr<Battle>&) { ++started; });
    // An empty answer lacks both "bts" and "bt". The error passes through HandleResponse to its
    // caller, and the start event is not raised with a half-built battle.
    EXPECT_THROW(request.HandleResponse(VarnObject()), engine::NullReferenceError);
    EXPECT_EQ(started, 0);
}

}  // namespace
}  // namespace corvel::testing

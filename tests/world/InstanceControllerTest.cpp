/*
 * Drives the solo and group instance controllers against a scripted server: a test opens a
 * controller on a state built from JSON, acts on it, then checks the requests sent and the windows
 * shown. Answers are given by hand, so a test decides what happens between a request and its
 * reply. The model changes through those answers, and the controller then raises its events for
 * the map to follow. Controllers also listen to events raised outside them, such as reconnection
 * and the poll timer, until Dispose is called.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "client/server/Server.h"
#include "client/time/TimeSyncTimer.h"
#include "data/time/ServerTime.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "foundation/json/JsonUtilFacade.h"
#include "foundation/util/TimeUtil.h"
#include "world/controllers/GroupInstanceController.h"
#include "world/controllers/SoloInstanceController.h"
#include "world/model/InstanceRun.h"
#include "world/requests/InstanceRunRequests.h"

namespace corvel::testing {
namespace {

/// start -> fight -> boss, with a side empty node off the start.
constexpr const char* SOLO_MAP = R"({
        "instanceID":"crypt","territoryID":"ter01",
        "instanceMap":{"startNode":"start","bossNode":"boss","nodes":[
            {"nodeID":"start","nodeType":"Empty","nextNodes":["fight","side"]},
            {"nodeID":"fight","nodeType":"Fight","nextNodes":["boss"]},
            {"nodeID":"side","nodeType":"Empty"},
            {"nodeID":"boss","nodeType":"Fight"}]}})";

// Parses the map afresh on each call, so no two controllers share one content object.
std::shared_ptr<SoloInstanceContentData> SoloMap() {
    return std::make_shared<SoloInstanceContentData>(
        JsonUtilFacade::ReadFromJson<SoloInstanceContentData>(SOLO_MAP));
}

// The completed nodes are pasted into the array as they come, so they must bring their own quotes
// and commas: "\"fight\"" for one node, an empty string for none. The current node is passed
// without quotes. The id "run1" is what requests and answers are matched by.
std::string SoloStateJson(const std::string& node, const std::string& completed, int health = 10) {
    return R"({"__serializedType":"SoloInstanceStateData","_id":"run1","contentID":"crypt","currentRun":{"currentNode":")" +
           node + R"(","completedNodes":[)" + completed +
           R"(],"allies":[{"allyID":"ally_a","currentHealth":)" + std::to_string(health) +
           R"(,"maxHealth":10}]}})";
}

// Opens solo controllers and records the walks they announce.
class SoloController : public WorldTest {
protected:
    std::shared_ptr<SoloInstanceController> Open(const std::string& node, const std::string& completed,
                                                 int health = 10) {
        const auto state =
            JsonUtilFacade::ReadFromJson<SoloInstanceStateData>(SoloStateJson(node, completed, health));
        auto controller = std::make_shared<SoloInstanceController>();
        controller->Setup(SoloInstance::Create(SoloMap(), state));
        // Added after Setup, so the record covers the walks that follow it. One announcement
        // becomes one entry with a blank after each node: a path of just the fight is stored as
        // "fight ".
        controller->OnPlayerTravel().Add([this](const std::vector<NodeResult>& path) {
            std::string walk;
            for (const auto& step : path) walk += step.nodeID + " ";
            walks.push_back(walk);
        });
        return controller;
    }
    std::vector<std::string> walks;
};

TEST_F(SoloController, TapsAreCheckedBeforeAnyTravelIsSent) {
    const struct {
        const char* node;
        const char* completed;
        int health;
        const char* tap;
        const char* shown;
        std::size_t sent;
    } cases[] = {
        {"fight", "", 10, "fight", "", 0},  // replays the arrival
        {"fight", "", 10, "boss", "error box Error: You need to finish the current node first.", 0},
        {"start", "", 10, "boss", "", 1},           // reachable over the fight
        {"fight", "\"fight\"", 10, "side", "", 0},  // not reachable from the fight
        {"start", "", 0, "fight", "", 0},           // a dead party goes nowhere
    };
    for (const auto& [node, completed, health, tap, shown, sent] : cases) {
        world->shown.clear();
        walks.clear();
        // Counted before the controller opens, so a request sent by Setup would also show up in
        // the difference.
        const auto before = Sent().size();
        const auto controller = Open(node, completed, health);
        controller->TravelToNode(tap);
        EXPECT_EQ(Sent().size() - before, sent) << node << " -> " << tap;
        EXPECT_EQ(world->shown.empty() ? "" : world->shown.back(), shown) << node << " -> " << tap;
        if (sent) {
            EXPECT_EQ(Sent().back(), "soloin_node");
            // The request names the node that was tapped, not the next step towards it: from the
            // start, a tap on the boss sends "boss" although the fight lies between.
            EXPECT_EQ(LastParameters()->GetUtfString("instn01"), tap);
            EXPECT_EQ(LastParameters()->GetUtfString("instref"),
                      R"({"instanceType":"Solo","mongoID":"run1"})");
            // The travel is answered so that it is not still pending when the next case opens its
            // controller.
            AnswerError(12);
        }
        // Ends the controller's listening, so that it cannot react to what the next case does.
        controller->Dispose();
    }
}

TEST_F(SoloController, TappingTheCurrentFightReplaysItsArrivalAndStartsItsBattle) {
    const auto controller = Open("fight", "");
    // Plays the part of the map, which reports each node back once the party has walked there.
    // That report is what starts the battle; the tap by itself only announces the path.
    controller->OnPlayerTravel().Add([&](const std::vector<NodeResult>& path) {
        for (const auto& step : path) controller->OnNodeArrival(step);
    });
    controller->TravelToNode("fight");
    EXPECT_EQ(walks, std::vector<std::string>{"fight "});
    EXPECT_EQ(world->shown, std::vector<std::string>{"battle fight"});
    // The party already stands on the node, so there is no travel to ask the server for.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SoloController, ATravelAnswerMovesTheModelThenAnnouncesThePath) {
    const auto controller = Open("start", "");
    int changes = 0;
    controller->OnStateChange().Add([&] {
        ++changes;
        // Checked inside the handler because afterwards both have happened and the order could no
        // longer be seen. The count of one below makes sure that the handler ran.
        EXPECT_TRUE(walks.empty()) << "the state is applied before the walk";
    });
    controller->TravelToNode("fight");
    auto answer = JsonPayload("insts", SoloStateJson("fight", ""));
    // The answer carries two things: the new state of the run and the path walked. The state moves
    // the model, the path feeds the announcement.
    VarnObjectExtensions::PutJsonText(*answer, "instrt", R"([{"nodeID":"fight"}])");
    Answer(answer);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(walks, std::vector<std::string>{"fight "});
    EXPECT_EQ(controller->GetCurrentNode()->NodeID(), "fight");
}

TEST_F(SoloController, OutOfStaminaOffersConsumablesAndOtherRefusalsReadTheRunAgain) {
    const auto controller = Open("start", "");
    controller->TravelToNode("fight");
    AnswerError(9);
    ASSERT_EQ(world->shown.size(), 1u);
    EXPECT_EQ(world->shown[0], "choice Out of Stamina: Would you like to buy more stamina? [Yes/No]");
    // Accepts the offer in the last choice shown, which leads on to the consumables for stamina.
    views->lastOk();
    EXPECT_EQ(world->shown.back(), "consumables stamina");

    // A second travel must be possible, so the first refusal may not leave the controller waiting.
    controller->TravelToNode("fight");
    AnswerError(12);
    // Still the choice and the consumables from before: this refusal opens no window, and the
    // party stays where it was until the run has been read again.
    EXPECT_EQ(world->shown.size(), 2u);
    EXPECT_EQ(controller->GetCurrentNode()->NodeID(), "start");
    // The refusal may answer a second try of a walk that the server made when the first answer was lost.
    ASSERT_EQ(SentOrQueued().back(), "soloin_get");
    // The reread brings the state and the map together. Its state places the party on the fight,
    // unlike the local model, and the server's word wins.
    auto run = JsonPayload("insts", SoloStateJson("fight", ""));
    VarnObjectExtensions::PutJsonText(*run, "inst", SOLO_MAP);
    Answer(run);
    EXPECT_EQ(controller->GetCurrentNode()->NodeID(), "fight") << "the map shows where the party stands";
}

TEST_F(SoloController, AReconnectionReadsTheRunAgainUntilTheMapCloses) {
    // The battle's start was lost with the connection: the server counted the battle as lost and the map
    // shows the party where the server keeps it, free to fight again.
    const auto controller = Open("fight", "");
    Server::Instance()->OnReconnected.Raise();
    ASSERT_EQ(SentOrQueued().back(), "soloin_get");
    // Health 4 in place of the 10 it opened with, so the check can tell the reread state from the
    // old one.
    auto run = JsonPayload("insts", SoloStateJson("fight", "", 4));
    VarnObjectExtensions::PutJsonText(*run, "inst", SOLO_MAP);
    Answer(run);
    EXPECT_EQ(controller->GetInstance()->Run()->Allies().front()->CurrentHealth(), 4);
    // After the reread the node must still be playable: the tap replays the arrival, and the
    // arrival starts the battle.
    controller->OnPlayerTravel().Add([&](const std::vector<NodeResult>& path) {
        for (const auto& step : path) controller->OnNodeArrival(step);
    });
    controller->TravelToNode("fight");
    EXPECT_EQ(world->shown, std::vector<std::string>{"battle fight"});

    controller->Dispose();
    // Counted after Dispose and with queued requests included, so a reread that was only waiting
    // to be sent would be noticed too.
    const auto before = SentOrQueued().size();
    Server::Instance()->OnReconnected.Raise();
    EXPECT_EQ(SentOrQueued().size(), before) << "a closed map reads nothing";
}

TEST_F(SoloController, ABossCompletedBeforeTheSceneOpenedCompletesTheRunAtSetup) {
    const auto controller = Open("boss", R"("fight","boss")");
    // Compares the whole list: Setup sends the completion and nothing besides it.
    ASSERT_EQ(Sent(), std::vector<std::string>{"soloin_fin"});
    EXPECT_EQ(LastParameters()->GetUtfString("inst01"), "crypt");
    // One loading screen is held from the request until its answer, which keeps the map covered
    // meanwhile.
    EXPECT_EQ(views->holders.size(), 1u);
    std::vector<std::string> completedQuests;
    // Setup is long past, yet the listener is in time, because the quest is not reported before
    // the server has answered.
    controller->onInstanceCompleteQuest.Add(
        [&](const std::string& id, const std::shared_ptr<InstanceRun>&) { completedQuests.push_back(id); });
    Answer(JsonPayload("itmr", R"([{"Item":{"type":"Currency","id":"gold"},"quantity":5}])"));
    EXPECT_TRUE(views->holders.empty()) << "the answer releases the loading screen";
    ASSERT_FALSE(world->shown.empty());
    // The window counts rewards, not quantities: five gold are one item.
    EXPECT_EQ(world->shown.back(), "victory 1 items 0.67");
    // Runs what the result window was given to do on closing; the return to the territory hangs on
    // it.
    world->lastWindowClose();
    EXPECT_EQ(completedQuests, std::vector<std::string>{"crypt"});
    EXPECT_EQ(SentOrQueued().back(), "ter_get") << "closing returns to the territory";
}

TEST_F(SoloController, AQuitClosesTheInstanceWhateverTheServerSays) {
    // Both outcomes must lead to the territory, or a failed quit would leave the player stuck on
    // the map.
    for (const bool fails : {false, true}) {
        const auto controller = Open("fight", "");
        controller->QuitInstance();
        EXPECT_EQ(Sent().back(), "soloin_qt");
        if (fails)
            AnswerError(3);
        else
            Answer();
        EXPECT_EQ(Sent().back(), "ter_get") << (fails ? "after an error" : "after a quit");
        // Answers the territory request too, so the second round starts with nothing outstanding.
        Answer(JsonPayload("tes", R"({"territoryID":"ter01"})"));
        controller->Dispose();
    }
}

TEST_F(SoloController, AConsumableAnswerReachesOnlyTheControllerOfItsInstance) {
    const auto controller = Open("start", "", 3);
    int changes = 0;
    controller->OnStateChange().Add([&] { ++changes; });
    // Both answers have the same content and name an ally but no instance. Only the reference in
    // the request tells them apart, so the answer for "other" must be passed over and the one for
    // "run1" applied.
    for (const char* id : {"other", "run1"}) {
        auto request = std::make_shared<UseInstanceConsumableOnAllyInInstanceRequest>(
            InstanceRef(InstanceType::Solo, id), "potion", "ally_a");
        Server::Instance()->SendRequest(request);
        Answer(JsonPayload("insts02", R"({"allyID":"ally_a","currentHealth":9})"));
    }
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(controller->GetInstance()->Run()->Allies()[0]->CurrentHealth(), 9);
    // Disposing twice must do no harm. The late request then carries the right id, so only the
    // ended subscription can keep the count at one.
    controller->Dispose();
    controller->Dispose();
    auto late = std::make_shared<UseInstanceConsumableOnAllyInInstanceRequest>(
        InstanceRef(InstanceType::Solo, "run1"), "potion", "ally_a");
    Server::Instance()->SendRequest(late);
    Answer(JsonPayload("insts02", R"({"allyID":"ally_a","currentHealth":1})"));
    EXPECT_EQ(changes, 1) << "a disposed controller hears nothing";
}

/// A group map: start -> a -> boss, "a" a plain fight and the boss a group fight.
std::shared_ptr<BaseGroupInstanceContentData> GroupMap(bool guild = false) {
    // One text serves both kinds of map, since the type it is read into makes the difference.
    const std::string json =
        R"({"instanceID":"keep","instanceMap":{"startNode":"start","bossNode":"boss","nodes":[
            {"nodeID":"start","nodeType":"Empty","nextNodes":["a"]},
            {"nodeID":"a","nodeType":"Fight","nextNodes":["boss"]},
            {"nodeID":"boss","nodeType":"GroupFight"}]}})";
    if (guild)
        return std::make_shared<GuildInstanceContentData>(
            JsonUtilFacade::ReadFromJson<GuildInstanceContentData>(json));
    auto group = std::make_shared<GroupInstanceContentData>(
        JsonUtilFacade::ReadFromJson<GroupInstanceContentData>(json));
    // Only the plain group map gets a territory; the guild map returns above without one.
    group->territoryID = "ter02";
    return group;
}

// Opens group controllers for the player "me" with a teammate "mate" who stands on "a".
class GroupController : public WorldTest {
protected:
    std::shared_ptr<GroupInstanceController> Open(const std::string& node, const std::string& traveled,
                                                  const std::string& expires = "4102444800000",
                                                  bool guild = false) {
        // Read through the base type, where "__serializedType" picks the class. The cast below is
        // to a reference, so a state that is no group state throws instead of giving null.
        const auto state = JsonUtilFacade::ReadFromJson<std::shared_ptr<BaseInstanceStateData>>(
            R"({"__serializedType":")" +
            std::string(guild ? "GuildInstanceStateData" : "GroupInstanceStateData") +
            R"(","_id":"g1","contentID":"keep","phase":"Running","phaseExpirationDate":)" + expires +
            R"(,"runs":{"me":{"currentNode":")" + node + R"(","traveledNodes":[)" + traveled +
            R"(],"allies":[{"allyID":"ally_a","currentHealth":5}]},"mate":{"currentNode":"a"}}})");
        auto controller = std::make_shared<GroupInstanceController>();
        controller->Setup(
            GroupInstance::Create(GroupMap(guild), dynamic_cast<const BaseGroupInstanceStateData&>(*state)));
        return controller;
    }
    // Builds a poll answer that puts the teammate on the boss while the opened state has them on
    // "a", so a test can see which source a value came from. The completed nodes need their own
    // quotes, as above.
    static std::shared_ptr<VarnObject> Poll(const std::string& completed) {
        return JsonPayload("instspll", R"({"phase":"Running","phaseExpirationDate":4102444800000,
            "activePlayerCurrentNodes":{"me":"a","mate":"boss"},"completedNodes":[)" +
                                           completed + "]}");
    }
};

TEST_F(GroupController, AtMostOnePollIsOutAndAFailedOrLostOnePollsAgain) {
    const auto controller = Open("a", "");
    std::vector<std::string> teammates;
    controller->OnTeammateTravel.Add(
        [&](const std::map<std::string, std::string>& nodes) { teammates.push_back(nodes.at("mate")); });
    // Two ticks in a row, but the second finds a poll still unanswered and sends nothing.
    PollGroupTimer::OnPollGroupInstance().Raise();
    PollGroupTimer::OnPollGroupInstance().Raise();
    EXPECT_EQ(Sent(), std::vector<std::string>{"grpin_poll"});
    EXPECT_TRUE(controller->IsWaitingOnServer());
    Answer(Poll(""));
    EXPECT_EQ(teammates, std::vector<std::string>{"boss"});
    EXPECT_FALSE(controller->IsWaitingOnServer());

    PollGroupTimer::OnPollGroupInstance().Raise();
    AnswerError(5);
    EXPECT_FALSE(controller->IsWaitingOnServer()) << "a failed poll does not stop polling";
    PollGroupTimer::OnPollGroupInstance().Raise();
    // Five ticks would be too many to explain by count alone: of the four raised so far, the
    // second was swallowed, which leaves three requests.
    EXPECT_EQ(Sent().size(), 3u);
    Server::Instance()->OnConnectionLostEvent.Raise(ServerErrorCode());
    EXPECT_FALSE(controller->IsWaitingOnServer()) << "a poll lost with the connection counts as answered";
    // The timer's event is reached through a static function and not through the controller, so
    // the subscription has to be ended explicitly.
    controller->Dispose();
}

TEST_F(GroupController, ATeammatesCompletionLearntFromAPollBlocksTheBattle) {
    const auto controller = Open("a", "");
    PollGroupTimer::OnPollGroupInstance().Raise();
    Answer(Poll(R"("a")"));
    EXPECT_TRUE(controller->Instance()->IsNodeCompleted("a"));
    try {
        controller->StartNodeBattle();
        // Reached only when nothing was thrown, which would otherwise pass unnoticed.
        ADD_FAILURE() << "the battle started";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Battle node has already been completed by another player. Node id = a");
    }
    // The poll reported the teammate on the boss, but that position goes out with the travel event
    // and does not move the one asked for here, which stays "a" from the opened state.
    EXPECT_EQ(controller->GetCurrentNodeByCharID("mate")->NodeID(), "a")
        << "teammates stand where the model met them";
    EXPECT_EQ(controller->GetCurrentNodeByCharID("newcomer")->NodeID(), "a")
        << "unknown players stand with us";
    controller->Dispose();
}

TEST_F(GroupController, TheInstanceIsReadyWhenThePhaseExpiresOrTheBossFallsWhereWeTravelled) {
    // Fixes the server's time in milliseconds so the expiry can be tested at its edge: one second
    // earlier counts as expired, the very same moment does not.
    ServerTime::SetServerTime(TimeUtil::UnixTimeStampToDateTime(2'000'000'000'000));
    const struct {
        const char* traveled;
        const char* expires;
        const char* completed;
        bool ready;
    } cases[] = {
        {"", "1999999999000", "", true},
        {"", "2000000000000", "", false},
        {R"("boss")", "4102444800000", "", false},
        {"", "4102444800000", R"("boss")", false},
        {R"("boss")", "4102444800000", R"("boss")", true},
    };
    for (const auto& [traveled, expires, completed, ready] : cases) {
        // Opens with the far expiry each time; the expiry under test arrives with the poll state,
        // as it would in play. Apart from expiry, the boss must be both completed and among our
        // own travelled nodes, so either one alone is not enough.
        const auto controller = Open("a", traveled, "4102444800000");
        GroupInstancePollStateData poll = JsonUtilFacade::ReadFromJson<GroupInstancePollStateData>(
            std::string(R"({"phaseExpirationDate":)") + expires + R"(,"completedNodes":[)" + completed +
            "]}");
        controller->Instance();
        // The cast is unchecked and relies on Open having built a GroupInstance.
        std::static_pointer_cast<GroupInstance>(controller->Instance())->UpdateWithPollState(poll);
        EXPECT_EQ(controller->IsInstanceReadyToComplete(), ready)
            << traveled << " " << expires << " " << completed;
        controller->Dispose();
    }
}

TEST_F(GroupController, CompletionShowsTheResultWindowAndStopsPolling) {
    const auto controller = Open("boss", R"("boss")");
    PollGroupTimer::OnPollGroupInstance().Raise();
    // The party has travelled to the boss, so learning from this poll that it fell is enough to
    // send the completion.
    Answer(Poll(R"("a","boss")"));
    ASSERT_EQ(Sent().back(), "grpin_fin");
    auto answer = JsonPayload("itmr", "[]");
    // The server's verdict decides which window appears: a fallen boss still shows a failure when
    // this is false.
    answer->PutBool("instvic", false);
    Answer(answer);
    EXPECT_EQ(world->shown.back(), "failure 0 items");
    // Raises the timer once more after the completion; the last request must be something other
    // than a poll.
    PollGroupTimer::OnPollGroupInstance().Raise();
    EXPECT_EQ(SentOrQueued().back(), "trk_up") << "no poll after the completion";
    world->lastWindowClose();
    EXPECT_EQ(SentOrQueued().back(), "ter_get");
    controller->Dispose();
}

TEST_F(GroupController, AGuildInstanceSpendsHonorAndClosesToTheGuildOrHome) {
    const auto controller = Open("start", "", "4102444800000", true);
    controller->TravelToNode("a");
    // The same error code offers stamina in a solo run; the kind of instance decides which
    // currency is named.
    AnswerError(9);
    EXPECT_EQ(world->shown.back(), "choice Out of honor: Would you like to buy more honor? [Yes/No]");
    controller->CloseInstance();
    EXPECT_EQ(world->shown.back(), "guild?") << "without a guild the fallback goes home";
    controller->Dispose();
}

}  // namespace
}  // namespace corvel::testing

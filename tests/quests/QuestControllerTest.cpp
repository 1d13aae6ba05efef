/*
 * Follows quest actions from their source to the server and back. Battles, visited pages, closed
 * instances, inventory changes and the connection flow produce actions, which the controller keeps
 * pending until update_quests carries them, grouped by the quests that take them. The reply moves
 * quests to new phases, and an ended quest then either opens a loot window or sends loot_quest.
 * Only one batch may be unanswered at a time, so a test has to answer it before it can expect the
 * next.
 */
#include <gtest/gtest.h>

#include "QuestFixture.h"
#include "battle/core/Battle.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/server/ServerConnectionFlow.h"
#include "client/server/ServerResponseHandler.h"
#include "client/tracking/TrackingController.h"
#include "data/caches/ContentCaches.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "data/world/MapRecords.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "quests/Quest.h"
#include "quests/QuestController.h"
#include "quests/QuestListeners.h"
#include "quests/QuestStorage.h"
#include "world/WorldQuestHooks.h"
#include "world/controllers/SoloInstanceController.h"
#include "world/model/InstanceRun.h"

namespace corvel::testing {
namespace {

// Book order: wolves, hunt, gift, finished.
constexpr std::string_view QUESTS = R"([
  {"questContentID": "wolves_in_the_woods",
   "startCriteria": {"__serializedType": "AcceptQuestFromNPCCriteriaData", "npcID": "anton"},
   "completionCriteria": {"__serializedType": "CompleteBattleCriteriaData", "battleID": "b1", "count": 1},
   "endCriteria": {"__serializedType": "EndQuestWithNPCCriteriaData", "npcID": "anton"},
   "rewards": [{"item": {"itemType": 1, "itemID": "gold"}, "quantity": 50}]},
  {"questContentID": "hunt",
   "completionCriteria": {"__serializedType": "KillCompletionCriteriaData", "fighterTemplateIDs": ["wolf"],
                          "count": 2}},
  {"questContentID": "gift",
   "unlockCriterias": [{"__serializedType": "AutoQuestCriteriaData"},
                       {"__serializedType": "UnlockOnQuestCriteriaData", "questID": "finished"}]},
  {"questContentID": "finished",
   "completionCriteria": {"__serializedType": "CompleteBattleCriteriaData", "battleID": "b1", "count": 1}}
])";

std::string Batch(const VarnObject& payload) {
    return VarnObjectExtensions::GetJsonText(payload, "questprogupdates").value_or("<none>");
}

// With "[]" the reply changes no quest and serves only to end the wait for the server.
std::shared_ptr<VarnObject> States(std::string json) {
    return JsonPayload("queststates", std::move(json));
}

// Each test begins with one unlock action already pending, left by the constructor. That is why
// FireOffRequests has something to send even when the test has added nothing.
class QuestBatches : public QuestTest {
protected:
    QuestBatches() {
        // The states refer to quests by ID, so the content is loaded before them. The "gift" quest
        // gets no state and stays locked, which keeps its automatic unlock condition open to every
        // action.
        LoadQuests(QUESTS);
        StartBundleQuests("[" + State("wolves_in_the_woods", 2) + "," + State("hunt", 2) + "," +
                          State("finished", 5) + "]");
        controller = QuestController::Current();
    }

    // Builds a battle and announces it, but does not win it: the caller still has to raise
    // OnBattleWon.
    std::shared_ptr<Battle> WonBattle(std::string battleID) {
        auto content = std::make_shared<BattleContentData>();
        content->battleID = std::move(battleID);
        auto state = std::make_shared<BattleStateData>();
        // Gives both optional members a value that is empty, so the battle has neither allies nor
        // player abilities.
        state->allies.emplace();
        state->playerAbilities.emplace();
        BattleServices services;
        // The battle gets a pointer to the fixture's random generator and must not be used after
        // the fixture is gone.
        services.random = &app.Rng();
        auto battle = std::make_shared<Battle>(content, state, nullptr, false, services);
        // This announcement lets the quest side learn of the battle, so it has to come before the
        // win is raised.
        Corvel2::Instance().questEvents->BattleCreated(battle);
        return battle;
    }

    // The lookup result is dereferenced without a check, so the ID must belong to a quest in the
    // storage.
    Quest& ByID(const std::string& id) { return *controller->questStorage().ByID(id); }

    std::shared_ptr<QuestController> controller;
};

// Returns the base pointer type, so that different kinds of action fit into one braced list.
template <class T>
std::shared_ptr<IQuestActionData> Action() {
    return std::make_shared<T>();
}

TEST_F(QuestBatches, ActionsOfOneSecondLeaveInOneBatchListedPerQuestWithEndedQuestsLeftOut) {
    // The looted quest unlocked "gift" while the storage filled: its unlock action is pending.
    ASSERT_EQ(controller->PendingQuestActions().size(), 1u);
    auto won = std::make_shared<CompleteBattleQuestActionData>();
    won->battleID = "b1";
    auto kills = std::make_shared<KillCompletionQuestActionData>();
    kills->fighterTemplateIDs = {"wolf"};
    controller->AddPendingQuestActions({won, kills, Action<PurchaseQuestActionData>()});
    // After half a second the batch is still held back. The next run brings the total to 1.5
    // seconds, past the delay.
    Run(0.5);
    EXPECT_TRUE(Commands().empty());
    Run(1.0);
    ASSERT_EQ(Commands(), std::vector<std::string>{"update_quests"});
    // The unlock action stands twice under "gift" because both of its unlock conditions take it;
    // the other three are taken by the automatic one alone. The win also fits "finished", but that
    // quest is already looted and gets no entry. The keys follow the order in which queued actions
    // first reach a quest: the unlock reaches "gift", the win "wolves_in_the_woods" and the kill
    // "hunt".
    EXPECT_EQ(
        Batch(LastPayload()),
        R"({"gift":[{"__serializedType":"UnlockOnQuestActionData","questID":"finished"},)"
        R"({"__serializedType":"UnlockOnQuestActionData","questID":"finished"},)"
        R"({"__serializedType":"CompleteBattleQuestActionData","battleID":"b1"},)"
        R"({"__serializedType":"KillCompletionQuestActionData","battleID":""},)"
        R"({"__serializedType":"PurchaseQuestActionData","packageID":""}],)"
        R"("wolves_in_the_woods":[{"__serializedType":"CompleteBattleQuestActionData","battleID":"b1"}],)"
        R"("hunt":[{"__serializedType":"KillCompletionQuestActionData","battleID":""}]})")
        << "the locked quest's automatic condition takes every action, and an action goes once per model";
    EXPECT_TRUE(controller->PendingQuestActions().empty());
}

TEST_F(QuestBatches, AnActionThatNoQuestTakesIsDroppedWithoutARequest) {
    // The only condition left waits for quest "x", and there is no automatic one, so a start-up
    // action has nothing to count for.
    LoadQuests(R"([{"questContentID": "hunt", "unlockCriterias": [
        {"__serializedType": "UnlockOnQuestCriteriaData", "questID": "x"}]}])");
    controller->SetupQuestStorage({});
    controller->AddPendingQuestActions({Action<StartupQuestActionData>()});
    Run(2);
    EXPECT_TRUE(Commands().empty());
    EXPECT_FALSE(controller->HasQuestActionsPending());
}

TEST_F(QuestBatches, ActionsQueuedWhileARequestIsUnansweredLeaveTogetherAfterTheReply) {
    // Sends the unlock action left by the constructor, which is why it does not show up in the
    // second batch.
    controller->FireOffRequests();
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_TRUE(controller->IsWaitingOnServer());
    // Both actions are equal, and both must arrive: the batch does not merge duplicates.
    controller->AddPendingQuestActions({Action<StartupQuestActionData>(), Action<StartupQuestActionData>()});
    Run(3);
    EXPECT_EQ(Commands().size(), 1u) << "nothing leaves while the batch is unanswered";
    Answer("update_quests", States("[]"));
    EXPECT_FALSE(controller->IsWaitingOnServer());
    Run(1.2);
    ASSERT_EQ(Commands().size(), 2u);
    EXPECT_EQ(Batch(LastPayload()), R"({"gift":[{"__serializedType":"StartupQuestActionData"},)"
                                    R"({"__serializedType":"StartupQuestActionData"}]})");
}

TEST_F(QuestBatches, WinningABattleEndsTheQuestAndItsLootIsHeldAfterTheRewardWindow) {
    TrackingController::Instance()->SetInfo("p1");
    // Empties the queue first. Otherwise the pending unlock action would put "gift" at the front
    // of the next batch, and the check for position 0 would fail.
    controller->FireOffRequests();
    Answer("update_quests", States("[]"));
    const auto battle = WonBattle("b1");
    battle->OnBattleWon.Raise({}, {});
    Run(1.2);
    ASSERT_EQ(Commands().back(), "update_quests");
    // Only the start of the batch is compared; what follows the first quest is left open.
    EXPECT_EQ(
        Batch(LastPayload())
            .find(
                R"({"wolves_in_the_woods":[{"__serializedType":"CompleteBattleQuestActionData","battleID":"b1"}],)"),
        0u);
    EXPECT_EQ(controller->ServerRequestsPending(), 1) << "one batch for the win and the kills";
    // The quest has a reward, so reaching this phase opens a loot window and waits for the player
    // instead of sending loot_quest.
    Answer("update_quests", States("[" + State("wolves_in_the_woods", 4) + "]"));
    EXPECT_EQ(ByID("wolves_in_the_woods").Phase, QuestProgressionPhase::Ended);
    EXPECT_EQ(questViews->lootWindows, std::vector<std::string>{"wolves_in_the_woods"});
    ASSERT_FALSE(AnalyticsClients::Current().events.empty());
    const auto& [event, properties] = AnalyticsClients::Current().events.back();
    EXPECT_EQ(event, "quest_interaction");
    // Properties are counted from the end of the list, so a new one appended there would shift all
    // three checks. The rewards contain 50 gold and nothing else, hence 50 for gold and 0 for
    // experience.
    EXPECT_EQ(properties.back(), (std::pair<std::string, TrackingValue>{"xp_reward", std::int64_t{0}}));
    EXPECT_EQ(properties[properties.size() - 2],
              (std::pair<std::string, TrackingValue>{"gold_reward", std::int64_t{50}}));
    EXPECT_EQ(properties[properties.size() - 4],
              (std::pair<std::string, TrackingValue>{"action_type", std::string("Ended")}));

    controller->LootQuest("wolves_in_the_woods");  // The window's accept button.
    Frame();
    EXPECT_EQ(LastPayload().GetUtfString("questid"), "wolves_in_the_woods");
    auto loot = States("[" + State("wolves_in_the_woods", 5) + "]");
    // The gold comes into the inventory through this item state in the reply, not through the
    // quest's reward list.
    VarnObjectExtensions::PutJsonText(*loot, "invsr", R"({"items":[{"__serializedType":"ItemStateData",
        "quantity":50,"itemRef":{"itemType":1,"itemID":"gold"}}]})");
    Answer("loot_quest", loot);
    EXPECT_EQ(ByID("wolves_in_the_woods").Phase, QuestProgressionPhase::Looted);
    EXPECT_EQ(Corvel2::Instance().inventory().GetCurrency("gold"), 50);
}

TEST_F(QuestBatches, AnEndedQuestWithoutRewardsIsLootedAtOnceAlsoWhileTheStorageFills) {
    // Fills the storage a second time, now with "hunt" ended. That quest has no rewards, so the
    // loot request leaves during the fill and no window opens.
    StartBundleQuests("[" + State("hunt", 4) + "]");
    ASSERT_EQ(Commands(), std::vector<std::string>{"loot_quest"});
    EXPECT_EQ(LastPayload().GetUtfString("questid"), "hunt");
    EXPECT_TRUE(questViews->lootWindows.empty());
    // The answer arrives after the fill is over and must still reach the quest in the storage.
    Answer("loot_quest", States("[" + State("hunt", 5) + "]"));
    EXPECT_EQ(ByID("hunt").Phase, QuestProgressionPhase::Looted)
        << "the storage hears the answer of a loot sent while it filled";
}

TEST_F(QuestBatches, ARequestLostWithTheConnectionDoesNotStopTheBatchesOfTheNextSession) {
    controller->FireOffRequests();
    ASSERT_TRUE(controller->IsWaitingOnServer());
    // The post itself fails here, which is not the same as an error reply: the session ends and
    // update_quests never gets an answer.
    transport->posts.back()->Fail("503 Service Unavailable");
    Frame();
    ASSERT_FALSE(Server::Instance()->IsLoggedIn());

    LogIn();
    // Drops the posts of the old session, so Commands() lists only what the new one sends.
    transport->posts.clear();
    // Setting up the quests again has to clear the wait for the lost batch, or nothing would be
    // sent from here on.
    StartBundleQuests("[" + State("hunt", 2) + "]");
    EXPECT_FALSE(controller->IsWaitingOnServer());
    // "hunt" does not take this action; the automatic condition of the locked "gift" does, and so
    // there is a batch to send.
    controller->AddPendingQuestActions({Action<StartupQuestActionData>()});
    Run(1.2);
    EXPECT_EQ(Commands(), std::vector<std::string>{"update_quests"});
}

TEST_F(QuestBatches, AnErrorReplyIsRaisedToTheHandlersOfSendingTimeAndTheBatchIsNotQueuedAgain) {
    std::vector<std::int16_t> errors;
    auto owner = std::make_shared<int>();
    controller->OnUpdateQuestsError.Add(
        owner, [&errors](std::int16_t code, const auto&) { errors.push_back(code); });
    controller->FireOffRequests();
    // Added after the request has left, so it must stay silent for this reply. If it were called,
    // the list of errors would also contain -1.
    controller->OnUpdateQuestsError.Add(owner,
                                        [&errors](std::int16_t, const auto&) { errors.push_back(-1); });
    auto refusal = std::make_shared<VarnObject>();
    refusal->PutObj("err01", std::int16_t{14}, VarnDataType::Short);
    Answer("update_quests", refusal);
    EXPECT_EQ(errors, std::vector<std::int16_t>{14});
    EXPECT_FALSE(controller->IsWaitingOnServer());
    // Two seconds are more than the batch delay, so a refused batch that had been queued again
    // would show up as a second command.
    Run(2);
    EXPECT_EQ(Commands().size(), 1u);
}

TEST_F(QuestBatches, AReplyUnlockingMapsStoresThemAndAnnouncesTheTerritory) {
    controller->FireOffRequests();
    auto reply = States("[]");
    // In the reply, ter01 and pro01 give the highest territory and province, while ter02 and pro02
    // give the full lists. The map event is raised once for all four, and the toast names just the
    // territory.
    reply->PutUtfString("ter01", "t2");
    reply->PutUtfStringArray("ter02", {"t1", "t2"});
    reply->PutUtfString("pro01", "p2");
    reply->PutUtfStringArray("pro02", {"p1", "p2"});
    int unlocks = 0;
    auto& root = Corvel2::Instance();
    root.OnMapDataUnlock.Add([&unlocks] { ++unlocks; });
    Answer("update_quests", reply);
    EXPECT_EQ(root.highestUnlockedTerritory(), "t2");
    EXPECT_EQ(root.UnlockedTerritories, (std::vector<std::string>{"t1", "t2"}));
    EXPECT_EQ(root.highestUnlockedProvince(), "p2");
    EXPECT_EQ(root.UnlockedProvinces, (std::vector<std::string>{"p1", "p2"}));
    EXPECT_EQ(questViews->toasts, std::vector<std::string>{"t2"});
    EXPECT_EQ(unlocks, 1);
}

TEST_F(QuestBatches, OnlyTheShownProvincesStateReplacesTheCachedOne) {
    auto& cache = StateCaches::Instance().ProvinceCache;
    const auto answer = [this](std::string states) {
        controller->FireOffRequests();
        // Queues an action for the following call, since FireOffRequests needs something to send
        // each time. The first call uses the unlock action left by the constructor.
        controller->AddPendingQuestActions({Action<StartupQuestActionData>()});
        auto reply = States("[]");
        VarnObjectExtensions::PutJsonText(*reply, "prss", std::move(states));
        Answer("update_quests", reply);
    };
    answer(R"([{"provinceID":"p1","unlockedTerritories":[]}])");
    EXPECT_FALSE(cache.HasCachedData()) << "no province is shown";

    // The local pointer keeps the old state alive, so the replacement cannot reuse its address and
    // the comparison of pointers below is reliable.
    auto shown = std::make_shared<ProvinceStateData>();
    shown->provinceID = "p1";
    cache.StoreData(shown);
    // The first entry belongs to another province and is passed over. Of the two entries for p1
    // only the earlier one unlocks t2, which shows that it was the one stored.
    answer(R"([{"provinceID":"p2","unlockedTerritories":[]},
               {"provinceID":"p1","unlockedTerritories":[{"territoryID":"t2"}]},
               {"provinceID":"p1","unlockedTerritories":[]}])");
    ASSERT_NE(cache.GetCachedData(), shown);
    EXPECT_TRUE(cache.GetCachedData()->IsTerritoryUnlocked("t2")) << "the first state of the shown province";
}

TEST_F(QuestBatches, AVisitedPageSendsAtOnceWithEverythingPending) {
    // No frames are run before the check, so the batch cannot be waiting for the delay. It also
    // takes along the unlock action that was already pending.
    Corvel2::Instance().questEvents->PageVisited("quest_tracker");
    ASSERT_EQ(Commands(), std::vector<std::string>{"update_quests"});
    EXPECT_NE(Batch(LastPayload()).find("GoToPageQuestActionData"), std::string::npos);
    EXPECT_NE(Batch(LastPayload()).find("UnlockOnQuestActionData"), std::string::npos);
}

TEST_F(QuestBatches, EveryEndOfTheConnectionFlowQueuesTheStartUpAction) {
    auto* flow = ServerConnectionFlow::Instance();
    const auto before = controller->PendingQuestActions().size();
    // The flag differs between the two calls, yet each of them queues an action.
    flow->OnServerConnectionComplete.Raise(false);
    flow->OnServerConnectionComplete.Raise(true);
    ASSERT_EQ(controller->PendingQuestActions().size(), before + 2);
    // Applied to a reference to a polymorphic class, typeid gives the type of the actual object,
    // so this checks the exact kind of action.
    const IQuestActionData& last = *controller->PendingQuestActions().back();
    EXPECT_EQ(typeid(last), typeid(StartupQuestActionData));
}

TEST_F(QuestBatches, TheWorldHearsOfQuestPhasesAndQueuesEachClosedInstanceWithItsCompletedNodes) {
    auto* hooks = WorldQuestHooks::Current();
    ASSERT_NE(hooks, nullptr);
    // Only "wolves_in_the_woods" and "hunt" are in this phase; "finished" is looted and "gift" is
    // locked.
    const auto started = hooks->QuestsByPhases({QuestProgressionPhase::Started});
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].questID, "wolves_in_the_woods");

    auto instances = std::make_shared<SoloInstanceController>();
    hooks->SetupInstanceCompleteListener(*instances);
    // The repeated setup is deliberate: with two listeners attached, the event below would add two
    // actions.
    hooks->SetupInstanceCompleteListener(*instances);
    InstanceRunStateData record;
    // The queued action must list these nodes, which it can get only from the run passed along
    // with the event.
    record.completedNodes = {"1", "boss"};
    auto content = std::make_shared<SoloInstanceContentData>();
    content->instanceID = "p1_t1_a2";
    SoloInstanceStateData instanceState;
    instanceState.id = "run-1";
    const auto instance = SoloInstance::Create(content, instanceState);
    const auto run = std::make_shared<InstanceRun>(record, instance);
    const auto before = controller->PendingQuestActions().size();
    instances->onInstanceCompleteQuest.Raise("p1_t1_a2", run);
    ASSERT_EQ(controller->PendingQuestActions().size(), before + 1) << "set up twice, heard once";
    const auto& closed =
        dynamic_cast<const InstanceCompleteQuestActionData&>(*controller->PendingQuestActions().back());
    EXPECT_EQ(closed.instanceID, "p1_t1_a2");
    EXPECT_EQ(closed.completedNodeIDs, (std::vector<std::string>{"1", "boss"}));
    // After the cleanup the same event must add nothing, so the count stays where the first one
    // left it.
    hooks->CleanupInstanceCompleteListener(*instances);
    instances->onInstanceCompleteQuest.Raise("p1_t1_a2", run);
    EXPECT_EQ(controller->PendingQuestActions().size(), before + 1);
}

TEST_F(QuestBatches, ARepeatedItemListDoesNotCountAnItemTwice) {
    auto& root = Corvel2::Instance();
    controller->FireOffRequests();
    Answer("update_quests", States("[]"));
    const auto items = JsonPayload("itms", R"([{"__serializedType":"ItemStateData","quantity":1,
        "itemRef":{"itemType":1,"itemID":"gold"}}])");
    Server::Response()->OnServerResponse("inv_getlist", items);
    Server::Response()->OnServerResponse("inv_getlist", items);
    // Together with the two item lists this gives the listener several chances to attach to the
    // same inventory.
    root.collectItemListener->Setup(root.inventory());
    controller->AddPendingQuestActions({});
    // Taken after the setup, so actions queued by the item lists are not counted as part of the
    // gain.
    const auto before = controller->PendingQuestActions().size();
    // One update of an item that is already held must add exactly one action; each extra
    // attachment would add another.
    root.inventory().UpdateOrAddItem(root.inventory().GetItem<CurrencyItem>("gold"));
    EXPECT_EQ(controller->PendingQuestActions().size(), before + 1);
}

}  // namespace
}  // namespace corvel::testing

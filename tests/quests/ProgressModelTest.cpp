/*
 * Tests the progress models on their own, without a controller or a server. Criteria become a
 * model through ToProgressModel, ProgressAffectedBy tells whether an action counts, and SetState
 * applies a progress record as the server would send it. ProgressAffectedBy is more than a query:
 * the collecting and instance models remember what they have taken, so the order of the calls in
 * those tests matters. The model for accepting at an NPC is obtained from a Quest, since it must
 * know which quest it belongs to.
 */
#include <gtest/gtest.h>

#include "QuestFixture.h"
#include "data/codex/Codex.h"
#include "data/world/InstanceContentData.h"
#include "foundation/json/JsonUtilFacade.h"
#include "quests/Quest.h"
#include "quests/QuestProgress.h"

namespace corvel::testing {
namespace {

// The concrete criteria class is picked by the type tag in the JSON. No quest is passed on, so
// this helper suits only models that do not compare a quest ID.
std::shared_ptr<IQuestProgress> Model(std::string_view criteriaJson) {
    const auto criteria = JsonUtilFacade::ReadFromJson<std::shared_ptr<IQuestCriteriaData>>(criteriaJson);
    return ToProgressModel(*criteria);
}

std::shared_ptr<IQuestActionData> Act(std::string_view actionJson) {
    return JsonUtilFacade::ReadFromJson<std::shared_ptr<IQuestActionData>>(actionJson);
}

// The template IDs are set on the object directly. The serialized form of this action, as the
// batches in QuestControllerTest show it, lists a battle ID but no templates.
std::shared_ptr<KillCompletionQuestActionData> Kills(std::vector<std::string> templates) {
    auto action = std::make_shared<KillCompletionQuestActionData>();
    action->fighterTemplateIDs = std::move(templates);
    return action;
}

// The item ID is always "pelt", so two actions can differ only in item type and quantity.
std::shared_ptr<CollectItemQuestActionData> Holding(ItemType type, std::int64_t quantity) {
    auto action = std::make_shared<CollectItemQuestActionData>();
    action->itemQtyRef = ItemQtyRef(ItemContentRef(type, "pelt"), quantity);
    return action;
}

using ProgressModel = QuestTest;

// Two rows are meant to fail: one NPC ID differs only in letter case, and one kill action carries
// the right battle ID but is of another kind. A battle with a target of 3 is still taken after a
// single win, as progress does not need to reach the target.
TEST_F(ProgressModel, EachModelTakesOnlyItsExactKindWithEqualIds) {
    const struct {
        std::string_view criteria, action;
        bool taken;
    } cases[] = {
        {R"({"__serializedType":"AutoQuestCriteriaData"})",
         R"({"__serializedType":"StartupQuestActionData"})", true},
        {R"({"__serializedType":"TalkToNPCQuestCriteriaData","npcID":"n"})",
         R"({"__serializedType":"TalkToNPCQuestActionData","npcID":"n"})", true},
        {R"({"__serializedType":"TalkToNPCQuestCriteriaData","npcID":"n"})",
         R"({"__serializedType":"TalkToNPCQuestActionData","npcID":"N"})", false},
        {R"({"__serializedType":"GoToPageQuestCriteriaData","pageID":"quest_tracker"})",
         R"({"__serializedType":"GoToPageQuestActionData","pageID":"quest_tracker"})", true},
        {R"({"__serializedType":"PurchaseQuestCriteriaData","packageID":"p"})",
         R"({"__serializedType":"PurchaseQuestActionData","packageID":"p"})", true},
        {R"({"__serializedType":"CompleteBattleCriteriaData","battleID":"b","count":3})",
         R"({"__serializedType":"CompleteBattleQuestActionData","battleID":"b"})", true},
        {R"({"__serializedType":"CompleteBattleCriteriaData","battleID":"b","count":3})",
         R"({"__serializedType":"KillCompletionQuestActionData","battleID":"b"})", false},
        {R"({"__serializedType":"UnlockOnQuestCriteriaData","questID":"q"})",
         R"({"__serializedType":"UnlockOnQuestActionData","questID":"q"})", true},
    };
    // Every row builds a fresh model, so nothing taken in one row can affect the next.
    for (const auto& row : cases)
        EXPECT_EQ(Model(row.criteria)->ProgressAffectedBy(*Act(row.action)), row.taken)
            << row.criteria << " / " << row.action;
}

TEST_F(ProgressModel, NPCModelsMatchBothTheNPCAndTheirOwnQuest) {
    LoadQuests(R"([{"questContentID":"Q",
        "startCriteria":{"__serializedType":"AcceptQuestFromNPCCriteriaData","npcID":"N"}}])");
    const auto quest = Quest::Create(Codex::QuestBook().Lookup("Q"));
    // The phase selects which criteria are current. Unlocked makes the start criteria the first
    // progression, and at(0) throws if there is none.
    quest->Phase = QuestProgressionPhase::Unlocked;
    const auto accept = quest->GetCurrentPhaseProgressions().at(0);
    const auto action = [](std::string npc, std::string questID) {
        auto made = std::make_shared<AcceptQuestFromNPCQuestActionData>();
        made->npcID = std::move(npc);
        made->questID = std::move(questID);
        return made;
    };
    // The first two actions each get one of the two IDs wrong, and only the full match is taken.
    EXPECT_FALSE(accept->ProgressAffectedBy(*action("N", "P")));
    EXPECT_FALSE(accept->ProgressAffectedBy(*action("M", "Q")));
    EXPECT_TRUE(accept->ProgressAffectedBy(*action("N", "Q")));
    BooleanQuestProgressData done;
    done.done = true;
    // Once the record says done, the same action that matched a moment ago is refused.
    accept->SetState(&done);
    EXPECT_FALSE(accept->ProgressAffectedBy(*action("N", "Q")));
}

TEST_F(ProgressModel, KillsCountUntilTheServersCountReachesTheTarget) {
    auto kill = Model(
        R"({"__serializedType":"KillCompletionCriteriaData","fighterTemplateIDs":["A","B"],"count":2})");
    // One matching template is enough: C is unknown to the criteria, but B is listed.
    EXPECT_TRUE(kill->ProgressAffectedBy(*Kills({"C", "B"})));
    EXPECT_FALSE(kill->ProgressAffectedBy(*Kills({"C"})));
    CountQuestProgressData count;
    // The record reaches the target of 2, so even a listed template no longer counts.
    count.count = 2;
    kill->SetState(&count);
    EXPECT_FALSE(kill->ProgressAffectedBy(*Kills({"A"})));
    BooleanQuestProgressData otherKind;
    // If a record of the wrong kind reset the count to 0, the kill of A below would be taken
    // again.
    kill->SetState(&otherKind);
    EXPECT_FALSE(kill->ProgressAffectedBy(*Kills({"A"}))) << "a record of the other kind changes nothing";
}

TEST_F(ProgressModel, CollectingCountsHeldQuantitiesOfTheSameTypeUpToTheTarget) {
    auto collect = Model(
        R"({"__serializedType":"CollectItemQuestCriteriaData","itemQty":{"item":{"itemType":2,"itemID":"pelt"},"quantity":10}})");
    // Done() is read through the concrete class. A cast to a reference throws if the model is of
    // another type, which fails the test at this line.
    auto& model = dynamic_cast<CollectItemQuestProgress&>(*collect);
    CountQuestProgressData seven;
    // With 7 of 10 held, the two refused actions must leave the count alone. Taking 5 then gives
    // 12, which passes the target, so a further 5 is refused.
    seven.count = 7;
    collect->SetState(&seven);
    EXPECT_FALSE(collect->ProgressAffectedBy(*Holding(ItemType::Currency, 5))) << "another type, same id";
    EXPECT_FALSE(collect->ProgressAffectedBy(*Holding(ItemType::Equipment, 0))) << "an item removed";
    EXPECT_TRUE(collect->ProgressAffectedBy(*Holding(ItemType::Equipment, 5)));
    EXPECT_TRUE(model.Done());
    EXPECT_FALSE(collect->ProgressAffectedBy(*Holding(ItemType::Equipment, 5)));

    CountQuestProgressData huge;
    // Adding 9000 to a count one below the largest 64-bit value would overflow a signed integer.
    // Stopping at the maximum gives exactly the target used here, so the model is done.
    huge.count = std::numeric_limits<std::int64_t>::max() - 1;
    auto wide = Model(
        R"({"__serializedType":"CollectItemQuestCriteriaData","itemQty":{"item":{"itemType":2,"itemID":"pelt"},"quantity":9223372036854775807}})");
    wide->SetState(&huge);
    EXPECT_TRUE(wide->ProgressAffectedBy(*Holding(ItemType::Equipment, 9000))) << "the sum saturates";
    EXPECT_TRUE(dynamic_cast<CollectItemQuestProgress&>(*wide).Done());
}

TEST_F(ProgressModel, AnInstanceCountsOnceAndOnlyWithItsBossNodeCompleted) {
    auto tutorial = std::make_shared<SoloInstanceContentData>();
    tutorial->instanceID = "p1_t1_a2";
    // An action brings only the IDs of completed nodes. Which of them is the boss is written in
    // this map data, so the content must be in the codex before the model is asked.
    tutorial->instanceMapData.bossNode = "boss";
    for (const auto* id : {"1", "boss"}) {
        InstanceNodeData node;
        node.nodeID = id;
        tutorial->instanceMapData.nodes.push_back(node);
    }
    SoloInstanceBook::Content instances;
    instances.insert_or_assign("p1_t1_a2", tutorial);
    Codex::SoloInstanceBook().SetContent(std::move(instances));
    auto instance =
        Model(R"({"__serializedType":"InstanceCompleteQuestCriteriaData","instanceID":"p1_t1_a2"})");
    const auto closed = [](std::vector<std::string> nodes, std::string id = "p1_t1_a2") {
        auto action = std::make_shared<InstanceCompleteQuestActionData>();
        action->instanceID = std::move(id);
        action->completedNodeIDs = std::move(nodes);
        return action;
    };
    // First the boss node is missing, then the instance ID is wrong. The complete run is taken
    // once, and the identical action after it is refused because the model remembers the first.
    EXPECT_FALSE(instance->ProgressAffectedBy(*closed({"1"})));
    EXPECT_FALSE(instance->ProgressAffectedBy(*closed({"boss"}, "unknown")));
    EXPECT_TRUE(instance->ProgressAffectedBy(*closed({"1", "boss"})));
    EXPECT_FALSE(instance->ProgressAffectedBy(*closed({"1", "boss"})));
}

}  // namespace
}  // namespace corvel::testing

/*
 * Checks the instance models that combine a content map with a server state. `Map` builds content
 * from a short edge text, `SoloState` parses JSON, and `Create` joins the two. The tests then ask
 * the instance about reachable nodes, completion, its run and its allies, and feed it newer states
 * or polls. Updates keep existing run and ally objects where the new data still fits them, which
 * is checked by comparing pointers.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "data/codex/Codex.h"
#include "foundation/json/JsonUtilFacade.h"
#include "world/model/GroupInstance.h"
#include "world/model/InstanceRun.h"
#include "world/model/SoloInstance.h"

namespace corvel::testing {
namespace {

/// A map from "a>b,c b>c" text: each word is a node and the ids after ">" its next nodes.
std::shared_ptr<SoloInstanceContentData> Map(std::string_view edges, std::string start = "a",
                                             std::string boss = "") {
    auto content = std::make_shared<SoloInstanceContentData>();
    content->instanceID = "inst";
    content->territoryID = "ter01";
    content->instanceMapData.startNode = std::move(start);
    content->instanceMapData.bossNode = std::move(boss);
    std::size_t at = 0;
    // In "a>b,c c" the first word gives node a with next nodes b and c, the second gives c with
    // none. A trailing space is harmless because the loop ends there, but a doubled one would add
    // a node with an empty id.
    while (at < edges.size()) {
        auto end = edges.find(' ', at);
        if (end == std::string_view::npos) end = edges.size();
        const auto word = edges.substr(at, end - at);
        InstanceNodeData node;
        const auto arrow = word.find('>');
        // Without an arrow, `arrow` is npos and `substr` takes the whole word.
        node.nodeID = std::string(word.substr(0, arrow));
        node.nodeType = InstanceNodeType::Fight;
        if (arrow != std::string_view::npos) {
            auto rest = word.substr(arrow + 1);
            while (!rest.empty()) {
                const auto comma = rest.find(',');
                node.nextNodes.emplace_back(rest.substr(0, comma));
                rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            }
        }
        content->instanceMapData.nodes.push_back(std::move(node));
        at = end + 1;
    }
    return content;
}

std::string Joined(const std::set<std::string>& ids) {
    std::string text;
    // A set iterates in sorted order, so the text doesn't depend on the order of the walk.
    for (const auto& id : ids) text += (text.empty() ? "" : ",") + id;
    return text;
}

SoloInstanceStateData SoloState(std::string_view json) {
    return JsonUtilFacade::ReadFromJson<SoloInstanceStateData>(json);
}

using InstanceModel = WorldTest;

// The start belongs to the result only when a path leads back to it: from a, "a>b b>a" gives a and
// b, while "a>b b>c c" gives b and c. In the fifth case d points to x, which is no node of the
// map, so x is left out.
TEST_F(InstanceModel, ReachabilityFollowsEveryPathEndsOnCyclesAndIsCached) {
    const struct {
        const char* map;
        const char* from;
        const char* reached;
    } cases[] = {
        {"a>b b>c c", "a", "b,c"},
        {"a>b b>c c", "c", ""},
        {"a>b b>c c", "b", "c"},
        {"a>b b>a", "a", "a,b"},
        {"a>b,c b>d c>d d>x", "a", "b,c,d"},
        {"a>a", "a", "a"},
    };
    for (const auto& [map, from, reached] : cases) {
        const auto instance = SoloInstance::Create(Map(map), SoloState(R"({"_id":"i1"})"));
        EXPECT_EQ(Joined(instance->GetReachableNodes(from)), reached) << map << " from " << from;
        EXPECT_EQ(&instance->GetReachableNodes(from), &instance->GetReachableNodes(from)) << "cached";
    }
    const auto chain = SoloInstance::Create(Map("a>b b>c c"), SoloState(R"({"_id":"i1"})"));
    // The target comes first and the origin second: a can't be reached from b, but c can be
    // reached from a.
    EXPECT_FALSE(chain->IsNodeReachableFrom("a", "b"));
    EXPECT_TRUE(chain->IsNodeReachableFrom("c", "a"));
}

// The chain has 20,001 nodes, and from n0 the other 20,000 are reached. A walk with one stack
// frame per node could exhaust the stack at this depth.
TEST_F(InstanceModel, AVeryLongChainIsWalkedWithoutRecursion) {
    std::string map;
    for (int i = 0; i < 20000; ++i) map += "n" + std::to_string(i) + ">n" + std::to_string(i + 1) + " ";
    map += "n20000";
    const auto instance = SoloInstance::Create(Map(map, "n0"), SoloState(R"({"_id":"i1"})"));
    EXPECT_EQ(instance->GetReachableNodes("n0").size(), 20000u);
}

TEST_F(InstanceModel, PathSegmentsListEachNodesEdgesInMapOrder) {
    const auto instance = SoloInstance::Create(Map("a>b,c b>c c"), SoloState(R"({"_id":"i1"})"));
    const std::vector<PathSegment> expected{{"a", "b"}, {"a", "c"}, {"b", "c"}};
    EXPECT_EQ(instance->GetAllPathSegments(), expected);
}

TEST_F(InstanceModel, ConstructionRefusesAMissingIdAndATwiceNamedNode) {
    // This state has no `_id`. In the next line the id is present, but the map names a twice,
    // which would make a lookup by node id ambiguous.
    EXPECT_THROW(SoloInstance::Create(Map("a b"), SoloState("{}")), std::invalid_argument);
    EXPECT_THROW(SoloInstance::Create(Map("a a"), SoloState(R"({"_id":"i1"})")), std::invalid_argument);
}

TEST_F(InstanceModel, StateRecordsReadTheServersKeys) {
    const auto solo = SoloState(R"({"_id":"i1","id":"wrong","nodeCompletionCounters":{"a":0,"b":2},
                                    "cachedContentData":{"x":1},"firstTimeComplete":true})");
    EXPECT_EQ(solo.id, "i1");
    EXPECT_EQ(solo.CompletedNodes(), (std::vector<std::string>{"a", "b"})) << "a count of 0 is listed";
    EXPECT_EQ(solo.InstanceRef().ToString(), "[ Solo, i1 ]");

    // The type tag picks the class created behind the base pointer. An unknown tag yields a null
    // pointer instead of an exception, so the result must be tested before use.
    const auto tagged = JsonUtilFacade::ReadFromJson<std::shared_ptr<BaseInstanceStateData>>(
        R"({"__serializedType":"GuildInstanceStateData","_id":"g","runs":{"other":{"currentNode":"x"}}})");
    ASSERT_TRUE(std::dynamic_pointer_cast<GuildInstanceStateData>(tagged));
    EXPECT_EQ(tagged->InstanceRef(), InstanceRef(InstanceType::Guild, "g"));
    EXPECT_EQ(tagged->CurrentRun(), nullptr) << "runs without the local character give no current run";
    EXPECT_FALSE(JsonUtilFacade::ReadFromJson<std::shared_ptr<BaseInstanceStateData>>(
        R"({"__serializedType":"NoSuchState","_id":"g"})"));
}

// Of five nodes the start is left out of the divisor, giving 4. Earlier runs contribute b and c,
// since d was counted 0 times, and the current run adds d: 3 of 4. With one node the divisor would
// be 0, and the result is set to 0 instead.
TEST_F(InstanceModel, SoloCompletionCountsEarlierAndThisRunsNodesOverAllButTheStart) {
    const auto instance =
        SoloInstance::Create(Map("a>b b>c c>d d>e e", "a", "e"),
                             SoloState(R"({"_id":"i1","nodeCompletionCounters":{"b":1,"c":3,"d":0},
                      "currentRun":{"currentNode":"d","completedNodes":["d"]}})"));
    EXPECT_FLOAT_EQ(instance->InstanceCompletionPercentage(), 3.0f / 4.0f);
    EXPECT_TRUE(instance->IsNodeCompleted("a")) << "the start node";
    EXPECT_TRUE(instance->GetWasCompletedPreviously("a"));
    EXPECT_FALSE(instance->GetWasCompletedPreviously("d")) << "counted 0 times";
    EXPECT_TRUE(instance->IsNodeCompleted("d"));
    EXPECT_FALSE(instance->IsNodeCompleted("b")) << "only this run's nodes count for travel";

    const auto single =
        SoloInstance::Create(Map("a"), SoloState(R"({"_id":"i1","currentRun":{"completedNodes":["a"]}})"));
    EXPECT_EQ(single->InstanceCompletionPercentage(), 0.0f) << "a one-node map divides by nothing";
}

// A state without a run drops the run object, the next state with one makes it, and a further one
// changes that same object. A pointer to the run must therefore not be kept across a state that
// has none.
TEST_F(InstanceModel, TheRunIsClearedMadeAndThenUpdatedInPlace) {
    const auto instance =
        SoloInstance::Create(Map("a>b b"), SoloState(R"({"_id":"i1","currentRun":{"currentNode":"a"}})"));
    instance->UpdateState(SoloState(R"({"_id":"i1"})"));
    EXPECT_FALSE(instance->Run());
    instance->UpdateState(SoloState(R"({"_id":"i1","currentRun":{"currentNode":"a"}})"));
    const auto* made = instance->Run().get();
    instance->UpdateState(SoloState(R"({"_id":"i1","currentRun":{"currentNode":"b"}})"));
    EXPECT_EQ(instance->Run().get(), made);
    EXPECT_EQ(instance->Run()->CurrentNodeID(), "b");
}

// An empty party counts as dead, negative health counts like zero, and a single ally at 1 keeps
// the team alive.
TEST_F(InstanceModel, ATeamIsDeadWithoutAnAllyAboveZeroHealth) {
    const struct {
        const char* allies;
        bool dead;
    } cases[] = {{"[]", true},
                 {R"([{"allyID":"x","currentHealth":0},{"allyID":"y","currentHealth":-3}])", true},
                 {R"([{"allyID":"x","currentHealth":0},{"allyID":"y","currentHealth":1}])", false}};
    for (const auto& [allies, dead] : cases) {
        const auto instance = SoloInstance::Create(
            Map("a"), SoloState(std::string(R"({"_id":"i1","currentRun":{"allies":)") + allies + "}}"));
        EXPECT_EQ(instance->Run()->IsTeamDead(), dead) << allies;
    }
}

TEST_F(InstanceModel, AllyRefreshKeepsThePartyButTakesANewOne) {
    const auto instance = SoloInstance::Create(Map("a"), SoloState(R"({"_id":"i1","currentRun":{"allies":[
            {"allyID":"x","currentHealth":5,"maxHealth":50},{"allyID":"y","currentHealth":6,"maxHealth":60}]}})"));
    auto& run = *instance->Run();
    const auto* first = run.Allies()[0].get();
    // The records come in reverse order, yet x still gets 15, so matching goes by ally id and not
    // by position. The sent maximum of 99 is ignored, and total health follows the kept 50.
    run.UpdateAllyStates(
        {InstanceAllyData("", "y", 1, 16, 99, {}), InstanceAllyData("", "x", 1, 15, 99, {})});
    ASSERT_EQ(run.Allies().size(), 2u);
    EXPECT_EQ(run.Allies()[0].get(), first) << "the same party is updated, not rebuilt";
    EXPECT_EQ(run.Allies()[0]->CurrentHealth(), 15);
    EXPECT_EQ(run.Allies()[0]->MaxHealth(), 50) << "only health changes";
    EXPECT_EQ(run.Allies()[0]->GetTotalStat(StatType::Health), 50);

    // Adding z changes the party, so the allies are built anew and the maximum of 9 takes hold.
    // Pointers such as `first` must not be used past this point.
    run.UpdateAllyStates({InstanceAllyData("", "x", 1, 1, 9, {}), InstanceAllyData("", "y", 1, 2, 9, {}),
                          InstanceAllyData("", "z", 1, 3, 9, {})});
    ASSERT_EQ(run.Allies().size(), 3u);
    EXPECT_EQ(run.Allies()[2]->AllyID(), "z");
    EXPECT_EQ(run.Allies()[0]->MaxHealth(), 9) << "a new party is built from the records";
}

TEST_F(InstanceModel, AGroupReadsItsRunsOnceAndTakesPollsForTheGroupsNodes) {
    auto content = std::make_shared<GroupInstanceContentData>();
    content->instanceID = "grp";
    content->instanceMapData = Map("a>b b>c c", "a", "c")->instanceMapData;
    const auto state = JsonUtilFacade::ReadFromJson<GroupInstanceStateData>(
        R"({"_id":"g1","contentID":"grp","completedNodes":["b"],"runs":{"me":{"currentNode":"a"},"mate":{"currentNode":"b"}}})");
    const auto instance = GroupInstance::Create(content, state);
    ASSERT_TRUE(instance->Run());
    EXPECT_NE(instance->Run(), instance->Runs().at("me")) << "the local run is an object of its own";
    EXPECT_TRUE(instance->IsNodeCompleted("b"));
    // Only b of three nodes is complete. The start stays in the divisor, unlike in a solo
    // instance, so the result is 1/3 and not 1/2.
    EXPECT_FLOAT_EQ(instance->InstanceCompletionPercentage(), 1.0f / 3.0f)
        << "group runs divide by every node";
    EXPECT_EQ(instance->CostType(), "stamina");

    GroupInstancePollStateData poll;
    poll.completedNodes = {"b", "c"};
    instance->UpdateWithPollState(poll);
    EXPECT_TRUE(instance->IsNodeCompleted("c"));
    EXPECT_EQ(instance->Runs().at("mate")->CurrentNodeID(), "b") << "polls leave the runs";
}

TEST_F(InstanceModel, FormationStatBuffsBoostEveryAllyAndATeammatesUnownedAllyAddsNoBonus) {
    // The book must know the ally, because its base stats come from there: attack is 40 at level
    // 1, and the flat buff makes it 45. With the 1.05 factor health would be 420, but the total
    // stays at the recorded maximum of 400, and the current 300 plays no part.
    Book<AllyContentData>::Content allies;
    auto ally = std::make_shared<AllyContentData>();
    ally->baseStats.baseHealth = 400;
    ally->baseStats.basePhysicalAttack = 40;
    allies.try_emplace("stranger", ally);
    Codex::AllyBook().SetContent(std::move(allies));
    // A formation that adds 5 physical attack and one that multiplies health, which the run ignores.
    const auto instance = SoloInstance::Create(Map("a"), SoloState(R"({"_id":"i1","currentRun":{
        "formationBuffs":[
          {"__serializedType":"BuffEffectData","duration":-1,"buffType":"Stat",
           "statMod":{"stat":"PhysicalAttack","value":5,"type":"AddStatModifier"}},
          {"__serializedType":"BuffEffectData","duration":-1,"buffType":"Stat",
           "statMod":{"stat":"Health","value":1.05,"type":"MultiplyStatModifier"}}],
        "allies":[{"allyID":"stranger","level":1,"currentHealth":300,"maxHealth":400}]}})"));
    const auto& boosted = *instance->Run()->Allies()[0];
    EXPECT_EQ(boosted.GetBaseStat(StatType::PhysicalAttack), 40);
    EXPECT_EQ(boosted.GetTotalStat(StatType::PhysicalAttack), 45) << "not owned: no item bonus, and no crash";
    EXPECT_EQ(boosted.GetTotalStat(StatType::Health), 400) << "health is the run's maximum";
}

}  // namespace
}  // namespace corvel::testing

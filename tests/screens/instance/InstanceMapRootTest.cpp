/*
 * Builds the solo map screen around a run written out as JSON, then checks what the screen derived
 * from it: node view models, path states, the marker's place and the answer to taps. The fixture's
 * constructor does the whole set-up, from parsing content and state through loading the scene to
 * one first frame, so the tests only read or click. Their expected values follow from the two JSON
 * texts and have to change along with them.
 */
#include <gtest/gtest.h>

#include "data/world/InstanceContentData.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/ResourceStore.h"
#include "foundation/json/JsonUtilFacade.h"
#include "screens/shop/currency/CurrencyBar.h"
#include "screens/world/instance/InstanceMapScreen.h"
#include "screens/world/instance/InstanceNodeView.h"
#include "screens/world/instance/InstancePaths.h"
#include "screens/world/instance/InstancePlayerMovement.h"
#include "screens/world/instance/InstanceScenes.h"
#include "screens/world/instance/PlayerAvatarViewController.h"
#include "ui/PackageSupport.h"
#include "world/controllers/SoloInstanceController.h"
#include "world/model/SoloInstance.h"
#include "world/records/InstanceStateData.h"

namespace corvel::testing {
namespace {

/// The solo map screen set up from its scene file with a run in which the party went start, side.
class SoloMapRootTest : public PackageTest {
protected:
    SoloMapRootTest() {
        // The map forks at the start: one way leads over the fight to the boss, the other ends in
        // the side room, which has no next nodes. The tests need that dead end for a tap that
        // cannot lead anywhere.
        const auto content = std::make_shared<SoloInstanceContentData>(
            JsonUtilFacade::ReadFromJson<SoloInstanceContentData>(R"({
            "instanceID":"crypt","territoryID":"ter01",
            "instanceMap":{"startNode":"start","bossNode":"boss","bossTemplateID":"ghoul","viewWidth":8,"viewHeight":5,
              "nodes":[
                {"nodeID":"start","nodeType":"Empty","positionX":-4,"nextNodes":["fight","side"]},
                {"nodeID":"fight","nodeType":"Fight","positionX":0,"positionY":2,"cost":2,"nextNodes":["boss"]},
                {"nodeID":"side","nodeType":"Treasure","positionX":0,"positionY":-2},
                {"nodeID":"boss","nodeType":"Fight","positionX":4,"cost":4}]}})"));
        // Earlier runs and the present one are told apart here: the counters say that the fight
        // was completed once before, while currentRun holds only what happened this time. The
        // fight must thus show as previously completed but not as complete.
        const auto state = JsonUtilFacade::ReadFromJson<SoloInstanceStateData>(
            R"({"__serializedType":"SoloInstanceStateData","_id":"run1","contentID":"crypt",
                "nodeCompletionCounters":{"fight":1},
                "currentRun":{"currentNode":"side","completedNodes":["side"],"traveledNodes":["start","side"],
                              "allies":[{"allyID":"ally_a","currentHealth":10,"maxHealth":10}]}})");
        // The map shows the currency bar, which start-up brings in first.
        auto bar = CurrencyBar::LoadAsync();
        // Loading is asynchronous, so the bar has to be finished before the scene that uses it is
        // loaded.
        WaitUntil([&] { return bar.IsDone(); }, "the currency bar to load");
        scene = std::make_shared<SoloInstanceScene>(content, state,
                                                    std::make_shared<NormalSoloInstanceUpdateStrategy>());
        auto roots = engine::SceneLoader(app.Resources())
                         .LoadScene(*app.Resources().Locate("Scenes/SoloInstance", {".xml"}));
        // All roots join the active scene before any is set up; the second loop then looks for the
        // one that carries the screen's component.
        for (auto& root : roots) app.ActiveScene().AddRoot(root);
        for (auto& root : roots)
            if (auto* found = root->GetComponent<SoloInstanceUIAssetRoot>()) screen = found;
        UIAssetRoot<>::Setup(screen->Owner(), scene, false);
        // One frame lets the components of the freshly added roots run before a test looks at
        // them.
        Frame();
    }

    const InstanceNodeViewModel& Node(const std::string& id) const {
        return *screen->NodeViewModels().at(id);
    }
    // Matches the direction as well as the ends: asking for a path backwards counts as not found.
    InstancePathState Path(const std::string& from, const std::string& to) const {
        for (const auto& path : screen->PathViewModels())
            if (path->startNodeID == from && path->endNodeID == to) return path->State;
        // ADD_FAILURE marks the test as failed but does not leave the function, so a value still
        // has to be returned. The fatal ASSERT macros cannot be used in a function that returns
        // one.
        ADD_FAILURE() << "no path " << from << " to " << to;
        return InstancePathState::Untraveled;
    }

    std::shared_ptr<SoloInstanceScene> scene;
    SoloInstanceUIAssetRoot* screen = nullptr;
};

TEST_F(SoloMapRootTest, FillsEachNodeAndPathFromTheRunAndEarlierRuns) {
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->NodeViewModels().size(), 4u);
    // The start is named neither among the completed nodes nor in the counters, yet it counts as
    // complete in both senses. The side room is complete in this run only, and the boss in none.
    const struct {
        const char* node;
        bool complete, previously, current, boss;
    } cases[] = {{"start", true, true, false, false},
                 {"fight", false, true, false, false},
                 {"side", true, false, true, false},
                 {"boss", false, false, false, true}};
    for (const auto& [node, complete, previously, current, boss] : cases) {
        EXPECT_EQ(Node(node).IsComplete, complete) << node;
        EXPECT_EQ(Node(node).WasPreviouslyCompleted, previously) << node;
        EXPECT_EQ(Node(node).IsCurrentNode, current) << node;
        EXPECT_EQ(Node(node).IsBossNode, boss) << node;
        // Every node's model carries the boss's template, not just the boss's own, so IsBossNode
        // is what sets the boss apart.
        EXPECT_EQ(Node(node).BossTemplateID, "ghoul") << node;
        EXPECT_EQ(Node(node).CostResourceID, "stamina") << node;
    }
    EXPECT_EQ(Node("boss").Cost, 4);
    EXPECT_EQ(Path("start", "side"), InstancePathState::Traveled) << "walked in this run";
    // The run went to the side room and never took this path. It shows as travelled because the
    // start and the fight both count as previously completed; the path from fight to boss fails
    // that test at its far end.
    EXPECT_EQ(Path("start", "fight"), InstancePathState::Traveled) << "both ends completed in earlier runs";
    EXPECT_EQ(Path("fight", "boss"), InstancePathState::Untraveled);
    EXPECT_NE(screen->NodesViewController()->GetNodeView("boss"), nullptr);
}

TEST_F(SoloMapRootTest, StandsThePlayersMarkerOnTheCurrentNodeReadyToWalk) {
    auto* movement = screen->PlayerAvatar()->InstancePlayerMovement();
    ASSERT_NE(movement->LastNode(), nullptr);
    EXPECT_EQ(movement->LastNode()->NodeID(), "side");
    // The side room's position from the content, with the marker's own z offset of -0.4.
    EXPECT_EQ(screen->PlayerAvatar()->Owner().LocalPosition(), glm::vec3(0, -2, -0.4f));
    EXPECT_FALSE(movement->Paused());
}

TEST_F(SoloMapRootTest, ATapOnTheNodeUnderfootArrivesAtOnceAndOneOutOfReachDoesNothing) {
    auto* movement = screen->PlayerAvatar()->InstancePlayerMovement();
    std::vector<std::string> arrivals;
    movement->OnNodeArrival.Add([&](const NodeResult& step) { arrivals.push_back(step.nodeID); });
    // The marker stands in the side room, which leads nowhere, so no walk may begin and no arrival
    // may be reported.
    screen->NodesViewController()->ClickNode("boss");
    EXPECT_FALSE(movement->IsMoving());
    EXPECT_TRUE(arrivals.empty()) << "nothing leads on from the side room";
    screen->NodesViewController()->ClickNode("side");
    // No frame runs between the click and this check: with no distance to cover, the arrival has
    // to be raised inside ClickNode.
    EXPECT_EQ(arrivals, (std::vector<std::string>{"side"}));
}

}  // namespace
}  // namespace corvel::testing

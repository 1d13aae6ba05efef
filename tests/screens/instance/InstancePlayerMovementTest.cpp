/*
 * Walks an avatar over a row of nodes one unit apart and records every arrival with its time and
 * whether the avatar still counted as moving. Steps are queued by TravelAlong and carried out as
 * frames run, except that a step without distance arrives inside the call. The nodes have no links
 * between them: the movement follows the path it is given and does not check that one node leads
 * to the next.
 */
#include <gtest/gtest.h>

#include "InstanceMapParts.h"
#include "screens/world/instance/InstancePlayerMovement.h"
#include "ui/PackageSupport.h"

namespace corvel::testing {
namespace {

class InstancePlayerMovementTest : public PackageTest {
protected:
    InstancePlayerMovementTest()
        : instance(std::make_shared<TestInstance>(std::vector<TestNode>{
              {"a", {0, 0}}, {"b", {1, 0}}, {"c", {2, 0}}, {"d", {3, 0}}, {"twin", {0, 0}}})),
          movement(app.CreateNode("Avatar").AddComponent<InstancePlayerMovement>()) {
        movement.Setup(instance, "a");
        // Joined after Setup, so the lists hold only arrivals that a test's own walks bring about.
        movement.OnNodeArrival.Add([this](const NodeResult& step) {
            arrivals.push_back(step.nodeID);
            times.push_back(app.Time().scaledTime);
            movingAtArrival.push_back(movement.IsMoving());
        });
    }

    glm::vec3 At() const { return movement.Owner().WorldPosition(); }
    static std::vector<NodeResult> Path(std::initializer_list<const char*> ids) {
        std::vector<NodeResult> path;
        for (const char* id : ids) path.emplace_back(id);
        return path;
    }

    std::shared_ptr<TestInstance> instance;
    InstancePlayerMovement& movement;
    std::vector<std::string> arrivals;
    std::vector<double> times;
    std::vector<bool> movingAtArrival;
};

TEST_F(InstancePlayerMovementTest, AStepOntoTheNodeItStandsOnOrOneOnTheSameSpotArrivesInsideTheCall) {
    const glm::vec3 start = At();
    EXPECT_EQ(start, glm::vec3(0, 0, -0.4f)) << "placed on its node with the offset";
    movement.TravelAlong(Path({"a"}));
    EXPECT_EQ(arrivals, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(movement.IsMoving());
    movement.TravelAlong(Path({"twin"}));
    EXPECT_EQ(arrivals, (std::vector<std::string>{"a", "twin"}))
        << "two nodes on one spot: no distance to walk";
    EXPECT_EQ(At(), start);

    // The walk that ended inside its own start leaves the avatar free to walk again.
    movement.TravelAlong(Path({"b"}));
    EXPECT_TRUE(movement.IsMoving());
    WaitUntil([&] { return !movement.IsMoving(); }, "the walk to end");
    EXPECT_EQ(arrivals.back(), "b");
    // Compared exactly: the step has to end on the node itself, not merely within a frame's
    // movement of it.
    EXPECT_EQ(At(), glm::vec3(1, 0, -0.4f));
}

TEST_F(InstancePlayerMovementTest, WalksAPathInOrderStoppingBetweenStepsAndIsStillOnlyBeforeTheLastArrival) {
    movement.TravelAlong(Path({"b", "c"}));
    Frames(10);                         // Part way along the first step.
    movement.TravelAlong(Path({"d"}));  // Queued behind the first path's steps.
    WaitUntil([&] { return !movement.IsMoving(); }, "the walks to end");
    EXPECT_EQ(arrivals, (std::vector<std::string>{"b", "c", "d"}));
    // At the last arrival the avatar already counts as still, so a listener may start something
    // new from there; at the earlier ones steps are waiting. The path queued half-way counts too,
    // which is why the arrival at "c" is not the last.
    EXPECT_EQ(movingAtArrival, (std::vector<bool>{true, true, false}));
    ASSERT_EQ(times.size(), 3u);
    // A unit step takes half a second at two units a second; each stop between steps a quarter.
    const double frame = 1.0 / 60;
    // The walk begins before any frame has run, so the clock's own value serves as the duration.
    // The later gaps are a quarter's stop plus half a second's walk, 0.75 together.
    EXPECT_NEAR(times[0], 0.5, 2 * frame);
    EXPECT_NEAR(times[1] - times[0], 0.75, 2 * frame);
    EXPECT_NEAR(times[2] - times[1], 0.75, 2 * frame);
    EXPECT_EQ(At(), glm::vec3(3, 0, -0.4f));
}

TEST_F(InstancePlayerMovementTest, PausingFreezesTheStepWhereItIsAndResumingFinishesIt) {
    movement.TravelAlong(Path({"b"}));
    Frames(10);  // Part way along the step.
    movement.SetPaused(true);
    // The position is taken one frame after pausing, and from then on it must not change at all.
    // Ten frames at two units a second put it near x 0.33.
    Frame();
    const glm::vec3 frozen = At();
    EXPECT_GT(frozen.x, 0);
    EXPECT_LT(frozen.x, 1);
    // The rest of the step needs only a third of a second, so a step that went on in spite of the
    // pause would have arrived by now.
    Frames(60);  // A second in which a paused step must not move.
    EXPECT_EQ(At(), frozen);
    EXPECT_TRUE(arrivals.empty());
    movement.SetPaused(false);
    WaitUntil([&] { return !movement.IsMoving(); }, "the step to end");
    EXPECT_EQ(arrivals, (std::vector<std::string>{"b"}));
}

TEST_F(InstancePlayerMovementTest, StepsToNodesOffTheMapAreSkippedAndArrivalsMayQueueMore) {
    movement.OnNodeArrival.Add([this](const NodeResult& step) {
        // Queues a further walk from inside the arrival that ends the first one. The avatar is
        // moving again before the frame is over, so the wait below does not end at "b".
        if (step.nodeID == "b") movement.TravelAlong(Path({"c"}));
    });
    // An id the map does not know raises no arrival and does not end the walk: the steps behind it
    // are still taken.
    movement.TravelAlong(Path({"nowhere", "b"}));
    WaitUntil([&] { return !movement.IsMoving(); }, "the walks to end");
    EXPECT_EQ(arrivals, (std::vector<std::string>{"b", "c"}));
    EXPECT_FALSE(movement.IsMoving());
}

}  // namespace
}  // namespace corvel::testing

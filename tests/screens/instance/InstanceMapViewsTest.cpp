/*
 * Tests the drawn parts of the map one by one: the dotted line of an untravelled path, and the
 * controller that keeps one view per node model. Both are set up repeatedly on the same object,
 * because a refresh must reuse what it can and drop the rest. Dropped nodes vanish only at the end
 * of a frame, so tests run a frame before they count children or lay out a line anew.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/graphics/Image.h"
#include "screens/world/instance/InstanceNodeView.h"
#include "screens/world/instance/InstancePaths.h"
#include "screens/world/instance/InstanceUICanvas.h"
#include "ui/PackageSupport.h"
#include "world/model/InstanceRun.h"

namespace corvel::testing {
namespace {

class InstancePathLineTest : public PackageTest {
protected:
    InstancePathLineTest()
        : line(*Load(R"(<Scene><Node name="Line"><InstancePathLineUntraveled/>
                          <Node name="Pip" active="false"><SpriteRenderer/></Node></Node></Scene>)")
                    .GetComponent<InstancePathLineUntraveled>()) {}

    /// The dots' distances from the start, measured as the map is seen from above.
    std::vector<float> Dots(glm::vec3 start, glm::vec3 end) {
        // The results are measured in unsquashed space, where vertical distances are longer than
        // on the map, so they compare directly with the spacing along the path. The inactive Pip
        // child is not among Pips(): a line too short for dots gives an empty list.
        line.Setup(start, end);
        std::vector<float> distances;
        for (auto* pip : line.Pips())
            distances.push_back(glm::distance(line.NormalToUnsquashedSpace(start),
                                              line.NormalToUnsquashedSpace(pip->WorldPosition())));
        return distances;
    }

    InstancePathLineUntraveled& line;
};

TEST_F(InstancePathLineTest, SpreadsDotsEvenlyAndKeepsClearOfBothNodes) {
    // Dots begin 0.6 from the start and follow every 0.5. On 2.2 the third, at 1.6, still leaves
    // 0.6 to the far node; on 1.45 a second at 1.1 would leave only 0.35, and on 1.0 even the
    // first would be 0.4 away, so it is dropped.
    const struct {
        float length;
        std::vector<float> dots;
    } cases[] = {{2.2f, {0.6f, 1.1f, 1.6f}}, {1.45f, {0.6f}}, {1.0f, {}}};
    for (const auto& [length, expected] : cases) {
        const auto dots = Dots({0, 0, 0}, {length, 0, 0});
        ASSERT_EQ(dots.size(), expected.size()) << "length " << length;
        for (std::size_t i = 0; i < dots.size(); ++i)
            EXPECT_NEAR(dots[i], expected[i], 1e-4) << "length " << length;
        Frame();  // The old dots go at the end of the frame.
    }
}

TEST_F(InstancePathLineTest, AVerticalPathIsLongerSeenFromAboveAndOutlandishEndsGetNoFloodOfDots) {
    EXPECT_TRUE(Dots({0, 0, 0}, {1, 0, 0}).empty());
    Frame();
    // About 2.27 units long once unsquashed, room for dots at 0.6, 1.1 and 1.6, whereas the same
    // unit laid flat above has none.
    EXPECT_EQ(Dots({0, 0, 0}, {0, 1, 0}).size(), 3u) << "1 / 0.44 long from above";
    Frame();
    EXPECT_TRUE(Dots({0, 0, 0}, {std::numeric_limits<float>::quiet_NaN(), 0, 0}).empty());
    Frame();
    // At one dot every 0.5 this length would ask for some twenty million nodes; the cap has to end
    // it.
    EXPECT_EQ(Dots({0, 0, 0}, {1e7f, 0, 0}).size(), InstancePathLineUntraveled::MAX_PIPS + 1u);
}

TEST_F(InstancePathLineTest, ARefreshWithTheSameEndsKeepsItsDots) {
    // The comma runs Setup first and then copies the list of dots. Equal pointers afterwards prove
    // that the nodes themselves were kept, not replaced by others in the same places.
    const auto first = (line.Setup({0, 0, 0}, {3, 0, 0}), line.Pips());
    line.Setup({0, 0, 0}, {3, 0, 0});
    EXPECT_EQ(line.Pips(), first);
}

class InstanceNodesTest : public PackageTest {
protected:
    InstanceNodesTest() : nodes(app.CreateNode("Nodes").AddComponent<InstanceNodesViewController>()) {}

    std::vector<std::shared_ptr<InstanceNodeViewModel>> Models(std::initializer_list<const char*> ids) {
        std::vector<std::shared_ptr<InstanceNodeViewModel>> models;
        for (const char* id : ids) models.push_back(std::make_shared<InstanceNodeViewModel>(id));
        return models;
    }

    InstanceNodesViewController& nodes;
};

// The count goes from three to two to four, so one test covers both shrinking and growing.
TEST_F(InstanceNodesTest, ASecondSetupReusesTheOldestViewsAndDropsOrAddsTheRest) {
    nodes.Setup(Models({"a", "b", "c"}));
    const auto first = nodes.NodeViews();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0]->Owner().Name(), "Node_a");
    nodes.Setup(Models({"x", "y"}));
    // The spare view is still a child until this frame ends. After it first[2] points to a
    // destroyed view, and only first[0] and first[1] may be used.
    Frame();
    EXPECT_EQ(nodes.NodeViews(), (std::vector<InstanceNodeView*>{first[0], first[1]}));
    EXPECT_EQ(nodes.Owner().ChildCount(), 2u) << "the spare view is destroyed";
    nodes.Setup(Models({"p", "q", "r", "s"}));
    const auto grown = nodes.NodeViews();
    ASSERT_EQ(grown.size(), 4u);
    EXPECT_EQ(grown[0], first[0]);
    EXPECT_EQ(nodes.GetNodeView("s"), grown[3]);
    // Reused views answer to their new ids only; "a" belonged to the view that is now "p".
    EXPECT_EQ(nodes.GetNodeView("a"), nullptr);
}

TEST_F(InstanceNodesTest, DrawsEachStateWithItsSpriteColourAndVisibility) {
    // Each index plays one part: 0 is a boss that is complete and current, 1 a reachable ambush, 2
    // a completed group fight with a price, 3 a node left at its defaults, and 4 a plain boss to
    // compare the first with.
    auto models = Models({"boss", "ambush", "fight", "locked", "boss2"});
    models[4]->IsBossNode = true;
    models[0]->IsBossNode = models[0]->IsComplete = models[0]->IsCurrentNode = true;
    models[1]->NodeType = InstanceNodeType::Ambush;
    models[1]->IsReachable = true;
    models[2]->NodeType = InstanceNodeType::GroupFight;
    models[2]->IsComplete = true;
    models[2]->Cost = 3;
    nodes.Setup(models);
    const auto views = nodes.NodeViews();
    const auto sprite = [](InstanceNodeView* view) { return view->Icon()->Sprite(); };
    EXPECT_NE(sprite(views[0]), sprite(views[1]));
    // The match with an untouched node matters for play: the sign must not give an ambush away
    // before the player walks into it.
    EXPECT_EQ(sprite(views[1]), sprite(views[3])) << "an ambush looks like any other node";
    EXPECT_NE(sprite(views[2]), sprite(views[1])) << "a group fight has the fight's sign";
    EXPECT_EQ(views[0]->Icon()->GetColor(), views[4]->Icon()->GetColor())
        << "the boss keeps its colour when completed and current";
    EXPECT_NE(views[0]->Icon()->GetColor(), views[2]->Icon()->GetColor());
    EXPECT_GT(views[0]->Owner().Find("Size")->LocalScale().x, views[1]->Owner().Find("Size")->LocalScale().x);
    EXPECT_TRUE(views[1]->Icon()->Enabled());
    EXPECT_FALSE(views[3]->Icon()->Enabled()) << "neither reachable nor done: no sign";
    EXPECT_TRUE(views[2]->Owner().Find("Cost")->ActiveSelf());
    EXPECT_FALSE(views[1]->Owner().Find("Cost")->ActiveSelf()) << "no price, no banner";
    EXPECT_TRUE(views[0]->Owner().Find("Boss")->ActiveSelf());
    EXPECT_FALSE(views[2]->Owner().Find("Boss")->ActiveSelf());
}

TEST_F(InstanceNodesTest, ATapReportsTheNodeButADragThatBeganOnItDoesNot) {
    nodes.Setup(Models({"a"}));
    std::vector<std::string> clicked;
    nodes.OnNodeClick.Add([&](const std::string& id) { clicked.push_back(id); });
    // Were the handler joined again on each Setup, the single click below would be reported twice.
    nodes.Setup(Models({"a"}));  // A refill joins the view's handler once.
    auto* handler = nodes.NodeViews()[0]->TouchHandler();
    engine::PointerEventData event;
    handler->OnPointerClick(event);
    EXPECT_EQ(clicked, (std::vector<std::string>{"a"}));
    // A drag that begins on the node silences its clicks until the pointer goes up. OnPointerUp
    // ends that state without reporting anything itself, so the count moves from 1 to 2 only with
    // the next click.
    handler->OnBeginDrag(event);
    handler->OnPointerClick(event);
    EXPECT_EQ(clicked.size(), 1u);
    handler->OnPointerUp(event);
    handler->OnPointerClick(event);
    EXPECT_EQ(clicked.size(), 2u);
}

}  // namespace
}  // namespace corvel::testing

/*
 * Checks three widgets: a scroll view that keeps to its bottom as content grows, a region that
 * converts its corners into another node's space, and a pop-up that stays on its canvas. The
 * scroll tests share the ChatLog fixture, which hands over a log already resting at its bottom.
 * The region test needs no package and builds a bare application of its own.
 */
#include "PackageSupport.h"

#include "ui/widgets/ScrollWidgets.h"

namespace corvel::testing {
namespace {

class ChatLog : public PackageTest {
protected:
    ChatLog() {
        auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
              <Node name="Log" size="400 200"><Image color="panel"/><RectMask2D/>
                <BottomLockingScrollRect content="#Lines" horizontal="false" inertia="false"/>
                <Node name="Lines" anchor="stretch-top" pivot="0.5 1" size="0 600"/>
              </Node></Node></Scene>)");
        log = root.FindInSubtree("Log")->GetComponent<BottomLockingScrollRect>();
        lines = root.FindInSubtree("Lines")->Rect();
        WaitUntil([this] { return std::abs(log->VerticalNormalizedPosition()) < 2e-3f; },
                  "the log to reach its bottom");
    }
    // Moves in six equal steps with a frame after each, so the scroll view sees a drag and not one
    // jump. From y 300 to 200 a step is about 16.7 pixels, and the sixth lands exactly on the
    // release point.
    void Drag(glm::vec2 from, glm::vec2 to) {
        Input().PressPointer(0, from);
        Frame();
        for (int i = 1; i <= 6; ++i) {
            Input().MovePointer(0, from + (to - from) * (float(i) / 6));
            Frame();
        }
        Input().ReleasePointer(0, to);
        Frame();
    }
    BottomLockingScrollRect* log = nullptr;
    engine::RectTransform* lines = nullptr;
};

TEST_F(ChatLog, FollowsTheBottomAsLinesArriveUntilScrolledAwayAndLocksAgainAtTheBottom) {
    EXPECT_TRUE(log->LockedToBottom());
    EXPECT_NEAR(log->VerticalNormalizedPosition(), 0, 2e-3f);
    // Only the height changes here; the view has to move itself to get back to the bottom.
    lines->SetSizeDelta({0, 800});  // New lines.
    WaitUntil([this] { return std::abs(log->VerticalNormalizedPosition()) < 2e-3f; },
              "the log to follow the new lines");
    EXPECT_NEAR(log->VerticalNormalizedPosition(), 0, 2e-3f);

    Drag({640, 300}, {640, 200});  // Pull the content down: read back up.
    EXPECT_FALSE(log->LockedToBottom());
    // The lines have their pivot at the top and grow downwards, so an unchanged y means that the
    // same lines are still in view after the height goes from 800 to 1000.
    const float reading = lines->AnchoredPosition().y;
    lines->SetSizeDelta({0, 1000});
    WaitUntilStill("the view to settle");
    EXPECT_NEAR(lines->AnchoredPosition().y, reading, 0.5f) << "the view stays where the player reads";

    // Reaching the bottom from code restores the lock as well; no drag is needed.
    log->SetVerticalNormalizedPosition(0);
    WaitUntil([this] { return log->LockedToBottom(); }, "the lock at the bottom");
    EXPECT_TRUE(log->LockedToBottom());
}

TEST(TextUnsafeRegion, GivesItsCornersInAnotherObjectsSpace) {
    engine::Application app(engine::Application::Options{{}, 1, true});
    auto& face = app.CreateNode("Face");
    auto& other = app.CreateNode("Other");
    face.SetLocalPosition({100, 50, 0});
    other.SetLocalPosition({10, 10, 0});
    auto& region = face.AddComponent<TextUnsafeRegion>();
    region.SetCorners({-5, -5}, {5, 15});
    // Worked through: Face at (100, 50) puts the corners at (95, 45) and (105, 65), and taking
    // away Other's (10, 10) leaves (85, 35) and (95, 55). Indices 0 and 2 are the two opposite
    // corners that were set.
    const auto corners = region.GetCornersInLocalSpaceOf(other);
    EXPECT_EQ(corners[0], glm::vec3(85, 35, 0));
    EXPECT_EQ(corners[2], glm::vec3(95, 55, 0));
}

TEST_F(PackageTest, APopUpPlacedPastTheCanvasEdgeIsPushedBackByItsOverhang) {
    auto& root = Load(R"(<Scene><Node name="Canvas"><Canvas/>
          <Node name="Tip" size="200 100"><KeepOnCanvas/><Image/></Node>
          <Node name="Huge" size="2000 100"><KeepOnCanvas/></Node></Node></Scene>)");
    Frame();
    auto* tip = root.FindInSubtree("Tip")->GetComponent<KeepOnCanvas>();
    // With its pivot on the left edge, the tip would span x 1280 to 1480. The overhang of 200
    // moves it back to start at 1080, while y stays at 360 - 50 = 310. No frame runs before the
    // corners are read, so Setup itself must place it.
    tip->Setup({1280, 360}, {0, 0.5f});  // The right edge of a 1280-pixel screen.
    const auto corners = root.FindInSubtree("Tip")->Rect()->GetWorldCorners();
    EXPECT_NEAR(corners.Min().x, 1080, 1e-3f);
    EXPECT_NEAR(corners.Min().y, 310, 1e-3f);

    root.FindInSubtree("Huge")->GetComponent<KeepOnCanvas>()->Setup({0, 360}, {0, 0.5f});
    const auto huge = root.FindInSubtree("Huge")->Rect()->GetWorldCorners();
    // At 2000 wide no push can fit it into 1280, so it overhangs equally on both sides, from -360
    // to 1640.
    EXPECT_NEAR((huge.Min().x + huge.Max().x) / 2, 640, 1e-3f) << "wider than the canvas: centred";
}

}  // namespace
}  // namespace corvel::testing

/*
 * Drives the tutorial hand, the text pop-up and the cinematic through real frames and pointer
 * input on a virtual clock. Tests load a small scene, set the widget up, step time or tap, and
 * then read its state. Many checks depend on how much time the steps before them have used, so
 * changing one wait shifts the later ones. A widget that a tap removes is watched through weak
 * pointers, since plain references to it may no longer be valid.
 */
#include "PackageSupport.h"

#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "ui/tutorial/TutorialCinematic.h"
#include "ui/tutorial/TutorialPointer.h"
#include "ui/tutorial/TutorialText.h"

namespace corvel::testing {
namespace {

class TutorialWidgets : public PackageTest {
protected:
    // The component sits on the loaded root node, and its Gauntlet child is the hand that the
    // tests follow. The reference holds only until the pointer is destroyed.
    TutorialPointer& MakePointer() {
        auto& root = Load(R"(<Scene><Node name="Pointer"><Canvas mode="WorldSpace"/><TutorialPointer/>
              <Node name="Gauntlet" size="64 64"><Image/></Node></Node></Scene>)");
        return *root.GetComponent<TutorialPointer>();
    }
    // Press and release fall in separate frames at one point, so a tap also moves the clock on by
    // two frames.
    void Tap() {
        Input().PressPointer(0, {20, 20});
        Frame();
        Input().ReleasePointer(0, {20, 20});
        Frame();
    }
    /// Steps a virtual second at a time-step of a sixtieth.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
};

TEST_F(TutorialWidgets, APointerGlidesFromStartToEndAndAgainLeavingATrailThatFades) {
    auto& pointer = MakePointer();
    int passes = 0;
    pointer.OnComplete.Add([&] { ++passes; });
    // 150 units at 300 a second: half a second a pass, then half a second's pause.
    pointer.SetupAsScreenSpaceOverlay({100, 100, 0}, {250, 100, 0}, false, true);
    Frame();
    EXPECT_FALSE(pointer.Gauntlet().ActiveSelf()) << "hidden in its first two frames";
    EXPECT_TRUE(pointer.Trail().empty()) << "no copies of a hidden hand";
    ASSERT_TRUE(WaitUntil([&] { return pointer.Gauntlet().ActiveSelf(); }, "the hand to show"));
    EXPECT_NEAR(pointer.Gauntlet().WorldPosition().x, 100, 3);
    // At 300 units a second a quarter of a second covers 75 units, so the hand is near x 175. The
    // bounds are wide because the wait above may end a little after the hand starts.
    Seconds(0.25);
    const float halfway = pointer.Gauntlet().WorldPosition().x;
    EXPECT_GT(halfway, 140);
    EXPECT_LT(halfway, 210);
    EXPECT_GE(pointer.Trail().size(), 4u) << "a copy every twentieth of a second";
    // Now about 0.55 s into the cycle: the pass ended at 0.5 s and the pause lasts until 1.0 s.
    Seconds(0.3);
    EXPECT_EQ(passes, 1);
    EXPECT_NEAR(pointer.Gauntlet().WorldPosition().x, 250, 0.5);
    const auto copies = pointer.Trail().size();
    // Half a second with a copy every twentieth makes about 10; the range allows for copies that
    // have already faded and for frame rounding.
    EXPECT_GE(copies, 7u);
    EXPECT_LE(copies, 12u);
    Seconds(0.2);
    EXPECT_NEAR(pointer.Gauntlet().WorldPosition().x, 250, 0.5) << "it rests after a pass";
    // The waits now add up to 2.2 s. Passes end at 0.5, 1.5 and 2.5 s, so exactly two are
    // complete.
    Seconds(1.45);
    EXPECT_EQ(passes, 2) << "the next pass starts again at the start";
    auto& hand = pointer.Gauntlet();
    EXPECT_EQ(hand.Parent()->Children().back().get(), &hand) << "the hand is drawn above its copies";

    Tap();
    EXPECT_FALSE(pointer.IsDestroyed()) << "a hand that cannot be dismissed ignores taps";
}

TEST_F(TutorialWidgets, ADismissablePointerGoesAtTheFirstTapWithItsTrailAndSaysSoOnce) {
    auto& pointer = MakePointer();
    int clicks = 0;
    pointer.OnClick.Add([&] { ++clicks; });
    // The third argument makes the hand dismissable; the test above passes false and its hand
    // outlives a tap.
    pointer.SetupAsScreenSpaceOverlay({0, 0, 0}, {0, 300, 0}, true, true);
    // The 300 units take a full second, so the tap comes in the middle of the first pass, while
    // there is a trail to clean up.
    Seconds(0.4);
    ASSERT_FALSE(pointer.Trail().empty());
    // Weak pointers, because strong ones would keep the copies alive and hide whether the pointer
    // lets go of them.
    std::vector<std::weak_ptr<engine::Node>> copies;
    for (const auto& copy : pointer.Trail()) copies.push_back(copy);
    const std::weak_ptr<engine::Object> life = pointer.shared_from_this();
    // A press that starts a drag elsewhere is a tap all the same.
    Input().PressPointer(0, {900, 600});
    Frame();
    Input().MovePointer(0, {700, 500});
    Frame();
    Input().ReleasePointer(0, {700, 500});
    Frame();
    EXPECT_EQ(clicks, 1);
    // The object may be freed already or only marked as destroyed, and both count as gone. The
    // reference from MakePointer must not be used after the tap, hence the check through the weak
    // pointer.
    EXPECT_TRUE(life.expired() || static_cast<const TutorialPointer&>(*life.lock()).IsDestroyed());
    for (const auto& copy : copies) EXPECT_TRUE(copy.expired() || copy.lock()->IsDestroyed());
}

TEST_F(TutorialWidgets, APointerOnPlacesFollowsThemAsTheyMoveDuringAPassAndBetweenPasses) {
    auto& pointer = MakePointer();
    // The z of 7 is there to show that it is dropped: the hand must end at z 0.
    glm::vec3 target{400, 300, 7};
    int passes = 0;
    pointer.OnComplete.Add([&] { ++passes; });
    // The places are given as functions. The second captures target by reference, so each
    // assignment below is seen the next time the pointer asks, and target must outlive the
    // pointer's use of it.
    pointer.SetupAsScreenSpaceOverlay([] { return glm::vec3(100, 300, 0); }, [&] { return target; }, false,
                                      false);
    // Stops in the frame that completes the pass, so the hand is at its end and the pause has just
    // begun.
    ASSERT_TRUE(WaitUntil([&] { return passes == 1; }, "the first pass"));
    EXPECT_EQ(pointer.Gauntlet().WorldPosition(), glm::vec3(400, 300, 0)) << "screen places lie at z 0";
    // The target moves while the hand rests at its end: the hand goes with it.
    target = {500, 200, 0};
    Frame();
    EXPECT_NEAR(pointer.Gauntlet().WorldPosition().x, 500, 1e-3);
    EXPECT_NEAR(pointer.Gauntlet().WorldPosition().y, 200, 1e-3);
    // And during the next pass, which ends where the target is then.
    target = {250, 450, 0};
    ASSERT_TRUE(WaitUntil([&] { return passes == 2; }, "the second pass"));
    EXPECT_NEAR(pointer.Gauntlet().WorldPosition().x, 250, 1e-3);
    EXPECT_NEAR(pointer.Gauntlet().WorldPosition().y, 450, 1e-3);
}

TEST_F(TutorialWidgets, APointerOnAMapFollowsItsParentAndKeepsItsSizeAsTheCameraZooms) {
    auto& pointer = MakePointer();
    auto& button = app.CreateNode("Button");
    button.SetLocalPosition({10, 20, 0});
    pointer.SetupInLocalWorldSpace({0, 5, 0}, {0, 1, 0}, false, false, &button);
    ASSERT_TRUE(WaitUntil([&] { return pointer.Gauntlet().ActiveSelf(); }, "the hand on the map"));
    // The start is relative to the parent: (0, 5) from a button at (10, 20) puts the hand at (10,
    // 25).
    EXPECT_NEAR(pointer.Gauntlet().WorldPosition().x, 10, 1e-3);
    EXPECT_NEAR(pointer.Gauntlet().WorldPosition().y, 25, 1e-2);
    EXPECT_FLOAT_EQ(pointer.Gauntlet().LocalScale().x,
                    TutorialPointer::CalcOthroCameraWorldSpaceToUIScreenSpaceScaler());
}

TEST_F(TutorialWidgets, ATextPopUpHearsEachTapOnceAndGoesOnlyWhenAskedTo) {
    auto& root = Load(R"(<Scene><Node name="Overlay"><Canvas/>
          <Node name="Popup" size="400 120"><TutorialText/><Node name="Text" anchor="stretch"><Text/></Node>
          </Node></Node></Scene>)");
    auto& popup = *root.FindInSubtree("Popup")->GetComponent<TutorialText>();
    // The first point becomes the pivot and both anchors, so the second is the pop-up's offset
    // from that one corner of its parent.
    popup.SetPositioning({1, 1}, {-10, -360});
    EXPECT_EQ(popup.PopupRect().Pivot(), glm::vec2(1, 1));
    EXPECT_EQ(popup.PopupRect().AnchorMin(), glm::vec2(1, 1));
    EXPECT_EQ(popup.PopupRect().AnchorMax(), glm::vec2(1, 1));
    EXPECT_EQ(popup.PopupRect().AnchoredPosition(), glm::vec2(-10, -360));

    int heard = 0;
    popup.OnClick.Add([&] { ++heard; });
    popup.Set("Tap anywhere.");
    EXPECT_EQ(popup.Label().GetText(), "Tap anywhere.");
    EXPECT_FALSE(popup.DestroyOnClick()) << "Set without the flag keeps it off";
    Tap();
    // The first tap sets Done but leaves the pop-up in place, since the flag is off. The second
    // tap then adds nothing to heard.
    EXPECT_TRUE(popup.Done);
    EXPECT_FALSE(popup.IsDestroyed());
    Tap();
    EXPECT_EQ(heard, 1) << "a subscriber hears one tap at most";

    popup.Set("Again.", true);
    EXPECT_FALSE(popup.Done) << "Set re-arms it";
    // Leaving the flag out is not the same as passing false: the true given just before stays in
    // force.
    popup.Set("Still going.");
    EXPECT_TRUE(popup.DestroyOnClick()) << "the flag keeps its value when not given";
    // Follows the owning node rather than the component, because the tap must take the whole
    // pop-up with it, label included.
    const std::weak_ptr<engine::Object> life = popup.Owner().shared_from_this();
    Tap();
    EXPECT_TRUE(life.expired() || life.lock()->IsDestroyed());
}

// Loads one cinematic with three panels that start inactive and a fade of half a second. A wait of
// 0.6 s in the tests is therefore past one fade, and a wait of 0.3 s is inside it.
class Cinematic : public TutorialWidgets {
protected:
    Cinematic() {
        auto& root = Load(R"(<Scene><Node name="Overlay"><Canvas/>
              <Node name="Cinematic" anchor="stretch"><TutorialCinematic fadeDuration="0.5"/>
                <Node name="Panel1" anchor="stretch" active="false"><Image/><Node name="Line"><Text>One</Text></Node></Node>
                <Node name="Panel2" anchor="stretch" active="false"><Image/></Node>
                <Node name="Panel3" anchor="stretch" active="false"><Image/></Node>
              </Node></Node></Scene>)");
        cinematic = root.FindInSubtree("Cinematic")->GetComponent<TutorialCinematic>();
    }
    // Panels are numbered from 1. The panel needs a graphic of its own, as the Image gives it
    // here; without one this would dereference null.
    float Alpha(int panel) const {
        return cinematic->Panel(panel).GetComponent<engine::Graphic>()->FadeColor().a;
    }
    TutorialCinematic* cinematic = nullptr;
};

TEST_F(Cinematic, TheFirstShowsTwoPanelsInTurnEachUntilATapThatComesAfterItsFade) {
    bool ended = false;
    cinematic->ShowFirstCinematic([&] { ended = true; });
    Frame();
    EXPECT_TRUE(cinematic->Panel(1).ActiveSelf());
    EXPECT_TRUE(cinematic->Panel(2).ActiveSelf());
    EXPECT_LT(Alpha(2), 0.01f);
    Tap();  // During the fade: not counted.
    Seconds(0.6);
    EXPECT_NEAR(Alpha(1), 1, 0.01f);
    EXPECT_NEAR(cinematic->Panel(1).FindInSubtree("Line")->GetComponent<engine::Graphic>()->FadeColor().a, 1,
                0.01f)
        << "a panel's line fades with it";
    // Four fade lengths with no tap, enough to show that nothing but a tap moves it on.
    Seconds(2);
    EXPECT_NEAR(Alpha(1), 1, 0.01f) << "panel 1 waits for a tap";
    Tap();
    // Both fades must run together to be done here: one after the other they would need a full
    // second, not 0.6 s.
    Seconds(0.6);
    EXPECT_LT(Alpha(1), 0.01f);
    EXPECT_NEAR(Alpha(2), 1, 0.01f);
    EXPECT_FALSE(ended);
    Tap();
    // Two waits of 0.3 s bracket the half-second fade: the callback must not have run after the
    // first and must have after the second.
    Seconds(0.3);
    EXPECT_FALSE(ended) << "it ends when panel 2 has faded";
    Seconds(0.3);
    EXPECT_TRUE(ended);
    EXPECT_LT(Alpha(2), 0.01f);
    EXPECT_FALSE(cinematic->Panel(3).ActiveSelf());
}

TEST_F(Cinematic, TheSecondShowsPanelThreeAndTheFadeIsHeldToItsLimits) {
    bool ended = false;
    cinematic->ShowSecondCinematic([&] { ended = true; });
    Seconds(0.6);
    EXPECT_NEAR(Alpha(3), 1, 0.01f);
    EXPECT_FALSE(cinematic->Panel(1).ActiveSelf());
    Tap();
    Seconds(0.6);
    EXPECT_TRUE(ended);

    const struct {
        const char* given;
        float used;
    } cases[] = {{"0", 0.1f}, {"0.5", 0.5f}, {"9", 2.0f}};
    for (const auto& [given, used] : cases) {
        auto& root =
            Load(std::string(R"(<Scene><Node name="C"><TutorialCinematic fadeDuration=")") + given +
                 R"("/><Node name="Panel1"/><Node name="Panel2"/><Node name="Panel3"/></Node></Scene>)");
        EXPECT_FLOAT_EQ(root.GetComponent<TutorialCinematic>()->FadeDuration(), used) << given;
    }
}

}  // namespace
}  // namespace corvel::testing

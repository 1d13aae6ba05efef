/*
 * Checks the toast controller inside the UI root prefab: queueing, timing, sliding, placement over
 * windows, giving way to the tutorial pointer and the single-instance rule. The tests start
 * through Controller(), hand data to ShowToast and then watch CurrentPanel(), Queued() and the
 * panel's local position while frames are stepped. A panel is destroyed once it has slid out, so
 * tests that follow it to the end hold a Ref and read its position only while that is still set.
 */
#include "PackageSupport.h"

#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "ui/toasts/ToastController.h"
#include "ui/widgets/SmallControls.h"

namespace corvel::testing {
namespace {

using engine::Node;

class ToastTest : public PackageTest {
protected:
    // Loads the root prefab and steps one frame before asking for the instance. The controller
    // comes from that prefab, so this has to run before anything else in a test touches toasts.
    ToastController& Controller() {
        Load(R"(<Scene><Node name="Root" use="Prefab/UI/Root"/></Scene>)");
        Frame();
        auto* controller = ToastController::Instance();
        EXPECT_TRUE(controller);
        return *controller;
    }

    static std::shared_ptr<const AbstractToastData> Note(std::string title, std::string flavor) {
        auto data = std::make_shared<AbstractToastData>();
        data->TitleText = std::move(title);
        data->FlavorText = std::move(flavor);
        return data;
    }

    /// Seconds of game time until the controller shows a toast of this title, stepping 60 frames a second;
    /// -1 if it does not within twenty.
    double SecondsUntilShowing(ToastController& controller, const std::string& title) {
        const double start = app.Time().unscaledTime;
        // The panel is fetched anew at each poll, because it is null between toasts and a
        // different object for each one.
        const auto shown = [&] {
            auto* panel = controller.CurrentPanel();
            return panel && panel->TitleLabel()->GetText() == title;
        };
        WaitUntil([&] { return shown() || app.Time().unscaledTime - start >= 20; },
                  "the toast \"" + title + "\" or twenty seconds");
        // Asked once more after the wait, since the wait also ends when the twenty seconds are up.
        // A title that is never queued, such as "none", thus serves to let twenty seconds pass and
        // gives -1.
        return shown() ? app.Time().unscaledTime - start : -1;
    }
};

TEST_F(ToastTest, QueuedToastsShowOneAtATimeInOrder) {
    auto& controller = Controller();
    controller.ShowToast({Note("First", "a"), Note("Second", "b"), Note("Third", "c")});
    // The first of the three is on show within the call, so 3 - 1 = 2 are left waiting.
    EXPECT_EQ(controller.Queued(), 2u);
    EXPECT_EQ(controller.CurrentPanel()->TitleLabel()->GetText(), "First");
    // Slide in 0.75 s, stay 3 s, slide out 0.75 s, pause 0.2 s: the next starts 4.7 s later (each of
    // the four steps ends on the frame after its time is up).
    EXPECT_NEAR(SecondsUntilShowing(controller, "Second"), 4.7, 0.1);
    // Measured from the moment Second appeared, so this is again 4.7 s and not 9.4 s.
    EXPECT_NEAR(SecondsUntilShowing(controller, "Third"), 4.7, 0.1);
    // Twenty seconds outlast the third toast, after which the controller must be idle.
    EXPECT_NEAR(SecondsUntilShowing(controller, "none"), -1, 0);
    EXPECT_FALSE(controller.Current());
}

TEST_F(ToastTest, APanelSlidesInByItsWidthAndBackOut) {
    auto& controller = Controller();
    controller.ShowToast(Note("New Loot", "Wolf Pelt"));
    auto* panel = controller.CurrentPanel();
    const float width = panel->Width();
    WaitUntilStill("the panel to slide in");
    // At rest the panel is offset to the left by its own width. Sliding out brings the offset back
    // to 0, which the end of this test checks.
    EXPECT_FLOAT_EQ(panel->Owner().LocalPosition().x, -width);
    Snapshot("toast");
    // It stays at the upper right, under the bar along the top, when the window changes its shape.
    const auto topRight = [&] { return panel->Owner().Rect()->GetWorldCorners().topRight; };
    const glm::vec3 before = topRight();
    // The size is changed and then restored, so the corner can be compared with the earlier one in
    // the same coordinates. A layout that carried over an offset from the 960 by 720 shape would
    // show up here.
    Input().SetScreenSize({960, 720});
    WaitUntilStill("the toast laid out anew");
    Input().SetScreenSize({1280, 720});
    WaitUntilStill("the toast laid out anew");
    EXPECT_NEAR(topRight().x, before.x, 0.5f);
    EXPECT_NEAR(topRight().y, before.y, 0.5f);
    // World y grows upwards, so the top edge may be at most 720 - 88 - 24 = 608, with half a unit
    // of tolerance.
    EXPECT_LE(before.y, 720 - 88 - 24 + 0.5f) << "the toast reaches into the bar";
    const engine::Ref<ToastSlideOut> shown(panel);
    // Keeps the last offset seen while the panel was alive, since it cannot be read afterwards.
    // Starting from -width makes the final check fail if the panel vanished without sliding.
    float last = -width;
    WaitUntil(
        [&] {
            if (shown) last = shown->Owner().LocalPosition().x;
            return !shown;
        },
        "the toast to slide back out");
    EXPECT_FALSE(shown);  // Gone once it has slid back.
    EXPECT_FLOAT_EQ(last, 0);
}

TEST_F(ToastTest, AToastOverALargeWindowStandsBelowItsCloseButtonAndSlidesAlongItsRow) {
    auto& controller = Controller();
    // A window as large as the hero's, whose close button lies in the toasts' corner, and a small one
    // whose close button lies clear of it.
    auto& large = Load(
        R"(<Scene><Node name="Window"><Canvas sortingOrder="-1"/><Corvel2CanvasScaler/>)"
        R"(<Node name="Frame" size="1180 560" position="0 -40"><WindowFrameSpawner source="Prefab/UI/WindowFrame"/>)"
        R"(<Node name="CloseButton" anchor="top-right" size="56 56" position="-8 -8"><CloseButton/></Node>)"
        R"(</Node></Node></Scene>)");
    auto& small = Load(
        R"(<Scene><Node name="Small"><Canvas sortingOrder="-1"/><Corvel2CanvasScaler/>)"
        R"(<Node name="Frame" size="300 200"><WindowFrameSpawner source="Prefab/UI/WindowFrame"/>)"
        R"(<Node name="CloseButton" anchor="top-right" size="56 56" position="-8 -8"><CloseButton/></Node>)"
        R"(</Node></Node></Scene>)");
    WaitUntilStill("the windows");
    const auto spanOf = [](const engine::Node& node) {
        const auto corners = node.Rect()->GetWorldCorners();
        return std::pair{corners.Min(), corners.Max()};
    };
    // Measured before the loop, because the second pass destroys the large window together with
    // its button.
    const auto [buttonMin, buttonMax] = spanOf(*large.Find("Frame/CloseButton"));
    // The order matters: the pass with windows runs first, and the second removes them and expects
    // the toast at its usual height again. Each pass waits for its toast to go, so the next one is
    // shown at once rather than queued.
    for (const bool over : {true, false}) {
        SCOPED_TRACE(over ? "over the large window" : "over none");
        if (!over) {
            app.Destroy(large);
            app.Destroy(small);
            Frame();
        }
        controller.ShowToast(Note("Item set saved", "Loadout 1"));
        auto* panel = controller.CurrentPanel();
        ASSERT_NE(panel, nullptr);
        WaitUntilStill("the panel to slide in");
        const auto [toastMin, toastMax] = spanOf(panel->Owner());
        // Local y is negative below the normal place, so the sign is turned to give a distance
        // downwards.
        const float lowered = -panel->Owner().LocalPosition().y;
        if (over) {
            // Clear of the button means wholly below it, wholly to its right or wholly to its
            // left. One of the three is enough.
            EXPECT_TRUE(toastMax.y <= buttonMin.y || toastMin.x >= buttonMax.x || toastMax.x <= buttonMin.x)
                << "the toast covers the close button: toast " << toastMin.y << "-" << toastMax.y
                << ", button " << buttonMin.y << "-" << buttonMax.y;
            EXPECT_GT(lowered, 0);
            Snapshot("toast-over-a-large-window");
        } else {
            EXPECT_FLOAT_EQ(lowered, 0) << "lowered with no window under it";
        }
        const engine::Ref<ToastSlideOut> shown(panel);
        WaitUntil(
            [&] {
                // Checked at each poll of the way out: a toast that was lowered must slide along
                // that height and not drift back up while it leaves.
                if (shown) EXPECT_FLOAT_EQ(-shown->Owner().LocalPosition().y, lowered) << "left its row";
                return !shown;
            },
            "the toast to slide back out");
    }
}

TEST_F(ToastTest, NoToastIsOnShowWithATutorialsHandAndEachComesWholeOnceTheHandHasGone) {
    auto& controller = Controller();
    // Brings up a pointer in a scene of its own and steps a frame, so the controller has had a
    // chance to notice it. Destroying the returned node takes the hand away.
    const auto showHand = [&]() -> Node& {
        auto& hand = Load(R"(<Scene><Node name="Pointer"><Canvas mode="WorldSpace"/><TutorialPointer/>)"
                          R"(<Node name="Gauntlet" size="64 64"><Image/></Node></Node></Scene>)");
        Frame();
        return hand;
    };
    // Queued while the hand is up, a toast waits for it.
    auto* hand = &showHand();
    controller.ShowToast(Note("YOU HAVE UNLOCKED:", "Greywater"));
    // Twenty seconds pass without the toast, and the count of 1 shows that it was held back rather
    // than dropped.
    EXPECT_NEAR(SecondsUntilShowing(controller, "YOU HAVE UNLOCKED:"), -1, 0) << "shown over the hand";
    EXPECT_EQ(controller.Queued(), 1u) << "the waiting toast was lost";
    app.Destroy(*hand);
    EXPECT_LT(SecondsUntilShowing(controller, "YOU HAVE UNLOCKED:"), 0.1) << "not shown once the hand went";
    EXPECT_EQ(controller.Queued(), 0u);

    // On show when a hand comes, it slides away, and comes back from the start once the hand has gone.
    hand = &showHand();
    // The toast on show goes back to the queue when it gives way, which is why the count returns
    // from 0 to 1.
    WaitUntil([&] { return !controller.CurrentPanel(); }, "the toast to give way to the hand");
    EXPECT_EQ(controller.Queued(), 1u) << "the toast that gave way was lost";
    EXPECT_NEAR(SecondsUntilShowing(controller, "YOU HAVE UNLOCKED:"), -1, 0) << "shown again over the hand";
    app.Destroy(*hand);
    EXPECT_LT(SecondsUntilShowing(controller, "YOU HAVE UNLOCKED:"), 0.1);
    // Having been shown in full the second time, the toast must not return again, and the
    // controller ends up idle.
    EXPECT_NEAR(SecondsUntilShowing(controller, "none"), -1, 0);
    EXPECT_FALSE(controller.Current());
}

TEST_F(ToastTest, ATerritoryToastHasNoIconAreaAndCentresItsBoldTitle) {
    auto& controller = Controller();
    controller.ShowToast(std::make_shared<UnlockTerritoryToastData>("nowhere"));
    auto* panel = controller.CurrentPanel();
    EXPECT_FALSE(panel->ItemHolder()->ActiveSelf());
    EXPECT_TRUE(panel->TitleLabel()->Bold());
    EXPECT_EQ(panel->TitleLabel()->Horizontal(), engine::HorizontalAlignment::Center);
    EXPECT_EQ(panel->FlavorLabel()->GetText(), "");  // An unknown territory names nothing.
    // Loot data needs an item and refuses null on construction, whereas an unknown territory above
    // is accepted and gives an empty flavour text.
    EXPECT_THROW(ItemLootToastData(nullptr), std::invalid_argument);
}

TEST_F(ToastTest, ASecondControllerDestroysItselfAndTheFirstGoesOn) {
    auto& controller = Controller();
    controller.ShowToast(Note("Kept", ""));
    auto& second = Load(R"(<Scene><Node name="Other" size="10 10"><ToastController spawnLocation="#Other"
                            toastTemplate="Prefab/UI/Toast"/></Node></Scene>)");
    // The Ref watches the node that holds the second controller. The whole node goes within one
    // frame, while the instance and the toast on show stay with the first.
    const engine::Ref<Node> other(&second);
    Frame();
    EXPECT_FALSE(other);
    EXPECT_EQ(ToastController::Instance(), &controller);
    EXPECT_EQ(controller.CurrentPanel()->TitleLabel()->GetText(), "Kept");
}

}  // namespace
}  // namespace corvel::testing

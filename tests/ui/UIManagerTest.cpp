/*
 * Checks how the UI manager changes scenes, stacks windows and errors, and works with the loading
 * screen and message boxes. Tests ask for a change or show a window and then step frames, because
 * loading, covering and disposal are spread over several frames. A change passes through a goal
 * scene, which becomes the current scene once it is loaded behind the black screen. Checks that
 * follow a call with no frame between them require the effect to happen inside that call. The last
 * group drives the loading screen alone and fixes its timing to exact numbers.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "ui/ClickBlocker.h"
#include "ui/UIManager.h"
#include "ui/assets/UIAssetRoot.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBoxUIAsset.h"

namespace corvel::testing {
namespace {

using State = UIAssetState;

// Writes the scene files that its tests load by name, then lets the manager start. A scene whose
// name has no file here is one that fails to load.
class SceneChanges : public UITest {
protected:
    SceneChanges() {
        WriteScene("Town", R"(<Node name="Square"/>)");
        WriteScene("Forest", R"(<Node name="Glade"/>)");
        // The content of message boxes; each box shown in the tests below loads its own copy of
        // it.
        WriteScene("MessageBox", R"(<Node name="Box"/>)");
        manager = UIManager::Instance();
        Frame();  // The manager starts in the next frame.
    }

    // Completes a whole change and returns the new scene. It waits for the goal to clear as well
    // as for the scene to become current, because a change asked for while another runs is
    // dropped.
    std::shared_ptr<TestScene> ChangeTo(const std::string& name) {
        auto scene = std::make_shared<TestScene>(name);
        manager->LoadGameScene(scene);
        EXPECT_TRUE(FramesUntil([&] { return manager->CurrentScene() == scene && !manager->GoalScene(); }));
        return scene;
    }

    UIManager* manager = nullptr;
};

TEST_F(SceneChanges, TheFirstChangeShowsTheLoadingScreenAndReportsNoPreviousScene) {
    std::vector<std::pair<std::shared_ptr<GameScene>, std::shared_ptr<GameScene>>> changes;
    // Subscribes before the change is asked for, so that the very first report is caught.
    manager->OnSceneChanged.Add([&](std::shared_ptr<GameScene> previous, std::shared_ptr<GameScene> next) {
        changes.emplace_back(previous, next);
    });
    auto town = std::make_shared<TestScene>("Town");
    manager->LoadGameScene(town);
    Frame();  // The frame after the change is asked for.
    EXPECT_TRUE(LoadingScreen::IsShowing());
    EXPECT_EQ(town->CurrentState(), State::Unloaded) << "content loads only behind a black screen";
    FramesUntil([&] { return manager->CurrentScene() == town; });
    // Fatal, because the next lines index the first entry.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, nullptr);
    EXPECT_EQ(changes[0].second, town);
    EXPECT_EQ(town->CurrentState(), State::Ready);
    EXPECT_NE(town->Placeholder().Owner().FindInSubtree("Square"), nullptr);
    EXPECT_EQ(town->Placeholder().Owner().Name(), "Town Scene loaded with Loading Screen");
    // The screen still has to uncover after the change is reported, so its node goes inactive some
    // frames later.
    EXPECT_TRUE(FramesUntil([] { return !LoadingScreen::Instance().Owner().ActiveSelf(); }));
}

TEST_F(SceneChanges, WindowsShownDuringAChangeGoToTheNewSceneAndTheOldSceneIsDisposed) {
    auto town = ChangeTo("Town");
    auto forest = std::make_shared<TestScene>("Forest");
    manager->LoadGameScene(forest);
    auto ignored = std::make_shared<TestScene>("Town");
    manager->LoadGameScene(ignored);  // A second change while one runs is dropped.
    // No frame has run yet: the goal is set by the call itself, while the old scene stays current.
    EXPECT_EQ(manager->GoalScene(), forest);
    EXPECT_EQ(manager->CurrentScene(), town);
    auto window = MakeWindow();
    window->ShowInScene();
    // The window joins the goal scene's stack although town is still current. On town's stack it
    // would belong to a scene that is about to be disposed.
    EXPECT_TRUE(forest->WindowStack().Contains(*window));

    FramesUntil([&] { return manager->CurrentScene() == forest && !manager->GoalScene(); });
    EXPECT_EQ(manager->SceneStack().Count(), 1u);
    EXPECT_EQ(ignored->CurrentState(), State::Unloaded);
    // Disposal may finish after the new scene is current, so it is waited for on its own.
    EXPECT_TRUE(FramesUntil([&] { return town->CurrentState() == State::Disposed; }));
    EXPECT_TRUE(FramesUntil([&] { return window->CurrentState() == State::Ready; }));
}

TEST_F(SceneChanges, AGoalSceneThatCannotLoadEndsTheChangeAndKeepsThePreviousScene) {
    auto town = ChangeTo("Town");
    auto broken = std::make_shared<TestScene>("NoSuchScene");
    manager->LoadGameScene(broken);
    // The goal must clear on failure too; a goal left set would make the manager drop each later
    // change.
    EXPECT_TRUE(FramesUntil([&] { return !manager->GoalScene(); }));
    EXPECT_EQ(manager->CurrentScene(), town);
    EXPECT_FALSE(manager->SceneStack().Contains(*broken));
    EXPECT_TRUE(FramesUntil([&] { return town->CurrentState() == State::Ready; }));
    EXPECT_FALSE(LoadingScreen::IsShowing());
    ASSERT_EQ(manager->ErrorStack().Count(), 1u);
    // Discards what the failed load logged, so that it is not taken for an error of the change
    // below.
    errors.clear();

    // Later changes still work.
    ChangeTo("Forest");
}

/// A window whose content is the scene file "Box".
class BoxWindow final : public WindowUIAsset<BoxWindow> {
public:
    // Has to match the name that the test below gives to WriteScene.
    static constexpr const char* SCENE = "Box";
};

TEST_F(SceneChanges, AWindowClosedInAnyFrameOfItsOpeningLeavesNoneOfItsContentBehind) {
    WriteScene("Box", R"(<Node name="BoxContent"/>)");
    auto town = ChangeTo("Town");
    // Counts inactive nodes too, because content left behind but hidden is still a leftover.
    const auto contentShown = [&] {
        int found = 0;
        app.VisitAllNodes(engine::Search::IncludeInactive, [&](const engine::Node& node) {
            if (node.Name() == "BoxContent") ++found;
            return true;
        });
        return found;
    };
    // Closes after 0 to 5 frames, to hit the different steps of opening. With 0 the window is
    // closed before a single frame has run.
    for (int frames = 0; frames < 6; ++frames) {
        auto window = std::make_shared<BoxWindow>();
        window->ShowInScene();
        Frames(frames);
        window->Close();
        EXPECT_TRUE(FramesUntil([&] { return window->CurrentState() == State::Disposed; })) << frames;
        // Gives a load that was still under way at the close the time to finish and put its
        // content in place, if it were going to.
        Frames(10);
        EXPECT_EQ(contentShown(), 0) << "closed " << frames << " frames after it was shown";
        // An empty search for nodes is not enough: the scene itself must not stay loaded either.
        for (auto* scene : app.LoadedScenes()) EXPECT_NE(scene->Name(), "Box") << frames;
    }
    // The window still opens whole afterwards.
    auto window = std::make_shared<BoxWindow>();
    window->ShowInScene();
    EXPECT_TRUE(FramesUntil([&] { return window->CurrentState() == State::Ready; }));
    // Exactly one, so leftovers from the rounds above would show here as well.
    EXPECT_EQ(contentShown(), 1);
    EXPECT_NE(window->Placeholder().Owner().FindInSubtree("BoxContent"), nullptr);
}

TEST_F(SceneChanges, OnlyTheTopmostBlockingWindowHasAnActiveBlocker) {
    auto town = ChangeTo("Town");
    auto lower = MakeWindow(true, "Lower");
    auto passThrough = MakeWindow(false, "PassThrough");
    auto error = MakeWindow(true, "Error");
    std::map<IWindowedUIAsset*, ClickBlocker*> blockers;
    // Blockers are added before the windows are shown, since the show and close calls below are
    // expected to switch them.
    for (auto& window : {lower, passThrough, error}) {
        auto& blocker = window->Placeholder().Owner().AddComponent<ClickBlocker>();
        blockers[window.get()] = &blocker;
    }
    lower->ShowInScene();
    passThrough->ShowInScene();
    EXPECT_TRUE(blockers[lower.get()]->Active())
        << "a window that needs no blocker lets the next one have it";
    EXPECT_FALSE(blockers[passThrough.get()]->Active());

    error->ShowAsError();
    // The error window lies above the scene's windows, so it takes the blocker from lower in the
    // same call.
    EXPECT_TRUE(blockers[error.get()]->Active());
    EXPECT_FALSE(blockers[lower.get()]->Active());

    error->Close();
    // Checked without a frame between: lower gets its blocker back on the close itself, not when
    // the error window has been disposed.
    EXPECT_TRUE(blockers[lower.get()]->Active());
}

TEST_F(SceneChanges, FlattenedStackListsErrorsThenSceneWindowsThenTheScene) {
    auto town = ChangeTo("Town");
    auto a = MakeWindow(), b = MakeWindow(), error = MakeWindow();
    a->ShowInScene();
    b->ShowInScene();
    error->ShowAsError();
    // Topmost first: b was shown after a, so it comes before it, and the scene lies beneath them
    // all.
    EXPECT_EQ(manager->FlattenedStack(), (std::vector<std::shared_ptr<IUIAsset>>{error, b, a, town}));
}

TEST_F(SceneChanges, TheManagerLayersItsChildrenWithErrorsOnTop) {
    std::vector<std::string> names;
    for (const auto& child : manager->Owner().Children()) names.push_back(child->Name());
    // The order of the children is the order of the layers, with later ones on top. Moving Errors
    // forward would let the loading screen cover an error.
    EXPECT_EQ(names, (std::vector<std::string>{"Scenes", "SceneOverlay", "Scene Windows", "LoadingScreen",
                                               "Errors"}));
}

// ---- Message boxes ----

TEST_F(SceneChanges, ErrorBoxesStackOnTheErrorStackAndEscapeTheServersReason) {
    ChangeTo("Town");
    auto first = MessageBoxUIAsset::ShowAsError(401, "bad <b>token</b>");
    auto second = MessageBoxUIAsset::ShowAsError(-3, "x");
    EXPECT_EQ(first->TitleText(), "Error");
    // The noparse tags make the reason's own markup appear as plain text instead of styling the
    // box.
    EXPECT_EQ(first->MessageText(), "<noparse>bad <b>token</b></noparse> (code: 401)");
    EXPECT_EQ(second->MessageText(), "<noparse>x</noparse> (code: -3)");
    EXPECT_EQ(manager->ErrorStack().Topmost(), second);
    EXPECT_EQ(manager->ErrorStack().Count(), 2u);

    auto notice = MessageBoxUIAsset::ShowAsNotYetImplemented(std::nullopt);
    EXPECT_EQ(notice->TitleText(), "TODO");
    EXPECT_EQ(notice->MessageText(), "Not yet implemented");
    auto prompt = MessageBoxUIAsset::ShowAsSupportPromptError("disk");
    EXPECT_EQ(prompt->MessageText(),
              "A severe error has occurred:\n\n<noparse>disk</noparse>\n\nPlease contact support.");
    EXPECT_EQ(prompt->Button(), "Support");
}

TEST_F(SceneChanges, ABoxRaisesOkThenCloseOnceAndForgetsItsListeners) {
    auto town = ChangeTo("Town");
    auto box = MessageBoxUIAsset::ShowInScene("Rest", "Rest until dawn?", "Rest", std::nullopt);
    EXPECT_TRUE(town->WindowStack().Contains(*box));
    EXPECT_EQ(box->CancelButton(), std::nullopt);
    std::vector<std::string> heard;
    box->OnOkayEvent.Add([&] { heard.push_back("ok"); });
    box->OnCloseEvent.Add([&] { heard.push_back("close"); });
    box->OnClose.Add([&] { heard.push_back("window closed"); });
    box->CallOnOkayEvent();
    box->Close();
    // The first close has emptied the box's own events, so okay and close cannot be raised to
    // these listeners again.
    EXPECT_EQ(box->OnOkayEvent.Count(), 0u);
    box->Close();  // A second close still reaches the window's own event.
    // In order: the okay call gives "ok", the first close gives "window closed" and then "close",
    // and the second gives only "window closed".
    EXPECT_EQ(heard, (std::vector<std::string>{"ok", "window closed", "close", "window closed"}));
    EXPECT_TRUE(FramesUntil([&] { return box->CurrentState() == State::Disposed; }));
}

TEST_F(SceneChanges, TwoBoxesShownInOneFrameEachGetTheirOwnCopyOfTheContent) {
    ChangeTo("Town");
    auto first = MessageBoxUIAsset::ShowAsError("A", "a", "OK");
    auto second = MessageBoxUIAsset::ShowAsError("B", "b", "OK");
    // Waits for both, because neither box is sure to be ready first.
    FramesUntil(
        [&] { return second->CurrentState() == State::Ready && first->CurrentState() == State::Ready; });
    // Each search starts at the box's own placeholder, so a box whose content went to the other
    // would find null, and shared content would give equal pointers.
    auto* a = first->Placeholder().Owner().FindInSubtree("Box");
    auto* b = second->Placeholder().Owner().FindInSubtree("Box");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(first->Placeholder().Owner().Name(), "MessageBox Scene");
}

// ---- Loading screen ----

class LoadingScreenHolds : public UITest {
protected:
    LoadingScreen& Screen() { return LoadingScreen::Instance(); }
    // Two separate requestors, made anew for each test; the text given is what Requestors()
    // reports, as in "Token(b)".
    std::shared_ptr<LoadingScreen::Token> a = LoadingScreen::Token::CreateNew("a");
    std::shared_ptr<LoadingScreen::Token> b = LoadingScreen::Token::CreateNew("b");
};

TEST_F(LoadingScreenHolds, TheScreenStaysWhileAnyRequestorHoldsItAndARepeatCountsOnce) {
    LoadingScreen::Show(a);
    LoadingScreen::Show(b);
    LoadingScreen::Show(a);
    // One release undoes both calls with a, so holders are kept as a set and not as a count; only
    // b remains.
    LoadingScreen::Release(a);
    EXPECT_TRUE(LoadingScreen::IsShowing());
    EXPECT_EQ(Screen().Requestors(), std::vector<std::string>{"Token(b)"});
    LoadingScreen::Release(b);
    EXPECT_FALSE(LoadingScreen::IsShowing());
}

TEST_F(LoadingScreenHolds, SolidBlackCallbacksRunOnceWhenTheBackgroundArrivesAndHideDropsThem) {
    int reached = 0, dropped = 0;
    LoadingScreen::Show(a);
    Frame();  // The screen starts to cover in the next frame.
    Screen().OnReachedSolidBlack([&] { ++reached; });
    EXPECT_TRUE(FramesUntil([&] { return Screen().IsSolidBlack(); }));
    Frames(3);  // A few frames more, in which the callback must not run again.
    EXPECT_EQ(reached, 1);
    Screen().OnReachedSolidBlack([&] { ++reached; });
    EXPECT_EQ(reached, 2) << "already black: at once";

    LoadingScreen::Hide();
    // Waits until the first cover is fully gone, so that the next one starts from nothing and is
    // not black at once.
    FramesUntil([&] { return !Screen().Owner().ActiveSelf(); });
    LoadingScreen::Show(b);
    Screen().OnReachedSolidBlack([&] { ++dropped; });
    Frame();  // Hidden in the frame after it was shown, before it is black.
    // Unlike Release, Hide ends every hold at once, so the list of requestors is empty below
    // although b was never released.
    LoadingScreen::Hide();
    Frames(60);  // Longer than the cover would take to go black.
    EXPECT_EQ(dropped, 0);
    EXPECT_TRUE(Screen().Requestors().empty());
}

TEST_F(LoadingScreenHolds, ALongFrameMovesTheBackgroundByATenthOfASecondButTheSpinnerByAllOfIt) {
    LoadingScreen::Show(a);
    Frame(0.5);  // One long frame is the point.
    // The background covers at 4 a second, and the frame counts as 0.1 s at most: 4 * 0.1 = 0.4.
    // The full half second would have made it black.
    EXPECT_FLOAT_EQ(Screen().BGTime(), 0.4f);
    FramesUntil([&] { return Screen().IsSolidBlack(); });
    Frame(0.3);  // As is each frame's length below.
    // The spinner runs at half a unit a second over the whole frame: 0.3 * 0.5 = 0.15. Held to a
    // tenth of a second it would reach only 0.05.
    EXPECT_FLOAT_EQ(Screen().SpinnerTime(), 0.15f);
    EXPECT_FLOAT_EQ(Screen().SpinnerAlpha(), 0.15f * 1.1f - 0.1f);
}

TEST_F(LoadingScreenHolds, TheBackgroundUncoversWithWhatIsLeftOfTheFrameInWhichTheSpinnerGoes) {
    LoadingScreen::Show(a);
    FramesUntil([&] { return Screen().IsSolidBlack(); });
    Frame(0.1);
    ASSERT_FLOAT_EQ(Screen().SpinnerTime(), 0.05f);
    LoadingScreen::Hide();
    // The spinner is gone an eightieth of a second into the frame; the other three eightieths uncover.
    Frame(0.05);
    // The spinner leaves at 4 a second, so its 0.05 takes 0.0125 s of this 0.05 s frame and 0.0375
    // s is left over.
    EXPECT_EQ(Screen().SpinnerTime(), 0);
    // The background gets only that remainder: 1 - 4 * 0.0375 = 0.85. After the next 0.01 s it is
    // at 0.81.
    EXPECT_NEAR(Screen().BGTime(), 1 - 4 * 0.0375f, 1e-5f);
    Frame(0.01);
    EXPECT_NEAR(Screen().BGTime(), 1 - 4 * 0.0475f, 1e-5f) << "and the next frame goes on from there";
}

TEST_F(LoadingScreenHolds, ShowDoHideWhileBlackRunsTheActionAndHidesAtOnce) {
    LoadingScreen::Show(a);
    FramesUntil([&] { return Screen().IsSolidBlack(); });
    int ran = 0;
    LoadingScreen::ShowDoHide([&] { ++ran; });
    // No frame has run since the call, so on a black screen the action must run inside it.
    EXPECT_EQ(ran, 1);
    // The screen lets go although a still holds it, since this hides it outright and does not wait
    // for a release.
    EXPECT_FALSE(LoadingScreen::IsShowing());
}

}  // namespace
}  // namespace corvel::testing

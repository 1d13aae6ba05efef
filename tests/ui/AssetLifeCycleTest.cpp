/*
 * Follows UI assets through their states and through the stacks that hold them. An asset climbs
 * from Unloaded through Off to Ready and goes down the same way to Disposed, one step a frame, so
 * the tests set a goal, run frames and compare the states logged. Leaving a stack, in contrast,
 * takes effect within the call and is checked before a frame runs. Further tests cover asset
 * roots, which tie a node tree to its asset, and the order in which stacks insert, pop and clear.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "client/root/Corvel2.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"
#include "ui/UIManager.h"
#include "ui/UIManagerUtil.h"
#include "ui/assets/TrackedPageUIAssetRoot.h"
#include "ui/assets/UIAssetRoot.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/stacks/UIStack.h"

namespace corvel::testing {
namespace {

using State = UIAssetState;

// GoogleTest builds a new fixture for each test, so each one starts with an empty stack.
class AssetLifeCycle : public UITest {
protected:
    UIStack<IWindowedUIAsset> stack{"Windows"};
};

TEST_F(AssetLifeCycle, APushedWindowComesUpOneStepAFrameAndGoesDownThroughEveryStateWhenRemoved) {
    auto window = MakeWindow();
    // The log is attached before the insertion, so that it cannot miss the first step.
    StateLog log(*window);
    stack.InsertAtTop(window);
    EXPECT_TRUE(FramesUntil([&] { return window->CurrentState() == State::Ready; }));
    EXPECT_EQ(log.states, (std::vector{State::Off, State::Ready}));
    EXPECT_TRUE(window->Placeholder().Owner().ActiveSelf());

    // Only the way down is to be compared next, so the steps up are dropped.
    log.states.clear();
    window->Close();
    // Close() takes the window out of the stack at once, while its states still need frames to go
    // down.
    EXPECT_FALSE(stack.Contains(*window));
    EXPECT_TRUE(FramesUntil([&] { return window->CurrentState() == State::Disposed; }));
    EXPECT_EQ(log.states, (std::vector{State::Off, State::Unloaded, State::Disposed}));
    Frame();  // The placeholder goes at the end of the frame.
    EXPECT_EQ(window->PlaceholderIfMade(), nullptr);
    EXPECT_FALSE(window->IsTransitioning());
}

TEST_F(AssetLifeCycle, AnAssetThatIsNeverPushedNeitherLoadsNorGetsAPlaceholder) {
    auto window = MakeWindow();
    // A goal alone is not enough: without a stack around it the asset stays Unloaded, though Off
    // is only one step away.
    window->SetGoalState(State::Off);
    Frames(5);  // More frames than the steps it would take.
    EXPECT_EQ(window->CurrentState(), State::Unloaded);
    EXPECT_EQ(window->PlaceholderIfMade(), nullptr);
    EXPECT_FALSE(window->HasTransitioner());
}

TEST_F(AssetLifeCycle, AnUnchangedGoalRaisesNothingAndAnUnloadedGoalStepsDownButStaysInTheStack) {
    auto window = MakeWindow();
    stack.InsertAtTop(window);
    FramesUntil([&] { return window->CurrentState() == State::Ready; });
    // Attached only once the window is Ready, so the log holds nothing but what the goals set
    // below cause.
    StateLog log(*window);
    window->SetGoalState(State::Ready);
    Frames(2);  // Frames in which a step could come; none must.
    EXPECT_TRUE(log.states.empty());

    // Unloaded is a resting state: the asset keeps its place in the stack and can be brought up
    // again, as the end of the test does. A goal of Disposed would take it out.
    window->SetGoalState(State::Unloaded);
    Frames(5);  // One step a frame, and no more once there.
    EXPECT_EQ(log.states, (std::vector{State::Off, State::Unloaded}));
    EXPECT_TRUE(stack.Contains(*window));

    window->SetGoalState(State::Ready);
    EXPECT_TRUE(FramesUntil([&] { return window->CurrentState() == State::Ready; }));
}

TEST_F(AssetLifeCycle, ADisposedGoalTakesTheAssetOutOfItsStackBeforeTheSetterReturns) {
    auto window = MakeWindow();
    stack.InsertAtTop(window);
    int removals = 0;
    stack.OnRemoval.Add([&](const std::shared_ptr<IWindowedUIAsset>&) { ++removals; });
    // The two checks after this run without a frame between, so the removal must happen inside the
    // setter. Reaching Disposed still takes frames.
    window->SetGoalState(State::Disposed);
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(window->EnclosingStack(), nullptr);
    EXPECT_TRUE(FramesUntil([&] { return window->CurrentState() == State::Disposed; }));
}

TEST_F(AssetLifeCycle, ADisposedAssetAskedToComeUpAgainFailsNamingBothStates) {
    auto window = MakeWindow();
    stack.InsertAtTop(window);
    FramesUntil([&] { return window->CurrentState() == State::Ready; });
    window->Close();
    FramesUntil([&] { return window->CurrentState() == State::Disposed; });
    // The log starts after the disposal, so it stays empty only if the new goal causes no step at
    // all.
    StateLog log(*window);

    stack.InsertAtTop(window);
    window->SetGoalState(State::Ready);
    Frames(2);  // Frames in which a step could come; none must.
    EXPECT_EQ(window->CurrentState(), State::Disposed);
    EXPECT_TRUE(log.states.empty());
    // This must stop the test when nothing was reported, because back() on an empty vector is
    // undefined.
    ASSERT_FALSE(errors.empty());
    // The goal was Ready, but the error names Unloaded, the first step on the way up from
    // Disposed.
    EXPECT_NE(errors.back().find("transition from Disposed to Unloaded"), std::string::npos) << errors.back();
    errors.clear();
}

TEST_F(AssetLifeCycle, AWindowDroppedByItsCallerStillClosesProperly) {
    // A weak pointer lets the test watch the window without keeping it alive, which would hide
    // whether the others let go of it.
    std::weak_ptr<GenericWindowedUIAsset> watched;
    {
        // The only strong pointer of the test ends with this block, so from then on the window
        // lives through the stack and whatever else holds it.
        auto window = MakeWindow();
        watched = window;
        stack.InsertAtTop(window);
    }
    FramesUntil([&] { return watched.lock()->CurrentState() == State::Ready; });
    stack.Clear();
    // Expiry shows that the last owner has let go. The window must outlive its removal from the
    // stack long enough to be closed, then be released.
    EXPECT_TRUE(FramesUntil([&] { return watched.expired(); }));
}

TEST_F(AssetLifeCycle, ARootRunsItsWaitingCallbacksOnceAndAnswersLateOnesAtOnce) {
    auto window = MakeWindow();
    stack.InsertAtTop(window);
    FramesUntil([&] { return window->CurrentState() == State::Ready; });
    auto& root = GenericUIAssetRoot::CreateNew("Content");
    int early = 0, late = 0;
    root.AddOnRootSetup([&](const std::shared_ptr<IUIAsset>&) { ++early; });
    const int removed = root.AddOnRootSetup([&](const std::shared_ptr<IUIAsset>&) { ++early; });
    // Both callbacks raise the same counter, so if the removal did not work, `early` would be 2.
    root.RemoveOnRootSetup(removed);
    root.Setup(std::static_pointer_cast<IUIAsset>(window));
    // The second set-up with the same asset must not run the waiting callbacks again; `early`
    // would show that too.
    root.Setup(std::static_pointer_cast<IUIAsset>(window));
    // The root is already set up, so the callback has to run inside this call. Adding 1 for the
    // right asset and 100 for a wrong one lets a single check of 1 prove both the count and the
    // argument.
    root.AddOnRootSetup([&](const std::shared_ptr<IUIAsset>& asset) { late += asset == window ? 1 : 100; });
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
}

TEST_F(AssetLifeCycle, ScriptsFindTheirAssetThroughTheNearestRootAndSayWhyWhenTheyCannot) {
    auto window = MakeWindow();
    auto& root = GenericUIAssetRoot::CreateNew("Content");
    auto child = engine::Node::Create("Button");
    // The script sits on a child of the root's node, so the lookup has to climb to find the root.
    // The stray component has no root above it.
    child->SetParent(&root.Owner(), false);
    auto& script = child->AddComponent<engine::Component>();
    auto lonely = engine::Node::Create("Elsewhere");
    auto& stray = lonely->AddComponent<engine::Component>();

    // Returns the message of the runtime_error thrown, or a fixed text when nothing is thrown, so
    // that a missing failure shows up as a plain mismatch. Exceptions of other types pass through
    // and fail the test.
    auto failure = [](auto call) -> std::string {
        try {
            call();
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "no failure";
    };
    EXPECT_EQ(failure([&] { UIManagerUtil::GetUIAsset<GenericWindowedUIAsset>(stray); }),
              "No asset root found");
    // The root is found here but has no asset yet, so this check must come before Setup.
    EXPECT_EQ(failure([&] { UIManagerUtil::GetUIAsset<GenericWindowedUIAsset>(script); }),
              "Asset root's asset is null");
    // The untyped lookup answers a missing root with null, where the typed one throws.
    EXPECT_EQ(UIManagerUtil::GetUIAsset(stray), nullptr);

    root.Setup(std::static_pointer_cast<IUIAsset>(window));
    EXPECT_EQ(UIManagerUtil::GetUIAsset(script), window);
    EXPECT_EQ(UIManagerUtil::GetUIAsset<GenericWindowedUIAsset>(script), window);
    EXPECT_EQ(UIManagerUtil::GetUIAssetRoot<GenericUIAssetRoot>(script), &root);
    EXPECT_EQ(failure([&] { UIManagerUtil::GetUIAsset<MessageBoxUIAsset>(script); }),
              "Asset root is of type:GenericWindowedUIAsset not of type:MessageBoxUIAsset");
    // The same wrong type that throws above gives null here, and so does a missing root on the
    // next line.
    EXPECT_EQ(UIManagerUtil::GetUIAssetNoExceptions<MessageBoxUIAsset>(script), nullptr);
    EXPECT_EQ(UIManagerUtil::GetUIAssetNoExceptions<GenericWindowedUIAsset>(stray), nullptr);
    EXPECT_EQ(UIManagerUtil::GetUIAssetNoExceptions<GenericWindowedUIAsset>(script), window);
}

/// Records the pages that the quests are told of, and fails on anything else.
class PageLog final : public QuestEventSink {
public:
    void ConnectionFlowCreated(ServerConnectionFlow&) override { ADD_FAILURE(); }
    void ConnectionFlowDestroyed(ServerConnectionFlow&) override { ADD_FAILURE(); }
    void BattleCreated(const std::shared_ptr<Battle>&) override { ADD_FAILURE(); }
    void PurchaseSucceeded(const std::string&) override { ADD_FAILURE(); }
    void PageVisited(const std::string& pageID) override { pages.push_back(pageID); }
    std::vector<std::string> pages;
};

TEST_F(AssetLifeCycle, ATrackedPageTellsTheQuestsByItsNameEachTimeItIsSetUp) {
    using Page = TrackedPageUIAssetRoot<GenericWindowedUIAsset>;
    // The loader must know the type under this tag before the scene text below is read, since the
    // element is created by that name.
    app.Types().Register<Page>("TrackedTestPage");
    auto roots =
        engine::SceneLoader(app.Resources())
            .LoadSceneText(R"(<Scene><Node name="Quests"><TrackedTestPage gamePageName="quest_tracker"/>
                                       </Node></Scene>)",
                           "page.xml");
    auto* page = roots.front()->GetComponent<Page>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GamePageName(), "quest_tracker");
    auto log = std::make_shared<PageLog>();
    // The page reaches the quests through the shared instance, so the log is placed there before
    // the first set-up.
    Corvel2::Instance().questEvents = log;
    page->Setup(std::static_pointer_cast<IUIAsset>(MakeWindow()));
    page->Setup(std::static_pointer_cast<IUIAsset>(MakeWindow()));
    page->Setup(std::make_shared<MessageBoxUIAsset>());  // Not its kind of asset: no set-up.
    // Two entries with the same name show that visits are not merged, and that the message box
    // added none.
    EXPECT_EQ(log->pages, (std::vector<std::string>{"quest_tracker", "quest_tracker"}));
    // The log hangs on the shared instance, which would otherwise carry it beyond this test.
    Corvel2::ClearInstance();
}

// ---- Stacks ----

class Stacks : public UITest {
protected:
    // The windows are made first and then inserted in index order, so a higher index means nearer
    // the top.
    Stacks() {
        for (auto& window : windows) window = MakeWindow();
        // Bottom to top: 0, 1, 2.
        for (auto& window : windows) stack.InsertAtTop(window);
    }
    // Lists the stack as its iterator walks it, from the topmost item down, so the untouched stack
    // gives 2, 1, 0.
    std::vector<std::shared_ptr<IUIAsset>> Order() const {
        std::vector<std::shared_ptr<IUIAsset>> order;
        for (const auto& item : stack) order.push_back(item);
        return order;
    }
    // Returns the base type, so that a vector written with these pointers has the same type as the
    // one from Order().
    std::shared_ptr<IUIAsset> W(int index) const { return windows[index]; }

    UIStack<IWindowedUIAsset> stack{"Windows"};
    std::shared_ptr<GenericWindowedUIAsset> windows[3];
};

TEST_F(Stacks, InsertingAnItemTwiceThrowsAndChangesNothing) {
    int changes = 0;
    stack.LinkedHashedStack::OnChanged.Add([&] { ++changes; });
    EXPECT_THROW(stack.InsertAtTop(windows[0]), NotSupportedException);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Order(), (std::vector{W(2), W(1), W(0)}));
    // The refused insertion must leave the window tied to the stack it was already in.
    EXPECT_EQ(windows[0]->EnclosingStack(), &stack);
}

TEST_F(Stacks, PopsRemoveInTheirOrderAndReturnWhatTheyRemoved) {
    // Pop removes the target first and then what lay above it, so the middle window gives 1, 2;
    // PopDownTo leaves the target and removes only 2. For an absent target both empty the stack
    // from the top, 2, 1, 0, unless the flag restricts them to items in the stack.
    const struct {
        const char* name;
        int target;  // -1: an asset that is not in the stack
        bool popItself;
        bool onlyIfInStack;
        std::vector<int> removed;  // in the order of removal
    } cases[] = {
        {"pop the middle window", 1, true, true, {1, 2}},
        {"pop down to the middle window", 1, false, true, {2}},
        {"pop down to an absent window, only if present", -1, false, true, {}},
        {"pop down to an absent window", -1, false, false, {2, 1, 0}},
        {"pop an absent window, only if present", -1, true, true, {}},
        {"pop an absent window", -1, true, false, {2, 1, 0}},
    };
    for (const auto& row : cases) {
        // Each row gets its own stack and windows, since a pop would otherwise change what the
        // next row starts with.
        UIStack<IWindowedUIAsset> local{"Local"};
        std::shared_ptr<GenericWindowedUIAsset> items[3];
        for (auto& item : items) local.InsertAtTop(item = MakeWindow());
        auto outsider = MakeWindow();
        std::vector<std::shared_ptr<IWindowedUIAsset>> removed;
        local.OnRemoval.Add([&](const std::shared_ptr<IWindowedUIAsset>& item) { removed.push_back(item); });
        IWindowedUIAsset* target = row.target < 0 ? outsider.get() : items[row.target].get();
        if (row.popItself)
            local.Pop(target, row.onlyIfInStack);
        else
            local.PopDownTo(target, row.onlyIfInStack);
        std::vector<std::shared_ptr<IWindowedUIAsset>> expected;
        // The table holds indices because the windows are made anew for each row; here they become
        // the pointers to compare.
        for (int index : row.removed) expected.push_back(items[index]);
        EXPECT_EQ(removed, expected) << row.name;
        EXPECT_EQ(local.Count(), 3 - row.removed.size()) << row.name;
    }
}

TEST_F(Stacks, ClearRemovesTopmostFirstAndRunsEachPopOnce) {
    std::vector<std::shared_ptr<IWindowedUIAsset>> removed;
    stack.OnRemoval.Add([&](const std::shared_ptr<IWindowedUIAsset>& item) { removed.push_back(item); });
    int pops = 0;
    for (auto& window : windows) window->OnPoppedEvent.Add([&] { ++pops; });
    stack.Clear();
    EXPECT_EQ(removed, (std::vector<std::shared_ptr<IWindowedUIAsset>>{windows[2], windows[1], windows[0]}));
    // The counter is shared by the three windows, so 3 is the total of their pops.
    EXPECT_EQ(pops, 3);
    EXPECT_FALSE(stack.Remove(*windows[0]));
}

TEST_F(Stacks, PlaceholdersFollowTheStackBottomFirstUnderTheStacksObject) {
    // The stack's object is made on first use. Asking for it here means that the changes below
    // must keep an existing object in order.
    stack.Transform();
    stack.InsertAtBottom(MakeWindow(true, "Lowest"));
    stack.Remove(*windows[1]);
    std::vector<std::string> names;
    for (const auto& child : stack.Transform().Children()) names.push_back(child->Name());
    // One window was added at the bottom and the middle one removed, which leaves Lowest, 0 and 2.
    // The count is asserted because index 2 is read below.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names.front(), "Lowest");
    EXPECT_EQ(stack.Transform().Children()[2].get(), &windows[2]->Placeholder().Owner());
}

TEST_F(Stacks, RenamingBeforeTheObjectExistsNamesItLater) {
    UIStack<IWindowedUIAsset> fresh{"First"};
    fresh.SetName("Second");
    // This has to be asked before Transform(), which makes the object.
    EXPECT_EQ(fresh.TransformIfMade(), nullptr);
    EXPECT_EQ(fresh.Transform().Name(), "Second");
}

TEST_F(Stacks, TypedQueriesFindTheTopmostOfAType) {
    EXPECT_EQ(stack.FirstOfType<GenericWindowedUIAsset>(), windows[2]);
    EXPECT_TRUE(stack.Contains<GenericWindowedUIAsset>());
    // The stack holds no message box, so with the flag set nothing is popped and the count stays
    // at 3; without it an absent target empties the stack, as in the table above.
    EXPECT_TRUE(stack.PopDownTo<MessageBoxUIAsset>(true).empty());
    EXPECT_EQ(stack.Count(), 3u);
}

}  // namespace
}  // namespace corvel::testing

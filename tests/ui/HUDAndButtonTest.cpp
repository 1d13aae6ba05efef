/*
 * Covers the shared life of a HUD bar, the progress of a tween and the colour schemes of buttons.
 * The bar tests register a small bar type whose loader counts its loads and opens a scene written
 * for it, so that they can see when a load happens and who ends up holding the bar. Windows then
 * claim and release the bar, directly or by leaving a stack of the UI manager. The tween runs on
 * frames of a fixed length, and the colours are checked from a table.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/async/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeRegistry.h"
#include "ui/UIManager.h"
#include "ui/hud/AbstractHUD.h"
#include "ui/widgets/ButtonColors.h"
#include "ui/widgets/TweenUtil.h"

namespace corvel::testing {
namespace {

// Declared ahead because the loader names the bar as a template argument, while the bar in turn
// names the loader.
class TestBar;

class TestBarLoader final : public AbstractHUD<TestBar, TestBarLoader>::AbstractHUDLoader {
public:
    // Static, so it would carry over from test to test; the fixture's constructor sets it back to
    // zero.
    inline static int loads = 0;

protected:
    void Load() override {
        ++loads;
        engine::Application::Current().LoadScene("TestBar");
    }
};

class TestBar final : public AbstractHUD<TestBar, TestBarLoader> {};

class Bars : public UITest {
protected:
    Bars() {
        // Registered before any scene is loaded, so that the TestBar element in the scene text can
        // be turned into a component.
        app.Types().Register<TestBar>();
        WriteScene("TestBar", R"(<Node name="Bar"><TestBar/></Node>)");
        TestBarLoader::loads = 0;
    }
    TestBar* Preload() {
        auto load = TestBar::LoadAsync();
        FramesUntil([&] { return load.IsDone(); });
        return load.Result();
    }
};

TEST_F(Bars, TwoWaitersShareOneLoadAndTheBarEndsUnderTheOverlay) {
    auto* manager = UIManager::Instance();
    auto first = TestBar::LoadAsync();
    auto second = TestBar::LoadAsync();
    // Both requests have been made, but the scene needs frames to load, so there is no bar yet.
    // The second request must join the first instead of starting a load of its own.
    EXPECT_FALSE(TestBar::InstanceExists());
    EXPECT_TRUE(FramesUntil([&] { return first.IsDone() && second.IsDone(); }));
    EXPECT_EQ(TestBarLoader::loads, 1);
    EXPECT_EQ(first.Result(), second.Result());
    WaitUntilStill("the bar to be placed");
    EXPECT_EQ(first.Result()->Owner().Parent(), manager->SceneOverlay());
    EXPECT_FALSE(first.Result()->Owner().ActiveSelf()) << "nobody uses it yet";
}

TEST_F(Bars, TheBarShowsWhileAnyAssetUsesItAndTheManagerDropsAWindowsUse) {
    UIManager::Instance();
    auto* bar = Preload();
    auto a = MakeWindow(), b = MakeWindow();
    bar->Show(a);
    bar->Show(b);
    // One of two users lets go, so the bar stays up for the other. It goes only when the last use
    // ends.
    bar->Hide(*b);
    EXPECT_TRUE(bar->Owner().ActiveSelf());
    // Leaving a stack reaches every bar through the manager.
    UIManager::Instance()->ErrorStack().InsertAtTop(a);
    // Nothing calls Hide for this window; closing it takes it off the error stack, and that must
    // release its use. No frame runs in between, so the bar is hidden within the call.
    a->Close();
    EXPECT_FALSE(bar->Owner().ActiveSelf());
}

TEST_F(Bars, ASecondLoadOfTheBarsSceneDestroysTheNewcomer) {
    UIManager::Instance();
    auto* bar = Preload();
    // Loads the scene directly, past LoadAsync and its sharing, so that a second bar really does
    // appear.
    auto again = app.LoadScene("TestBar");
    FramesUntil([&] { return again->IsDone(); });
    Frame();
    EXPECT_EQ(TestBar::Instance(), bar);
    // The surviving bar has no users and is inactive, so a search of active objects alone would
    // miss it.
    EXPECT_EQ(app.FindObjectsOfType<TestBar>(engine::Search::IncludeInactive).size(), 1u);
}

TEST_F(Bars, ClosingAWindowBeforeAnyBarIsLoadedNeitherLoadsNorBlocks) {
    auto window = MakeWindow();
    UIManager::Instance()->ErrorStack().InsertAtTop(window);
    window->Close();
    EXPECT_EQ(TestBarLoader::loads, 0);
    EXPECT_FALSE(TestBar::InstanceExists());
}

// ---- Tweens and button colours ----

TEST_F(UITest, ATweenReportsLinearProgressFromExactlyZeroToExactlyOne) {
    std::vector<float> reported;
    auto& host = app.CreateNode("Host").AddComponent<engine::RectTransform>();
    Frame(0.04);  // Started within a steady run of 0.04 s frames.
    engine::Scheduler::Of(app).Start(host, TweenUtil::Tween([&](float t) { reported.push_back(t); }, 0.1f));
    // Steps of 0.04 s over 0.1 s give 0, 0.4 and 0.8, and then 1.2, which is cut to 1. Five frames
    // are more than the tween needs, so a count of four also shows that nothing is reported after
    // the end.
    Frames(5, 0.04);  // The tween's tenth of a second in frames of 0.04 s.
    ASSERT_EQ(reported.size(), 4u);
    EXPECT_FLOAT_EQ(reported[0], 0);
    EXPECT_NEAR(reported[1], 0.4f, 1e-5f);
    EXPECT_NEAR(reported[2], 0.8f, 1e-5f);
    EXPECT_EQ(reported[3], 1.0f);
}

void ExpectColor(const engine::Color& actual, const engine::Color& expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what;
}

TEST(ButtonColors, SchemesFollowColourPointerStateAndStyle) {
    // The On row has an alpha of 1.5, so schemes are not clamped to 1, while the Off row has 0.5.
    // An unknown colour turns both parts magenta; an unknown style leaves the base as it was and
    // turns only the highlight.
    const struct {
        const char* name;
        StandardColor color;
        bool matte;
        SelectionState state;
        OnOffState style;
        engine::Color base, highlight;
    } cases[] = {
        {"red pressed on",
         StandardColor::Red,
         false,
         SelectionState::Pressed,
         OnOffState::On,
         {0.495f, 0, 0, 1.5f},
         {0.33f, 0.165f, 0, 1.5f}},
        {"orange normal",
         StandardColor::Orange,
         false,
         SelectionState::Normal,
         OnOffState::NoState,
         {0.7f, 0.4f, 0.1f, 1},
         {1, 1, 0, 1}},
        {"matte blue highlighted off",
         StandardColor::Blue,
         true,
         SelectionState::Highlighted,
         OnOffState::Off,
         {0.0375f, 0.075f, 0.3f, 0.5f},
         {0.075f, 0.15f, 0.6f, 0.5f}},
        {"gray disabled",
         StandardColor::Gray,
         false,
         SelectionState::Disabled,
         OnOffState::NoState,
         {0.5f, 0.5f, 0.5f, 0.95f},
         {1, 1, 1, 1}},
        {"unknown colour",
         static_cast<StandardColor>(42),
         false,
         SelectionState::Normal,
         OnOffState::NoState,
         {1, 0, 1, 1},
         {1, 0, 1, 1}},
        {"unknown style",
         StandardColor::Green,
         false,
         SelectionState::Normal,
         static_cast<OnOffState>(9),
         {0.15f, 0.45f, 0.15f, 1},
         {1, 0, 1, 1}},
    };
    for (const auto& row : cases) {
        const auto scheme =
            ColorBlock::OfStandardColor(row.color, row.matte).GetColorScheme(row.state, row.style);
        ExpectColor(scheme.baseColor, row.base, row.name);
        ExpectColor(scheme.highlightColor, row.highlight, row.name);
    }
    // An unknown pointer state replaces the whole scheme, even one that was plain black.
    EXPECT_EQ(ColorBlockUtil::ApplySelectionState(ColorScheme::BLACK, static_cast<SelectionState>(7)),
              ColorScheme::ERROR);
}

}  // namespace
}  // namespace corvel::testing

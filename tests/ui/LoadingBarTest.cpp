/*
 * Checks loading progress at three levels: a group that combines several loaders, a bar that turns
 * a group into a fill and a label, and a loading screen that passes announced downloads to its
 * bar. FixedProgress stands in for real downloads at each level, so the expected values follow
 * from fixed inputs. The bar is updated by running frames, so its fill and label are read after
 * Frame.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/scene/Node.h"
#include "ui/loading/LoadingBarDisplay.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/loading/ProgressGroupLoader.h"
#include "ui/loading/ResourceCache.h"

namespace corvel::testing {
namespace {

// Progress and completion are set separately, so a loader can be done while still reporting 0.3.
struct FixedProgress final : IProgressiveLoader {
    FixedProgress(float progress, bool done, std::string text)
        : progress(progress), done(done), text(std::move(text)) {}
    bool IsDone() const override { return done; }
    float Progress() const override { return progress; }
    std::string Description() const override { return text; }
    float progress;
    bool done;
    std::string text;
};

TEST(ProgressGroups, AGroupAveragesItsChildrenAndNamesTheFirstUnfinished) {
    ProgressGroupLoader empty;
    // An empty group is not done, although it has no unfinished child, and it reports 0 instead of
    // dividing by its count.
    EXPECT_FALSE(empty.IsDone());
    EXPECT_EQ(empty.Progress(), 0);
    EXPECT_EQ(empty.Description(), "Initializing");

    ProgressGroupLoader group;
    auto finished = std::make_shared<FixedProgress>(0.3f, true, "map");
    group.AddProgressLoader(finished);
    group.AddProgressLoader(std::make_shared<FixedProgress>(0.5f, false, "icons"));
    // The finished child counts as 1 despite its 0.3, so the average is (1 + 0.5) / 2 = 0.75; the
    // raw values would give 0.4.
    EXPECT_FLOAT_EQ(group.Progress(), 0.75f) << "a finished child counts as whole";
    EXPECT_EQ(group.Description(), "icons");

    ProgressGroupLoader done;
    done.AddProgressLoader(finished);
    // Adding the same loader again is not filtered out: Count reports 2.
    done.AddProgressLoader(finished);
    EXPECT_TRUE(done.IsDone());
    EXPECT_EQ(done.Progress(), 1);
    EXPECT_EQ(done.Description(), "...");
    EXPECT_EQ(done.Count(), 2u);
    EXPECT_EQ(ResourceUtil::GetMaxResourceAmount(1), 52);
    EXPECT_EQ(ResourceUtil::GetMaxResourceAmount(10), 70);
}

class LoadingBar : public UITest {
protected:
    LoadingBar() {
        auto& node = app.CreateNode("Bar");
        node.AddComponent<engine::RectTransform>();
        bar = &node.AddComponent<LoadingBarDisplay>();
    }
    LoadingBarDisplay* bar = nullptr;
};

TEST_F(LoadingBar, TheFillIsNoisyBelowOneAndNeverGoesBack) {
    // The fill is not the plain average: one download at 0.8 must stay within 0.15, while two
    // averaging 0.5 must lie between 0.25 and 0.4.
    const struct {
        std::vector<float> downloads;
        float low, high;
    } cases[] = {{{0.8f}, 0, 0.15f}, {{0.8f, 0.2f}, 0.25f, 0.4f}, {{}, 0, 0}};
    for (const auto& row : cases) {
        // Starts each row afresh: the last one expects exactly 0 right after a row that reached at
        // least 0.25.
        bar->Clear();
        bar->Show();
        for (float progress : row.downloads)
            bar->ProgressiveLoader()->AddProgressLoader(
                std::make_shared<FixedProgress>(progress, false, "x"));
        float previous = 0;
        // The noise can differ from frame to frame, so the bounds and the rule against going back
        // are checked over twenty.
        for (int frame = 0; frame < 20; ++frame) {
            Frame();
            EXPECT_GE(bar->Fill(), row.low);
            EXPECT_LE(bar->Fill(), row.high);
            EXPECT_GE(bar->Fill(), previous);
            previous = bar->Fill();
        }
    }
    // The group from the last row is empty but present, which is enough for the bar to finish at
    // exactly 1.
    bar->MarkComplete();
    Frame();
    EXPECT_EQ(bar->Fill(), 1);
    EXPECT_EQ(bar->Label(), "Finished!");
}

TEST_F(LoadingBar, ABarMarkedCompleteWithoutAGroupShowsNothing) {
    bar->Clear();
    bar->MarkComplete();
    Frame();
    EXPECT_EQ(bar->ProgressiveLoader(), nullptr);
    EXPECT_EQ(bar->Fill(), 0);
    EXPECT_FALSE(bar->Owner().ActiveSelf());
}

TEST_F(LoadingBar, DownloadsAnnouncedWhileTheScreenIsUpJoinItsBarAndAShowClearsItOnce) {
    WriteScene("Unused", "");
    // The stream below does not create missing directories. It is a temporary, so the prefab is
    // written and closed before the screen is shown.
    std::filesystem::create_directories(app.Resources().Roots().front() / "Prefab/UI");
    std::ofstream(app.Resources().Roots().front() / "Prefab/UI/LoadingScreen.xml") << R"(<Scene>
      <Node name="LoadingScreen" anchor="stretch"><LoadingScreen loadingBarDisplay="#Bar"/>
        <Node name="Bar" size="400 24"><LoadingBarDisplay/></Node></Node></Scene>)";
    auto token = LoadingScreen::Token::CreateNew("test");
    LoadingScreen::Show(token);
    Frame();
    auto* screenBar = LoadingScreen::Instance().LoadingBar();
    ASSERT_NE(screenBar, nullptr);
    DownloadAnnouncements::Current().OnRequestLoadEvent.Raise(
        std::make_shared<FixedProgress>(0.5f, false, "Loading Assets"));
    auto group = screenBar->ProgressiveLoader();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Count(), 1u);
    LoadingScreen::Show(token);  // Already visible: the bar keeps its downloads.
    // Comparing the groups themselves shows that the second Show did not swap in a new one.
    EXPECT_EQ(screenBar->ProgressiveLoader(), group);
    Frame();
    EXPECT_EQ(screenBar->Label(), "Loading Assets");
}

}  // namespace
}  // namespace corvel::testing

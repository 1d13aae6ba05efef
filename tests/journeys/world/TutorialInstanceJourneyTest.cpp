/*
 * Walks the tutorial's instance in the running game, from the window before it to the tap that
 * ends the guided tutorial. The first test checks the hand that points at the first node, the
 * disabled party panels and a relaunch in the middle of the run. The second wins the fights, reads
 * the chest's explanation and follows the hand to the Quests button. Both measure where the hand
 * ends on screens of different shapes, so a layout change is waited for before a pass of the hand
 * is recorded.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/controls/Selectable.h"
#include "journeys/RoadSteps.h"
#include "journeys/TutorialSteps.h"
#include "journeys/battle/BattlePlay.h"
#include "quests/tutorial/TutorialController.h"
#include "screens/tutorial/TutorialSoloInstanceUpdateStrategy.h"
#include "screens/world/instance/InstanceMapScreen.h"
#include "screens/world/instance/InstanceUICanvas.h"
#include "screens/world/maps/Territory.h"
#include "screens/world/navigation/MainNavigation.h"
#include "screens/world/preinstance/PreInstanceSelectDisplay.h"
#include "support/Reading.h"
#include "ui/toasts/ToastController.h"
#include "ui/toasts/ToastData.h"
#include "ui/tutorial/TutorialPointer.h"
#include "ui/tutorial/TutorialText.h"

namespace corvel::testing {
namespace {

using namespace road;
using namespace tutorial;
using tutorial::LookAtEveryWidth;

/// A new player who has taken Anton's quest and is to walk the tutorial's instance.
GameDriver::Options Launch(const std::filesystem::path& folder) {
    auto options = GameLaunch();
    options.standInStart = "tutorial-instance";
    options.scratch = folder;
    return options;
}

TEST(TutorialInstanceJourney, TheTutorialsInstanceOpensWithoutAWayOutAndAHandShowsItsFirstNode) {
    // The process id keeps parallel runs apart, and the two launches of this test share the folder
    // so that the second finds the run begun by the first.
    const auto folder =
        std::filesystem::temp_directory_path() / ("corvel-tutorial-instance-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    {
        GameDriver driver(Launch(folder));
        ArriveAtThePreInstanceWindow(driver);
        LookAtEveryWidth(driver, "tutorial-pre-instance");
        // Escape closes the window as it closes any; the instance's node on the map opens it again.
        driver.Press(engine::Key::Escape);
        // The old window must be gone first, or the count of windows below could include it.
        ASSERT_TRUE(driver.WaitForGone("PreInstanceSelect/Frame/Enter"));
        driver.DoubleClickAt(driver.ScreenPointOf(*driver.WaitFor("Territory/Node_p1_t1_a2")));
        ArriveAtThePreInstanceWindow(driver);
        // Both clicks of the double click can reach the node, so exactly one window shows that the
        // second opened nothing.
        EXPECT_EQ(driver.App().FindObjectsOfType<PreInstanceSelectDisplay>().size(), 1u)
            << "the double click opened the window twice";

        driver.Click("PreInstanceSelect/Frame/Enter");
        auto* root = WaitForInstanceMap(driver);
        ASSERT_NE(root, nullptr);
        auto* hand = driver.App().FindObjectOfType<TutorialPointer>();
        ASSERT_NE(hand, nullptr) << "no hand on the first node";
        // The hand's object can exist before it is drawn, so finding it is not enough.
        ASSERT_TRUE(
            driver.WaitUntil([&] { return hand->Gauntlet().ActiveInHierarchy(); }, "the hand to show"));
        auto* first = driver.Find("Nodes/Node_1");
        ASSERT_NE(first, nullptr);
        // The party's panels are off: drawn so, and deaf to taps; the loot button is left as it is.
        auto* hud = driver.App().FindObjectOfType<InstanceUICanvas>();
        ASSERT_TRUE(hud && hud->AlliesDisplay());
        const auto panels = hud->AlliesDisplay()->GetAllyPanels();
        // Without this check the loop below would pass on an empty list.
        ASSERT_FALSE(panels.empty());
        for (auto* panel : panels) {
            const auto* control = panel->GetComponent<engine::Selectable>();
            ASSERT_NE(control, nullptr);
            // The look and the taps are checked apart, because a panel drawn as disabled could
            // still take a press, and the other way round.
            EXPECT_EQ(control->CurrentSelectionState(), engine::SelectionState::Disabled)
                << panel->Owner().Path() << " looks as if it took taps";
            EXPECT_FALSE(driver.TakesAPress(panel->Owner().Path()));
        }
        ASSERT_NE(hud->LootButton(), nullptr);
        EXPECT_TRUE(driver.TakesAPress(hud->LootButton()->Owner().Path()));
        // At each shape of the screen the hand comes down onto the first node.
        for (const auto& shape : {glm::ivec2{960, 720}, glm::ivec2{2400, 1080}}) {
            driver.SetScreen(shape);
            driver.WaitUntilIdle("the map to be laid out again");
            // The first pass is thrown away because it may have begun before the new layout; the
            // second is the one measured.
            NextPass(driver, *hand);
            const auto pass = NextPass(driver, *hand);
            ASSERT_TRUE(pass) << shape.x;
            const auto node = BoxOnScreen(driver, *first);
            ASSERT_TRUE(node);
            EXPECT_TRUE(node->Contains(pass->end)) << "the hand ends off the first node at " << shape.x;
            // Screen heights grow upwards here, so a hand that comes down starts at the larger y.
            EXPECT_GT(pass->start.y, pass->end.y) << "the hand comes down onto the node at " << shape.x;
        }
        // The size the rest of the journey works with, put back after the loop's last shape.
        driver.SetScreen({1280, 720});
        LookAtEveryWidth(driver, "tutorial-instance-first-node");
    }
    {
        // Quitting inside the instance: the next launch goes by Hollowfen back into the run, with its hand.
        GameDriver driver(Launch(folder));
        // No window is opened and no button pressed here: the game must find its own way back into
        // the run.
        ASSERT_NE(WaitForInstanceMap(driver), nullptr);
        auto* hand = driver.App().FindObjectOfType<TutorialPointer>();
        ASSERT_NE(hand, nullptr) << "the run is shown without the tutorial's hand";
        // A tap on the node takes the hand away as the party sets out.
        ASSERT_TRUE(
            driver.WaitUntil([&] { return hand->Gauntlet().ActiveInHierarchy(); }, "the hand to show"));
        driver.Click("Nodes/Node_1");
        // The pointer is looked up anew on each try, since the one held above may no longer exist
        // once the hand has gone.
        EXPECT_TRUE(driver.WaitUntil(
            [&] { return driver.App().FindObjectOfType<TutorialPointer>() == nullptr; }, "the hand to go"));
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

TEST(TutorialInstanceJourney, TheChestIsExplainedAndAfterTheBossATapEndsTheGuidedTutorial) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("corvel-tutorial-boss-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    GameDriver driver(Launch(folder));
    ArriveAtThePreInstanceWindow(driver);
    driver.Click("PreInstanceSelect/Frame/Enter");
    ASSERT_NE(WaitForInstanceMap(driver), nullptr);
    // The condition tells when the battle is left: the instance's scene is current and the loading
    // cover no longer lies over it.
    WinTheBattleOf(driver, "1", [] { return CurrentSceneName() == "SoloInstance" && LoadingCoverGone(); });
    ASSERT_NE(WaitForInstanceMap(driver), nullptr);

    driver.Click("Nodes/Node_2");
    auto* text = driver.WaitFor("SmallPopup/Text", GameDriver::LONG_WAIT);
    ASSERT_NE(text, nullptr) << "the chest is not explained";
    // Compared with the strategy's own constant, so a change of wording needs no change here.
    EXPECT_EQ(TextOf(text), std::string(TutorialSoloInstanceUpdateStrategy::LOOT_TEXT));
    LookAtEveryWidth(driver, "tutorial-instance-chest");
    // The middle of the 1280 by 720 screen; the tap must close the explanation before the party
    // can be sent on to the boss.
    driver.ClickAt({640, 360});
    ASSERT_TRUE(driver.WaitForGone("SmallPopup"));

    // The boss ends the run, so the scene to wait for is the territory and not the instance.
    WinTheBattleOf(driver, "boss", [] { return CurrentSceneName() == "Territory" && LoadingCoverGone(); });
    ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr) << "the run did not end on Hollowfen";
    // Set anew by each try of the wait, and used only after one try has found a hand that can be
    // dismissed and is shown.
    TutorialPointer* quests = nullptr;
    ASSERT_TRUE(driver.WaitUntil(
        [&] {
            quests = driver.App().FindObjectOfType<TutorialPointer>();
            return quests && quests->CanDismiss() && quests->Gauntlet().ActiveInHierarchy();
        },
        "the hand over Quests", GameDriver::LONG_WAIT));

    // The hand comes down onto Quests and follows it when the screen changes shape.
    for (const auto& shape : {glm::ivec2{960, 720}, glm::ivec2{2400, 1080}}) {
        driver.SetScreen(shape);
        driver.WaitUntilIdle("the bar to be laid out again");
        NextPass(driver, *quests);
        const auto pass = NextPass(driver, *quests);
        ASSERT_TRUE(pass) << shape.x;
        // The button's box is taken afresh for each shape, because the bar moves when it is laid
        // out again.
        const auto button = BoxOnScreen(
            driver, MainNavigation::Instance()->GetButton(MainNavigation::NavButtons::Quests)->Owner());
        ASSERT_TRUE(button);
        EXPECT_GT(pass->end.x, button->min.x) << shape.x;
        EXPECT_LT(pass->end.x, button->max.x) << shape.x;
        // The gap between the hand's end and the button's top edge, scaled to a screen 720 high.
        // At a height of 1080 the scale is 1.5, so 30 pixels count as 20, which lies within the
        // limits of -8 and 24. A negative gap means that the hand ends below that edge.
        const float above = (pass->end.y - button->max.y) / (float(shape.y) / 720);
        EXPECT_GE(above, -8.f) << "the hand ends inside Quests rather than over it at " << shape.x;
        EXPECT_LE(above, 24.f) << "the hand ends over nothing at " << shape.x;
    }
    driver.SetScreen({1280, 720});
    // No toast hides the places of the map that the hand shows.
    const auto unlockToastShown = [] {
        const auto* toasts = ToastController::Instance();
        return toasts && toasts->CurrentPanel() &&
               dynamic_cast<const UnlockTerritoryToastData*>(toasts->Current().get());
    };
    ASSERT_NE(ToastController::Instance(), nullptr);
    // This check is wider than the lambda above: at this moment no toast of any kind may be up.
    EXPECT_EQ(ToastController::Instance()->CurrentPanel(), nullptr)
        << "a toast over the map that the hand shows";
    LookAtEveryWidth(driver, "tutorial-instance-quests-hand");
    driver.ClickAt({200, 400});
    // The tap is only the start; completion is read from the controller's data, which can follow
    // later, hence the long wait.
    EXPECT_TRUE(driver.WaitUntil([] { return TutorialController::Instance()->GuidedTutorial().IsComplete(); },
                                 "the server's record of the last step", GameDriver::LONG_WAIT));
    // The Hollow Path opens no territory: Greywater waits for the Wolfden's quest.
    driver.PassTime(2);
    EXPECT_FALSE(unlockToastShown()) << "a territory opened at the tutorial's end";
    // An empty queue shows that no toast is still waiting for its turn after the two seconds.
    EXPECT_EQ(ToastController::Instance()->Queued(), 0u);
    std::error_code ignored;
    // Failure to remove the folder is ignored, since the error code overload does not throw.
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace corvel::testing

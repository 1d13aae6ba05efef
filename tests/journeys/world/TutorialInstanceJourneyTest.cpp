#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/scene/Node.h"
#include "journeys/RoadSteps.h"
#include "journeys/TutorialSteps.h"
#include "journeys/battle/BattlePlay.h"
#include "quests/tutorial/TutorialController.h"
#include "screens/tutorial/TutorialSoloInstanceUpdateStrategy.h"
#include "screens/world/instance/InstanceMapScreen.h"
#include "screens/world/maps/Territory.h"
#include "screens/world/preinstance/PreInstanceSelectDisplay.h"
#include "support/Reading.h"
#include "ui/tutorial/TutorialPointer.h"
#include "ui/tutorial/TutorialText.h"

namespace corvel::testing {
namespace {

using namespace road;
using namespace tutorial;

/// A new player who has taken Anton's quest and is to walk the tutorial's instance.
GameDriver::Options Launch(const std::filesystem::path& folder) {
    auto options = GameLaunch();
    options.standInStart = "tutorial-instance";
    options.scratch = folder;
    return options;
}

void LookAtEveryWidth(GameDriver& driver, const std::string& name) {
    for (const auto& [width, height] : {std::pair{960, 720}, {1280, 720}, {2400, 1080}}) {
        driver.SetScreen({width, height});
        driver.PassTime(0.3);
        EXPECT_EQ(driver.Snapshot(name), std::vector<std::string>{}) << name;
    }
    driver.SetScreen({1280, 720});
}

TEST(TutorialInstanceJourney, TheTutorialsInstanceOpensWithoutAWayOutAndAHandShowsItsFirstNode) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("corvel-tutorial-instance-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    {
        GameDriver driver(Launch(folder));
        ArriveAtThePreInstanceWindow(driver);
        LookAtEveryWidth(driver, "tutorial-pre-instance");
        // Escape closes the window as it closes any; the instance's node on the map opens it again.
        driver.Press(engine::Key::Escape);
        ASSERT_TRUE(driver.WaitForGone("PreInstanceSelect/Frame/Enter"));
        driver.DoubleClickAt(driver.ScreenPointOf(*driver.WaitFor("Territory/Node_p1_t1_a2")));
        ArriveAtThePreInstanceWindow(driver);
        EXPECT_EQ(driver.App().FindObjectsOfType<PreInstanceSelectDisplay>().size(), 1u)
            << "the double click opened the window twice";

        driver.Click("PreInstanceSelect/Frame/Enter");
        auto* root = WaitForInstanceMap(driver);
        ASSERT_NE(root, nullptr);
        auto* hand = driver.App().FindObjectOfType<TutorialPointer>();
        ASSERT_NE(hand, nullptr) << "no hand on the first node";
        ASSERT_TRUE(
            driver.WaitUntil([&] { return hand->Gauntlet().ActiveInHierarchy(); }, "the hand to show"));
        EXPECT_NE(driver.Find("Nodes/Node_1"), nullptr);
        LookAtEveryWidth(driver, "tutorial-instance-first-node");
    }
    {
        // Quitting inside the instance: the next launch goes by Hollowfen back into the run, with its hand.
        GameDriver driver(Launch(folder));
        ASSERT_NE(WaitForInstanceMap(driver), nullptr);
        auto* hand = driver.App().FindObjectOfType<TutorialPointer>();
        ASSERT_NE(hand, nullptr) << "the run is shown without the tutorial's hand";
        // A tap on the node takes the hand away as the party sets out.
        ASSERT_TRUE(
            driver.WaitUntil([&] { return hand->Gauntlet().ActiveInHierarchy(); }, "the hand to show"));
        driver.Click("Nodes/Node_1");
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
    WinTheBattleOf(driver, "1", [] { return CurrentSceneName() == "SoloInstance" && LoadingCoverGone(); });
    ASSERT_NE(WaitForInstanceMap(driver), nullptr);

    driver.Click("Nodes/Node_2");
    auto* text = driver.WaitFor("SmallPopup/Text", GameDriver::LONG_WAIT);
    ASSERT_NE(text, nullptr) << "the chest is not explained";
    EXPECT_EQ(TextOf(text), std::string(TutorialSoloInstanceUpdateStrategy::LOOT_TEXT));
    LookAtEveryWidth(driver, "tutorial-instance-chest");
    driver.ClickAt({640, 360});
    ASSERT_TRUE(driver.WaitForGone("SmallPopup"));

    WinTheBattleOf(driver, "boss", [] { return CurrentSceneName() == "Territory" && LoadingCoverGone(); });
    ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr) << "the run did not end on Hollowfen";
    TutorialPointer* quests = nullptr;
    ASSERT_TRUE(driver.WaitUntil(
        [&] {
            quests = driver.App().FindObjectOfType<TutorialPointer>();
            return quests && quests->CanDismiss() && quests->Gauntlet().ActiveInHierarchy();
        },
        "the hand over Quests", GameDriver::LONG_WAIT));
    LookAtEveryWidth(driver, "tutorial-instance-quests-hand");
    driver.ClickAt({200, 400});
    EXPECT_TRUE(driver.WaitUntil([] { return TutorialController::Instance()->GuidedTutorial().IsComplete(); },
                                 "the server's record of the last step", GameDriver::LONG_WAIT));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace corvel::testing

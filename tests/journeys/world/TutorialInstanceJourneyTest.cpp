#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/scene/Node.h"
#include "journeys/RoadSteps.h"
#include "screens/world/instance/InstanceMapScreen.h"
#include "screens/world/maps/Territory.h"
#include "screens/world/preinstance/PreInstanceSelectDisplay.h"
#include "support/Reading.h"
#include "ui/tutorial/TutorialPointer.h"

namespace corvel::testing {
namespace {

using namespace road;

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

/// Hollowfen, and at once the tutorial instance's window, which has no way out but in.
void ArriveAtThePreInstanceWindow(GameDriver& driver) {
    ASSERT_NE(driver.WaitFor("PreInstanceSelect/Frame/Enter", GameDriver::LONG_WAIT), nullptr);
    EXPECT_EQ(CurrentSceneName(), "Territory");
    WaitUntilSettled(driver, "the pre-instance window");
    ASSERT_TRUE(
        driver.WaitUntil([&] { return driver.Find("PreInstanceSelect/Frame/CloseButton") == nullptr; },
                         "the close button to go"));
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

}  // namespace
}  // namespace corvel::testing

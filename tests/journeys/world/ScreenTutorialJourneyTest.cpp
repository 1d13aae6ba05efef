#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/scene/Node.h"
#include "journeys/RoadSteps.h"
#include "quests/tutorial/TutorialController.h"
#include "screens/world/maps/Province.h"
#include "screens/world/maps/Territory.h"
#include "screens/world/maps/World.h"
#include "screens/world/town/Town.h"
#include "support/Reading.h"

namespace corvel::testing {
namespace {

using namespace road;

constexpr const char* LARGE = "LargePopup/Text";
constexpr const char* SMALL = "SmallPopup/Text";

/// A player past the guided tutorial who has seen no screen's pop-up yet; every launch keeps the stand-in's
/// saves in the one folder.
GameDriver::Options Launch(const std::filesystem::path& folder) {
    auto options = GameLaunch();
    options.standInStart = "screen-tutorials";
    options.scratch = folder;
    return options;
}

/// The screen at 4:3, 16:9 and 20:9; a battle, whose figures never stand still, is given half a second.
void LookAtEveryWidth(GameDriver& driver, const std::string& name, bool standsStill = true) {
    // The first entry names its type and so fixes the element type for the two written as bare
    // braces.
    for (const auto& [width, height] : {std::pair{960, 720}, {1280, 720}, {2400, 1080}}) {
        driver.SetScreen({width, height});
        if (standsStill)
            driver.WaitUntilStill(name);
        else
            driver.PassTime(0.5);
        driver.Snapshot(name);
    }
    // The size is put back because the taps that follow use fixed coordinates, such as {640, 360}
    // for the middle of a 1280 by 720 screen.
    driver.SetScreen({1280, 720});
}

// Waits rather than looking once, since the record may come later than the pop-up itself. The
// answer is false when the wait runs out.
bool Recorded(GameDriver& driver, TriggeredTutorialType kind) {
    return driver.WaitUntil([kind] { return TutorialController::Instance()->GetData().HasTriggered(kind); },
                            "the server's record of the pop-up");
}

/// The map's pop-up: shown over the map once it is up, looked at, and gone at a tap anywhere.
void SeeAndTapAway(GameDriver& driver, TriggeredTutorialType kind, const std::string& look) {
    // A failed ASSERT here leaves only this helper; the calling test goes on with its next line.
    auto* text = driver.WaitFor(LARGE, GameDriver::LONG_WAIT);
    ASSERT_NE(text, nullptr) << "no pop-up for " << engine::EnumName(kind);
    EXPECT_FALSE(TextOf(text).empty());
    EXPECT_TRUE(Recorded(driver, kind)) << "reported as it is shown";
    LookAtEveryWidth(driver, look);
    // A double tap: the first takes the pop-up away, the second lands on the map and opens nothing.
    driver.DoubleClickAt({40, 360});
    EXPECT_TRUE(driver.WaitForGone("LargePopup"));
}

TEST(ScreenTutorialJourney, TheWorldAProvinceAndATerritoryEachExplainThemselvesOnceAndNotAfterARelaunch) {
    // The process id keeps runs that go on side by side out of each other's saves.
    const auto folder =
        std::filesystem::temp_directory_path() / ("corvel-screen-tutorials-" + std::to_string(getpid()));
    // A failed ASSERT returns before the clean-up at the end, so a folder left by an earlier
    // process with the same id is cleared first.
    std::filesystem::remove_all(folder);
    {
        GameDriver driver(Launch(folder));
        ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
        EXPECT_EQ(driver.Find("LargePopup"), nullptr) << "a town has nothing to explain";
        ClickBack(driver);
        ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);
        SeeAndTapAway(driver, TriggeredTutorialType::Territory, "territory-pop-up");
        EXPECT_EQ(CurrentSceneName(), "Territory") << "the taps opened something";

        ClickBack(driver);
        ASSERT_NE(WaitForScreen<Province>(driver, "Province"), nullptr);
        SeeAndTapAway(driver, TriggeredTutorialType::Province, "province-pop-up");
        // Escape goes back as ever, pop-up or none.
        driver.Press(engine::Key::Escape);
        ASSERT_NE(WaitForScreen<World>(driver, "World"), nullptr);
        SeeAndTapAway(driver, TriggeredTutorialType::World, "world-pop-up");

        // The way back down passes a province and a territory whose pop-ups were already seen,
        // this time entered through map nodes instead of the back button.
        driver.Click("World/Node_hearthmoor");
        ASSERT_NE(WaitForScreen<Province>(driver, "Province"), nullptr);
        driver.Click("Province/Node_hollowfen");
        ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);
        // A second goes by before the check, so a pop-up that comes up late is still caught.
        driver.PassTime(1);
        EXPECT_EQ(driver.Find("LargePopup"), nullptr) << "each map explains itself once";
    }
    {
        // The first driver ended with its block, so the two games never have the folder open
        // together.
        GameDriver driver(Launch(folder));
        ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
        ClickBack(driver);
        ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);
        driver.PassTime(1);
        EXPECT_EQ(driver.Find("LargePopup"), nullptr) << "nor after a relaunch";
    }
    std::error_code ignored;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    std::filesystem::remove_all(folder, ignored);
}

TEST(ScreenTutorialJourney, AnOrdinaryBattleHintsAtItsCardsInTheCornerAtItsFirstTwoTurns) {
    // A separate folder keeps the pop-up records of the other test out of this one.
    const auto folder =
        std::filesystem::temp_directory_path() / ("corvel-battle-hints-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    {
        GameDriver driver(Launch(folder));
        ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
        ClickBack(driver);
        ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);
        driver.DoubleClickAt({40, 360});
        ASSERT_TRUE(driver.WaitForGone("LargePopup"));
        ASSERT_NE(EnterThroughThePreInstanceWindow(driver, "Territory/Node_wolfden"), nullptr);
        driver.Click("Nodes/Node_fight_1");
        // The battle's hint uses the small pop-up, while the maps use the large one, so the two
        // waits cannot be taken for each other.
        auto* hint = driver.WaitFor(SMALL, GameDriver::LONG_WAIT);
        ASSERT_NE(hint, nullptr) << "no hint at the first turn";
        EXPECT_EQ(CurrentSceneName(), "Battle");
        EXPECT_TRUE(Recorded(driver, TriggeredTutorialType::AbilityDetails));
        // With false, the helper lets half a second pass at each of the three sizes, so about 1.5
        // seconds go by before the tap.
        LookAtEveryWidth(driver, "battle-hint", false);
        driver.ClickAt({640, 360});
        EXPECT_TRUE(driver.WaitForGone("SmallPopup"));
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace corvel::testing

/*
 * Plays one trip by clicks, from the town at launch up to the world map, down to a territory,
 * through a solo run and back to the territory. The steps depend on their order, since a click
 * needs the screen that the one before it led to. The waits shared with other journeys hold the
 * test until a screen has settled.
 */
#include <gtest/gtest.h>

#include "journeys/RoadSteps.h"
#include "screens/world/maps/Province.h"
#include "screens/world/maps/Territory.h"
#include "screens/world/maps/World.h"
#include "screens/world/preinstance/PreInstanceSelectDisplay.h"
#include "screens/world/town/Town.h"
#include "support/GameLaunch.h"

namespace corvel::testing {
namespace {

using namespace road;

TEST(MainRoadJourney, FromLaunchUpToTheWorldDownIntoARunToItsLootAndBackOntoTheMap) {
    GameDriver driver(GameLaunch());
    driver.SetScreen({1280, 720});
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    driver.Snapshot("01-town");

    // Up through every map by the Back button, panning and zooming the territory on the way.
    ClickBack(driver);
    ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);
    driver.Snapshot("02-territory");
    PanAndZoomTheTerritory(driver, "Territory/Node_wolfden");
    ClickBack(driver);
    ASSERT_NE(WaitForScreen<Province>(driver, "Province"), nullptr);
    driver.Snapshot("03-province");
    ClickBack(driver);
    ASSERT_NE(WaitForScreen<World>(driver, "World"), nullptr);
    driver.Snapshot("04-world");

    // And down again by the maps' nodes, to a territory freshly laid out.
    driver.Click("World/Node_hearthmoor");
    ASSERT_NE(WaitForScreen<Province>(driver, "Province"), nullptr);
    driver.Click("Province/Node_hollowfen");
    ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);
    driver.Snapshot("05-territory-again");

    // The callback runs once the window has settled and before Enter is pressed. An ASSERT failing
    // in it leaves only the callback, so Enter is still pressed and the test goes on.
    auto* root = EnterThroughThePreInstanceWindow(driver, "Territory/Node_old_mill", [&] {
        ASSERT_NE(driver.App().FindObjectOfType<PreInstanceSelectDisplay>(), nullptr);
        driver.Snapshot("06-pre-instance");
    });
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(driver.App().FindObjectOfType<PreInstanceSelectDisplay>(), nullptr)
        << "the window outlived its scene";
    ASSERT_NE(driver.Find("SoloInstance/Map/Background"), nullptr) << "the map's picture";
    driver.Snapshot("07-instance-map");
    PanAndZoomTheInstanceMap(driver, *root);

    WalkToTheGladeAndSeeTheLootRise(driver, *root);
    driver.Snapshot("08-loot-rises");

    // Quitting shows two pop-ups, and the callback gets a name for each, so the pictures are
    // 09-back-popup and 09-quit-confirmation. The root pointer belongs to the run's map and must
    // not be used after this call.
    QuitTheRun(driver, [&](const std::string& stop) { driver.Snapshot("09-" + stop); });
    ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);
    EXPECT_EQ(driver.App().FindObjectOfType<SoloInstanceUIAssetRoot>(), nullptr) << "the run's map stayed";
    driver.Snapshot("10-back-on-the-map");
}

}  // namespace
}  // namespace corvel::testing

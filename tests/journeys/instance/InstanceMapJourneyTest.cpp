#include <gtest/gtest.h>

#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/inventory/Inventory.h"
#include "engine/core/Application.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "journeys/RoadSteps.h"
#include "screens/world/instance/InstanceMapScreen.h"
#include "screens/world/instance/InstanceMapView.h"
#include "screens/world/instance/InstancePlayerMovement.h"
#include "screens/world/instance/LootViewController.h"
#include "screens/world/instance/PlayerAvatarViewController.h"
#include "screens/world/maps/Territory.h"
#include "screens/world/town/Town.h"
#include "ui/UIManager.h"
#include "ui/assets/GameScene.h"
#include "ui/loading/LoadingScreen.h"
#include "world/controllers/SoloInstanceController.h"
#include "world/flows/InstanceUtil.h"
#include "world/model/InstanceRun.h"
#include "world/model/SoloInstance.h"

namespace corvel::testing {
namespace {

using namespace road;

class InstanceMapJourney : public ::testing::Test {
protected:
    InstanceMapJourney() : driver(std::make_unique<GameDriver>(GameLaunch())) {}

    /// From launch to the territory by the town's Back.
    void GoToTheTerritory() {
        ASSERT_NE(WaitForScreen<Town>(*driver, "Town"), nullptr);
        ClickBack(*driver);
        ASSERT_NE(WaitForScreen<Territory>(*driver, "Territory"), nullptr);
    }

    void LookAtEveryWidth(const std::string& name) {
        for (const auto& size :
             {glm::ivec2{960, 720}, glm::ivec2{1280, 720}, glm::ivec2{1600, 720}, glm::ivec2{2400, 1080}}) {
            driver->SetScreen(size);
            driver->Snapshot(name + "-" + std::to_string(size.x));
        }
        driver->SetScreen({1280, 720});
    }

    SoloInstanceUIAssetRoot* EnterTheOldMill() {
        return EnterThroughThePreInstanceWindow(*driver, "Territory/Node_old_mill");
    }

    std::unique_ptr<GameDriver> driver;
};

TEST_F(InstanceMapJourney, StartsARunWalksToTheLootWhichRisesAndQuitsBackToTheTerritory) {
    GoToTheTerritory();
    auto* root = EnterTheOldMill();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(driver->Find("SoloInstance/Map/Background"), nullptr) << "the map's picture";
    LookAtEveryWidth("instance-map");

    // A drag that begins and ends on a node pans the map and opens nothing; the wheel zooms.
    PanAndZoomTheInstanceMap(*driver, *root);

    // The glade's gold rises from it as the party arrives.
    WalkToTheGladeAndSeeTheLootRise(*driver, *root);
    driver->Snapshot("loot-rises");

    // The loot button lists what the run has gathered.
    driver->WaitUntilStill("the risen loot to fade");
    driver->Click("LootButton");
    driver->WaitFor("InstanceLootWindow/Frame/Loot/Tiles/LootTile");
    WaitUntilSettled(*driver, "the loot window");
    EXPECT_EQ(driver->Find("InstanceLootWindow/Frame/Loot/NoLoot"), nullptr);
    LookAtEveryWidth("loot-window");
    driver->Click("InstanceLootWindow/Frame/CloseButton");
    driver->WaitUntil([&] { return driver->Find("InstanceLootWindow/Frame/Loot") == nullptr; },
                      "the loot window to go");

    // Back asks to pause or quit; quitting shows the run's gains once more and ends the run.
    QuitTheRun(*driver, [this](const std::string& stop) { LookAtEveryWidth(stop); });
    // With the run over, the Old Mill opens on the pre-instance window again.
    driver->Click("Territory/Node_old_mill");
    EXPECT_NE(driver->WaitFor("PreInstanceSelect/Frame/Enter", GameDriver::LONG_WAIT), nullptr);
}

TEST_F(InstanceMapJourney, WithTheServerGoneAndBackTheMapCarriesOnFromWhereItWasOnceTheBoxIsDismissed) {
    GoToTheTerritory();
    auto* root = EnterTheOldMill();
    ASSERT_NE(root, nullptr);
    auto* movement = root->PlayerAvatar()->InstancePlayerMovement();

    driver->StopStandIn();
    driver->ExpectError("Chat connection error");
    driver->Click("Nodes/Node_glade");
    ASSERT_NE(driver->WaitFor("Buttons/Okay", GameDriver::LONG_WAIT), nullptr)
        << "no word of the lost server";
    driver->WaitUntilIdle("the box's way in");
    EXPECT_FALSE(movement->IsMoving()) << "the party went nowhere";
    driver->Snapshot("server-lost");

    driver->StartStandIn();
    driver->Click("Buttons/Okay");
    driver->WaitUntil([] { return Server::Instance() && Server::Instance()->IsLoggedIn(); }, "the new log-in",
                      GameDriver::LONG_WAIT);
    WaitUntilSettled(*driver, "the log-in");
    ASSERT_EQ(CurrentSceneName(), "SoloInstance");
    ASSERT_EQ(driver->App().FindObjectOfType<SoloInstanceUIAssetRoot>(), root) << "the map stayed";
    EXPECT_EQ(root->Instance()->Run()->CurrentNodeID(), "start");

    driver->Click("Nodes/Node_glade");
    WaitForTheWalk(*driver, *root);
    EXPECT_EQ(root->Instance()->Run()->CurrentNodeID(), "glade");

    // Pausing leaves for the territory and keeps the run: the Old Mill opens on its map again.
    driver->Click("CurrencyBar/Back");
    driver->WaitFor("Buttons/Pause");
    WaitUntilSettled(*driver, "the Back pop-up");
    driver->Click("Buttons/Pause");
    driver->WaitUntil([&] { return CurrentSceneName() == "Territory"; }, "the territory",
                      GameDriver::LONG_WAIT);
    WaitUntilSettled(*driver, "the territory");
    driver->Click("Territory/Node_old_mill");
    root = WaitForInstanceMap(*driver);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Instance()->Run()->CurrentNodeID(), "glade");

    // The device's Back key skips the pop-up and leaves for the territory at once.
    driver->Press(engine::Key::Escape);
    driver->WaitUntil([&] { return CurrentSceneName() == "Territory"; }, "the territory",
                      GameDriver::LONG_WAIT);
    EXPECT_EQ(driver->Find("Buttons/Pause"), nullptr);

    // With the map gone the bar's Back is the territory's own again, and leads up to the province.
    WaitUntilSettled(*driver, "the territory");
    driver->Click("CurrencyBar/Back");
    EXPECT_TRUE(driver->WaitUntil([&] { return CurrentSceneName() == "Province"; }, "the province",
                                  GameDriver::LONG_WAIT));
}

}  // namespace
}  // namespace corvel::testing

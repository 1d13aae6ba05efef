#include <gtest/gtest.h>

#include "app/Boot.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/inventory/Inventory.h"
#include "engine/core/Application.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "screens/world/instance/InstanceMapScreen.h"
#include "screens/world/instance/InstanceMapView.h"
#include "screens/world/instance/InstancePlayerMovement.h"
#include "screens/world/instance/LootViewController.h"
#include "screens/world/instance/PlayerAvatarViewController.h"
#include "screens/world/maps/Territory.h"
#include "screens/world/town/Town.h"
#include "support/GameDriver.h"
#include "ui/UIManager.h"
#include "ui/assets/GameScene.h"
#include "ui/loading/LoadingScreen.h"
#include "world/controllers/SoloInstanceController.h"
#include "world/flows/InstanceUtil.h"
#include "world/model/InstanceRun.h"
#include "world/model/SoloInstance.h"

namespace corvel::testing {
namespace {

std::string CurrentSceneName() {
    auto* manager = UIManager::InstanceExists() ? UIManager::Instance() : nullptr;
    const auto scene = manager ? manager->CurrentScene() : nullptr;
    return scene ? scene->SceneName() : std::string();
}

class InstanceMapJourney : public ::testing::Test {
protected:
    InstanceMapJourney() {
        GameDriver::Options options;
        options.boot = [](engine::Application& app, GameDriver& driver) {
            BootOptions boot;
            boot.dataDir = driver.Scratch() / "data";
            Boot(app, boot);
        };
        driver = std::make_unique<GameDriver>(options);
    }

    void WaitUntilSettled(std::string_view what) {
        driver->WaitUntil([] { return !LoadingScreen::IsShowing(); }, what, 1800);
        driver->Frames(90);  // The loading screen fades out.
    }

    /// Waits until the instance map is current with its picture in place.
    SoloInstanceUIAssetRoot* WaitForMap() {
        SoloInstanceUIAssetRoot* root = nullptr;
        driver->WaitUntil(
            [&] {
                root = driver->App().FindObjectOfType<SoloInstanceUIAssetRoot>();
                return CurrentSceneName() == "SoloInstance" && root && root->MapView() &&
                       !root->MapView()->LoadingBackground() && !LoadingScreen::IsShowing();
            },
            "the instance map", 1800);
        driver->Frames(90);
        return root;
    }

    /// From launch to the territory by the town's Back.
    void GoToTheTerritory() {
        driver->WaitUntil([] { return CurrentSceneName() == "Town"; }, "the town", 1800);
        WaitUntilSettled("the town");
        driver->Click("CurrencyBar/Back");
        driver->WaitUntil([&] { return CurrentSceneName() == "Territory"; }, "the territory", 1800);
        WaitUntilSettled("the territory");
    }

    void LookAtEveryWidth(const std::string& name) {
        for (const auto& size :
             {glm::ivec2{960, 720}, glm::ivec2{1280, 720}, glm::ivec2{1600, 720}, glm::ivec2{2400, 1080}}) {
            driver->SetScreen(size);
            driver->Frames(3);
            driver->Snapshot(name + "-" + std::to_string(size.x));
        }
        driver->SetScreen({1280, 720});
        driver->Frames(3);
    }

    /// From the territory's node through the pre-instance window's Enter to the map.
    SoloInstanceUIAssetRoot* EnterTheOldMill() {
        driver->Click("Territory/Node_old_mill");
        driver->WaitFor("PreInstanceSelect/Frame/Enter", 1800);
        WaitUntilSettled("the pre-instance window");
        driver->Click("PreInstanceSelect/Frame/Enter");
        return WaitForMap();
    }

    /// Waits until the player's marker has walked its path and stands still.
    void WaitForTheWalk(SoloInstanceUIAssetRoot& root) {
        auto* movement = root.PlayerAvatar()->InstancePlayerMovement();
        driver->WaitUntil([&] { return movement->IsMoving(); }, "the walk to begin", 300);
        driver->WaitUntil([&] { return !movement->IsMoving(); }, "the walk to end", 1200);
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
    auto* camera = engine::CameraComponent::Main();
    ASSERT_NE(camera, nullptr);
    auto* movement = root->PlayerAvatar()->InstancePlayerMovement();
    driver->SetScreen({960, 720});
    driver->Frames(2);
    const glm::vec3 before = camera->Owner().WorldPosition();
    const glm::vec2 start = driver->ScreenPointOf(*driver->WaitFor("Nodes/Node_fight_1"));
    driver->DragBetween(start, start + glm::vec2(-120, 0));
    driver->Frames(10);
    EXPECT_FALSE(movement->IsMoving()) << "the drag sent the party on its way";
    EXPECT_NE(camera->Owner().WorldPosition(), before) << "the drag did not pan";
    const glm::vec2 onNode = driver->ScreenPointOf(*driver->WaitFor("Nodes/Node_fight_1"));
    driver->DragBetween(onNode + glm::vec2(0, 160), onNode);
    driver->Frames(10);
    EXPECT_FALSE(movement->IsMoving()) << "a drag that ended on the node opened it";
    const float size = camera->OrthographicSize();
    driver->Scroll("Nodes/Node_start", 1);
    driver->Frame();
    EXPECT_LT(camera->OrthographicSize(), size) << "the wheel did not zoom";
    driver->SetScreen({1280, 720});
    driver->Frames(3);

    // The glade's gold rises from it as the party arrives.
    const auto gold = Corvel2::Instance().inventory().GetCurrency("gold");
    driver->Click("Nodes/Node_glade");
    WaitForTheWalk(*root);
    auto* risen = driver->WaitFor("Loot/ItemReceived/Lift/Label/Amount", 120);
    ASSERT_NE(risen, nullptr) << "no loot rose";
    EXPECT_EQ(risen->GetComponent<engine::Text>()->GetText(), "+ 25");
    driver->Frames(20);
    driver->Snapshot("loot-rises");
    EXPECT_EQ(Corvel2::Instance().inventory().GetCurrency("gold"), gold + 25);
    EXPECT_EQ(root->Instance()->Run()->CurrentNodeID(), "glade");

    // The loot button lists what the run has gathered.
    driver->Frames(180);
    driver->Click("LootButton");
    driver->WaitFor("InstanceLootWindow/Frame/Loot/Tiles/LootTile", 600);
    WaitUntilSettled("the loot window");
    EXPECT_EQ(driver->Find("InstanceLootWindow/Frame/Loot/NoLoot"), nullptr);
    LookAtEveryWidth("loot-window");
    driver->Click("InstanceLootWindow/Frame/CloseButton");
    driver->WaitUntil([&] { return driver->Find("InstanceLootWindow/Frame/Loot") == nullptr; },
                      "the loot window to go");

    // Back asks to pause or quit; quitting shows the run's gains once more and ends the run.
    driver->Click("CurrencyBar/Back");
    driver->WaitFor("Buttons/Pause");
    WaitUntilSettled("the Back pop-up");
    LookAtEveryWidth("back-popup");
    driver->Click("Buttons/Quit");
    driver->WaitFor("InstanceQuitConfirmation/Frame/Buttons/Confirm");
    WaitUntilSettled("the quit confirmation");
    LookAtEveryWidth("quit-confirmation");
    driver->Click("InstanceQuitConfirmation/Frame/Buttons/Confirm");
    driver->WaitUntil([&] { return CurrentSceneName() == "Territory"; }, "the territory", 1800);
    WaitUntilSettled("the territory");
    // With the run over, the Old Mill opens on the pre-instance window again.
    driver->Click("Territory/Node_old_mill");
    EXPECT_NE(driver->WaitFor("PreInstanceSelect/Frame/Enter", 1800), nullptr);
}

TEST_F(InstanceMapJourney, WithTheServerGoneAndBackTheMapCarriesOnFromWhereItWasOnceTheBoxIsDismissed) {
    GoToTheTerritory();
    auto* root = EnterTheOldMill();
    ASSERT_NE(root, nullptr);
    auto* movement = root->PlayerAvatar()->InstancePlayerMovement();

    driver->StopStandIn();
    driver->ExpectError("Chat connection error");
    driver->Click("Nodes/Node_glade");
    ASSERT_NE(driver->WaitFor("Buttons/Okay", 1800), nullptr) << "no word of the lost server";
    driver->Frames(30);
    EXPECT_FALSE(movement->IsMoving()) << "the party went nowhere";
    driver->Snapshot("server-lost");

    driver->StartStandIn();
    driver->Click("Buttons/Okay");
    driver->WaitUntil([] { return Server::Instance() && Server::Instance()->IsLoggedIn(); }, "the new log-in",
                      1800);
    WaitUntilSettled("the log-in");
    ASSERT_EQ(CurrentSceneName(), "SoloInstance");
    ASSERT_EQ(driver->App().FindObjectOfType<SoloInstanceUIAssetRoot>(), root) << "the map stayed";
    EXPECT_EQ(root->Instance()->Run()->CurrentNodeID(), "start");

    driver->Click("Nodes/Node_glade");
    WaitForTheWalk(*root);
    EXPECT_EQ(root->Instance()->Run()->CurrentNodeID(), "glade");

    // Pausing leaves for the territory and keeps the run: the Old Mill opens on its map again.
    driver->Click("CurrencyBar/Back");
    driver->WaitFor("Buttons/Pause");
    WaitUntilSettled("the Back pop-up");
    driver->Click("Buttons/Pause");
    driver->WaitUntil([&] { return CurrentSceneName() == "Territory"; }, "the territory", 1800);
    WaitUntilSettled("the territory");
    driver->Click("Territory/Node_old_mill");
    root = WaitForMap();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Instance()->Run()->CurrentNodeID(), "glade");

    // The device's Back key skips the pop-up and leaves for the territory at once.
    driver->Press(engine::Key::Escape);
    driver->WaitUntil([&] { return CurrentSceneName() == "Territory"; }, "the territory", 1800);
    EXPECT_EQ(driver->Find("Buttons/Pause"), nullptr);
}

}  // namespace
}  // namespace corvel::testing

// The steps of the main road, from launch through the maps into a run and out again, that the journeys share.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "client/root/Corvel2.h"
#include "data/inventory/Inventory.h"
#include "engine/core/Application.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "screens/world/instance/InstanceMapScreen.h"
#include "screens/world/instance/InstanceMapView.h"
#include "screens/world/instance/InstancePlayerMovement.h"
#include "screens/world/instance/PlayerAvatarViewController.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "ui/UIManager.h"
#include "ui/assets/GameScene.h"
#include "ui/loading/LoadingScreen.h"
#include "world/model/InstanceRun.h"
#include "world/model/SoloInstance.h"

namespace corvel::testing::road {

/// Waits until the loading screen is gone and has faded out, and nothing more is on its way.
inline void WaitUntilSettled(GameDriver& driver, std::string_view what) {
    driver.WaitUntil(LoadingCoverGone, what, GameDriver::LONG_WAIT);
    driver.WaitUntilIdle(what);
}

/// Waits until the town is the screen, uncovered and settled; false, with a failure, if it never is.
inline bool InTown(GameDriver& driver) {
    return driver.WaitUntil([] { return CurrentSceneName() == "Town" && LoadingCoverGone(); }, "the town",
                            GameDriver::LONG_WAIT) &&
           driver.WaitUntilIdle("the town to settle");
}

/// The present screen at 4:3, 16:9 and a tall 20:9, back at 16:9 afterwards.
inline void LookAtEveryWidth(GameDriver& driver, const std::string& name) {
    for (const auto& [width, height] : {std::pair{960, 720}, {1280, 720}, {2400, 1080}}) {
        driver.SetScreen({width, height});
        driver.Snapshot(name);
    }
    driver.SetScreen({1280, 720});
}

/// The gold that the currency bar shows.
inline std::int64_t GoldShown(GameDriver& driver) {
    const auto* amount = driver.WaitFor("CurrencyBar/Amounts/Gold/Amount");
    return amount ? std::stoll(amount->GetComponent<engine::Text>()->GetText()) : -1;
}

/// Waits until the named map scene is current, its content built, its picture in place and nothing more on
/// its way.
template <class TRoot>
TRoot* WaitForScreen(GameDriver& driver, std::string_view sceneName) {
    TRoot* root = nullptr;
    driver.WaitUntil(
        [&] {
            root = driver.App().FindObjectOfType<TRoot>();
            return CurrentSceneName() == sceneName && root && !root->LoadingBackground() &&
                   LoadingCoverGone();
        },
        sceneName, GameDriver::LONG_WAIT);
    driver.WaitUntilIdle(sceneName);
    return root;
}

/// The currency bar's Back button, once nothing covers it.
inline void ClickBack(GameDriver& driver) {
    driver.WaitUntil([] { return !LoadingScreen::IsShowing(); }, "the loading screen to go",
                     GameDriver::LONG_WAIT);
    driver.Click("CurrencyBar/Back");
}

/// Waits until the instance map is current with its picture in place.
inline SoloInstanceUIAssetRoot* WaitForInstanceMap(GameDriver& driver) {
    SoloInstanceUIAssetRoot* root = nullptr;
    driver.WaitUntil(
        [&] {
            root = driver.App().FindObjectOfType<SoloInstanceUIAssetRoot>();
            return CurrentSceneName() == "SoloInstance" && root && root->MapView() &&
                   !root->MapView()->LoadingBackground() && LoadingCoverGone();
        },
        "the instance map", GameDriver::LONG_WAIT);
    driver.WaitUntilIdle("the instance map");
    return root;
}

/// On the territory: a drag that starts and ends on a node pans the map and opens nothing, the map keeps
/// the camera in its bounds, and the wheel zooms in as far as the map allows.
inline void PanAndZoomTheTerritory(GameDriver& driver, std::string_view nodePath) {
    auto* camera = engine::CameraComponent::Main();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 before = camera->Owner().WorldPosition();
    const glm::vec2 node = driver.ScreenPointOf(*driver.WaitFor(nodePath));
    driver.DragBetween(node, node + glm::vec2(0, 40));
    driver.WaitUntilStill("the map to come to rest after the drag");
    EXPECT_EQ(CurrentSceneName(), "Territory") << "the drag opened the node";
    EXPECT_NE(camera->Owner().WorldPosition(), before) << "the drag did not pan";
    driver.DragBetween(node + glm::vec2(0, 40), node + glm::vec2(0, 400));
    EXPECT_LE(camera->Owner().WorldPosition().y, 1.0f) << "the camera left the map";

    const float size = camera->OrthographicSize();
    driver.Scroll(nodePath, 1);
    driver.Frame();
    EXPECT_LT(camera->OrthographicSize(), size);
    for (int i = 0; i < 5; ++i) driver.Scroll(nodePath, 1);
    driver.Frame();
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 3) << "zoomed past the map's range";
}

/// From a territory node through the pre-instance window's Enter onto the instance map; `look` sees the
/// window before Enter is pressed.
inline SoloInstanceUIAssetRoot* EnterThroughThePreInstanceWindow(GameDriver& driver,
                                                                 std::string_view nodePath,
                                                                 const std::function<void()>& look = {}) {
    driver.Click(nodePath);
    driver.WaitFor("PreInstanceSelect/Frame/Enter", GameDriver::LONG_WAIT);
    WaitUntilSettled(driver, "the pre-instance window");
    if (look) look();
    driver.Click("PreInstanceSelect/Frame/Enter");
    return WaitForInstanceMap(driver);
}

/// On the instance map: a drag off a node pans and sends no one; one that ends on a node opens nothing;
/// the wheel zooms in. This is done on a 4:3 screen, where the map is wider than the view and so can pan
/// sideways; the screen is 1280x720 again afterwards.
inline void PanAndZoomTheInstanceMap(GameDriver& driver, SoloInstanceUIAssetRoot& root) {
    driver.SetScreen({960, 720});
    auto* camera = engine::CameraComponent::Main();
    ASSERT_NE(camera, nullptr);
    auto* movement = root.PlayerAvatar()->InstancePlayerMovement();
    const glm::vec3 before = camera->Owner().WorldPosition();
    const glm::vec2 start = driver.ScreenPointOf(*driver.WaitFor("Nodes/Node_fight_1"));
    driver.DragBetween(start, start + glm::vec2(-120, 0));
    driver.WaitUntilStill("the map to come to rest after the drag");
    EXPECT_FALSE(movement->IsMoving()) << "the drag sent the party on its way";
    EXPECT_NE(camera->Owner().WorldPosition(), before) << "the drag did not pan";
    const glm::vec2 onNode = driver.ScreenPointOf(*driver.WaitFor("Nodes/Node_fight_1"));
    driver.DragBetween(onNode + glm::vec2(0, 160), onNode);
    driver.WaitUntilStill("the map to come to rest after the drag");
    EXPECT_FALSE(movement->IsMoving()) << "a drag that ended on the node opened it";
    const float size = camera->OrthographicSize();
    driver.Scroll("Nodes/Node_start", 1);
    driver.Frame();
    EXPECT_LT(camera->OrthographicSize(), size) << "the wheel did not zoom";
    driver.SetScreen({1280, 720});
}

/// Waits until the player's marker has walked its path and stands still.
inline void WaitForTheWalk(GameDriver& driver, SoloInstanceUIAssetRoot& root) {
    auto* movement = root.PlayerAvatar()->InstancePlayerMovement();
    driver.WaitUntil([&] { return movement->IsMoving(); }, "the walk to begin");
    driver.WaitUntil([&] { return !movement->IsMoving(); }, "the walk to end", GameDriver::LONG_WAIT);
}

/// Walks to the glade, whose gold rises from it as the party arrives and lands in the purse.
inline void WalkToTheGladeAndSeeTheLootRise(GameDriver& driver, SoloInstanceUIAssetRoot& root) {
    const auto gold = Corvel2::Instance().inventory().GetCurrency("gold");
    driver.Click("Nodes/Node_glade");
    WaitForTheWalk(driver, root);
    auto* risen = driver.WaitFor("Loot/ItemReceived/Lift/Label/Amount");
    ASSERT_NE(risen, nullptr) << "no loot rose";
    EXPECT_EQ(risen->GetComponent<engine::Text>()->GetText(), "+ 25");
    driver.WaitUntil([&] { return Corvel2::Instance().inventory().GetCurrency("gold") != gold; },
                     "the loot to land in the purse");
    EXPECT_EQ(Corvel2::Instance().inventory().GetCurrency("gold"), gold + 25);
    EXPECT_EQ(root.Instance()->Run()->CurrentNodeID(), "glade");
}

/// Back asks to pause or quit; quitting asks once more and ends the run on the territory. `look` is
/// called with "back-popup" and "quit-confirmation" as each is shown.
inline void QuitTheRun(GameDriver& driver, const std::function<void(const std::string&)>& look = {}) {
    driver.Click("CurrencyBar/Back");
    driver.WaitFor("Buttons/Pause");
    WaitUntilSettled(driver, "the Back pop-up");
    if (look) look("back-popup");
    driver.Click("Buttons/Quit");
    driver.WaitFor("InstanceQuitConfirmation/Frame/Buttons/Confirm");
    WaitUntilSettled(driver, "the quit confirmation");
    if (look) look("quit-confirmation");
    driver.Click("InstanceQuitConfirmation/Frame/Buttons/Confirm");
    driver.WaitUntil([] { return CurrentSceneName() == "Territory"; }, "the territory",
                     GameDriver::LONG_WAIT);
    WaitUntilSettled(driver, "the territory");
}

}  // namespace corvel::testing::road

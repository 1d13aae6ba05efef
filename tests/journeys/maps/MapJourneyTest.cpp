#include <gtest/gtest.h>

#include "app/Boot.h"
#include "engine/core/Application.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/Node.h"
#include "screens/world/maps/Province.h"
#include "screens/world/maps/Territory.h"
#include "screens/world/maps/World.h"
#include "screens/world/town/Town.h"
#include "support/GameDriver.h"
#include "ui/UIManager.h"
#include "ui/assets/GameScene.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel::testing {
namespace {

GameDriver::Options Launch() {
    GameDriver::Options options;
    options.boot = [](engine::Application& app, GameDriver& driver) {
        BootOptions boot;
        boot.dataDir = driver.Scratch() / "data";
        Boot(app, boot);
    };
    return options;
}

std::string CurrentSceneName() {
    auto* manager = UIManager::InstanceExists() ? UIManager::Instance() : nullptr;
    const auto scene = manager ? manager->CurrentScene() : nullptr;
    return scene ? scene->SceneName() : std::string();
}

/// Waits until the named scene is current, its content built and its picture in place.
template <class TRoot>
TRoot* WaitForScreen(GameDriver& driver, std::string_view sceneName) {
    TRoot* root = nullptr;
    driver.WaitUntil(
        [&] {
            root = driver.App().FindObjectOfType<TRoot>();
            return CurrentSceneName() == sceneName && root && !root->LoadingBackground() &&
                   !LoadingScreen::IsShowing();
        },
        sceneName, 1800);
    driver.Frames(90);  // The loading screen fades out.
    return root;
}

/// The currency bar's Back button, once nothing covers it.
void ClickBack(GameDriver& driver) {
    driver.WaitUntil([] { return !LoadingScreen::IsShowing(); }, "the loading screen to go", 1800);
    driver.Click("CurrencyBar/Back");
}

void LookAtEveryWidth(GameDriver& driver, const std::string& name) {
    for (const auto& [width, height] : {std::pair{960, 720}, {1280, 720}, {1600, 720}}) {
        driver.SetScreen({width, height});
        driver.WaitUntil([] { return !LoadingScreen::IsShowing(); }, "the loading screen to go", 1800);
        driver.Frames(2);
        driver.Snapshot(name + "-" + std::to_string(width));
    }
    driver.SetScreen({1280, 720});
    driver.Frames(2);
}

/// A drag that starts and ends on a node pans the map and opens nothing; the wheel zooms in.
void PanAndZoomWithoutOpeningANode(GameDriver& driver, std::string_view nodePath) {
    auto* camera = engine::CameraComponent::Main();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 before = camera->Owner().WorldPosition();
    const glm::vec2 node = driver.ScreenPointOf(*driver.WaitFor(nodePath));
    driver.DragBetween(node, node + glm::vec2(0, 40));
    driver.Frames(30);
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

TEST(MapJourney, GoesHomeThenBackUpToTheWorldAndDownAgainByItsNodes) {
    GameDriver driver(Launch());
    auto* town = WaitForScreen<Town>(driver, "Town");
    ASSERT_NE(town, nullptr);
    ASSERT_NE(driver.Find("Town/Background"), nullptr);
    LookAtEveryWidth(driver, "town");

    ClickBack(driver);
    ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);
    LookAtEveryWidth(driver, "territory");
    PanAndZoomWithoutOpeningANode(driver, "Territory/Node_wolfden");
    ClickBack(driver);
    ASSERT_NE(WaitForScreen<Province>(driver, "Province"), nullptr);
    LookAtEveryWidth(driver, "province");
    ClickBack(driver);
    ASSERT_NE(WaitForScreen<World>(driver, "World"), nullptr);
    LookAtEveryWidth(driver, "world");

    EXPECT_EQ(driver.Find("CurrencyBar/Back"), nullptr) << "the world has nothing to go back to";
    driver.Click("World/Node_hearthmoor");
    ASSERT_NE(WaitForScreen<Province>(driver, "Province"), nullptr);
    driver.Click("Province/Node_hollowfen");
    ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);
    driver.Click("Territory/Node_burdens_rest");
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
}

}  // namespace
}  // namespace corvel::testing

#include <gtest/gtest.h>

#include "app/Boot.h"
#include "engine/core/Application.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/SpriteRenderer.h"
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

/// How many screen widths the map's picture spans, as the main camera shows it.
float PictureWidthInScreens(GameDriver& driver, std::string_view picturePath) {
    auto* node = driver.Find(picturePath);
    auto* renderer = node ? node->GetComponent<engine::SpriteRenderer>() : nullptr;
    const auto bounds = renderer ? renderer->Bounds() : std::nullopt;
    const auto* camera = engine::CameraComponent::Main();
    const glm::ivec2 screen = driver.Input().ScreenSize();
    if (!bounds || !camera || screen.x <= 0) return 0;
    const auto view = camera->View(screen);
    const float left = view.WorldToScreenPoint(bounds->min).x;
    const float right = view.WorldToScreenPoint(bounds->max).x;
    return (right - left) / static_cast<float>(screen.x);
}

/// Every camera that a frame is drawn through as the main one.
int MainCameras(GameDriver& driver) {
    int count = 0;
    driver.App().VisitAllNodes(engine::Search::ActiveOnly, [&](const engine::Node& node) {
        if (node.Tag() == engine::CameraComponent::MAIN_CAMERA_TAG)
            for (auto* camera : node.GetComponents<engine::CameraComponent>())
                if (camera->IsActiveAndEnabled()) ++count;
        return true;
    });
    return count;
}

/// Takes the screen's picture at 4:3, 16:9 and a tall 20:9, where the map's picture spans the same part
/// of the screen's width each time, seen through the scene's own camera alone.
void LookAtEveryWidth(GameDriver& driver, const std::string& name, std::string_view picturePath) {
    EXPECT_EQ(MainCameras(driver), 1) << name;
    float spans = 0;
    for (const auto& [width, height] : {std::pair{960, 720}, {1280, 720}, {2400, 1080}}) {
        driver.SetScreen({width, height});
        driver.WaitUntil([] { return !LoadingScreen::IsShowing(); }, "the loading screen to go", 1800);
        driver.Frames(2);
        const float span = PictureWidthInScreens(driver, picturePath);
        EXPECT_GE(span, 1.0f - 1e-3f) << name << " at " << width << "x" << height << " leaves bare sides";
        if (spans == 0) spans = span;
        EXPECT_NEAR(span, spans, 1e-3f) << name << " at " << width << "x" << height;
        driver.Snapshot(name);
    }
    driver.SetScreen({1280, 720});
    driver.Frames(2);
    EXPECT_NEAR(PictureWidthInScreens(driver, picturePath), spans, 1e-3f) << name << " back at 1280x720";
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
    LookAtEveryWidth(driver, "town", "Town/Background");

    ClickBack(driver);
    ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);
    LookAtEveryWidth(driver, "territory", "Territory/Background");
    PanAndZoomWithoutOpeningANode(driver, "Territory/Node_wolfden");
    ClickBack(driver);
    ASSERT_NE(WaitForScreen<Province>(driver, "Province"), nullptr);
    LookAtEveryWidth(driver, "province", "Province/Background");
    ClickBack(driver);
    ASSERT_NE(WaitForScreen<World>(driver, "World"), nullptr);
    LookAtEveryWidth(driver, "world", "World/Background");

    EXPECT_EQ(driver.Find("CurrencyBar/Back"), nullptr) << "the world has nothing to go back to";
    driver.Click("World/Node_hearthmoor");
    ASSERT_NE(WaitForScreen<Province>(driver, "Province"), nullptr);
    driver.Click("Province/Node_hollowfen");
    ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);
    driver.Click("Territory/Node_burdens_rest");
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    EXPECT_EQ(MainCameras(driver), 1) << "a camera outlived its scene";
}

}  // namespace
}  // namespace corvel::testing

/*
 * Launches the game through a GameDriver and walks one path over the maps: up from the town to the
 * territory, the province and the world, then down again by clicking nodes. At the stops on the
 * way up, LookAtEveryWidth resizes the screen, takes snapshots and compares how much of the
 * screen's width the map's picture covers. The helpers read the live scene and the main camera, so
 * a screen must have arrived before they measure it. The steps share one driver and depend on
 * their order, since each screen is reached from the one before.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "journeys/RoadSteps.h"
#include "screens/world/maps/Province.h"
#include "screens/world/maps/Territory.h"
#include "screens/world/maps/World.h"
#include "screens/world/town/Town.h"
#include "ui/UIManager.h"
#include "ui/assets/GameScene.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel::testing {
namespace {

using namespace road;

/// How many screen widths the map's picture spans, as the main camera shows it.
float PictureWidthInScreens(GameDriver& driver, std::string_view picturePath) {
    // Any missing piece gives 0, which the callers' check for a span of about 1 or more then
    // reports as a failure. With edges at -320 and 1600 on a screen 1280 wide, the span is 1920 /
    // 1280 = 1.5.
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
    // Cameras are counted, not nodes: two enabled cameras on one tagged node make 2.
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
    // Zero means no width has been measured yet. The first size, 960x720, sets the reference that
    // the wider screens are held to.
    float spans = 0;
    // The first entry alone names std::pair; the braced entries after it take their type from it.
    for (const auto& [width, height] : {std::pair{960, 720}, {1280, 720}, {2400, 1080}}) {
        // The resize comes before the wait and the measurement, because the span depends on the
        // screen's size as well as on the camera.
        driver.SetScreen({width, height});
        driver.WaitUntil([] { return !LoadingScreen::IsShowing(); }, "the loading screen to go",
                         GameDriver::LONG_WAIT);
        const float span = PictureWidthInScreens(driver, picturePath);
        EXPECT_GE(span, 1.0f - 1e-3f) << name << " at " << width << "x" << height << " leaves bare sides";
        if (spans == 0) spans = span;
        EXPECT_NEAR(span, spans, 1e-3f) << name << " at " << width << "x" << height;
        driver.Snapshot(name);
    }
    // Later clicks and scrolls start from this size, and measuring once more shows that the
    // resizing left no lasting change in the span.
    driver.SetScreen({1280, 720});
    EXPECT_NEAR(PictureWidthInScreens(driver, picturePath), spans, 1e-3f) << name << " back at 1280x720";
}

/// The dashes of the roads that the map lays between its places.
int RoadDashes(GameDriver& driver, std::string_view mapPath) {
    auto* map = driver.Find(mapPath);
    return map ? static_cast<int>(map->GetComponentsInChildren<engine::LineRenderer>().size()) : 0;
}

/// How high a place's name banner is drawn, in canvas units.
float NameHeightOnCanvas(GameDriver& driver, std::string_view labelPath) {
    auto* label = driver.Find(labelPath);
    const auto* camera = engine::CameraComponent::Main();
    if (!label || !camera) return 0;
    constexpr float BANNER_HEIGHT = 64, CANVAS_HEIGHT = 720;
    // Twice the orthographic size is the world height in view, which fills 720 canvas units. A
    // label of world scale 0.01 under a camera of size 4 gives 64 * 0.01 * 720 / 8 = 57.6, and
    // under size 15 it gives 15.36.
    return BANNER_HEIGHT * label->WorldScale().y * CANVAS_HEIGHT / (2 * camera->OrthographicSize());
}

TEST(MapJourney, GoesHomeThenBackUpToTheWorldAndDownAgainByItsNodes) {
    GameDriver driver(GameLaunch());
    auto* town = WaitForScreen<Town>(driver, "Town");
    ASSERT_NE(town, nullptr);
    ASSERT_NE(driver.Find("Town/Background"), nullptr);
    LookAtEveryWidth(driver, "town", "Town/Background");

    ClickBack(driver);
    ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);
    LookAtEveryWidth(driver, "territory", "Territory/Background");
    // Nine is a lower bound of three dashes for each of the three roads.
    EXPECT_GE(RoadDashes(driver, "Territory"), 9) << "three roads join the four places";
    // Read before the zooming below, since the result depends on the camera's size at this moment.
    // It is the yardstick for the world's names later.
    const float nameHeight = NameHeightOnCanvas(driver, "Territory/Node_wolfden/LabelAnchor/Label");
    EXPECT_GE(nameHeight, 40.0f);
    PanAndZoomTheTerritory(driver, "Territory/Node_wolfden");
    LookAtEveryWidth(driver, "territory-zoomed-in", "Territory/Background");
    ClickBack(driver);
    ASSERT_NE(WaitForScreen<Province>(driver, "Province"), nullptr);
    LookAtEveryWidth(driver, "province", "Province/Background");
    ClickBack(driver);
    ASSERT_NE(WaitForScreen<World>(driver, "World"), nullptr);
    LookAtEveryWidth(driver, "world", "World/Background");
    // Zoomed all the way out, the names are still drawn as large as on a territory's map.
    for (int i = 0; i < 40; ++i) driver.Scroll("World/Node_hearthmoor", -1);
    driver.WaitUntilStill("the zoom to settle");
    EXPECT_FLOAT_EQ(engine::CameraComponent::Main()->OrthographicSize(), 15);
    // Between sizes 4 and 15 a label of fixed scale would shrink to 4 / 15 of its height, so this
    // holds the names to a readable size. The factor 0.99 leaves one percent for rounding.
    EXPECT_GE(NameHeightOnCanvas(driver, "World/Node_hearthmoor/LabelAnchor/Label"), nameHeight * 0.99f);
    for (const auto& [width, height] : {std::pair{960, 720}, {1280, 720}, {2400, 1080}}) {
        driver.SetScreen({width, height});
        driver.Snapshot("world-zoomed-out");
    }
    driver.SetScreen({1280, 720});
    for (int i = 0; i < 40; ++i) driver.Scroll("World/Node_hearthmoor", 1);
    driver.WaitUntilStill("the zoom to settle");
    EXPECT_FLOAT_EQ(engine::CameraComponent::Main()->OrthographicSize(), 4);
    LookAtEveryWidth(driver, "world-zoomed-in", "World/Background");

    EXPECT_EQ(driver.Find("CurrencyBar/Back"), nullptr) << "the world has nothing to go back to";
    driver.Click("World/Node_hearthmoor");
    ASSERT_NE(WaitForScreen<Province>(driver, "Province"), nullptr);
    driver.Click("Province/Node_hollowfen");
    ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);
    driver.Click("Territory/Node_burdens_rest");
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    // Seven changes of scene lie behind this point, so a camera left by any of them would raise
    // the count above 1.
    EXPECT_EQ(MainCameras(driver), 1) << "a camera outlived its scene";
}

}  // namespace
}  // namespace corvel::testing

/*
 * Checks how the map view fits the camera to a map of given bounds: how far it may zoom out on
 * screens of different shapes, where it stops near an edge, and which picture names it turns down.
 * The fixture puts viewer and map view on one node beside a main camera. Tests set the screen size
 * before Setup, since the fit depends on both.
 */
#include <gtest/gtest.h>

#include "data/world/InstanceContentData.h"
#include "engine/render/CameraComponent.h"
#include "screens/world/instance/InstanceMapView.h"
#include "ui/PackageSupport.h"
#include "ui/widgets/BoundedCanvasViewer.h"

namespace corvel::testing {
namespace {

class InstanceMapViewTest : public PackageTest {
protected:
    InstanceMapViewTest() {
        auto& node = app.CreateNode("Main Camera");
        // Neither component is handed the camera, so the tag is what marks this node as the main
        // one.
        node.SetTag(std::string(engine::CameraComponent::MAIN_CAMERA_TAG));
        node.SetLocalPosition({0, 0, -10});
        camera = &node.AddComponent<engine::CameraComponent>();
        camera->SetOrthographicSize(4.5f);
        auto& map = app.CreateNode("Map");
        viewer = &map.AddComponent<BoundedCanvasViewer>();
        viewer->SetZoomRange({2.5f, 4.5f});
        view = &map.AddComponent<InstanceMapView>();
    }

    engine::CameraComponent* camera = nullptr;
    BoundedCanvasViewer* viewer = nullptr;
    InstanceMapView* view = nullptr;
};

TEST_F(InstanceMapViewTest, OpensAsFarOutAsTheMapsSidesAllowAndRefitsWhenTheScreenChangesShape) {
    // A 16 x 10 map: on a 20:9 screen its width is the limit, on 16:9 and 4:3 the scene's own range. A
    // refit keeps the zoom that still fits.
    const ViewBox bounds{{0, 0, 0}, {16, 10, 0}};
    // The farthest size is the least of the range's 4.5, half the map's height (5) and half its
    // width over the screen's aspect. At 1600 x 720 that is 8 / 2.22 = 3.6. The last row depends
    // on the one before it: the limit returns to 4.5, but the zoom stays at 3.6.
    const struct {
        glm::ivec2 screen;
        float size;
        float farthest;
    } cases[] = {{{1280, 720}, 4.5f, 4.5f}, {{1600, 720}, 3.6f, 3.6f}, {{960, 720}, 3.6f, 4.5f}};
    Input().SetScreenSize(cases[0].screen);
    view->Setup("", bounds);
    for (const auto& [screen, size, farthest] : cases) {
        Input().SetScreenSize(screen);
        Frame();
        EXPECT_NEAR(camera->OrthographicSize(), size, 1e-4) << screen.x << "x" << screen.y;
        EXPECT_NEAR(viewer->ZoomRange().y, farthest, 1e-4) << screen.x << "x" << screen.y;
    }
    EXPECT_TRUE(view->Owner().ActiveSelf()) << "a map without a picture shows at once";
}

TEST_F(InstanceMapViewTest, CentresOnTheCurrentNodeWithinTheMapAndRefusesAPictureThatCouldLeaveItsFolder) {
    Input().SetScreenSize({960, 720});
    view->Setup("", {{0, 0, 0}, {16, 10, 0}});
    // The bounds are a centre and a size, so the left edge is at x -8 and the camera stops at -2.
    // Vertically 4.5 of the map's 5 units are in view, which leaves 0.5 of play, just what is
    // asked for.
    view->CenterOn({-6, 0.5f});
    // 4:3 at size 4.5 shows 12 x 9 of the map: the camera stops 6 from the left edge.
    EXPECT_NEAR(camera->Owner().WorldPosition().x, -2, 1e-4);
    EXPECT_NEAR(camera->Owner().WorldPosition().y, 0.5f, 1e-4);

    // Any separator is enough for a refusal, even in a name without a step upwards. A refused name
    // must not start a load, and the map then shows at once, as it does without a picture.
    for (const char* unsafe : {"../secrets", "maps/bg", "a\\\\b"}) {
        view->Setup(unsafe, {{0, 0, 0}, {16, 10, 0}});
        EXPECT_FALSE(view->LoadingBackground()) << unsafe;
        EXPECT_TRUE(view->Owner().ActiveSelf()) << unsafe;
    }
}

}  // namespace
}  // namespace corvel::testing

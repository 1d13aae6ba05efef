/*
 * Moves, drags and zooms a map camera through its viewer and checks that the view stays inside the
 * bounds, which depend on the zoom as well as on the position.
 */
#include "PackageSupport.h"

#include "engine/render/CameraComponent.h"
#include "ui/widgets/BoundedCanvasViewer.h"

namespace corvel::testing {
namespace {

TEST_F(PackageTest, TheMapViewerKeepsTheCameraInsideItsBoundsWhilePanningAndZooming) {
    auto& root = Load(R"(<Scene><Node name="Map">
          <Node name="Eye" tag="MainCamera"><Camera orthographic="true" orthographicSize="5"/></Node>
          <Node name="Viewer"><BoundedCanvasViewer zoomRange="3 5"/></Node></Node></Scene>)");
    Frame();
    auto* viewer = root.FindInSubtree("Viewer")->GetComponent<BoundedCanvasViewer>();
    auto& eye = *root.FindInSubtree("Eye");
    viewer->SetBounds({{0, 0}, {20, 10}});
    // The view is 5 * 1280 / 720 = 8.89 wide to each side, so the camera may go no further right
    // than 20 - 8.89 = 11.11, and no higher than 10 - 5 = 5.
    const float roomX = 20 - 5 * (1280.0f / 720);
    viewer->MoveCameraTo({100, 100});
    EXPECT_NEAR(eye.WorldPosition().x, roomX, 1e-3f);
    EXPECT_NEAR(eye.WorldPosition().y, 5, 1e-3f);
    EXPECT_FLOAT_EQ(eye.WorldPosition().z, -10);

    engine::PointerEventData drag;
    drag.delta = {360, 0};  // Half the screen's height in pixels: one orthographic size of world.
    viewer->OnDrag(drag);
    // Dragging right moves the camera left, to about 6.11. The view then reaches to about -2.78,
    // so {0, 0} in the bounds is not their lower left corner.
    EXPECT_NEAR(eye.WorldPosition().x, roomX - 5, 1e-3f);

    auto* camera = eye.GetComponent<engine::CameraComponent>();
    viewer->Zoom(10);  // Never past the zoom range.
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 5);
    engine::PointerEventData wheel;
    wheel.scrollDelta = {0, 1};
    viewer->OnScroll(wheel);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 4);
    // With the size down from 5 to 4 the upper limit rises from 10 - 5 = 5 to 10 - 4 = 6.
    EXPECT_NEAR(viewer->AllowedPositions().w, 6, 1e-3f) << "a closer camera may go further";
}

}  // namespace
}  // namespace corvel::testing

/*
 * Clicks and drags at screen points over a scene with one collider, and counts the clicks that
 * reach a component on the same node. The fixture's constructor builds the camera and the node and
 * runs a frame before any input is sent; the tests share the counter through a pointer into the
 * scene.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/render/CameraComponent.h"
#include "engine/ui/graphics/Image.h"

namespace corvel::engine {
namespace {

class Taps final : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { ++count; }
    int count = 0;
};

class Colliders : public UIFixture {
protected:
    Colliders() {
        Node& camera = app.CreateNode("Camera");
        camera.SetTag(std::string(CameraComponent::MAIN_CAMERA_TAG));
        camera.SetLocalPosition({0, 0, -10});
        camera.AddComponent<CameraComponent>().SetOrthographicSize(3.6f);  // 100 pixels a unit.
        Node& node = app.CreateNode("Town");
        node.SetLocalPosition({2, 1, -0.5f});
        node.SetLocalScale({1, 1, 0});  // Flattened, as map art is.
        node.AddComponent<BoxCollider2D>().SetSize({1, 0.5f});
        taps = &node.AddComponent<Taps>();
        Frame();
    }
    Taps* taps;
};

TEST_F(Colliders, ATapOnAColliderReachesItsNodeUnlessUIIsInFront) {
    // The node at (2, 1) lies 200 and 100 pixels from the screen's centre (640, 360), so at (840,
    // 460). The box reaches 25 pixels up from there, and 490 is 30 up.
    Click({840, 460});
    EXPECT_EQ(taps->count, 1);
    Click({840, 490});
    EXPECT_EQ(taps->count, 1) << "outside its half-unit height";
    Drag({830, 460}, {900, 460});
    EXPECT_EQ(taps->count, 1) << "a pan never taps";
    Node& canvas = MakeCanvas();
    Child(canvas, "Panel", {100, 100}, {200, 100}).AddComponent<Image>();
    Frame();
    Click({840, 460});
    EXPECT_EQ(taps->count, 1) << "an image in front catches the tap";
}

TEST_F(Colliders, BoundsFollowTheNodesScale) {
    auto* collider = taps->GetComponent<BoxCollider2D>();
    collider->Owner().SetLocalScale({2, 2, 0});
    // Size {1, 0.5} times scale 2 gives {2, 1}, with no frame run in between.
    const auto bounds = collider->WorldBounds();
    EXPECT_EQ(bounds.center, glm::vec2(2, 1));
    EXPECT_EQ(bounds.size, glm::vec2(2, 1));
}

}  // namespace
}  // namespace corvel::engine

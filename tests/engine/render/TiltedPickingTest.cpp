/*
 * Projects world points to the screen, feeds pointer presses there through the event system's
 * input, and counts what reaches a collider lying flat under a tilted perspective camera.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "WorldFixture.h"
#include "engine/input/BoxCollider2D.h"

namespace corvel::engine {
namespace {

// Counts the clicks and drags delivered to its node. The counters are never reset, so later checks
// see running totals.
class Presses final : public Component, public IPointerClickHandler, public IDragHandler {
public:
    void OnPointerClick(PointerEventData&) override { ++clicks; }
    void OnDrag(PointerEventData&) override { ++drags; }
    int clicks = 0;
    int drags = 0;
};

using TiltedPicking = WorldFixture;

/// Board cells lie flat on the ground; a perspective camera looks down on them at 45 degrees.
TEST_F(TiltedPicking, TapsAndDragsReachAFlatColliderUnderAPerspectiveCamera) {
    camera->SetOrthographic(false);
    camera->Owner().SetLocalPosition({3.5f, 7.5f, -6.5f});
    camera->Owner().SetLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
    Node& cell = app.CreateNode("Cell");
    cell.SetLocalPosition({4, 0, 2});
    cell.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    // The collider spans x from 3.55 to 4.45, so a tap at x = 5, one cell on, must miss it.
    cell.AddComponent<BoxCollider2D>().SetSize({0.9f, 0.9f});
    auto& presses = cell.AddComponent<Presses>();
    Frame();

    const auto view = camera->View({1280, 720});
    const glm::vec2 centre(view.WorldToScreenPoint({4, 0, 2}));
    const glm::vec2 neighbour(view.WorldToScreenPoint({5, 0, 2}));
    auto& input = EventSystem::Of(app).GetInput();
    for (const auto& at : {centre, neighbour}) {
        input.PressPointer(0, at);
        Frame();
        input.ReleasePointer(0, at);
        Frame();
    }
    EXPECT_EQ(presses.clicks, 1) << "the cell, not its neighbour";

    input.PressPointer(0, centre);
    Frame();
    // The pointer goes 20, 40, 60 and 80 pixels from the centre, with a frame after each move, and
    // is released where it stopped.
    for (int step = 1; step <= 4; ++step) {
        input.MovePointer(0, centre + glm::vec2(0, 20.0f * float(step)));
        Frame();
    }
    input.ReleasePointer(0, centre + glm::vec2(0, 80));
    Frame();
    EXPECT_GT(presses.drags, 0);
    EXPECT_EQ(presses.clicks, 1) << "a drag never clicks";
}

}  // namespace
}  // namespace corvel::engine

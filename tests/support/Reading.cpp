/*
 * Reads from the running game what a player would see: texts, town places, list rows, and where
 * nodes lie on the screen. Positions all pass through one rule: a screen overlay's world
 * coordinates are already pixels, and other points are projected by the main camera. The tutorial
 * helper builds on this, sampling the hand's place and box as one pass ends and the next begins.
 * Most functions read the present frame, while the text at a path and the hand's pass step frames
 * as they wait.
 */
#include "support/Reading.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "screens/world/town/TownButton.h"
#include "support/GameDriver.h"
#include "ui/tutorial/TutorialPointer.h"

namespace corvel::testing {

std::string TextOf(const engine::Node* node) {
    const auto* text = node ? node->GetComponentInChildren<engine::Text>() : nullptr;
    return text ? text->GetText() : std::string();
}

std::string TextOf(GameDriver& driver, std::string_view path) {
    const auto* node = driver.WaitFor(path);
    const auto* text = node ? node->GetComponentInChildren<engine::Text>() : nullptr;
    // Unlike the overload for a node, a miss gives a marker that names the path, so a failed
    // comparison shows where the text was sought.
    return text ? text->GetText() : "<no text at " + std::string(path) + ">";
}

engine::Node* TownPlace(GameDriver& driver, std::string_view displayName) {
    // Buttons without data and hidden ones are passed over, so a hidden place of the same name
    // does not mask the one on show.
    for (auto* button : driver.App().FindObjectsOfType<TownButton>())
        if (button->Data() && button->Data()->displayName == displayName &&
            button->Owner().ActiveInHierarchy())
            return &button->Owner();
    return nullptr;
}

std::vector<engine::Node*> RowsOf(GameDriver& driver, std::string_view path) {
    const auto* node = driver.Find(path);
    const auto* list = node ? node->GetComponentInChildren<engine::RowList>() : nullptr;
    std::vector<engine::Node*> rows;
    if (!list) return rows;
    for (std::size_t i = 0; i < list->Count(); ++i)
        if (auto* row = list->RowAt(i); row && row->ActiveInHierarchy()) rows.push_back(row);
    return rows;
}

bool ScreenBox::Contains(glm::vec2 point, float margin) const {
    return point.x >= min.x - margin && point.x <= max.x + margin && point.y >= min.y - margin &&
           point.y <= max.y + margin;
}

bool ScreenBox::Overlaps(const ScreenBox& other) const {
    // Measures the shared span on each axis, which is negative when the boxes lie apart. Spans 0
    // to 10 and 9 to 20 share 1, which is not enough; 0 to 10 and 8 to 20 share 2, which is.
    return std::min(max.x, other.max.x) - std::max(min.x, other.min.x) > 1 &&
           std::min(max.y, other.max.y) - std::max(min.y, other.min.y) > 1;
}

namespace {

/// The screen point of a world point of the node's space: a screen overlay's world is the screen's pixels.
glm::vec2 ToScreen(GameDriver& driver, const engine::Node& node, const glm::vec3& world) {
    auto* canvas = engine::Canvas::Of(node);
    // The root canvas decides, since a nested canvas is drawn as part of its root.
    if (canvas && canvas->RootCanvas().Mode() == engine::CanvasMode::ScreenSpaceOverlay)
        return glm::vec2(world);
    auto* camera = engine::CameraComponent::Main();
    if (!camera) return glm::vec2(world);
    const glm::ivec2 screen = engine::EventSystem::Of(driver.App()).GetInput().ScreenSize();
    return glm::vec2(camera->View(screen).WorldToScreenPoint(world));
}

}  // namespace

std::optional<ScreenBox> BoxOnScreen(GameDriver& driver, const engine::Node& node) {
    // Starts inside out, with the lowest corner at the largest float and the highest at the
    // smallest, so the first point taken sets both.
    ScreenBox box{glm::vec2(std::numeric_limits<float>::max()),
                  glm::vec2(std::numeric_limits<float>::lowest())};
    const auto take = [&](glm::vec2 point) {
        box.min = glm::min(box.min, point);
        box.max = glm::max(box.max, point);
    };
    if (const auto* rect = node.GetComponent<engine::RectTransform>()) {
        const auto world = rect->GetWorldCorners();
        // All four corners are taken because a turned rectangle can have any of them as its
        // outermost point on the screen.
        for (const auto& corner : {world.bottomLeft, world.topLeft, world.topRight, world.bottomRight})
            take(ToScreen(driver, node, corner));
        return box;
    }
    // A figure or a tile in the world is seen through the main camera, whatever it lies under.
    auto* camera = engine::CameraComponent::Main();
    if (!camera) return std::nullopt;
    const glm::ivec2 screen = engine::EventSystem::Of(driver.App()).GetInput().ScreenSize();
    const engine::Camera view = camera->View(screen);
    bool drawn = false;
    for (auto* renderer : node.GetComponentsInChildren<engine::Renderer>()) {
        // Disabled renderers and those without bounds add nothing. If none is left, the result is
        // empty rather than the inside-out starting box.
        const auto bounds = renderer->Enabled() ? renderer->Bounds() : std::nullopt;
        if (!bounds) continue;
        drawn = true;
        // Projects all eight corners of the bounds, as the two extreme ones alone need not enclose
        // the box once the camera looks at it from an angle.
        for (const float x : {bounds->min.x, bounds->max.x})
            for (const float y : {bounds->min.y, bounds->max.y})
                for (const float z : {bounds->min.z, bounds->max.z})
                    take(glm::vec2(view.WorldToScreenPoint({x, y, z})));
    }
    if (!drawn) return std::nullopt;
    return box;
}

glm::vec2 PointOnScreen(GameDriver& driver, const engine::Node& node) {
    return ToScreen(driver, node, node.WorldPosition());
}

std::optional<HandPass> NextPass(GameDriver& driver, TutorialPointer& hand) {
    // The hand may be destroyed while frames are stepped, so the reference is checked after each
    // wait, before the hand is used again.
    const engine::Ref<TutorialPointer> watched(&hand);
    // The handler stays on the hand after this function returns, so the flag is shared with it; a
    // plain local would be gone by a later call.
    auto ended = std::make_shared<bool>(false);
    hand.OnComplete.Add(&hand, [ended] { *ended = true; });
    // A vanished hand also ends the wait, hence the second check, which tells it from a finished
    // pass.
    if (!driver.WaitUntil([&] { return *ended || !watched.Get(); }, "the hand to end a pass") ||
        !watched.Get())
        return std::nullopt;
    HandPass pass;
    pass.end = PointOnScreen(driver, hand.Gauntlet());
    pass.endBox = BoxOnScreen(driver, hand.Gauntlet()).value_or(ScreenBox{});
    // The next pass starts where the hand first leaves the end for.
    driver.WaitUntil(
        [&] {
            if (!watched.Get()) return true;
            pass.start = PointOnScreen(driver, hand.Gauntlet());
            // More than half a pixel from the end counts as having left it. The start is read anew
            // on each check, so it keeps the first point beyond that distance.
            return glm::distance(pass.start, pass.end) > 0.5f;
        },
        "the hand's next pass");
    if (!watched.Get()) return std::nullopt;
    pass.startBox = BoxOnScreen(driver, hand.Gauntlet()).value_or(ScreenBox{});
    return pass;
}

}  // namespace corvel::testing

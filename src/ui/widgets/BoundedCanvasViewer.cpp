/*
 * Moves and resizes the main camera in answer to drags, pinches and the wheel, and keeps its view
 * over the box in viewBounds. Zoom and SetBounds recompute the cached limits for the camera's
 * centre and then clamp to them; panning clamps to the limits already held. Code that changes the
 * orthographic size must therefore call UpdateAllowedPositions before Clamp. LateUpdate records
 * the touches that a later drag compares with to measure a pinch.
 */
#include "ui/widgets/BoundedCanvasViewer.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/Application.h"
#include "engine/input/EventSystem.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "ui/CameraManager.h"

namespace corvel {

void WorldBox::Describe(engine::Fields& fields) {
    fields.Optional("center", center);
    fields.Optional("extents", extents);
}

void BoundedCanvasViewer::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("zoomRange", zoomRange);
    fields.Optional("viewBounds", viewBounds);
    fields.Optional("canZoom", canZoom);
}

engine::CameraComponent* BoundedCanvasViewer::Camera() const {
    return CameraManager::Main();
}

namespace {
engine::Input& CurrentInput() {
    return engine::EventSystem::Of(engine::Application::Current()).GetInput();
}
float ScreenAspect() {
    const auto screen = CurrentInput().ScreenSize();
    return screen.y > 0 ? float(screen.x) / float(screen.y) : 1.0f;
}
}  // namespace

void BoundedCanvasViewer::SetBounds(const WorldBox& bounds) {
    viewBounds = bounds;
    UpdateAllowedPositions();
    Clamp();
}

// The orthographic size is half the view's height. Extents of (20, 10), a size of 4 and an aspect
// of 1.5 leave 20 - 6 = 14 units either side of the centre and 10 - 4 = 6 above and below. A view
// larger than the box leaves 0, which pins the camera to the centre and keeps each minimum within
// its maximum, as std::clamp requires.
void BoundedCanvasViewer::UpdateAllowedPositions() {
    auto* camera = Camera();
    const float size = camera ? camera->OrthographicSize() : 0;
    const float roomX = std::max(0.0f, viewBounds.extents.x - size * ScreenAspect());
    const float roomY = std::max(0.0f, viewBounds.extents.y - size);
    minX = viewBounds.center.x - roomX;
    maxX = viewBounds.center.x + roomX;
    minY = viewBounds.center.y - roomY;
    maxY = viewBounds.center.y + roomY;
}

void BoundedCanvasViewer::Clamp() {
    auto* camera = Camera();
    if (!camera) return;
    auto& node = camera->Owner();
    const glm::vec3 at = node.WorldPosition();
    node.SetWorldPosition({std::clamp(at.x, minX, maxX), std::clamp(at.y, minY, maxY), at.z});
}

void BoundedCanvasViewer::MoveCameraTo(glm::vec2 target) {
    if (auto* camera = Camera()) {
        camera->Owner().SetWorldPosition(glm::vec3(target, 0) + VIEW_OFFSET);
        Clamp();
    }
}

void BoundedCanvasViewer::Zoom(float amount) {
    auto* camera = Camera();
    if (!canZoom || !camera) return;
    float size = std::min(camera->OrthographicSize() + amount, viewBounds.extents.y);
    // The zoom range is applied last, so its lower end wins over a smaller box: extents.y of 2
    // with a range of 3 to 5 gives 3. The inner max keeps the limits in order if the range is
    // reversed.
    size = std::clamp(size, zoomRange.x, std::max(zoomRange.x, zoomRange.y));
    camera->SetOrthographicSize(size);
    UpdateAllowedPositions();
    Clamp();
}

void BoundedCanvasViewer::OnBeginDrag(engine::PointerEventData&) {
    dragging = true;
}

void BoundedCanvasViewer::OnEndDrag(engine::PointerEventData&) {
    dragging = false;
}

void BoundedCanvasViewer::OnDrag(engine::PointerEventData& event) {
    std::vector<glm::vec2> touches;
    std::vector<int> ids;
    for (const auto& pointer : CurrentInput().Pointers())
        if (pointer.down && pointer.id != 0) touches.push_back(pointer.position), ids.push_back(pointer.id);
    if (touches.size() >= 2) {
        // A touch with no recorded position counts as unmoved, so a finger that has just landed
        // causes no jump in zoom.
        auto previous = [&](std::size_t i) {
            auto it = lastTouches.find(ids[i]);
            return it == lastTouches.end() ? touches[i] : it->second;
        };
        const float now = glm::distance(touches[0], touches[1]);
        const float before = glm::distance(previous(0), previous(1));
        // Fingers moving apart shrink the size and so zoom in: from 100 to 120 pixels gives -2.
        Zoom((before - now) * 0.1f);
        return;
    }
    auto* camera = Camera();
    const auto screen = CurrentInput().ScreenSize();
    if (!camera || screen.y <= 0) return;
    // World units per pixel: a size of 5 on a screen 1000 pixels high gives 0.01. Subtracting the
    // scaled delta makes the canvas follow the pointer.
    const float perPixel = 2 * camera->OrthographicSize() / float(screen.y);
    auto& node = camera->Owner();
    node.SetWorldPosition(node.WorldPosition() - glm::vec3(event.delta * perPixel, 0));
    Clamp();
}

void BoundedCanvasViewer::OnScroll(engine::PointerEventData& event) {
    if (std::abs(event.scrollDelta.y) > std::numeric_limits<float>::denorm_min()) Zoom(-event.scrollDelta.y);
}

void BoundedCanvasViewer::LateUpdate() {
    // Rebuilt from nothing, so a lifted finger leaves no old position behind for a later touch
    // with the same id.
    lastTouches.clear();
    for (const auto& pointer : CurrentInput().Pointers())
        if (pointer.down && pointer.id != 0) lastTouches[pointer.id] = pointer.position;
}

}  // namespace corvel

#include "ui/widgets/BoundedCanvasViewer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Application.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/render/CameraComponent.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"

namespace corvel {

namespace {

engine::Input& CurrentInput() {
    return engine::EventSystem::Of(engine::Application::Current()).GetInput();
}

glm::vec2 ScreenSize() {
    const glm::ivec2 size = CurrentInput().ScreenSize();
    return {std::max(size.x, 1), std::max(size.y, 1)};
}

}  // namespace

void BoundedCanvasViewer::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("zoomRange", zoomRange);
    fields.Optional("canZoom", canZoom);
}

void BoundedCanvasViewer::SetBounds(const ViewBounds& bounds) {
    viewBounds = bounds;
    RecomputeLimits();
    Clamp();
}

void BoundedCanvasViewer::RecomputeLimits() {
    auto* camera = engine::CameraComponent::Main();
    if (!camera) return;
    const glm::vec2 screen = ScreenSize();
    const float size = camera->OrthographicSize();
    const float roomX = std::max(0.0f, viewBounds.extents.x - size * screen.x / screen.y);
    const float roomY = std::max(0.0f, viewBounds.extents.y - size);
    minX = viewBounds.center.x - roomX;
    maxX = viewBounds.center.x + roomX;
    minY = viewBounds.center.y - roomY;
    maxY = viewBounds.center.y + roomY;
}

void BoundedCanvasViewer::Clamp() {
    auto* camera = engine::CameraComponent::Main();
    if (!camera) return;
    engine::Node& node = camera->Owner();
    glm::vec3 position = node.WorldPosition();
    position.x = std::clamp(position.x, minX, maxX);
    position.y = std::clamp(position.y, minY, maxY);
    node.SetWorldPosition(position);
}

void BoundedCanvasViewer::MoveCameraTo(glm::vec2 target) {
    auto* camera = engine::CameraComponent::Main();
    if (!camera) return;
    camera->Owner().SetWorldPosition(glm::vec3(target, 0) + VIEW_OFFSET);
    RecomputeLimits();
    Clamp();
}

void BoundedCanvasViewer::Zoom(float z) {
    auto* camera = engine::CameraComponent::Main();
    if (!canZoom || !camera || !std::isfinite(z)) return;
    float size = std::min(camera->OrthographicSize() + z, viewBounds.extents.y);
    // Where the bounds are lower than the range allows, the range wins.
    size = std::max(std::min(size, zoomRange.y), zoomRange.x);
    camera->SetOrthographicSize(size);
    RecomputeLimits();
    Clamp();
}

void BoundedCanvasViewer::OnBeginDrag(engine::PointerEventData& event) {
    dragging = true;
    pinching = false;
    event.used = true;
}

void BoundedCanvasViewer::OnDrag(engine::PointerEventData& event) {
    event.used = true;
    if (PinchZoom()) return;
    auto* camera = engine::CameraComponent::Main();
    if (!camera) return;
    const float unitsPerPixel = 2 * camera->OrthographicSize() / ScreenSize().y;
    engine::Node& node = camera->Owner();
    node.SetWorldPosition(node.WorldPosition() - glm::vec3(event.delta * unitsPerPixel, 0));
    RecomputeLimits();
    Clamp();
}

void BoundedCanvasViewer::OnEndDrag(engine::PointerEventData& event) {
    dragging = false;
    pinching = false;
    event.used = true;
}

void BoundedCanvasViewer::OnScroll(engine::PointerEventData& event) {
    const float amount = event.scrollDelta.y;
    if (std::abs(amount) > std::numeric_limits<float>::denorm_min()) Zoom(-amount);
    event.used = true;
}

bool BoundedCanvasViewer::PinchZoom() {
    glm::vec2 touches[2];
    int count = 0;
    for (const auto& pointer : CurrentInput().Pointers()) {
        if (pointer.id == 0 || !pointer.down) continue;
        if (count < 2) touches[count] = pointer.position;
        ++count;
    }
    if (count < 2) {
        pinching = false;
        return false;
    }
    if (pinching) {
        const float previous = glm::distance(lastTouches[0], lastTouches[1]);
        const float current = glm::distance(touches[0], touches[1]);
        Zoom((previous - current) * 0.1f);
    }
    lastTouches[0] = touches[0];
    lastTouches[1] = touches[1];
    pinching = true;
    return true;
}

}  // namespace corvel

#pragma once

#include <map>

#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"

namespace corvel::engine {
class CameraComponent;
}

namespace corvel {

/// What a map camera may show: a box in world units around a centre.
struct WorldBox {
    glm::vec2 center{0};
    glm::vec2 extents{0};
    void Describe(engine::Fields& fields);
};

/// Pans and zooms the main orthographic camera over a large canvas (the world and map screens) with a
/// drag, a pinch or the wheel, never showing anything outside its bounds.
class BoundedCanvasViewer final : public engine::Component,
                                  public engine::IBeginDragHandler,
                                  public engine::IDragHandler,
                                  public engine::IEndDragHandler,
                                  public engine::IScrollHandler {
public:
    /// The camera's depth from the canvas plane.
    static constexpr glm::vec3 VIEW_OFFSET{0, 0, -10};

    void Describe(engine::Fields& fields) override;

    void SetBounds(const WorldBox& bounds);
    void SetZoomRange(glm::vec2 range) { zoomRange = range; }
    glm::vec2 ZoomRange() const { return zoomRange; }
    const WorldBox& Bounds() const { return viewBounds; }
    /// Puts the camera over the point, within the bounds.
    void MoveCameraTo(glm::vec2 target);
    /// Changes the orthographic size by the amount, within the zoom range and the bounds' height.
    void Zoom(float amount);
    glm::vec4 AllowedPositions() const { return {minX, maxX, minY, maxY}; }

    void OnBeginDrag(engine::PointerEventData& event) override;
    void OnDrag(engine::PointerEventData& event) override;
    void OnEndDrag(engine::PointerEventData& event) override;
    void OnScroll(engine::PointerEventData& event) override;

protected:
    void LateUpdate() override;

private:
    engine::CameraComponent* Camera() const;
    void UpdateAllowedPositions();
    void Clamp();

    glm::vec2 zoomRange{3, 5};
    WorldBox viewBounds;
    bool canZoom = true;
    bool dragging = false;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    /// Where each touch was at the last step, for the pinch.
    std::map<int, glm::vec2> lastTouches;
};

}  // namespace corvel

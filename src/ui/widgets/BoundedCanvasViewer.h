#pragma once

#include <glm/glm.hpp>

#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"

namespace corvel {

/// Pans and zooms the main orthographic camera over a large picture (the world and its maps) by drag,
/// pinch and scroll wheel, never showing anything outside the bounds it is given. Drags reach it from any
/// collider below its node.
class BoundedCanvasViewer final : public engine::Component,
                                  public engine::IBeginDragHandler,
                                  public engine::IDragHandler,
                                  public engine::IEndDragHandler,
                                  public engine::IScrollHandler {
public:
    /// The camera's depth offset from the picture's plane.
    static constexpr glm::vec3 VIEW_OFFSET{0, 0, -10};

    /// A world box by its centre and half size.
    struct ViewBounds {
        glm::vec2 center{0};
        glm::vec2 extents{0};
    };

    void Describe(engine::Fields& fields) override;

    void SetBounds(const ViewBounds& bounds);
    const ViewBounds& Bounds() const { return viewBounds; }
    /// Minimum and maximum orthographic size of the camera.
    void SetZoomRange(glm::vec2 range) { zoomRange = range; }
    glm::vec2 ZoomRange() const { return zoomRange; }
    bool CanZoom() const { return canZoom; }
    void SetCanZoom(bool value) { canZoom = value; }
    bool Dragging() const { return dragging; }
    /// Puts the camera over the point and keeps it inside the bounds.
    void MoveCameraTo(glm::vec2 target);
    /// Changes the orthographic size by z (positive zooms out) within the bounds and the zoom range.
    void Zoom(float z);

    void OnBeginDrag(engine::PointerEventData& event) override;
    void OnDrag(engine::PointerEventData& event) override;
    void OnEndDrag(engine::PointerEventData& event) override;
    void OnScroll(engine::PointerEventData& event) override;

private:
    void RecomputeLimits();
    void Clamp();
    /// The zoom change of a pinch between the first two touches, or none with fewer than two.
    bool PinchZoom();

    glm::vec2 zoomRange{3, 5};
    ViewBounds viewBounds;
    bool canZoom = true;
    bool dragging = false;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool pinching = false;
    glm::vec2 lastTouches[2]{};
};

}  // namespace corvel

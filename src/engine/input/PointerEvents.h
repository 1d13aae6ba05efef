#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace corvel::engine {

class Node;
class Component;

/// What a pointer handler is told. Positions are screen pixels, origin bottom left, y up.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0};
    glm::vec2 delta{0};
    glm::vec2 pressPosition{0};
    glm::vec2 scrollDelta{0};
    /// The node the press began on, and the one now under the pointer.
    Ref<Node> pressedNode;
    Ref<Node> nodeUnderPointer;
    /// The camera-independent world point under the pointer, when a world raycaster found it.
    glm::vec3 worldPosition{0};
    bool dragging = false;
    /// Set by a handler to stop the event reaching handlers further up.
    bool used = false;
};

// A component receives an event by deriving from the interface. Press, release, click, scroll and the
// drag events go to the first handler on the node under the pointer or up its ancestors.
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& event) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& event) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& event) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& event) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& event) = 0;
};

/// Finds what lies under a screen point. UI canvases and world colliders each bring one; the event
/// system asks all and takes the nearest hit.
class Raycaster {
public:
    struct Hit {
        Node* node = nullptr;
        /// Higher is in front: UI canvases rank above the world, later drawn above earlier.
        long long order = 0;
        glm::vec3 worldPosition{0};
    };
    virtual ~Raycaster() = default;
    virtual void Raycast(glm::vec2 screenPoint, std::vector<Hit>& hits) = 0;
};

}  // namespace corvel::engine

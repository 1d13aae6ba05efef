#pragma once

#include <glm/glm.hpp>

#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"

namespace corvel::engine {

/// A rectangle in its node's x-y plane that catches the pointer for the world: taps on map nodes and
/// board pieces reach the node's pointer handlers through it. It is seen through the main camera, and
/// the nearest collider under the pointer wins; any UI graphic under the pointer lies in front of it.
class BoxCollider2D final : public Component, public Raycaster {
public:
    void Describe(Fields& fields) override;

    glm::vec2 Size() const { return size; }
    void SetSize(glm::vec2 value) { size = value; }
    glm::vec2 Offset() const { return offset; }
    void SetOffset(glm::vec2 value) { offset = value; }

    /// The world box around the collider: centre and size, z ignored.
    struct Bounds {
        glm::vec2 center{0};
        glm::vec2 size{0};
    };
    Bounds WorldBounds() const;
    /// Whether a world point, taken onto the collider's plane, lies inside.
    bool OverlapPoint(const glm::vec3& world) const;

    void Raycast(glm::vec2 screenPoint, std::vector<Hit>& hits) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 size{1, 1};
    glm::vec2 offset{0, 0};
};

}  // namespace corvel::engine

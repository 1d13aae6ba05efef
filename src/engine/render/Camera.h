#pragma once

#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/DrawList.h"

namespace corvel::engine {

/// A half line from a camera into the world, for picking.
struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};

    glm::vec3 At(float distance) const { return origin + direction * distance; }
    /// Where the ray meets a plane; none when it runs parallel to it or away from it.
    std::optional<glm::vec3> HitPlane(const glm::vec3& pointOnPlane, const glm::vec3& normal) const;
};

/// What a camera sees, as plain values: where it stands, how it is turned (its forward axis is +z and its
/// up axis +y, so an unturned camera looking at the world has +x on its right), how it projects, and the
/// viewport it fills in pixels. Screen points are pixels with the origin at the bottom left and y up; their
/// z is the depth along the camera's forward axis.
struct Camera {
    glm::vec3 position{0, 0, -10};
    glm::quat rotation{1, 0, 0, 0};
    bool orthographic = true;
    /// Half the view's height in world units, when orthographic.
    float orthographicSize = 5;
    /// The vertical angle in degrees, when in perspective.
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;
    glm::vec2 viewport{1280, 720};

    float Aspect() const { return viewport.y > 0 ? viewport.x / viewport.y : 1.0f; }
    glm::vec3 Right() const { return rotation * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return rotation * glm::vec3(0, 1, 0); }
    glm::vec3 Forward() const { return rotation * glm::vec3(0, 0, 1); }

    /// Depth of a world point along the forward axis; what the painter's order sorts by.
    float Depth(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// A world point through a WorldToScreenMatrix: screen pixels, and the depth as z.
    static glm::vec3 ToScreen(const glm::mat4& worldToScreen, const glm::vec3& world);
    /// The world point at a screen position and the depth given as its z.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    /// The ray through a screen position, starting on the near plane.
    Ray ScreenPointToRay(glm::vec2 screen) const;

    /// World to (x·w, y·w, depth, w) with x and y in viewport pixels.
    glm::mat4 WorldToScreenMatrix() const;
    /// How points of a space placed by localToWorld reach the screen; points before the near plane drop.
    ScreenProjection Projection(const glm::mat4& localToWorld = glm::mat4(1)) const;

private:
    /// Pixels per unit of camera space at depth 1 (perspective) or anywhere (orthographic).
    float Scale() const;
};

}  // namespace corvel::engine

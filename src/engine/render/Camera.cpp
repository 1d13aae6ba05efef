/*
 * Converts between world space and screen pixels for picking and drawing. Both directions go
 * through Scale, so a change there shifts projected points and picked rays alike.
 * WorldToScreenMatrix leaves the camera-space depth in z, undivided, which is the z that
 * ScreenToWorldPoint takes back.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace corvel::engine {

// Solves for the distance where the ray's offset along the normal is used up: from z = -10 along
// +z to the plane z = 0 it is 10 / 1 = 10. Flipping the normal changes both signs and so gives the
// same hit.
std::optional<glm::vec3> Ray::HitPlane(const glm::vec3& pointOnPlane, const glm::vec3& normal) const {
    const float facing = glm::dot(direction, normal);
    if (std::abs(facing) < 1e-8f) return std::nullopt;
    const float distance = glm::dot(pointOnPlane - origin, normal) / facing;
    if (distance < 0) return std::nullopt;
    return At(distance);
}

// A 720 pixel high view with orthographicSize 5 gives 360 / 5 = 72 pixels per unit. A size of zero
// or less gives 0, which ScreenToWorldPoint tests for before it divides.
float Camera::Scale() const {
    if (orthographic) return orthographicSize > 0 ? viewport.y * 0.5f / orthographicSize : 0.0f;
    const float halfAngle = glm::radians(fieldOfView) * 0.5f;
    return viewport.y * 0.5f / std::tan(halfAngle);
}

float Camera::Depth(const glm::vec3& world) const {
    return glm::dot(world - position, Forward());
}

glm::mat4 Camera::WorldToScreenMatrix() const {
    // For a unit quaternion the transpose of the rotation is its inverse.
    const glm::mat4 view =
        glm::mat4(glm::transpose(glm::mat3_cast(rotation))) * glm::translate(glm::mat4(1), -position);
    const float scale = Scale();
    const glm::vec2 center = viewport * 0.5f;
    glm::mat4 projection(0);  // Column-major: projection[column][row].
    projection[0][0] = scale;
    projection[1][1] = scale;
    projection[2][2] = 1;
    if (orthographic) {
        projection[3][0] = center.x;
        projection[3][1] = center.y;
        projection[3][3] = 1;
    } else {
        // The centre is multiplied by depth here because the later division by w, which equals the
        // depth, takes that factor out again.
        projection[2][0] = center.x;
        projection[2][1] = center.y;
        projection[2][3] = 1;
    }
    return projection * view;
}

ScreenProjection Camera::Projection(const glm::mat4& localToWorld) const {
    return {WorldToScreenMatrix() * localToWorld, nearClip};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ToScreen(WorldToScreenMatrix(), world);
}

glm::vec3 Camera::ToScreen(const glm::mat4& worldToScreen, const glm::vec3& world) {
    const glm::vec4 projected = worldToScreen * glm::vec4(world, 1);
    const float w = std::abs(projected.w) > 1e-12f ? projected.w : 1e-12f;
    return {projected.x / w, projected.y / w, projected.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const float scale = Scale();
    if (!(scale > 0)) return position;
    const glm::vec2 offset = (glm::vec2(screen) - viewport * 0.5f) / scale;
    const float depthFactor = orthographic ? 1.0f : screen.z;
    return position + Right() * (offset.x * depthFactor) + Up() * (offset.y * depthFactor) +
           Forward() * screen.z;
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    if (orthographic) return {ScreenToWorldPoint({screen, nearClip}), Forward()};
    const float scale = Scale();
    const glm::vec2 offset = (screen - viewport * 0.5f) / scale;
    const glm::vec3 direction = glm::normalize(Right() * offset.x + Up() * offset.y + Forward());
    // Dividing by the cosine puts the origin at depth nearClip rather than at that distance: 60
    // degrees off axis, 0.3 becomes 0.6 along the ray.
    return {position + direction * (nearClip / glm::dot(direction, Forward())), direction};
}

}  // namespace corvel::engine

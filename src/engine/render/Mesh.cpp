/*
 * Builds and measures indexed triangle geometry. AddQuad and Clear call SceneChanges::Picture(),
 * but the arrays are public and code that writes them directly gets no such call.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <limits>

namespace corvel::engine {

void Mesh::AddQuad(const std::array<glm::vec3, 4>& corners, const Rect& uv, const Color& color) {
    // Taken before the corners are added: with 4 vertices present, the new indices are 4, 5, 6 and
    // 4, 6, 7.
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({corners[0], uv.min, color});
    vertices.push_back({corners[1], {uv.min.x, uv.max.y}, color});
    vertices.push_back({corners[2], uv.max, color});
    vertices.push_back({corners[3], {uv.max.x, uv.min.y}, color});
    for (const std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(first + corner);
    SceneChanges::Picture();
}

void Mesh::Clear() {
    vertices.clear();
    indices.clear();
    SceneChanges::Picture();
}

glm::vec3 Mesh::Min() const {
    // Without this an empty mesh would return the huge starting value.
    if (vertices.empty()) return glm::vec3(0);
    glm::vec3 low(std::numeric_limits<float>::max());
    for (const auto& vertex : vertices) low = glm::min(low, vertex.position);
    return low;
}

glm::vec3 Mesh::Max() const {
    if (vertices.empty()) return glm::vec3(0);
    // lowest() is the most negative float; min() is the smallest positive one and would be wrong
    // for a mesh wholly below zero.
    glm::vec3 high(std::numeric_limits<float>::lowest());
    for (const auto& vertex : vertices) high = glm::max(high, vertex.position);
    return high;
}

}  // namespace corvel::engine

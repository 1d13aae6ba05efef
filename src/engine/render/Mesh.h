#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/DrawList.h"

namespace corvel::engine {

/// Triangles in a local space, for a mesh renderer: corners with texture coordinates and colours, and
/// three indices a triangle. A static figure is built once; a skeleton rebuilds its own each pose.
class Mesh final : public Object {
public:
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    /// Appends a quad by its corners (bottom left, top left, top right, bottom right).
    void AddQuad(const std::array<glm::vec3, 4>& corners, const Rect& uv, const Color& color);
    void Clear();

    /// The box around the corners; both zero when empty.
    glm::vec3 Min() const;
    glm::vec3 Max() const;
    bool Empty() const { return indices.empty(); }
};

}  // namespace corvel::engine

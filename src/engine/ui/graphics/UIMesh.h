#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DrawList.h"
#include "engine/render/Rect.h"

namespace corvel::engine {

/// The triangles of one UI graphic in its node's local space, as the graphic builds them. A quad adds its
/// corners bottom left, top left, top right, bottom right and the triangles (0, 1, 2) and (2, 3, 0).
class UIMesh {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    std::size_t VertexCount() const { return vertices.size(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }

    void AddVertex(const glm::vec3& position, const Color& color, glm::vec2 uv) {
        vertices.push_back({position, uv, color});
    }
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.insert(indices.end(), {a, b, c});
    }
    void AddQuad(const Rect& position, const Rect& uv, const Color& color) {
        const auto first = std::uint32_t(vertices.size());
        AddVertex({position.min, 0}, color, uv.min);
        AddVertex({position.min.x, position.max.y, 0}, color, {uv.min.x, uv.max.y});
        AddVertex({position.max, 0}, color, uv.max);
        AddVertex({position.max.x, position.min.y, 0}, color, {uv.max.x, uv.min.y});
        AddTriangle(first, first + 1, first + 2);
        AddTriangle(first + 2, first + 3, first);
    }

    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

}  // namespace corvel::engine

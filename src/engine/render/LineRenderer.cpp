/*
 * Turns a list of points into a band of quads, one for each segment between differing points. Draw
 * compares the line with the values it last drew and gives DrawCached the verdict along with Build
 * as the way to make the triangles anew. Bounds pads its box by the same mitre limit that Build
 * obeys.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/render/Material.h"
#include "engine/scene/Fields.h"

namespace corvel::engine {
namespace {

// The unit normal to the left of the direction, in the x-y plane: from (0, 0) to (3, 4) it is
// (-0.8, 0.6). Points that differ only in z, or not at all, give zero instead of a division by
// zero.
glm::vec2 Normal(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec2 along(to - from);
    const float length = glm::length(along);
    return length > 0 ? glm::vec2(-along.y, along.x) / length : glm::vec2(0);
}

}  // namespace

void LineRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields.Optional("positions", positions);
    fields.Optional("width", width);
    fields.Optional("color", color);
    fields.Optional("useWorldSpace", useWorldSpace);
}

void LineRenderer::SetPosition(std::size_t index, const glm::vec3& position) {
    SceneChanges::Picture();
    if (index >= positions.size())
        throw std::out_of_range("a line of " + std::to_string(positions.size()) + " points has no point " +
                                std::to_string(index));
    positions[index] = position;
}

std::optional<WorldBounds> LineRenderer::Bounds() const {
    // Written as a negation so that a NaN width is turned away too.
    if (positions.size() < 2 || !(width > 0)) return std::nullopt;
    glm::vec3 low = positions.front(), high = positions.front();
    for (const auto& point : positions) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    // The farthest that an edge lies from its point: a width of 0.1 gives 0.1 * 2 * 0.5 = 0.1.
    const float margin = width * MITRE_LIMIT * 0.5f;
    const glm::vec3 pad(margin, margin, 0);
    if (useWorldSpace) return WorldBounds{low - pad, high + pad};
    return WorldBounds::Around(Owner().LocalToWorld(), low - pad, high + pad);
}

void LineRenderer::Draw(const WorldDrawContext& context) {
    if (positions.size() < 2 || !(width > 0)) return;
    const auto* material = GetMaterial();
    const ScreenProjection& projection = useWorldSpace ? context.world : context.local;
    // drawnWidth starts at 0, which no drawn width equals, so the first draw counts as changed.
    const bool unchanged = positions == drawnPositions && width == drawnWidth && color == drawnColor &&
                           useWorldSpace == drawnInWorldSpace;
    DrawCached(context, projection, material ? DrawTexture(material->MainTexture()) : nullptr, unchanged,
               [&](DrawList& list) { Build(list, projection); });
    if (!unchanged) {
        drawnPositions = positions;
        drawnWidth = width;
        drawnColor = color;
        drawnInWorldSpace = useWorldSpace;
    }
}

void LineRenderer::Build(DrawList& list, const ScreenProjection& projection) const {
    const float half = width * 0.5f;

    // The offset of each point's edges from the point: the segment's normal at the ends, a mitre between.
    std::vector<glm::vec2> offsets(positions.size());
    std::vector<float> along(positions.size(), 0);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const glm::vec2 before = i > 0 ? Normal(positions[i - 1], positions[i]) : glm::vec2(0);
        const glm::vec2 after =
            i + 1 < positions.size() ? Normal(positions[i], positions[i + 1]) : glm::vec2(0);
        glm::vec2 mitre = before + after;
        const float length = glm::length(mitre);
        if (length > 1e-6f) {
            mitre /= length;
            // The cosine of half the turn. Dividing by it keeps the band's width through the bend:
            // a turn of 90 degrees gives 1 / 0.707 = 1.41 half widths, and from 120 degrees on the
            // limit of 2 holds.
            const float facing = glm::dot(mitre, after != glm::vec2(0) ? after : before);
            offsets[i] = mitre * (half * std::min(1 / std::max(facing, 1e-6f), MITRE_LIMIT));
        } else {
            // The normals cancel where the line doubles back, and both are zero at a point without
            // a distinct neighbour in the plane; no mitre can be normalised then.
            offsets[i] = (after != glm::vec2(0) ? after : before) * half;
        }
        if (i > 0) along[i] = along[i - 1] + glm::length(positions[i] - positions[i - 1]);
    }
    // Avoids dividing by zero when all points coincide.
    const float total = along.back() > 0 ? along.back() : 1;
    const Color drawn = DrawColor(color);
    for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
        const glm::vec3& a = positions[i];
        const glm::vec3& b = positions[i + 1];
        if (a == b) continue;
        const glm::vec3 sideA(offsets[i], 0), sideB(offsets[i + 1], 0);
        // Both quads at a joint use the same offset there, so their edges meet. For segments of
        // length 1 and 3 the texture is split at 0.25.
        list.AddQuad(projection, {a - sideA, a + sideA, b + sideB, b - sideB},
                     {{along[i] / total, 0}, {along[i + 1] / total, 1}}, drawn);
    }
}

}  // namespace corvel::engine

/*
 * Turns the cells of a board shape into line segments and lays them out as child objects of this
 * component's node. Setup moves the node and, for a new shape, clears the old segments and calls
 * BuildOutline. That draws on GetOutline, which converts the integer corners of GetOutlineRaw into
 * points around the pivot.
 */
#include "battle_view/effects/ShapeEffect.h"

#include <algorithm>
#include <unordered_set>

#include "data/battle/Shape.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "foundation/scene/SceneExtensions.h"

namespace corvel {

void ShapeEffect::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("shapeOutlineSegmentTemplate", shapeOutlineSegmentTemplate);
}

void ShapeEffect::Setup(std::shared_ptr<const Shape> shape, glm::vec3 position) {
    Owner().SetWorldPosition(position);
    // Shapes are compared by pointer. The segments are children, so the same shape needs only the
    // move above.
    if (shape == lastShape) return;
    lastShape = std::move(shape);
    const auto children = Owner().Children();
    for (const auto& child : children) {
        // The template may itself be a child and has to survive, as BuildOutline copies it for
        // later shapes.
        if (child.get() != shapeOutlineSegmentTemplate.Get()) SceneObjectExtensions::Dispose(*child);
    }
    if (lastShape) BuildOutline(*lastShape);
}

void ShapeEffect::BuildOutline(const Shape& shape) {
    const auto* segmentTemplate = shapeOutlineSegmentTemplate.Get();
    if (!segmentTemplate) return;
    const auto outline = GetOutline(shape);
    const glm::vec3 origin = Owner().WorldPosition();
    for (std::size_t k = 0; k + 1 < outline.size(); k += 2) {
        const auto segment = engine::Instantiate(*segmentTemplate, &Owner(), false);
        segment->SetActive(true);
        segment->SetLocalPosition(outline[k]);
        // The segment sits at a local point but is aimed at a world point, hence the added origin.
        // The two agree while the owner is neither rotated nor scaled.
        segment->LookAt(origin + outline[k + 1], glm::vec3(0, 1, 0));
    }
}

std::vector<Index2> ShapeEffect::GetOutlineRaw(const Shape& shape) {
    std::vector<Index2> corners;
    if (shape.indexes.empty()) return corners;
    // The cells in the order of a scan over the bounds, x outer and y inner, each once. Walking the
    // cells rather than the bounds keeps a shape of two far-apart cells as cheap as any other.
    std::vector<Index2> cells = shape.indexes;
    std::sort(cells.begin(), cells.end(),
              [](Index2 a, Index2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    // Removing duplicates relies on the sort; a repeated cell would otherwise emit its sides
    // twice.
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    const std::unordered_set<Index2> inShape(cells.begin(), cells.end());
    const auto open = [&](Index2 neighbour) { return !inShape.contains(neighbour); };
    // A side shared by two cells is left out. Cells (0,0) and (1,0) give three sides each, so 12
    // corners.
    for (const Index2 cell : cells) {
        const Index2 right = cell + Index2{1, 0}, up = cell + Index2{0, 1}, upRight = cell + Index2{1, 1};
        if (open(cell + Index2{-1, 0})) corners.insert(corners.end(), {cell, up});
        if (open(cell + Index2{0, -1})) corners.insert(corners.end(), {cell, right});
        if (open(right)) corners.insert(corners.end(), {right, upRight});
        if (open(up)) corners.insert(corners.end(), {up, upRight});
    }
    return corners;
}

std::vector<glm::vec3> ShapeEffect::GetOutline(const Shape& shape) {
    std::vector<glm::vec3> points;
    const glm::vec3 pivot(static_cast<float>(shape.pivot.x), 0.f, static_cast<float>(shape.pivot.y));
    // With pivot (1,0), corner (1,0) becomes (0.5, 0, -0.5) and then (-0.5, 0, -0.5).
    for (const Index2 corner : GetOutlineRaw(shape)) points.push_back(VertIndexToPosition(corner) - pivot);
    return points;
}

glm::vec3 ShapeEffect::VertIndexToPosition(Index2 index) {
    return {static_cast<float>(index.x) - 0.5f, 0.f, static_cast<float>(index.y) - 0.5f};
}

}  // namespace corvel

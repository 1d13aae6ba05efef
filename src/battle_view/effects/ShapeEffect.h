#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "data/battle/Index2.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel {

class Shape;

/// Draws the outline of an ability's board shape while it is dragged over the board: one segment object
/// per outer cell side, rebuilt only when the shape object changes.
class ShapeEffect final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    /// Moves the outline to the point; shows the shape's outline there, or none for no shape.
    void Setup(std::shared_ptr<const Shape> shape, glm::vec3 position);
    const std::shared_ptr<const Shape>& LastShape() const { return lastShape; }

    /// Local points, two per segment: start and end, the pivot cell's centre at the origin.
    static std::vector<glm::vec3> GetOutline(const Shape& shape);
    /// Corner indexes, two per segment; corner (x, y) lies below and left of cell (x, y).
    static std::vector<Index2> GetOutlineRaw(const Shape& shape);
    static glm::vec3 VertIndexToPosition(Index2 index);

private:
    void BuildOutline(const Shape& shape);

    engine::Ref<engine::Node> shapeOutlineSegmentTemplate;
    std::shared_ptr<const Shape> lastShape;
};

}  // namespace corvel

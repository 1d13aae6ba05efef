#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "battle/targeting/Targeting.h"
#include "data/battle/AbilityRecords.h"
#include "data/battle/Index2.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

namespace corvel::engine {
class Image;
}

namespace corvel {

class Ability;
class Shape;

/// Draws an ability's footprint as a small picture: one cell image per cell of its board shape on a grid
/// of five columns by three rows, with arrows along the cells that a push or pull moves through. An
/// ability without a shape shows one plain icon from the shape-icon sheet. With a grid template, the
/// board's empty cells around the shape are drawn faintly behind it, so that even one cell reads as one
/// cell of the board.
class ShapeIcon final : public engine::Component {
public:
    static constexpr int maxAcross = 5;
    static constexpr int maxDepth = 3;
    static constexpr float tileWidth = 0.2f;
    static constexpr float tileHeight = 0.3333333f;
    static constexpr engine::Color SHAPE_TINT{0.75f, 0.75f, 0.75f, 1};
    /// Server shapes and moves can be of any size; an icon draws no more cells or arrows than these.
    static constexpr std::size_t MAX_CELLS = 64;
    static constexpr std::size_t MAX_ARROWS = 64;

    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    void SetShape(std::shared_ptr<const Shape> shape, std::optional<std::vector<MoveIndex2>> moves,
                  std::optional<ShapeIconData> shapeIconData);
    void SetShapeFromAbility(const corvel::Ability& ability);
    void SetColor(const engine::Color& value);
    void SetAlpha(float alpha);
    void WipeOldIcon();
    void BuildShape();
    /// The lower-left anchor of a cell's image, in fractions of the icon's rectangle.
    static glm::vec2 CalcOffset(const Shape& shape, Index2 cell);

    const std::vector<engine::Ref<engine::Image>>& CellImages() const { return baseImageStack; }
    const std::vector<engine::Ref<engine::Image>>& ArrowImages() const { return arrowImageStack; }
    const std::vector<engine::Ref<engine::Image>>& GridImages() const { return gridImageStack; }
    engine::Image* NonShapeImage() const { return nonShapeImage.Get(); }

protected:
    void Awake() override;

private:
    void BuildGrid();
    void BuildMoves();
    void UpdateColor();
    engine::Image& MakeTile(const engine::Image& templateImage, glm::vec2 anchor, float inset);

    engine::Ref<engine::Image> nonShapeImage;
    std::optional<ShapeIconData> shapeIconData;
    engine::Ref<engine::Image> baseImage;
    float baseImagePadding = 1;
    engine::Ref<engine::Image> arrowImage;
    engine::Ref<engine::Image> gridImage;
    engine::Color color{1, 1, 1, 1};
    std::vector<engine::Ref<engine::Image>> baseImageStack;
    std::vector<engine::Ref<engine::Image>> arrowImageStack;
    std::vector<engine::Ref<engine::Image>> gridImageStack;
    std::shared_ptr<const Shape> shape;
    std::optional<std::vector<MoveIndex2>> moves;
};

}  // namespace corvel

/*
 * Turns a board shape and its moves into child images placed by anchors, so the picture scales
 * with its rectangle. SetShape wipes the old tiles, stores the new data and calls BuildShape,
 * which makes grid, cells and arrows in that order, or shows the plain icon when there is no
 * shape. MakeTile clones a template for each tile, and three stacks remember the clones so that
 * WipeOldIcon can dispose of them. CalcOffset places cells and arrows, and BuildGrid repeats its
 * formula for the empty squares.
 */
#include "battle_view/hud/ShapeIcon.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "battle/abilities/Ability.h"
#include "battle/fighters/AllyFighter.h"
#include "battle/fighters/EnemyFighter.h"
#include "battle_view/hud/HudSprites.h"
#include "data/battle/Shape.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/LayoutElement.h"
#include "foundation/scene/SceneExtensions.h"

namespace corvel {

void ShapeIcon::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("nonShapeImage", nonShapeImage);
    fields("baseImage", baseImage);
    fields.Optional("baseImagePadding", baseImagePadding);
    fields("arrowImage", arrowImage);
    fields.Optional("color", color);
    fields.Optional("gridImage", gridImage);
}

void ShapeIcon::Awake() {
    // The templates are switched off here, and MakeTile switches each clone on.
    if (auto* cell = baseImage.Get()) cell->Owner().SetActive(false);
    if (auto* arrow = arrowImage.Get()) arrow->Owner().SetActive(false);
    if (auto* grid = gridImage.Get()) grid->Owner().SetActive(false);
    auto* fitter = GetComponent<engine::AspectRatioFitter>();
    if (!fitter) fitter = &Owner().AddComponent<engine::AspectRatioFitter>();
    // The ratio is five columns to three rows, which keeps the tiles square: in a 100 by 60
    // rectangle a tile takes 0.2 of the width and a third of the height, so 20 by 20.
    fitter->SetMode(engine::AspectMode::FitInParent);
    fitter->SetAspectRatio(1.6666666f);
}

void ShapeIcon::SetShape(std::shared_ptr<const Shape> newShape,
                         std::optional<std::vector<MoveIndex2>> newMoves,
                         std::optional<ShapeIconData> newIconData) {
    // Wiping comes first because BuildShape only adds tiles; without it the old picture would stay
    // among the new tiles.
    WipeOldIcon();
    shape = std::move(newShape);
    moves = std::move(newMoves);
    shapeIconData = std::move(newIconData);
    BuildShape();
}

void ShapeIcon::SetShapeFromAbility(const corvel::Ability& ability) {
    const IAbilitySource* owner = ability.Source();
    // An ability with no source counts as an ally's.
    const bool isAlly = !owner || dynamic_cast<const AllyFighter*>(owner);
    auto info = ability.FindAbilityInfoForIcon(isAlly);
    SetShape(std::move(info.shape), std::move(info.moves), std::move(info.shapeIconData));
}

void ShapeIcon::SetColor(const engine::Color& value) {
    color = value;
    UpdateColor();
}

void ShapeIcon::SetAlpha(float alpha) {
    color.a = alpha;
    UpdateColor();
}

// The images are reached through their Refs, as some may be destroyed already. The stored shape
// and moves stay as they are.
void ShapeIcon::WipeOldIcon() {
    for (auto& image : baseImageStack)
        if (auto* live = image.Get()) SceneObjectExtensions::Dispose(live->Owner());
    for (auto& image : arrowImageStack)
        if (auto* live = image.Get()) SceneObjectExtensions::Dispose(live->Owner());
    for (auto& image : gridImageStack)
        if (auto* live = image.Get()) SceneObjectExtensions::Dispose(live->Owner());
    baseImageStack.clear();
    arrowImageStack.clear();
    gridImageStack.clear();
    if (auto* plain = nonShapeImage.Get()) plain->Owner().SetActive(false);
}

// Centres the shape by half its size. In a shape three wide with columns 0 to 2, cell 0 gets (0 -
// 1.5) * 0.2 + 0.5 = 0.2 and cell 2 gets 0.6, so the tiles span 0.2 to 0.8.
glm::vec2 ShapeIcon::CalcOffset(const Shape& shape, Index2 cell) {
    // Wide arithmetic: the bounds and cells come from the server and may be anywhere in 32 bits.
    const double w = static_cast<double>(shape.MaxX()) - shape.MinX() + 1;
    const double h = static_cast<double>(shape.MaxY()) - shape.MinY() + 1;
    return {static_cast<float>((cell.x - w * 0.5) * tileWidth + 0.5),
            static_cast<float>((cell.y - h * 0.5) * tileHeight + 0.5)};
}

// The inset is taken off the full width and height, and with the pivot in the middle half of it
// falls on each side. Callers that pass twice the padding thus get the whole padding at each edge.
engine::Image& ShapeIcon::MakeTile(const engine::Image& templateImage, glm::vec2 anchor, float inset) {
    auto& tile = engine::Instantiate(templateImage, &Owner());
    auto& rect = *tile.Owner().Rect();
    rect.SetAnchors(anchor, anchor + glm::vec2(tileWidth, tileHeight));
    rect.SetPivot(glm::vec2(0.5f));
    rect.SetAnchoredPosition(glm::vec2(0));
    rect.SetSizeDelta(glm::vec2(-inset));
    tile.Owner().SetActive(true);
    return tile;
}

void ShapeIcon::BuildShape() {
    // A shape without cells counts as no shape. If the sprite is missing too, the icon stays
    // blank, since WipeOldIcon has hidden the plain image.
    if (!shape || shape->indexes.empty()) {
        if (!shapeIconData) return;
        auto* plain = nonShapeImage.Get();
        if (!plain) return;
        if (auto sprite = HudSprites::ShapeIcon(*shapeIconData)) {
            plain->SetSprite(std::move(sprite));
            plain->Owner().SetActive(true);
            UpdateColor();
        }
        return;
    }
    BuildGrid();
    if (const auto* cellTemplate = baseImage.Get()) {
        for (const Index2 cell : shape->indexes) {
            if (baseImageStack.size() >= MAX_CELLS) break;
            auto& tile = MakeTile(*cellTemplate, CalcOffset(*shape, cell), 2 * baseImagePadding);
            baseImageStack.emplace_back(&tile);
        }
    }
    UpdateColor();
    BuildMoves();
}

void ShapeIcon::BuildGrid() {
    const auto* gridTemplate = gridImage.Get();
    if (!gridTemplate) return;
    // The board's cells in line with the shape's own that fit wholly inside the icon: a shape of odd width
    // sees five columns, one of even width four, offset by half a cell.
    const double w = static_cast<double>(shape->MaxX()) - shape->MinX() + 1;
    const double h = static_cast<double>(shape->MaxY()) - shape->MinY() + 1;
    constexpr double SLACK = 1e-4;
    // For width 3 the first column is ceil(1.5 - 2.5) = -1, whose anchor is 0, and five columns
    // fit. For width 2 it is ceil(1 - 2.5) = -1 with anchor 0.1; the fifth would end at 1.1 and is
    // skipped below.
    const double firstColumn = std::ceil(w * 0.5 - 2.5 - SLACK), firstRow = std::ceil(h * 0.5 - 1.5 - SLACK);
    for (int row = 0; row < maxDepth; ++row) {
        for (int column = 0; column < maxAcross; ++column) {
            const glm::dvec2 at{firstColumn + column, firstRow + row};
            const glm::vec2 anchor{static_cast<float>((at.x - w * 0.5) * tileWidth + 0.5),
                                   static_cast<float>((at.y - h * 0.5) * tileHeight + 0.5)};
            // The slack lets the last column through if 0.8 + 0.2 in floats comes out a little
            // above 1.
            if (anchor.x + tileWidth > 1 + SLACK || anchor.y + tileHeight > 1 + SLACK) continue;
            const bool taken = std::ranges::any_of(
                shape->indexes, [&](Index2 cell) { return cell.x == at.x && cell.y == at.y; });
            if (!taken) gridImageStack.emplace_back(&MakeTile(*gridTemplate, anchor, 2 * baseImagePadding));
        }
    }
}

void ShapeIcon::BuildMoves() {
    const auto* arrowTemplate = arrowImage.Get();
    if (!moves || !arrowTemplate) return;
    for (const auto& move : *moves) {
        if (move.source == Index2::NONE || move.offset == Index2::NONE) continue;
        // The sum is taken in 64 bits and clamped, since adding two 32-bit values can overflow.
        const Index2 target{static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                std::int64_t{move.source.x} + move.offset.x, INT32_MIN + 1, INT32_MAX)),
                            static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                std::int64_t{move.source.y} + move.offset.y, INT32_MIN + 1, INT32_MAX))};
        const glm::vec2 direction = CalcOffset(*shape, target) - CalcOffset(*shape, move.source);
        // The limit is shared by all the moves: once 10 arrows stand, the next move may ask for
        // 54.
        const auto remaining = static_cast<std::int64_t>(MAX_ARROWS - arrowImageStack.size());
        if (remaining <= 0) return;
        for (const Index2 cell : MovementPath::EvaluatePathToOffset(move.source, move.offset, remaining)) {
            auto& arrow = MakeTile(*arrowTemplate, CalcOffset(*shape, cell), baseImagePadding);
            // The arrow's picture points along its local right axis; the icon turns it against the move.
            const glm::vec2 along = glm::length(direction) > 0 ? -glm::normalize(direction) : glm::vec2(1, 0);
            // A zero direction has the angle 0, because normalizing it would divide by zero. A
            // move to the right gives half a turn.
            arrow.Owner().SetLocalRotation(glm::angleAxis(std::atan2(along.y, along.x), glm::vec3(0, 0, 1)));
            arrow.Owner().SetLocalScale(direction.y < 0 ? glm::vec3(1, -1, 1) : glm::vec3(1));
            arrowImageStack.emplace_back(&arrow);
        }
    }
}

// Cells take the color times the tint, so white comes out as 0.75 grey. The plain icon keeps its
// own color and follows only the alpha, and grid tiles keep their template's look.
void ShapeIcon::UpdateColor() {
    const engine::Color tinted{color.r * SHAPE_TINT.r, color.g * SHAPE_TINT.g, color.b * SHAPE_TINT.b,
                               color.a};
    for (auto& image : baseImageStack)
        if (auto* live = image.Get()) live->SetColor(tinted);
    for (auto& image : arrowImageStack)
        if (auto* live = image.Get()) live->SetColor(color);
    if (auto* plain = nonShapeImage.Get()) {
        auto kept = plain->GetColor();
        kept.a = color.a;
        plain->SetColor(kept);
    }
}

}  // namespace corvel

#pragma once

#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "battle/fighters/Board.h"
#include "data/battle/Index2.h"
#include "engine/core/Ref.h"
#include "foundation/scene/Controller.h"
#include "foundation/util/Serializable2DArray.h"

namespace corvel::engine {
struct Camera;
}

namespace corvel {

class Ability;
class BattleController;
class BoardTile;
class ShapeEffect;

/// Draws the battle board as tiles on the ground, with a ring of out-of-bounds tiles around it; maps
/// screen points to cells, previews where a dragged ability would strike and keeps the hover and
/// selected cells.
class BoardController final : public Controller<Board> {
public:
    /// Cells further than this from the origin are never picked, so no board is drawn wider.
    static constexpr std::int32_t MAX_CELL = 100;

    void Describe(engine::Fields& fields) override;

    /// The tile of a cell, the out-of-bounds ring included; none outside the grid.
    BoardTile* GetTile(int x, int y) const;
    BoardTile* GetTile(std::optional<Index2> position) const;
    int TileCount() const { return static_cast<int>(tiles.Count()); }

    /// The cell under a screen point through the main camera, or none: the cell of the enemy whose
    /// figure is drawn there, else the cell of the ground.
    std::optional<Index2> ScreenToBoardIndex(glm::vec2 screenPosition) const;
    /// The cell of the living enemy whose figure is drawn at the screen point, the one whose middle is
    /// nearer where figures overlap; the ground's cell when it is one of that enemy's own; none over no
    /// figure.
    std::optional<Index2> FigureCellUnder(const engine::Camera& camera, glm::vec2 screenPosition,
                                          std::optional<Index2> ground) const;
    /// The cell where the ray through a screen point meets the ground, or none when it misses the ground
    /// in front of the camera or lands more than MAX_CELL cells from the origin.
    static std::optional<Index2> CellUnder(const engine::Camera& camera, glm::vec2 screenPosition);

    /// Marks the tiles in the ability's area around the cell under the point; true when any is.
    bool ShowAbilityShapeEffect(const Ability* ability, glm::vec2 screenPosition);
    /// Marks the tiles of the ability's area around a cell; true when any is.
    bool ShowAbilityShapeAt(const Ability& ability, Index2 hovered);
    void HideAbilityShapeEffect();

    bool HoverTile(std::optional<Index2> tile);
    bool UnhoverTile(std::optional<Index2> tile);
    bool SelectHoverTile();
    bool SelectTile(std::optional<Index2> tile);
    bool DeselectTile(std::optional<Index2> tile);
    std::optional<Index2> HoveredTile() const { return hoverTile; }
    std::optional<Index2> SelectedTile() const { return selectedTile; }

protected:
    void OnModelSet() override;
    void OnResetup() override {}

private:
    void OnResize();
    void OnSelectTile(std::optional<Index2> tile);
    void OnDeselectTile(std::optional<Index2> tile);

    /// Gives the battle whose current fighter may select tiles.
    engine::Ref<BattleController> battleController;
    engine::Ref<ShapeEffect> shapeEffect;
    engine::Ref<BoardTile> templateTile;
    Serializable2DArray<engine::Ref<BoardTile>> tiles;
    std::optional<Index2> hoverTile, selectedTile;
};

}  // namespace corvel

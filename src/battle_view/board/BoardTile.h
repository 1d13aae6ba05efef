#pragma once

#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

#include "data/battle/Index2.h"
#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel::engine {
class Material;
class Renderer;
}  // namespace corvel::engine

namespace corvel {

enum class BoardTileState {
    Uninitialized = 0,
    Normal = 1,
    Hover = 2,
    HoverAbility = 3,
    Selected = 4,
    Deselected = 5
};
enum class BoardTileType { Uninitialized = 0, Normal = 1, OutOfBounds = 2 };

/// One square of the battle board, or of the ring of out-of-bounds squares around it. Its state says how
/// it is highlighted; a deselected tile goes back to normal on its next frame.
class BoardTile final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    Index2 Index() const { return index; }
    void SetIndex(int x, int y) { index = {x, y}; }
    BoardTileState State() const { return state; }
    void SetState(BoardTileState value) { state = value; }
    BoardTileType Type() const { return type; }
    /// Also gives the tile's renderer the grid material of that type.
    void SetType(BoardTileType value);
    /// Places the tile at its cell, one mesh (or picture) size per cell, and names it after the cell.
    void UpdateIndex();

protected:
    void Update() override;

private:
    std::optional<glm::vec2> TileSize() const;

    engine::Ref<engine::Material> normalGrid, outGrid;
    Index2 index;
    BoardTileState state = BoardTileState::Uninitialized;
    BoardTileType type = BoardTileType::Uninitialized;
};

/// Colours one tile's "Highlight" child by the tile's state. Out-of-bounds tiles keep their highlight.
class BoardTileMaterialHandler final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Material> normalMaterial, hoverMaterial, hoverAttackMaterial, selectedMaterial;
    engine::Ref<BoardTile> tile;
    engine::Ref<engine::Renderer> highlight;
    engine::Ref<engine::Material> defaultMaterial;
    BoardTileState lastKnownState = BoardTileState::Uninitialized;
};

}  // namespace corvel

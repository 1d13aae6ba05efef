/*
 * Places and names board tiles and turns their state into a highlight material. The board writes a
 * tile's index, type and state; the material handler on the same node polls that state each frame
 * and swaps the material only when it has changed.
 */
#include "battle_view/board/BoardTile.h"

#include <fmt/format.h>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"

namespace corvel {

namespace {
std::shared_ptr<engine::Material> Held(const engine::Ref<engine::Material>& material) {
    return material.Lock();
}
}  // namespace

void BoardTile::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("normalGrid", normalGrid);
    fields.Optional("outGrid", outGrid);
}

void BoardTile::SetType(BoardTileType value) {
    type = value;
    // Looked up by the base type, so mesh and sprite tiles both get their grid material.
    if (auto* renderer = GetComponent<engine::Renderer>())
        renderer->SetMaterial(Held(value == BoardTileType::OutOfBounds ? outGrid : normalGrid));
}

void BoardTile::UpdateIndex() {
    // Without a mesh or picture there is no size to step by, so the tile stays where it is and
    // only its name changes. With a size of 1 by 1, cell (3,2) lands at (3, 2, 0).
    if (const auto size = TileSize())
        Owner().SetLocalPosition(
            {size->x * static_cast<float>(index.x), size->y * static_cast<float>(index.y), 0.f});
    Owner().SetName(fmt::format("Tile ({},{})", index.x, index.y));
}

std::optional<glm::vec2> BoardTile::TileSize() const {
    const auto* renderer = GetComponent<engine::MeshRenderer>();
    if (const auto* mesh = renderer ? renderer->Mesh() : nullptr) {
        // Measured from the mesh's own bounds, so the node's scale is not counted.
        const glm::vec3 size = mesh->Max() - mesh->Min();
        return glm::vec2{size.x, size.y};
    }
    // A flat picture measures the same as the quad it is drawn on.
    const auto* sprite = GetComponent<engine::SpriteRenderer>();
    if (const auto* picture = sprite ? sprite->Sprite() : nullptr) return picture->Size();
    return std::nullopt;
}

void BoardTile::Update() {
    // Deselected lasts only until this update.
    if (state == BoardTileState::Deselected) state = BoardTileState::Normal;
}

void BoardTileMaterialHandler::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("normalMaterial", normalMaterial);
    fields.Optional("hoverMaterial", hoverMaterial);
    fields.Optional("hoverAttackMaterial", hoverAttackMaterial);
    fields.Optional("selectedMaterial", selectedMaterial);
}

void BoardTileMaterialHandler::Start() {
    tile = engine::Ref<BoardTile>(GetComponent<BoardTile>());
    for (const auto& child : Owner().Children()) {
        // Only direct children are looked at, and the first with this name is used.
        if (child->Name() != "Highlight") continue;
        highlight = engine::Ref<engine::Renderer>(child->GetComponentInChildren<engine::Renderer>());
        break;
    }
    // Kept before the first Update can replace it, as the fallback for states without a material
    // of their own.
    if (auto* renderer = highlight.Get())
        defaultMaterial = engine::Ref<engine::Material>(renderer->GetMaterial());
}

void BoardTileMaterialHandler::Update() {
    auto* board = tile.Get();
    auto* renderer = highlight.Get();
    // Without this comparison the material would be set again every frame.
    if (!board || !renderer || board->Type() != BoardTileType::Normal || board->State() == lastKnownState)
        return;
    // The reference return type matters: it hands back the field itself instead of a copy of the
    // ref.
    const auto material = [&]() -> const engine::Ref<engine::Material>& {
        switch (board->State()) {
            case BoardTileState::Normal:
                return normalMaterial;
            case BoardTileState::Hover:
                return hoverMaterial;
            case BoardTileState::HoverAbility:
                return hoverAttackMaterial;
            case BoardTileState::Selected:
                return selectedMaterial;
            // Takes in Deselected, if this update runs before the tile's own turns it back to
            // Normal.
            default:
                return defaultMaterial;
        }
    }();
    renderer->SetMaterial(Held(material));
    lastKnownState = board->State();
}

}  // namespace corvel

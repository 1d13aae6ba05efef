/*
 * Lays out the tile grid for the board model, turns screen points into cells and drives the tiles'
 * highlight states. Picking tries the enemy figures first and then the ground; the cell found goes
 * to the ability preview, which rewrites the state of every tile. Hover and selection are kept as
 * cells, not tiles, and are looked up in the grid when a highlight changes. Selecting also needs
 * an unlocked board and an ally as the battle's current fighter.
 */
#include "battle_view/board/BoardController.h"

#include <algorithm>
#include <cmath>

#include "battle/abilities/Ability.h"
#include "battle/core/Battle.h"
#include "battle/fighters/AllyFighter.h"
#include "battle/targeting/Targeting.h"
#include "battle_view/battle/BattleController.h"
#include "battle_view/battle/BattleWaveController.h"
#include "battle_view/board/BoardTile.h"
#include "battle_view/effects/ShapeEffect.h"
#include "battle_view/fighters/FighterController.h"
#include "data/battle/Shape.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Rect.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"

namespace corvel {

namespace {
/// The widest board that can be picked: every cell from -MAX_CELL to MAX_CELL.
constexpr std::int32_t MAX_BOARD_SIDE = 2 * BoardController::MAX_CELL + 1;

// Keeps a side between 0 and MAX_BOARD_SIDE, which is 2 * 100 + 1 = 201: a side of 300 is drawn as
// 201 with a warning, and a negative one becomes 0 silently.
std::int32_t CappedSide(std::int32_t side, const char* what) {
    if (side <= MAX_BOARD_SIDE) return std::max(side, 0);
    engine::Log::Warning("The board's {} of {} is drawn as {}", what, side, MAX_BOARD_SIDE);
    return MAX_BOARD_SIDE;
}
}  // namespace

void BoardController::Describe(engine::Fields& fields) {
    Controller::Describe(fields);
    fields.Optional("battleController", battleController);
    fields.Optional("shapeEffect", shapeEffect);
    fields.Optional("templateTile", templateTile);
}

void BoardController::OnModelSet() {
    OnResize();
}

void BoardController::OnResize() {
    // The quarter turn about x lays the board flat: a tile's local y runs along z, which is why
    // CellUnder reads a cell's y from the hit's z.
    Owner().SetLocalRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(1, 0, 0)));
    const std::int32_t width = CappedSide(Model()->Width(), "width");
    const std::int32_t height = CappedSide(Model()->Height(), "height");
    // The two extra columns and rows hold the ring, so slot (i, j) is cell (i - 1, j - 1). A width
    // of 3 gives five columns, for cells -1 to 3.
    tiles = Serializable2DArray<engine::Ref<BoardTile>>(width + 2, height + 2);
    const auto existing = Owner().GetComponentsInChildren<BoardTile>();
    std::size_t reused = 0;
    for (std::int32_t i = 0; i < width + 2; ++i) {
        for (std::int32_t j = 0; j < height + 2; ++j) {
            // Tiles already under this node are used up first, and new ones are made only when
            // they run out. A reused tile may come from another cell, so its index, place, state
            // and type are all set again below.
            BoardTile* tile = reused < existing.size() ? existing[reused++] : nullptr;
            if (!tile) {
                if (const auto* original = templateTile.Get()) {
                    tile = &engine::Instantiate(*original, &Owner(), false);
                } else {
                    auto node = engine::Node::Create("Tile");
                    node->SetParent(&Owner(), false);
                    tile = &node->AddComponent<BoardTile>();
                }
            }
            tile->SetIndex(i - 1, j - 1);
            tile->UpdateIndex();
            tile->SetState(BoardTileState::Normal);
            const bool inside = i >= 1 && i <= width && j >= 1 && j <= height;
            tile->SetType(inside ? BoardTileType::Normal : BoardTileType::OutOfBounds);
            tiles.Item(i, j) = engine::Ref<BoardTile>(tile);
        }
    }
    // Tiles left over from a larger board would otherwise stay in the scene outside the grid.
    for (std::size_t unused = reused; unused < existing.size(); ++unused)
        engine::Application::Current().Destroy(existing[unused]->Owner());
}

BoardTile* BoardController::GetTile(int x, int y) const {
    // Index2::NONE and other far cells must not overflow on the way to the grid position.
    const std::int64_t i = std::int64_t(x) + 1, j = std::int64_t(y) + 1;
    if (i < 0 || j < 0 || i >= tiles.Width() || j >= tiles.Height()) return nullptr;
    return tiles.Item(static_cast<std::int32_t>(i), static_cast<std::int32_t>(j)).Get();
}

BoardTile* BoardController::GetTile(std::optional<Index2> position) const {
    return position ? GetTile(position->x, position->y) : nullptr;
}

std::optional<Index2> BoardController::CellUnder(const engine::Camera& camera, glm::vec2 screenPosition) {
    const auto hit = camera.ScreenPointToRay(screenPosition).HitPlane(glm::vec3(0), glm::vec3(0, 1, 0));
    // The finite check must come first: NaN fails every comparison, so it would slip through the
    // range check below and reach the cast.
    if (!hit || !std::isfinite(hit->x) || !std::isfinite(hit->z)) return std::nullopt;
    // Cells are one world unit wide and centred on whole coordinates, so 1.4 gives 1 and 1.5 gives
    // 2. Floor, unlike a cast, also rounds down below zero: -0.6 gives -1.
    const float x = std::floor(hit->x + 0.5f), y = std::floor(hit->z + 0.5f);
    // Range-checked as floats, before they become whole numbers.
    if (x < -MAX_CELL || x > MAX_CELL || y < -MAX_CELL || y > MAX_CELL) return std::nullopt;
    return Index2{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

std::optional<Index2> BoardController::ScreenToBoardIndex(glm::vec2 screenPosition) const {
    const auto* camera = engine::CameraComponent::Main();
    if (!camera) return std::nullopt;
    const glm::ivec2 screen = engine::FrameRenderer::Of(engine::Application::Current()).ScreenSize();
    const engine::Camera view = camera->View(screen);
    // A figure wins over the ground behind it, and can still be picked where the ray meets no
    // ground at all.
    const auto ground = CellUnder(view, screenPosition);
    if (const auto figure = FigureCellUnder(view, screenPosition, ground)) return figure;
    return ground;
}

// Goes through all the shown enemies and keeps the best match, but returns at once when the ground
// cell belongs to an enemy whose box holds the point, even if another figure's middle is nearer.
std::optional<Index2> BoardController::FigureCellUnder(const engine::Camera& camera, glm::vec2 screenPosition,
                                                       std::optional<Index2> ground) const {
    const auto* controller = battleController.Get();
    if (!controller) return std::nullopt;
    // A figure stands up from its cell over the cells behind it: a point on its body means that enemy.
    // Where the boxes of two figures overlap, the point is taken to mean the one whose middle it is
    // nearer, in shares of each box, so that a card let go on the middle of either strikes that one.
    const EnemyFighter* front = nullptr;
    float frontOffCentre = 0, frontDepth = 0;
    for (const auto& wave : controller->WaveControllers()) {
        if (!wave) continue;
        for (const auto& view : wave->Enemies()) {
            const auto* shown = view.Get();
            const auto enemy = shown ? shown->Model() : nullptr;
            // Waves that have not started have inactive nodes, so their enemies can't be picked.
            if (!enemy || !enemy->IsAlive() || !shown->Owner().ActiveInHierarchy()) continue;
            const auto drawn = shown->DrawnRect(camera);
            if (!drawn || !drawn->Contains(screenPosition)) continue;
            // On a cell of its own, the ground says which of the enemy's cells is meant.
            if (ground && enemy->Shape && enemy->Shape->Intersects(*ground - enemy->Position)) return ground;
            // Gives 0 at the middle and 1 at the edge. In a box 40 wide and 80 high, a point 10
            // across and 30 up from the middle gives 10/20 and 30/40, so 0.75 counts.
            const glm::vec2 off = glm::abs(screenPosition - drawn->Center()) / (drawn->Size() * 0.5f);
            const float offCentre = std::max(off.x, off.y);
            const float depth = camera.Depth(shown->Owner().WorldPosition());
            // On an exact tie the figure nearer the camera wins.
            if (!front || offCentre < frontOffCentre || (offCentre == frontOffCentre && depth < frontDepth)) {
                front = enemy.get();
                frontOffCentre = offCentre;
                frontDepth = depth;
            }
        }
    }
    if (!front) return std::nullopt;
    return front->Position;
}

bool BoardController::ShowAbilityShapeEffect(const Ability* ability, glm::vec2 screenPosition) {
    const auto cell = ScreenToBoardIndex(screenPosition);
    // Cells of the ring have tiles too, so the preview also works just outside the board. A tile
    // found means the cell has a value, which makes reading it below valid.
    if (!ability || !GetTile(cell)) {
        HideAbilityShapeEffect();
        return false;
    }
    return ShowAbilityShapeAt(*ability, *cell);
}

bool BoardController::ShowAbilityShapeAt(const Ability& ability, Index2 hovered) {
    if (auto* outline = shapeEffect.Get())
        if (const auto* tile = GetTile(hovered))
            outline->Setup(ability.GetShape(), tile->Owner().WorldPosition());
    // Only components that target by shape add to the area; the others are passed over.
    std::vector<std::shared_ptr<Shape>> shapes;
    for (const auto& component : ability.Components()) {
        const auto* targeting =
            component ? dynamic_cast<const ShapeTargeting*>(component->Targeting()) : nullptr;
        if (targeting && targeting->GetShapeData()) shapes.push_back(targeting->GetShapeData());
    }
    bool any = false;
    for (auto& ref : tiles) {
        auto* tile = ref.Get();
        if (!tile) continue;
        // Shapes are tested relative to the hovered cell: with (2,1) hovered, tile (3,1) is tested
        // as (1,0).
        const Index2 offset = tile->Index() - hovered;
        const bool inArea = std::any_of(shapes.begin(), shapes.end(),
                                        [&](const auto& shape) { return shape->Intersects(offset); });
        // The loop goes on after a hit, since each tile needs its new state and the marks of the
        // last hovered cell must go.
        any = any || inArea;
        tile->SetState(inArea                     ? BoardTileState::HoverAbility
                       : tile->Index() == hovered ? BoardTileState::Hover
                                                  : BoardTileState::Normal);
    }
    return any;
}

void BoardController::HideAbilityShapeEffect() {
    if (auto* outline = shapeEffect.Get()) outline->Setup(nullptr, glm::vec3(0));
    // The selected tile loses its highlight too, while selectedTile keeps its cell.
    for (auto& ref : tiles)
        if (auto* tile = ref.Get()) tile->SetState(BoardTileState::Normal);
}

bool BoardController::HoverTile(std::optional<Index2> tile) {
    hoverTile = tile;
    return true;
}

bool BoardController::UnhoverTile(std::optional<Index2> tile) {
    // Only the cell still hovered is cleared, so leaving one tile after entering the next does not
    // lose the new hover.
    if (hoverTile == tile) hoverTile.reset();
    return true;
}

bool BoardController::SelectHoverTile() {
    return hoverTile ? SelectTile(hoverTile) : false;
}

bool BoardController::SelectTile(std::optional<Index2> tile) {
    const auto* controller = battleController.Get();
    const std::shared_ptr<Battle> fighting = controller ? controller->Model() : nullptr;
    if (!Model() || Model()->Locked() || !fighting) return false;
    // The cast also gives null when there is no current fighter, which refuses the selection.
    if (!dynamic_cast<AllyFighter*>(fighting->CurrentFighter())) return false;
    // The old tile is released first; in the other order, selecting the same tile again would
    // leave it Deselected. Passing no cell just clears the selection.
    DeselectTile(selectedTile);
    selectedTile = tile;
    OnSelectTile(tile);
    return true;
}

bool BoardController::DeselectTile(std::optional<Index2> tile) {
    // The cell came in by value, so clearing selectedTile leaves it intact for the highlight
    // change below.
    if (selectedTile == tile) selectedTile.reset();
    OnDeselectTile(tile);
    return true;
}

void BoardController::OnSelectTile(std::optional<Index2> tile) {
    if (auto* found = GetTile(tile)) found->SetState(BoardTileState::Selected);
}

void BoardController::OnDeselectTile(std::optional<Index2> tile) {
    if (auto* found = GetTile(tile)) found->SetState(BoardTileState::Deselected);
}

}  // namespace corvel

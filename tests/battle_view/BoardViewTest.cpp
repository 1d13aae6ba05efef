/*
 * Checks how a BoardController lays out its tiles, turns screen points into cells and moves tiles
 * between their display states. The fixture gives its tests one application and a 5 by 3 board
 * with a ring of tiles one cell wide around it, so x runs from -1 to 5 and y from -1 to 3. Hover
 * and preview changes are read back right after the call, while the end of a deselection needs an
 * app.Step() first. The picking test uses no board, because CellUnder is static and works from a
 * camera and a point.
 */
#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "app/Boot.h"
#include "battle/BattleBuilder.h"
#include "battle/abilities/Ability.h"
#include "battle_view/board/BoardController.h"
#include "battle_view/board/BoardTile.h"
#include "data/battle/Shape.h"
#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace corvel {
namespace {

class BoardView : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes(app);
        board = &app.CreateNode("Board").AddComponent<BoardController>();
        board->Setup(std::make_shared<Board>(5, 3));
    }

    // Reads the states row by row, ring included: 7 columns by 5 rows give 35 entries. The loop
    // limits match the fixture's 5 by 3 board, and GetTile's result is used without a null check,
    // so this can't be called after a Setup with a smaller board.
    std::vector<BoardTileState> States() const {
        std::vector<BoardTileState> states;
        for (int y = -1; y <= 3; ++y)
            for (int x = -1; x <= 5; ++x) states.push_back(board->GetTile(x, y)->State());
        return states;
    }

    engine::Application app{engine::Application::Options{{}, 1, true}};
    BoardController* board = nullptr;
};

TEST_F(BoardView, BuildsTheBoardWithARingOfOutOfBoundsTilesNamedByTheirCells) {
    EXPECT_EQ(board->TileCount(), 7 * 5);
    const struct {
        int x, y;
        const char* name;
        BoardTileType type;
    } cases[] = {{0, 0, "Tile (0,0)", BoardTileType::Normal},
                 {4, 2, "Tile (4,2)", BoardTileType::Normal},
                 {-1, 0, "Tile (-1,0)", BoardTileType::OutOfBounds},
                 {5, 2, "Tile (5,2)", BoardTileType::OutOfBounds},
                 {2, 3, "Tile (2,3)", BoardTileType::OutOfBounds}};
    for (const auto& [x, y, name, type] : cases) {
        const BoardTile* tile = board->GetTile(x, y);
        ASSERT_NE(tile, nullptr) << name;
        EXPECT_EQ(tile->Owner().Name(), name);
        EXPECT_EQ(tile->Type(), type) << name;
        EXPECT_EQ(tile->State(), BoardTileState::Normal) << name;
    }
    // Each of the first three cells lies one step past the ring: the ring ends at x = -1 and 5,
    // and at y = 3.
    for (const Index2 outside : {Index2{-2, 0}, Index2{6, 0}, Index2{0, 4}, Index2::NONE})
        EXPECT_EQ(board->GetTile(outside), nullptr) << outside.x << "," << outside.y;
    EXPECT_EQ(board->GetTile(std::nullopt), nullptr);

    // A second board reuses the tiles that are there and removes the rest.
    board->Setup(std::make_shared<Board>(2, 1));
    // A frame passes before the components are counted, so that the removal of surplus tiles has
    // taken effect. The new total is (2 + 2) * (1 + 2) = 12, down from 35.
    app.Step();
    EXPECT_EQ(board->TileCount(), 4 * 3);
    EXPECT_EQ(board->Owner().GetComponentsInChildren<BoardTile>().size(), 12u);
}

TEST(BoardPicking, MapsAScreenPointToTheCellWhoseSquareItFallsIn) {
    // Looking straight down from above, 100 pixels to a unit, with the screen's up along the board's rows.
    engine::Camera camera;
    camera.position = {0, 10, 0};
    camera.rotation = glm::angleAxis(glm::radians(90.f), glm::vec3(1, 0, 0));
    // Half the view height is 5 units, so 10 units fill the 1000 pixels.
    camera.orthographicSize = 5;
    camera.viewport = {1000, 1000};
    // World (0, 0) is at the middle of the view; (2.2, 1.7) becomes pixel (720, 670).
    const auto at = [](float worldX, float worldZ) {
        return glm::vec2(500 + worldX * 100, 500 + worldZ * 100);
    };
    // Cells are centred on whole coordinates and reach half a unit each way. A point on a shared
    // edge goes to the higher cell: 0.5 gives 1 and -0.5 gives 0, while -0.51 gives -1.
    const struct {
        float x, z;
        std::optional<Index2> cell;
    } cases[] = {{0, 0, Index2{0, 0}},       {0.5f, 0, Index2{1, 0}},    {-0.5f, 0, Index2{0, 0}},
                 {-0.51f, 0, Index2{-1, 0}}, {2.2f, 1.7f, Index2{2, 2}}, {0, -1.2f, Index2{0, -1}}};
    for (const auto& [x, z, cell] : cases)
        EXPECT_EQ(BoardController::CellUnder(camera, at(x, z)), cell) << x << "," << z;

    // Far beyond the last pickable cell, and a camera that looks away from the ground.
    camera.orthographicSize = 500;
    // At this size one pixel is one unit, so the left edge of the view is at x = -500.
    EXPECT_EQ(BoardController::CellUnder(camera, {0, 500}), std::nullopt);
    camera.rotation = glm::angleAxis(glm::radians(-90.f), glm::vec3(1, 0, 0));
    camera.orthographicSize = 5;
    EXPECT_EQ(BoardController::CellUnder(camera, {500, 500}), std::nullopt);
}

TEST_F(BoardView, PreviewMarksTheAbilitysAreaIncludingTheRingAndHidesAgain) {
    // Two cells wide from the hovered one to the right.
    auto shape = std::make_shared<Shape>(2, 1, Index2{0, 0}, std::vector<Index2>{{0, 0}, {1, 0}});
    Ability ability(nullptr, testing::ShapeAbility("cleave", shape, testing::Physical(1)), true);
    EXPECT_TRUE(board->ShowAbilityShapeAt(ability, {4, 1}));
    EXPECT_EQ(board->GetTile(4, 1)->State(), BoardTileState::HoverAbility);
    EXPECT_EQ(board->GetTile(5, 1)->State(), BoardTileState::HoverAbility) << "the ring counts";
    EXPECT_EQ(board->GetTile(3, 1)->State(), BoardTileState::Normal);
    // Only ring tiles hit still reports an area.
    EXPECT_TRUE(board->ShowAbilityShapeAt(ability, {5, -1}));

    Ability team(nullptr, testing::TeamAbility("rally", TeamTargetType::Own, testing::Heal(5)), true);
    // A team ability marks no area: the call answers false and the tile gets the plain hover state
    // instead.
    EXPECT_FALSE(board->ShowAbilityShapeAt(team, {2, 1}));
    EXPECT_EQ(board->GetTile(2, 1)->State(), BoardTileState::Hover);
    EXPECT_EQ(board->GetTile(4, 1)->State(), BoardTileState::Normal);

    board->HideAbilityShapeEffect();
    EXPECT_EQ(States(), std::vector<BoardTileState>(35, BoardTileState::Normal));
}

TEST_F(BoardView, SelectsNothingWithoutAnAllysTurnAndDeselectedTilesTurnNormalNextFrame) {
    board->HoverTile(Index2{1, 1});
    EXPECT_FALSE(board->SelectHoverTile()) << "no battle runs";
    EXPECT_EQ(board->SelectedTile(), std::nullopt);
    // Unhovering a tile that isn't the hovered one also answers true, but leaves the hover where
    // it is.
    EXPECT_TRUE(board->UnhoverTile(Index2{2, 2}));
    EXPECT_EQ(board->HoveredTile(), Index2(1, 1));
    EXPECT_TRUE(board->UnhoverTile(Index2{1, 1}));
    EXPECT_EQ(board->HoveredTile(), std::nullopt);

    EXPECT_TRUE(board->DeselectTile(Index2{3, 0}));
    EXPECT_EQ(board->GetTile(3, 0)->State(), BoardTileState::Deselected);
    app.Step();
    EXPECT_EQ(board->GetTile(3, 0)->State(), BoardTileState::Normal);
    EXPECT_TRUE(board->DeselectTile(std::nullopt));
}

}  // namespace
}  // namespace corvel

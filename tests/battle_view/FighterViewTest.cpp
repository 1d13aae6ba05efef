/*
 * Checks that a FighterController stands a copy of its enemy's figure on the right tile, follows
 * the enemy's move events and hides the figure on a killing hit. The fixture builds a board of
 * unit tiles and a monster lookup that serves one shared figure. View then makes an enemy, binds
 * the board and lookup to a new controller and calls Setup, in that order. The tests raise the
 * enemy's events by hand and read the outcome from the scene nodes, stepping frames wherever
 * movement is involved.
 */
#include <map>

#include <gtest/gtest.h>

#include "app/Boot.h"
#include "battle/BattleBuilder.h"
#include "battle/core/BattleServices.h"
#include "battle/fighters/EnemyFighter.h"
#include "battle/fighters/IFighter.h"
#include "battle_view/References.h"
#include "battle_view/assets/BattleAssetCollection.h"
#include "battle_view/board/BoardController.h"
#include "battle_view/board/BoardTile.h"
#include "battle_view/fighters/DefaultFighterRenderer.h"
#include "battle_view/fighters/FighterController.h"
#include "battle_view/fighters/FighterShadow.h"
#include "data/battle/Shape.h"
#include "engine/core/Application.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/ResourceStore.h"

namespace corvel {
namespace {

/// One still figure for every visual id but "missing".
class OneFigure final : public IMonsterAssetCollection {
public:
    OneFigure() {
        figure = engine::Node::Create("Wolf");
        figure->AddComponent<engine::SpriteRenderer>();
        figure->AddComponent<DefaultFighterRenderer>();
        // The source figure stays inactive and outside the scene; what the tests see is the copy
        // made for a view.
        figure->SetActive(false);
    }
    // Every call hands out the same node, so a caller has to copy it before placing it. Null
    // stands for an id without art.
    std::shared_ptr<engine::Node> GetMonster(const std::string& name) const override {
        return name == "missing" ? nullptr : figure;
    }
    std::shared_ptr<engine::Node> figure;
};

class FighterView : public ::testing::Test {
protected:
    void SetUp() override;

    /// A fighter view of an enemy at a cell, bound the way the scene's template binds it.
    FighterController& View(const std::string& assetID, Index2 cell) {
        auto data = testing::Fighter("wolf", CachedFighterType::Fighter, {}, {}, cell);
        // The enemy is given the fixture's model and services, which are declared before the
        // enemies list and so outlive the enemies it holds.
        auto enemy = std::make_shared<EnemyFighter>(*data, &model, nullptr, services);
        enemy->AssetID = assetID;
        enemy->DisplayName = "Ash Wolf";
        // Holding the enemy here keeps it alive for the whole test, whatever the view itself
        // keeps.
        enemies.push_back(enemy);
        engine::Node& node = app.CreateNode("Fighter");
        auto& view = node.AddComponent<FighterController>();
        // The references go in before Setup, which needs the board to find the cell and the lookup
        // to find the figure.
        SetReferences(view);
        view.Setup(enemy);
        return view;
    }

    void SetReferences(FighterController& view);

    // The cell must be on the board or its ring, because the tile is used without a null check.
    glm::vec3 TileAt(Index2 cell) const { return board->GetTile(cell)->Owner().WorldPosition(); }

    engine::Application app{engine::Application::Options{{}, 1, true}};
    // The enemies' board, separate from the one shown by the BoardController but of the same size,
    // so cells mean the same on both.
    Board model{5, 3};
    BattleServices services;
    std::shared_ptr<engine::Node> tileTemplate;
    BoardController* board = nullptr;
    MonsterAssetCollectionController* lookup = nullptr;
    std::vector<std::shared_ptr<EnemyFighter>> enemies;
};

void FighterView::SetReferences(FighterController& view) {
    testing::References::Set(view, {{"boardController", board->shared_from_this()},
                                    {"monsterAssetCollectionController", lookup->shared_from_this()}});
}

void FighterView::SetUp() {
    RegisterGameTypes(app);
    // Tiles one unit square, as the scene's tile template is.
    tileTemplate = engine::Node::Create("Tile");
    auto mesh = std::make_shared<engine::Mesh>();
    // Corners at -0.5 and 0.5 give a side of one unit, and the movement test relies on
    // neighbouring tiles being one unit apart.
    mesh->AddQuad({glm::vec3(-0.5f, -0.5f, 0), {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}},
                  engine::Rect{{0, 0}, {1, 1}}, {});
    tileTemplate->AddComponent<engine::MeshRenderer>().SetMesh(mesh);
    auto& tile = tileTemplate->AddComponent<BoardTile>();
    board = &app.CreateNode("Board").AddComponent<BoardController>();
    // The template has to be bound before Setup, which creates the tiles.
    testing::References::Set(*board, {{"templateTile", tile.shared_from_this()}});
    board->Setup(std::make_shared<Board>(5, 3));
    lookup = &app.CreateNode("Monsters").AddComponent<MonsterAssetCollectionController>();
    lookup->Setup(std::make_shared<OneFigure>());
}

TEST_F(FighterView, StandsOnItsCellWithACopyOfItsFigureAndHidesItOnTheKillingHit) {
    auto shadowTemplate = engine::Node::Create("FighterShadow");
    shadowTemplate->AddComponent<engine::SpriteRenderer>();
    shadowTemplate->AddComponent<FighterShadow>();
    shadowTemplate->SetTemplate(true);
    // Stored before the view is created, so that its Setup can find the shadow under this path.
    app.Resources().AddTemplate("Prefab/Battle/Fighter/FighterShadow", shadowTemplate);
    auto& view = View("ash_wolf", {2, 1});
    EXPECT_EQ(view.Owner().Name(), "Ash Wolf");
    app.Step();
    EXPECT_EQ(view.Owner().WorldPosition(), TileAt({2, 1}));
    // Guards the check above, which would also pass if all tiles lay on one spot.
    EXPECT_NE(TileAt({2, 1}), TileAt({0, 0}));
    auto& renderer = view.Renderer();
    ASSERT_NE(renderer.OwnerOrNull(), &view.Owner()) << "the renderer is the copied figure's";
    EXPECT_EQ(renderer.FighterController(), &view);
    // The name plate stands over the middle of the enemy's shape.
    view.Model()->Shape =
        std::make_shared<Shape>(3, 1, Index2{0, 0}, std::vector<Index2>{{0, 0}, {1, 0}, {2, 0}});
    // The shape covers x = 0, 1 and 2, so its middle is at 1.
    EXPECT_EQ(renderer.FighterStatusBarLocalPosition(nullptr),
              glm::vec3(1, renderer.StatusBarElevation(), -0.1f));
    view.SetSortingOrder(7);
    EXPECT_EQ(renderer.Owner().GetComponent<engine::SpriteRenderer>()->SortingOrder(), 7);
    auto* shadow = view.Owner().GetComponentInChildren<FighterShadow>();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->GetComponent<engine::SpriteRenderer>()->SortingOrder(), 7);

    int deaths = 0;
    renderer.OnDeathAnimationComplete.Add([&] { ++deaths; });
    auto& enemy = *view.Model();
    // Health is set to zero before the event is raised, so that the view finds a dead enemy when
    // it hears of the hit. The still figure then finishes dying within the call, with no frame
    // stepped.
    enemy.SetHealth(0);
    enemy.OnFighterHealthChanged.Raise(&enemy, std::make_shared<DamageValues>(DamageValues{0, -100}));
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(shadow->Owner().ActiveSelf()) << "the shadow goes with the figure";
}

TEST_F(FighterView, WithoutArtGetsAStillRendererOfItsOwn) {
    auto& view = View("missing", {0, 0});
    // The lookup returned null, so the renderer sits on the view's own node and no figure is added
    // as a child.
    EXPECT_EQ(view.Renderer().OwnerOrNull(), &view.Owner());
    EXPECT_EQ(view.Owner().Children().size(), 0u);
}

TEST_F(FighterView, SlidesCellByCellAndBumpsBackFromABlockedCell) {
    auto& view = View("ash_wolf", {0, 0});
    app.Step();
    auto& enemy = *view.Model();
    // Both moves are raised before any frame passes, so the second has to wait its turn. The
    // figure is still walking after 0.25 s and must be at rest 90 frames (1.5 s) later.
    enemy.OnMoveTo.Raise({1, 0});
    enemy.OnMoveTo.Raise({2, 0});
    app.Step(0.25);
    EXPECT_TRUE(view.Movement().IsWalking());
    for (int frame = 0; frame < 90; ++frame) app.Step();
    EXPECT_EQ(view.Owner().WorldPosition(), TileAt({2, 0}));
    EXPECT_FALSE(view.Movement().IsWalking());

    // The moves were raised by hand, so the model's position is brought in line with where the
    // figure now stands before the bump.
    enemy.Position = {2, 0};
    enemy.OnFailedMoveTo.Raise({3, 0});
    // The bump ends where it began, so the largest offset over all frames is what proves that the
    // figure moved.
    float furthest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        app.Step();
        furthest = std::max(furthest, view.Owner().WorldPosition().x - TileAt({2, 0}).x);
    }
    const float cell = TileAt({3, 0}).x - TileAt({2, 0}).x;
    ASSERT_NEAR(cell, 1.f, 1e-4f);
    // With cells one unit apart this accepts 0.4 to 0.6, which leaves room for the turning point
    // falling between two frames.
    EXPECT_NEAR(furthest, cell / 2, cell * 0.1f) << "halfway toward the blocked cell";
    EXPECT_EQ(view.Owner().WorldPosition(), TileAt({2, 0}));
}

}  // namespace
}  // namespace corvel

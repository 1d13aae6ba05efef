/*
 * Tests what the battle draws when an ability is used: the outline of its shape, the effect flows
 * that load and play its art, the renderer that decides where they go, and the red flash when the
 * player is hurt. The outline is checked as plain geometry and then as nodes. The flows are run
 * without any art to load, so the tests depend on their time limit and on stepping the clock. The
 * renderer's tests use a fixture with a board of known size and read the positions back from the
 * flows it started.
 */
#include <limits>

#include <gtest/gtest.h>

#include "app/Boot.h"
#include "battle/BattleBuilder.h"
#include "battle/abilities/Ability.h"
#include "battle/core/Battle.h"
#include "battle/fighters/AllyFighter.h"
#include "battle/fighters/BattlePlayer.h"
#include "battle_view/References.h"
#include "battle_view/battle/BattleController.h"
#include "battle_view/board/BoardController.h"
#include "battle_view/board/BoardTile.h"
#include "battle_view/effects/AbilityEffectFlow.h"
#include "battle_view/effects/BattleEffectsRenderer.h"
#include "battle_view/effects/ShapeEffect.h"
#include "data/battle/Shape.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/Image.h"

namespace corvel {
namespace {

using testing::BattleRig;
using testing::BattleSetup;
using testing::Fighter;

/// An ability of one component that aims at its user.
std::shared_ptr<AbilityContentData> SelfAbility() {
    auto record = testing::TeamAbility("self", TeamTargetType::Own, testing::Physical(1));
    std::static_pointer_cast<TargetedEffectsData>(record->abilityComponents.front())->targetingData =
        std::make_shared<SelfTargetingData>();
    return record;
}

// The pivot is cell (0, 0) unless one is given. The cells may repeat or lie anywhere, which the
// tests below make use of.
std::shared_ptr<Shape> Cells(std::vector<Index2> cells, Index2 pivot = {}) {
    return std::make_shared<Shape>(1, 1, pivot, std::move(cells));
}

TEST(ShapeOutline, DrawsEveryOuterSideOnceAroundThePivotCell) {
    using V = glm::vec3;
    // Each two points in a row make one side. A cell is one unit wide with its centre on its
    // coordinates, so the single cell at the pivot has corners at plus and minus 0.5, and its four
    // sides give eight points.
    const auto one = ShapeEffect::GetOutline(*Cells({{0, 0}}));
    EXPECT_EQ(one,
              (std::vector<V>{V(-0.5f, 0, -0.5f), V(-0.5f, 0, 0.5f), V(-0.5f, 0, -0.5f), V(0.5f, 0, -0.5f),
                              V(0.5f, 0, -0.5f), V(0.5f, 0, 0.5f), V(-0.5f, 0, 0.5f), V(0.5f, 0, 0.5f)}));
    // A side between two cells is dropped from both. Two neighbours have 8 sides less 2, which
    // leaves 6, and the square of four has 16 less 8, which leaves 8. No cells give no sides.
    const struct {
        std::vector<Index2> cells;
        Index2 pivot;
        std::size_t segments;
    } cases[] = {
        {{{0, 0}, {1, 0}}, {0, 0}, 6},          // the shared side draws nothing
        {{{1, 0}, {0, 0}, {1, 0}}, {0, 0}, 6},  // duplicates count once
        {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {1, 1}, 8},
        {{}, {0, 0}, 0},
    };
    for (const auto& [cells, pivot, segments] : cases)
        EXPECT_EQ(ShapeEffect::GetOutlineRaw(*Cells(cells, pivot)).size(), 2 * segments) << cells.size();
    // The pivot moves the outline: cell (1,1) as pivot puts its centre at the origin.
    const auto square = ShapeEffect::GetOutline(*Cells({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {1, 1}));
    // Measured from the pivot (1, 1), cell (0, 0) has its centre at (-1, -1), and its lowest
    // corner lies half a unit further out.
    EXPECT_EQ(square.front(), V(-1.5f, 0, -1.5f));
}

TEST(ShapeOutline, CellsFarApartFromTheServerCostOnlyTheirOwnSides) {
    constexpr auto low = std::numeric_limits<std::int32_t>::min();
    constexpr auto high = std::numeric_limits<std::int32_t>::max();
    // A scan of the bounds would visit 2^64 cells; the edges also wrap without undefined arithmetic.
    const auto corners = ShapeEffect::GetOutlineRaw(*Cells({{low, low}, {high, high}}));
    // Two cells that do not touch have four sides each, at two points a side: 2 * 4 * 2 = 16.
    EXPECT_EQ(corners.size(), 16u);
}

TEST(ShapeOutline, RebuildsOnlyForAnotherShapeObject) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    RegisterGameTypes(app);
    auto& node = app.CreateNode("ShapeEffect");
    auto segmentTemplate = engine::Node::Create("Segment");
    // The template becomes child 0 of the effect, so the segments made from it start at child 1.
    // It is inactive, so it is not drawn itself.
    segmentTemplate->SetParent(&node, false);
    segmentTemplate->SetActive(false);
    auto& effect = node.AddComponent<ShapeEffect>();
    testing::References::Set(effect, {{"shapeOutlineSegmentTemplate", segmentTemplate}});

    const auto shape = Cells({{0, 0}, {1, 0}});
    effect.Setup(shape, {1, 0, 2});
    app.Step();
    const auto segments = node.ChildCount();
    // The template and the six sides of two neighbouring cells.
    EXPECT_EQ(segments, 1u + 6u);
    // Kept only to compare addresses: the same child after the next Setup means that the segments
    // were not rebuilt.
    const auto* first = node.Child(1);
    effect.Setup(shape, {3, 0, 2});
    app.Step();
    EXPECT_EQ(node.Child(1), first) << "the same shape only moves";
    EXPECT_EQ(node.WorldPosition(), glm::vec3(3, 0, 2));
    // The cells are the same but the object is new, and it is the object that decides.
    effect.Setup(Cells({{0, 0}, {1, 0}}), {3, 0, 2});
    app.Step();
    EXPECT_EQ(node.ChildCount(), 1u + 6u);
    EXPECT_NE(node.Child(1), first) << "an equal but other shape rebuilds";
    // A null shape clears the outline: all segments go.
    effect.Setup(nullptr, {});
    app.Step();
    EXPECT_EQ(node.ChildCount(), 1u) << "the template stays";
}

TEST(AbilityEffectFlows, EndWithinTenSecondsWhateverTheirArtDoes) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    RegisterGameTypes(app);
    // An effect without an art name has nothing to load, so it fails in its first step instead of
    // waiting for the time limit.
    const auto empty = AbilityEffectFlow::StartNewFlow("", {}, 0);
    EXPECT_FALSE(empty->IsComplete()) << "not before its behaviour starts";
    // No archive can be had here: the load never finishes or fails, and the watchdog ends it anyway.
    const auto stuck = AbilityEffectFlow::StartNewFlow("fx_nowhere", {{0, 0, 0}}, 3);
    // The count is asked of the class, so it takes in both flows, complete or not.
    EXPECT_EQ(AbilityEffectFlow::LiveCount(), 2u);
    app.Step(0.1);
    EXPECT_EQ(empty->CurrentState(), AbilityEffectFlow::State::Failed);
    EXPECT_TRUE(empty->IsComplete());
    double elapsed = 0.1;
    // The bound of 11 seconds keeps the test from hanging if the flow should never end.
    while (!stuck->IsComplete() && elapsed < 11) {
        app.Step(0.1);
        elapsed += 0.1;
    }
    EXPECT_TRUE(stuck->IsComplete());
    // The slack of 0.25 covers the steps of 0.1, since the end is noticed only after a whole step.
    EXPECT_LE(elapsed, AbilityEffectFlow::WATCHDOG_SECONDS + 0.25);
    // A failed load leaves its object to the watchdog, which removes it on time.
    while (elapsed < AbilityEffectFlow::WATCHDOG_SECONDS + 0.25) {
        app.Step(0.1);
        elapsed += 0.1;
    }
    EXPECT_EQ(AbilityEffectFlow::LiveCount(), 0u);
}

TEST(AbilityEffectFlows, ForceKillAllEndsEveryRunningFlow) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    RegisterGameTypes(app);
    // One flow has a position and the other none, and the kill must end both.
    const auto a = AbilityEffectFlow::StartNewFlow("fx_a", {{0, 0, 0}}, 0);
    const auto b = AbilityEffectFlow::StartNewFlow("fx_b", {}, 0);
    app.Step();
    EXPECT_FALSE(a->IsComplete());
    AbilityEffectFlow::ForceKillAll();
    EXPECT_TRUE(a->IsComplete());
    EXPECT_TRUE(b->IsComplete());
    EXPECT_EQ(AbilityEffectFlow::LiveCount(), 0u);
    // One more frame after the kill, to show that the application can go on once the flows are
    // gone.
    app.Step();
}

/// A battle of one ally against two enemies on a 5 x 3 board, with the effects renderer bound to it.
class EffectsOnTheBoard : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes(app);
        BattleSetup setup;
        setup.allies = {Fighter("ally", CachedFighterType::Ally)};
        setup.waves = {{Fighter("wolf", CachedFighterType::Fighter, {}, {}, {1, 1}),
                        Fighter("bear", CachedFighterType::Fighter, {}, {}, {3, 1})}};
        rig = std::make_unique<BattleRig>(setup);
        auto& root = app.CreateNode("Battle");
        board = &root.AddComponent<BoardController>();
        // The view gets a board of its own, 5 by 3, and not the one in the rig. Only its tiles
        // matter here, since the tests pass the cells that were hit by hand.
        board->Setup(std::make_shared<Board>(5, 3));
        auto& controllerNode = app.CreateNode("Controller");
        controller = &controllerNode.AddComponent<BattleController>();
        auto& rendererNode = app.CreateNode("Effects");
        renderer = &rendererNode.AddComponent<BattleEffectsRenderer>();
        // The renderer finds the other two through these references, so both have to exist before
        // this.
        testing::References::Set(*renderer, {{"battleController", controller->shared_from_this()},
                                             {"boardController", board->shared_from_this()}});
    }

    AllyFighter& Ally() { return *rig->battle->Player().Allies()->front(); }

    /// An ally ability of one component with the visual target and effect art given.
    std::shared_ptr<Ability> AllyAbility(std::shared_ptr<AbilityContentData> record, VisualTarget target,
                                         std::string assetID = "fx_fire") {
        auto component = std::static_pointer_cast<TargetedEffectsData>(record->abilityComponents.front());
        component->visualTarget = target;
        component->targetingData->assetID = std::move(assetID);
        return std::make_shared<Ability>(&Ally(), record, false);
    }

    // One entry for each flow, in the renderer's order. A flow without a behaviour gives an empty
    // list, so the number of entries is still the number of flows.
    std::vector<std::vector<glm::vec3>> FlowPositions() const {
        std::vector<std::vector<glm::vec3>> positions;
        for (const auto& flow : renderer->AbilityEffectFlows())
            positions.push_back(flow->Behaviour() ? flow->Behaviour()->Positions()
                                                  : std::vector<glm::vec3>{});
        return positions;
    }

    // Cells just outside the board, such as (5, 2) or (-1, 3), have tiles as well: they form the
    // ring around it.
    glm::vec3 Tile(int x, int y) const { return board->GetTile(x, y)->Owner().WorldPosition(); }

    engine::Application app{engine::Application::Options{{}, 1, true}};
    std::unique_ptr<BattleRig> rig;
    // These three belong to nodes of the application and are not freed here.
    BoardController* board = nullptr;
    BattleController* controller = nullptr;
    BattleEffectsRenderer* renderer = nullptr;
};

TEST_F(EffectsOnTheBoard, PlacesEachComponentByItsVisualTarget) {
    using testing::Physical;
    const auto line = Cells({{0, 0}, {1, 0}, {2, 0}, {-9, 0}});  // the last cell lies off the board
    const std::vector<Index2> hit{{1, 1}, {3, 1}};
    // From cell (1, 1) the line covers x = 1, 2, 3, and its last cell falls at -8, where there is
    // no tile. From (3, 2) it covers 3, 4 and 5, and 5 lies on the ring yet still counts. With
    // Targets only the cells in the hit list stay, so (2, 1) drops out. Screen and team abilities
    // are not aimed at a cell and pass NONE.
    const struct {
        const char* name;
        std::shared_ptr<Ability> ability;
        Index2 cell;
        std::vector<glm::vec3> positions;
    } cases[] = {
        {"screen",
         AllyAbility(testing::TeamAbility("s", TeamTargetType::Opponent, Physical(1)), VisualTarget::Screen),
         Index2::NONE,
         {BattleEffectsRenderer::DEFAULT_NON_SHAPE_EFFECT_POSITION}},
        {"pivot",
         AllyAbility(testing::ShapeAbility("p", line, Physical(1)), VisualTarget::Pivot),
         {2, 1},
         {Tile(2, 1)}},
        {"shape tiles",
         AllyAbility(testing::ShapeAbility("t", line, Physical(1)), VisualTarget::Tiles),
         {1, 1},
         {Tile(1, 1), Tile(2, 1), Tile(3, 1)}},
        {"shape targets",
         AllyAbility(testing::ShapeAbility("g", line, Physical(1)), VisualTarget::Targets),
         {1, 1},
         {Tile(1, 1), Tile(3, 1)}},
        {"shape tiles reaching the ring",
         AllyAbility(testing::ShapeAbility("r", line, Physical(1)), VisualTarget::Tiles),
         {3, 2},
         {Tile(3, 2), Tile(4, 2), Tile(5, 2)}},
        {"pivot on the ring",
         AllyAbility(testing::ShapeAbility("pr", line, Physical(1)), VisualTarget::Pivot),
         {-1, 3},
         {Tile(-1, 3)}},
        {"team targets",
         AllyAbility(testing::TeamAbility("tt", TeamTargetType::Opponent, Physical(1)),
                     VisualTarget::Targets),
         Index2::NONE,
         {Tile(1, 1), Tile(3, 1)}},
        {"team tiles",
         AllyAbility(testing::RandomAbility("rt", 1, false, Physical(1)), VisualTarget::Tiles),
         Index2::NONE,
         {}},
    };
    for (const auto& [name, ability, cell, positions] : cases) {
        SCOPED_TRACE(name);
        // Resets the renderer between cases: with all flows killed, a single step of the wait
        // finishes and drops them from its list. Without this the next case would count the old
        // flows too.
        AbilityEffectFlow::ForceKillAll();
        renderer->WaitUntilAttacksAreDone().Step();
        renderer->OnUseAbility(ability.get(), cell, hit);
        // The abilities have one component each, and a component gets one flow however many tiles
        // it covers.
        ASSERT_EQ(FlowPositions().size(), 1u);
        // The table leaves the positions empty for this case, and the count is checked instead: 5
        // * 3 = 15.
        if (std::string_view(name) == "team tiles")
            EXPECT_EQ(FlowPositions()[0].size(), 15u) << "every board tile, none of the ring";
        else
            EXPECT_EQ(FlowPositions()[0], positions);
    }
}

TEST_F(EffectsOnTheBoard, StartsNothingForEnemiesNoArtNoTargetOrAPivotWithoutATile) {
    using testing::Physical;
    const auto point = Cells({{0, 0}});
    // Each case removes one thing that a flow needs: the visual target, the art, a shape to lay on
    // tiles, a tile for the pivot, or an owner on the allies' side.
    const struct {
        const char* name;
        std::shared_ptr<Ability> ability;
        Index2 cell;
    } cases[] = {
        {"no visual target",
         AllyAbility(testing::ShapeAbility("n", point, Physical(1)), VisualTarget::None),
         {1, 1}},
        {"no art",
         AllyAbility(testing::ShapeAbility("a", point, Physical(1)), VisualTarget::Tiles, ""),
         {1, 1}},
        {"self targeting on tiles", AllyAbility(SelfAbility(), VisualTarget::Tiles), {1, 1}},
        {"pivot at no cell", AllyAbility(testing::ShapeAbility("p", point, Physical(1)), VisualTarget::Pivot),
         Index2::NONE},
        {"no owner",
         std::make_shared<Ability>(nullptr, testing::ShapeAbility("e", point, Physical(1)), false),
         {1, 1}},
    };
    for (const auto& [name, ability, cell] : cases) {
        renderer->OnUseAbility(ability.get(), cell, {{1, 1}});
        EXPECT_TRUE(renderer->AbilityEffectFlows().empty()) << name;
        // Run after the check, so that a flow started wrongly in one case does not make the later
        // ones fail as well.
        AbilityEffectFlow::ForceKillAll();
        renderer->WaitUntilAttacksAreDone().Step();
    }
}

TEST_F(EffectsOnTheBoard, TheTurnWaitsForEveryFlowOfTheTurnAndNoLonger) {
    using testing::Physical;
    renderer->Setup();
    controller->Setup(rig->battle);
    // Nothing to wait for: the wait ends at its first step.
    EXPECT_FALSE(renderer->WaitUntilAttacksAreDone().Step());
    const auto ability =
        AllyAbility(testing::ShapeAbility("t", Cells({{0, 0}}), Physical(1)), VisualTarget::Tiles);
    // Using the same ability twice gives two separate flows, and the wait has to cover both.
    renderer->OnUseAbility(ability.get(), {1, 1}, {});
    renderer->OnUseAbility(ability.get(), {2, 1}, {});
    auto wait = renderer->WaitUntilAttacksAreDone();
    EXPECT_TRUE(wait.Step()) << "two flows are loading";
    double elapsed = 0;
    // The wait and the clock take turns, as in a battle: the wait looks at the flows, then a tenth
    // of a second passes. The flows run side by side, so both fit within one time limit.
    while (wait.Step() && elapsed < 11) {
        app.Step(0.1);
        elapsed += 0.1;
    }
    EXPECT_LE(elapsed, AbilityEffectFlow::WATCHDOG_SECONDS + 0.25);
    EXPECT_TRUE(renderer->AbilityEffectFlows().empty()) << "a finished wait forgets the turn's flows";
}

TEST(HurtFlash, ReturnsToFullAtEachHurtAndFadesOverItsDuration) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    RegisterGameTypes(app);
    auto& node = app.CreateNode("Hurt");
    auto overlayNode = engine::Node::Create("Overlay");
    overlayNode->SetParent(&node, false);
    auto& overlay = overlayNode->AddComponent<engine::Image>();
    // The overlay starts opaque, so the 0.5 found after a hurt is set by the effect and is not
    // simply the overlay's own value.
    overlay.SetColor({1, 0, 0, 1});
    auto& hurt = node.AddComponent<FullScreenHurtEffect>();
    testing::References::Set(hurt, {{"image", overlay.shared_from_this()}});
    app.Step(0.1);
    EXPECT_FALSE(overlayNode->ActiveSelf()) << "hidden until a hurt";
    hurt.OnHurt();
    EXPECT_TRUE(overlayNode->ActiveSelf());
    EXPECT_FLOAT_EQ(overlay.GetColor().a, 0.5f);
    // The alpha falls by one a second: 0.5 less 0.2 is 0.3, and a whole fade takes half a second.
    app.Step(0.2);
    EXPECT_NEAR(overlay.GetColor().a, 0.3f, 1e-5);
    // A second hurt during the fade goes back to 0.5 and does not add to the 0.3 that is left.
    hurt.OnHurt();
    EXPECT_FLOAT_EQ(overlay.GetColor().a, 0.5f);
    EXPECT_EQ(overlay.GetColor().r, 1.f);
    int frames = 0;
    // At 0.1 a step the fade needs five steps, and the sixth allows for a float remainder just
    // above 0. The bound of 10 ends the loop if the alpha never gets there.
    while (overlay.GetColor().a > 0 && frames < 10) {
        app.Step(0.1);
        ++frames;
    }
    EXPECT_LE(frames, 6) << "a full fade takes its duration";
    // The step that brings the alpha to 0 leaves the node active, and the one after it switches
    // the node off.
    EXPECT_TRUE(overlayNode->ActiveSelf());
    app.Step(0.1);
    EXPECT_FALSE(overlayNode->ActiveSelf()) << "hidden the frame after it reaches nothing";
}

}  // namespace
}  // namespace corvel

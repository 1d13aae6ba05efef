/*
 * Loads a small battle scene from text, binds a two-wave battle to its controller and follows the
 * wave views from creation through sorting and first showing to destruction. Setup builds the
 * views hidden, the sorter gives their enemies drawing orders above the backdrop, and a wave's own
 * start event makes its view active. The battle itself is never started or updated; the test
 * raises the start event by hand.
 */
#include <gtest/gtest.h>

#include "app/Boot.h"
#include "battle/BattleBuilder.h"
#include "battle/phases/WavePhases.h"
#include "battle_view/battle/BattleController.h"
#include "battle_view/battle/BattleVisualSorter.h"
#include "battle_view/battle/BattleWaveController.h"
#include "battle_view/fighters/FighterController.h"
#include "engine/core/Application.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace corvel {
namespace {

/// The battle controller with its wave view and fighter view templates, as the battle scene holds them.
constexpr std::string_view SCENE = R"(<Scene>
  <Node name="Battle">
    <BattleController battleWaveControllerTemplate="#WaveTemplate" wavesParent="#Waves"/>
    <Node name="Waves"/>
    <Node name="WaveTemplate">
      <BattleWaveController fighterControllerTemplate="#FighterTemplate"/>
      <Node name="FighterTemplate"><FighterController/></Node>
    </Node>
  </Node>
</Scene>)";

TEST(BattleViews, MakeAViewPerWaveSortedAboveTheBackdropAndShowEachOnlyFromItsStart) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    // Has to come before the scene is loaded, since the loader makes components from the type
    // names in the text.
    RegisterGameTypes(app);
    auto roots = engine::SceneLoader(app.Resources()).LoadSceneText(SCENE, "battle-test.xml");
    ASSERT_EQ(roots.size(), 1u);
    app.ActiveScene().AddRoot(roots.front());
    auto* controller = roots.front()->GetComponent<BattleController>();
    ASSERT_NE(controller, nullptr);

    testing::BattleSetup setup;
    setup.waves = {{testing::Fighter("wolf", CachedFighterType::Fighter),
                    testing::Fighter("boar", CachedFighterType::Fighter)},
                   {testing::Fighter("warden", CachedFighterType::Fighter)}};
    setup.allies = {testing::Fighter("brannoc", CachedFighterType::Ally)};
    testing::BattleRig rig(setup);
    controller->Setup(rig.battle);

    const auto& waves = controller->WaveControllers();
    ASSERT_EQ(waves.size(), 2u);
    EXPECT_EQ(waves[0]->Owner().Name(), "Wave 1");
    EXPECT_EQ(waves[1]->Owner().Name(), "Wave 2");
    EXPECT_EQ(waves[0]->Enemies().size(), 2u);
    EXPECT_EQ(waves[1]->Enemies().size(), 1u);
    // The view must hold the battle's own enemy object, not another with equal values.
    EXPECT_EQ(waves[1]->Enemies()[0]->Model(), rig.battle->Waves()[1]->Enemies()->front());
    for (const auto& wave : waves) EXPECT_FALSE(wave->Owner().ActiveInHierarchy());

    // Every enemy draws above the backdrop's highest sprite, also those of waves not yet shown; a backdrop
    // without sprites counts as order 0.
    engine::Node& backdrop = app.CreateNode("Backdrop");
    // The highest order stands in the middle, so taking the first or the last layer would fail.
    // With a maximum of 4, enemies are expected at 5.
    for (const int order : {-3, 4, 2}) {
        auto layer = engine::Node::Create("Layer");
        layer->SetParent(&backdrop, false);
        layer->AddComponent<engine::SpriteRenderer>().SetSortingOrder(order);
    }
    BattleVisualSorter sorter;
    sorter.SortBattleVisuals(*controller, &backdrop);
    EXPECT_EQ(sorter.BackgroundLayer(), 4);
    EXPECT_EQ(waves[1]->Enemies()[0]->SortingOrder(), 5);
    EXPECT_EQ(BattleVisualSorter::CalculateMaxLayer(app.CreateNode("Bare")), 0);
    // Sorting again replaces the earlier orders instead of adding to them: with no backdrop the
    // base is 0, so an enemy is expected at 1.
    sorter.SortBattleVisuals(*controller, nullptr);
    EXPECT_EQ(waves[0]->Enemies()[1]->SortingOrder(), 1);

    rig.battle->Waves()[0]->OnWaveStart.Raise(rig.battle->Waves()[0]->Enemies());
    EXPECT_TRUE(waves[0]->Owner().ActiveInHierarchy());
    EXPECT_FALSE(waves[1]->Owner().ActiveInHierarchy()) << "the next wave waits for its own start";
    EXPECT_FALSE(roots.front()->Find("WaveTemplate")->ActiveSelf());

    // Leaving the scene takes the wave views and their fighter views with it.
    const auto views = waves;
    // Taken before the destruction because it is read from the controller's list, which goes with
    // the scene. A Ref turns false once its object is gone, so it can still be asked afterwards.
    const engine::Ref<FighterController> fighter = waves[1]->Enemies()[0];
    app.Destroy(*roots.front());
    // Destroy only marks the node; the step that ends the frame removes it.
    app.Step();
    for (const auto& view : views) EXPECT_FALSE(view);
    EXPECT_FALSE(fighter);
}

}  // namespace
}  // namespace corvel

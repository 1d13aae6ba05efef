/*
 * Compares two ways of finding the delay sources under a node: the registry kept for the
 * application and a full search of the active subtree. Figures are first woken by one step, then
 * disabled, destroyed, hidden or moved, so the registry has to follow changes made after they
 * enrolled. The comparison runs before and after the frame in which the destroyed figure goes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "battle/core/BattleReport.h"
#include "battle_view/fighters/DefaultFighterRenderer.h"
#include "battle_view/scene/BattleDelaySources.h"
#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace corvel::testing {
namespace {

/// Figures on and below the root, under a hidden node, switched off, outside the root, and one brought in
/// from outside after it woke.
constexpr std::string_view SCENE = R"(<Scene>
  <Node name="Root">
    <DefaultFighterRenderer/>
    <Node name="Shown">
      <Node name="Deep"><DefaultFighterRenderer/></Node>
      <Node name="Off"><DefaultFighterRenderer/></Node>
      <Node name="Doomed"><DefaultFighterRenderer/></Node>
    </Node>
    <Node name="Hidden" active="false"><Node name="Below"><DefaultFighterRenderer/></Node></Node>
    <Node name="Hiding"><DefaultFighterRenderer/></Node>
  </Node>
  <Node name="Elsewhere">
    <DefaultFighterRenderer/>
    <Node name="Mover"><DefaultFighterRenderer/></Node>
  </Node>
</Scene>)";

// Neither list promises an order, so both are sorted by address before they are compared as sets.
std::vector<IBattleDelaySource*> Sorted(std::vector<IBattleDelaySource*> sources) {
    std::ranges::sort(sources);
    return sources;
}

TEST(BattleDelaySources, FindWhatASearchOfTheActiveSubtreeFinds) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    RegisterGameTypes(app);
    const auto roots = engine::SceneLoader(app.Resources()).LoadSceneText(SCENE, "delays.xml");
    for (const auto& root : roots) app.ActiveScene().AddRoot(root);
    app.Step();
    auto& root = *roots[0];
    auto& elsewhere = *roots[1];
    // This switches off the component and not its node, so the figure is still found.
    root.Find("Shown/Off")->GetComponent<DefaultFighterRenderer>()->SetEnabled(false);
    app.Destroy(*root.Find("Shown/Doomed"));
    root.Find("Hiding")->SetActive(false);
    elsewhere.Find("Mover")->SetParent(root.Find("Shown"));

    auto& sources = BattleDelaySources::Of(app);
    // The starting points include an inactive node, a leaf, and the tree that one figure has left.
    for (const auto* under :
         {&root, root.Find("Shown"), root.Find("Hidden"), root.Find("Shown/Deep"), &elsewhere}) {
        ASSERT_NE(under, nullptr);
        EXPECT_EQ(Sorted(sources.Under(*under)), Sorted(under->GetComponentsInChildren<IBattleDelaySource>()))
            << under->Name();
    }
    // Of the eight figures in the scene, three are left out: the one below the hidden node, the
    // one hidden later, and the one that stayed on the other root.
    EXPECT_EQ(sources.Under(root).size(), 5u)
        << "the root's, the deep one, the one off, the one moved in and the doomed one until the frame ends";
    app.Step();
    EXPECT_EQ(Sorted(sources.Under(root)), Sorted(root.GetComponentsInChildren<IBattleDelaySource>()));
    EXPECT_EQ(sources.Under(root).size(), 4u) << "the destroyed figure is gone";
}

}  // namespace
}  // namespace corvel::testing

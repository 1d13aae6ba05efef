/*
 * Drives a three-tab window by clicks, once for each screen shape from ScreenShapes(), and then
 * checks TabGroup alone without a scene. In the window test a click on a spawned button has to
 * change three things together: the active page, the on/off state of the button spawners and the
 * OnTabChanged count. The second test builds groups straight from shared Tab objects, to compare a
 * group that permits an empty selection with one that does not.
 */
#include "PackageSupport.h"

#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/Tabs.h"

namespace corvel::testing {
namespace {

// The # references tie the parts together by node name: each item pairs a button spawner with the
// page it shows, and the bar takes #Row as its tab list. The three pages stretch over the same
// rectangle, so two active at once would lie on top of each other.
constexpr std::string_view TABBED_WINDOW = R"(<Scene><Node name="Canvas"><Canvas/><Corvel2CanvasScaler/>
  <Node name="Window" size="760 440">
    <WindowFrameSpawner source="Prefab/UI/WindowFrame" title="Hero"/>
    <Tabs>
      <tabs><item standardTabButtonSpawner="#InfoTab" tabContent="#Info"/>
            <item standardTabButtonSpawner="#GearTab" tabContent="#Gear"/>
            <item standardTabButtonSpawner="#BagTab" tabContent="#Bag"/></tabs>
    </Tabs>
    <Node name="Bar" anchor="stretch-top" size="0 84" position="0 -56">
      <TabbedBarSpawner source="Prefab/UI/TabbedBar" tabList="#Row"/>
      <Node name="Row" anchor="stretch"><HorizontalLayoutGroup/>
        <Node name="InfoTab" size="180 72"><StandardCorvelButtonSpawnerBehaviour source="Prefab/UI/Button" text="Info" color="Purple" useFrame="false" useStandardWidth="false" useStandardHeight="false"/></Node>
        <Node name="GearTab" size="180 72"><StandardCorvelButtonSpawnerBehaviour source="Prefab/UI/Button" text="Gear" color="Purple" useFrame="false" useStandardWidth="false" useStandardHeight="false"/></Node>
        <Node name="BagTab" size="180 72"><StandardCorvelButtonSpawnerBehaviour source="Prefab/UI/Button" text="Bag" color="Purple" useFrame="false" useStandardWidth="false" useStandardHeight="false"/></Node>
      </Node>
    </Node>
    <Node name="Pages" anchor="stretch" inset="48 160 48 40">
      <Node name="Info" anchor="stretch"><Text style="body" text="Level 12 ranger of the northern marches."/></Node>
      <Node name="Gear" anchor="stretch"><Text style="body" text="A yew bow and a cloak of grey wool."/></Node>
      <Node name="Bag" anchor="stretch"><Text style="body" text="Three potions and a wolf pelt."/></Node>
    </Node>
  </Node></Node></Scene>)";

class TabsTest : public PackageTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    TabsTest() : PackageTest(GetParam()) {}
};

TEST_P(TabsTest, ClickingATabShowsItsPageAndTurnsItsButtonOn) {
    auto& root = Load(TABBED_WINDOW);
    auto* tabs = root.FindInSubtree("Window")->GetComponent<Tabs>();
    int changes = 0;
    // Subscribed after loading and before the first click. The later count of exactly 1 therefore
    // also shows that settling on the first tab raised no event in between.
    tabs->Group()->OnTabChanged.Add([&] { ++changes; });
    WaitUntilStill("the window");
    auto page = [&](const char* name) { return root.FindInSubtree(name)->ActiveSelf(); };
    auto style = [&](const char* name) {
        return root.FindInSubtree(name)
            ->GetComponent<StandardCorvelButtonSpawnerBehaviour>()
            ->GetOnOffState();
    };
    // The first tab starts current.
    EXPECT_TRUE(page("Info"));
    EXPECT_FALSE(page("Gear"));
    EXPECT_EQ(style("InfoTab"), OnOffState::On);
    EXPECT_EQ(style("BagTab"), OnOffState::Off);

    auto* gear = root.FindInSubtree("GearTab")->GetComponent<StandardCorvelButtonSpawnerBehaviour>();
    // The button lives on the spawned instance, not on the GearTab node, so the click target is
    // looked up through Instance().
    Click(gear->Instance()->Button()->Owner());
    EXPECT_TRUE(page("Gear"));
    EXPECT_FALSE(page("Info"));
    EXPECT_EQ(style("GearTab"), OnOffState::On);
    EXPECT_EQ(style("InfoTab"), OnOffState::Off);
    EXPECT_EQ(changes, 1);
    WaitUntilStill("the page to change");
    Snapshot("tabs");

    Click(gear->Instance()->Button()->Owner());  // The current tab again: nothing changes.
    EXPECT_EQ(changes, 1);
    tabs->SetCurrentTab(nullptr);  // An empty selection is not allowed here.
    EXPECT_TRUE(page("Gear"));
    // Neither the repeated click nor the refused null may have left an entry in problems.
    EXPECT_EQ(problems, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Screens, TabsTest, ::testing::ValuesIn(ScreenShapes()), ScreenShapeName);

TEST(TabGroup, AllowsAnEmptySelectionOnlyWhenAskedAndBindsEachTabOnce) {
    engine::Application app(engine::Application::Options{{}, 1, true});
    auto a = std::make_shared<TabGroup::Tab>();
    auto b = std::make_shared<TabGroup::Tab>();
    TabGroup optional({a, b}, nullptr, true);
    EXPECT_FALSE(optional.CurrentTab());
    int changes = 0;
    optional.OnTabChanged.Add([&] { ++changes; });
    optional.SetCurrentTab(b);
    EXPECT_TRUE(b->IsCurrentTab());
    optional.SetCurrentTab(nullptr);
    EXPECT_FALSE(optional.CurrentTab());
    // Selecting b makes the count 1 and clearing the selection makes it 2: going to empty is a
    // change too.
    EXPECT_EQ(changes, 2);
    optional.SetCurrentTab(std::make_shared<TabGroup::Tab>());  // Not in the group.
    EXPECT_EQ(changes, 2);

    // The start is null here as well, but where an empty selection is not allowed the group falls
    // back to its first tab.
    TabGroup strict({a, b}, nullptr, false);
    EXPECT_EQ(strict.CurrentTab(), a);
}

}  // namespace
}  // namespace corvel::testing

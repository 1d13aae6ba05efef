/*
 * Opens the windows that belong to a battle or a run and checks what they show and what their
 * buttons cause. The fixture puts the packaged UI root in a scene and keeps a battle under way,
 * and most tests follow one path: show a window through its asset, fetch it with OpenedWindow,
 * press named buttons, then read nodes, the reporter or a counting run controller. Windows
 * animate, so presses and closings are followed by a wait before the next look. Ally content comes
 * from Codex::AllyBook(), which tests fill before opening a window that needs it.
 */
#include <gtest/gtest.h>

#include "battle/BattleBuilder.h"
#include "battle/abilities/Ability.h"
#include "battle/core/Battle.h"
#include "battle/fighters/AllyFighter.h"
#include "battle/fighters/BattlePlayer.h"
#include "battle/fighters/EnemyFighter.h"
#include "battle/phases/EndPhases.h"
#include "battle_view/windows/BattleWindows.h"
#include "data/battle/Shape.h"
#include "data/codex/Codex.h"
#include "data/items/ItemQtyRef.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "screens/ScreenWindows.h"
#include "screens/battle/AllyWindows.h"
#include "screens/battle/BattleVictoryWindow.h"
#include "screens/items/RewardTile.h"
#include "screens/world/start/LocalLoginScene.h"
#include "ui/PackageSupport.h"
#include "ui/UIManager.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/widgets/SmallControls.h"
#include "world/CountingInstanceController.h"
#include "world/records/InstanceTileData.h"

namespace corvel::testing {
namespace {

/// The battle's windows from the package, over a scene, for a battle that is under way.
class BattleWindows : public PackageTest {
protected:
    // The UI root is loaded before the manager is initialized, and a scene is up before any test
    // opens a window over it. The 20 updates after StartBattle carry the battle past its opening,
    // so tests meet it in progress.
    BattleWindows() {
        Load(R"(<Scene><Node name="UI" use="Prefab/UI/Root"/></Scene>)");
        UIManager::Initialize();
        LocalLoginScene::Show("", "");
        WaitForScene();
        BattleSetup setup;
        setup.allies = {Fighter("ally", CachedFighterType::Ally)};
        setup.waves = {{Fighter("wolf", CachedFighterType::Fighter, {}, {}, {1, 1})}};
        rig = std::make_unique<BattleRig>(setup);
        rig->battle->StartBattle();
        for (int i = 0; i < 20; ++i) rig->battle->Update();
    }

    // Takes the name of a node and clicks the button found from it, so callers need not know which
    // node holds the Button. Both the node and a button must exist. The wait lets any animation or
    // newly opened window settle before the caller looks.
    void Press(engine::Node& window, std::string_view name) {
        Click(*window.FindInSubtree(name)->GetComponentInChildren<engine::Button>()->OwnerOrNull());
        WaitUntilStill("what the press brings");
    }

    std::unique_ptr<BattleRig> rig;
};

TEST_F(BattleWindows, TheOptionsQuitAsksFirstAndTheConfirmConcedesOnceWhateverIsPressedAfter) {
    BattleOptionsWindowAsset::CreateAndShowInScene(rig->battle);
    auto* options = OpenedWindow<BattleOptionsWindow>();
    ASSERT_NE(options, nullptr);
    Snapshot("battle-options");
    Press(*options, "Quit");
    auto* confirm = OpenedWindow<ConfirmQuitBattle>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_NE(app.FindObjectOfType<BattleOptionsWindow>(), nullptr) << "the options stay beneath";
    Snapshot("battle-quit-confirmation");

    // Five updates follow each press, so a second concession would have time to reach the reporter
    // and be counted. The window stays open throughout, which is what makes the repeated presses
    // possible.
    for (int press = 0; press < 3; ++press) {
        Press(*confirm, "Concede");
        for (int i = 0; i < 5; ++i) rig->battle->Update();
    }
    // Asserted because the next line reads the first report.
    ASSERT_EQ(rig->reporter->reports.size(), 1u) << "one concession, one report";
    EXPECT_EQ(rig->reporter->reports[0].result, BattleResultType::Quit);
    EXPECT_NE(app.FindObjectOfType<ConfirmQuitBattle>(), nullptr) << "the scene, not the window, leaves";
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(BattleWindows, AConfirmationOpenedAfterTheBattleEndedConcedesNothing) {
    // Setting health directly does not go through Hurt, so the battle is told to look for dead
    // teams explicitly; the updates then carry it to its end.
    rig->battle->CurrentEnemies()->at(0)->SetHealth(0);
    rig->battle->CheckForTeamDeaths();
    // The limit of 30 keeps a battle that never ends from hanging the test; the assertion after
    // the loop tells the two ways out apart.
    for (int i = 0; i < 30 && !BattleHasEnded(*rig->battle); ++i) rig->battle->Update();
    ASSERT_TRUE(BattleHasEnded(*rig->battle));
    // Ending the battle may itself file a report, so the later check compares with this count, not
    // with zero.
    const auto reports = rig->reporter->reports.size();
    auto window = ConfirmQuitBattleUIWindowAsset::CreateAndShowInScene(rig->battle);
    auto* confirm = OpenedWindow<ConfirmQuitBattle>();
    ASSERT_NE(confirm, nullptr);
    Press(*confirm, "Concede");
    for (int i = 0; i < 5; ++i) rig->battle->Update();
    // Three separate signs that the press did nothing: the window's own flag, the battle's phase
    // and the number of reports.
    EXPECT_FALSE(window->Conceded());
    EXPECT_FALSE(rig->battle->GetPhaseIsActive<ConcedeBattlePhase>());
    EXPECT_EQ(rig->reporter->reports.size(), reports);
    // Its close button still closes it.
    Press(*confirm, "CloseButton");
    WaitUntilStill("the window's way out");
    EXPECT_EQ(app.FindObjectOfType<ConfirmQuitBattle>(), nullptr);
}

}  // namespace
}  // namespace corvel::testing

namespace corvel::testing {
namespace {

// Builds a fresh object on each call, so a test can change the id or icon without touching
// another's content. The id "ally" matches the fixture's fighter, which lets the window find this
// content, and the 200 health is the base that the stat rows are checked against.
std::shared_ptr<AllyContentData> Brannoc() {
    auto content = std::make_shared<AllyContentData>();
    content->itemID = "ally";
    content->displayName = "Brannoc Ironvow";
    content->battleAssetID = "brannoc";
    content->baseStats.Field(StatType::Health) = 200;
    content->baseStats.Field(StatType::PhysicalAttack) = 30;
    return content;
}

// Searches in two steps because the name "Value" is looked for inside the given row, not across
// the window. The returned string includes the colour markup.
std::string Value(const engine::Node& window, std::string_view row) {
    return window.FindInSubtree(row)->FindInSubtree("Value")->GetComponent<engine::Text>()->GetText();
}

// Adds each child's active flag as 0 or 1, so tiles that exist but are switched off are not
// counted.
int ShownTiles(const engine::Node& window) {
    int shown = 0;
    for (const auto& child : window.FindInSubtree("Abilities")->Children()) shown += child->ActiveSelf();
    return shown;
}

TEST_F(BattleWindows, AnAllysDetailsFromABattleShowItsLevelStatsWithBonusesAndFromContentItsBaseStats) {
    // Filled before the window opens, since the fighter alone does not supply the 200 that the
    // health row shows.
    Codex::AllyBook().SetContent({{"ally", Brannoc()}});
    auto& ally = *rig->battle->Player().Allies()->front();
    // Replaces whatever abilities the fighter had with exactly one, which fixes the expected tile
    // count at 1.
    ally.Abilities = {std::make_shared<Ability>(
        &ally, testing::ShapeAbility("cleave", std::make_shared<Shape>(), testing::Physical(1)), false)};
    BattleAllyWindowAsset::CreateAndShowInBattle(rig->battle->Player().Allies()->front());
    auto* window = OpenedWindow<BattleAllyWindow>();
    ASSERT_NE(window, nullptr);
    Snapshot("battle-ally-window");
    EXPECT_EQ(ShownTiles(*window), 1);
    // The fighter's 100 health against the content's 200 at its level: a bonus of -100.
    EXPECT_EQ(Value(*window, "StatHealth"), "200 <color=green>-100</color>");
    EXPECT_TRUE(window->FindInSubtree("Buffs")->ActiveSelf());
    window->FindInSubtree("CloseButton")->GetComponent<CloseButton>()->Close();
    // The first window has to be gone before the second opens, because the next lookup is by type
    // and both are of the same type.
    WaitUntilStill("the window's way out");

    BattleAllyWindowAsset::CreateAndShowInFormations(Brannoc());
    window = OpenedWindow<BattleAllyWindow>();
    ASSERT_NE(window, nullptr);
    // With no fighter involved the content is compared with itself: 200 - 200 gives +0, where the
    // battle's fighter gave 100 - 200 = -100.
    EXPECT_EQ(Value(*window, "StatHealth"), "200 <color=green>+0</color>");
    EXPECT_EQ(ShownTiles(*window), 0) << "an ally the player does not hold shows no abilities";
    EXPECT_FALSE(window->FindInSubtree("Buffs")->ActiveSelf());
    EXPECT_FALSE(window->FindInSubtree("HealthRow")->ActiveSelf());
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST_F(BattleWindows, TheDefeatWindowGoesToTheMapWithoutARequestOrClosesForTheRunsAllyConsumables) {
    const auto run = std::make_shared<CountingInstanceController>();
    run->teamDead = true;
    AllyDefeatUIAsset::CreateAndShowInScene(run);
    auto* defeat = OpenedWindow<AllyDefeat>();
    ASSERT_NE(defeat, nullptr);
    Snapshot("ally-defeat");
    EXPECT_FALSE(defeat->FindInSubtree("Tip")->GetComponent<engine::Text>()->GetText().empty());
    Press(*defeat, "Map");
    WaitUntilStill("the window's way out");
    // Going to the map closes the run once and never quits it. The count of 1 is also the baseline
    // for the revive half below.
    EXPECT_EQ(run->closed, 1);
    EXPECT_EQ(run->quit, 0);
    EXPECT_EQ(app.FindObjectOfType<AllyDefeat>(), nullptr);

    std::shared_ptr<IInstanceController> revived;
    // Registers a handler under the consumables window's key that only records the run it
    // receives, so the test sees the request without building that window.
    Windows::Register(ScreenWindows::INSTANCE_ALLY_CONSUMABLES,
                      [&](std::shared_ptr<IInstanceController> instance) { revived = std::move(instance); });
    AllyDefeatUIAsset::CreateAndShowInScene(run);
    defeat = OpenedWindow<AllyDefeat>();
    ASSERT_NE(defeat, nullptr);
    Press(*defeat, "Revive");
    WaitUntilStill("the window's way out");
    // Compares pointers: the very same run must be passed on, not an equal one.
    EXPECT_EQ(revived, run) << "the run's ally consumables open for it";
    EXPECT_EQ(app.FindObjectOfType<AllyDefeat>(), nullptr);
    EXPECT_EQ(run->closed, 1) << "reviving keeps the run";
    EXPECT_EQ(problems, std::vector<std::string>{});
}

}  // namespace
}  // namespace corvel::testing

namespace corvel::testing {
namespace {

TEST_F(BattleWindows, AVictoryShowsTheRunsShareAndOneTilePerRewardAndContinueCloses) {
    AllyBook::Content allies;
    std::vector<ItemQtyRef> rewards;
    // The quantities 120, 3 and 10 are in neither rising nor falling order, so tiles sorted by
    // amount would fail the check below.
    for (const auto& [id, quantity] : {std::pair{"a", 120}, {"b", 3}, {"c", 10}}) {
        auto content = Brannoc();
        content->itemID = id;
        content->assetID = std::string("icon_") + id;
        allies.insert_or_assign(std::string(id), content);
        rewards.emplace_back(ItemContentRef(ItemType::Ally, id), quantity);
    }
    // Moved only after the loop has finished filling the map, and before the window opens and
    // resolves the rewards by id.
    Codex::AllyBook().SetContent(std::move(allies));
    const auto window = AllyVictoryWindowAsset::CreateAndShowInScene(
        InstanceRef(InstanceType::Solo, "run-1"), InstanceCompletionResults(rewards), 0.75f);
    bool closed = false;
    window->OnClose.Add([&] { closed = true; });
    auto* victory = OpenedWindow<AllyVictoryWindow>();
    ASSERT_NE(victory, nullptr);
    Snapshot("ally-victory");
    EXPECT_EQ(victory->FindInSubtree("Completion")->GetComponent<engine::Text>()->GetText(),
              "COMPLETED: 75%");
    // Inactive children are skipped, so spare tiles do not count. A tile without an item stops the
    // test and prints the collected problems, which may say why it stayed empty.
    const auto* group = victory->FindInSubtree("Rewards");
    EXPECT_TRUE(group->ActiveSelf());
    std::vector<std::int64_t> shown;
    for (const auto& child : group->Children())
        if (child->ActiveSelf()) {
            const auto* tile = child->GetComponent<RewardTile>();
            ASSERT_TRUE(tile && tile->Item()) << ::testing::PrintToString(problems);
            shown.push_back(tile->Item()->Quantity());
        }
    EXPECT_EQ(shown, (std::vector<std::int64_t>{120, 3, 10}));
    Press(*victory, "Continue");
    WaitUntilStill("the window's way out");
    // Observed through OnClose, so the test covers the notice to listeners and not just the
    // window's disappearance.
    EXPECT_TRUE(closed);

    // A group run's victory without rewards shows neither the share nor the reward row.
    AllyVictoryWindowAsset::CreateAndShowInScene(InstanceRef(InstanceType::Group, "run-2"),
                                                 InstanceCompletionResults(std::nullopt), std::nullopt);
    victory = OpenedWindow<AllyVictoryWindow>();
    ASSERT_NE(victory, nullptr);
    // The two parts are hidden differently: the share by disabling its Text component, the reward
    // row by deactivating its node.
    EXPECT_FALSE(victory->FindInSubtree("Completion")->GetComponent<engine::Text>()->Enabled());
    EXPECT_FALSE(victory->FindInSubtree("Rewards")->ActiveSelf());
}

TEST_F(BattleWindows, AWonBattlesWindowShowsItsRewardsOverLightThatDriftsWithTheAppsClock) {
    auto content = Brannoc();
    content->itemID = "a";
    content->assetID = "icon_a";
    Codex::AllyBook().SetContent({{"a", content}});
    BattleVictoryWindowAsset::CreateAndShowInScene(rig->battle,
                                                   {ItemQtyRef(ItemContentRef(ItemType::Ally, "a"), 3)},
                                                   {ItemQtyRef(ItemContentRef(ItemType::Ally, "a"), 25)});
    // Asks for the window once it is laid out, because the test compares world positions, which
    // mean nothing before layout.
    auto* victory = OpenedWindow<BattleVictoryWindow>(Opened::LaidOut);
    ASSERT_NE(victory, nullptr);
    EXPECT_TRUE(victory->FindInSubtree("Loot")->ActiveSelf());
    EXPECT_TRUE(victory->FindInSubtree("Rewards")->ActiveSelf());
    // Both sections stand clear of the continue button below them.
    const auto* loot = victory->FindInSubtree("Loot")->Rect();
    const auto* button = victory->FindInSubtree("Continue")->Rect();
    // World y grows upwards, so the loot's lower edge must be above the button's upper edge.
    EXPECT_GT(loot->GetWorldCorners().bottomLeft.y, button->GetWorldCorners().topLeft.y);
    const auto* a = victory->FindInSubtree("RaysA")->GetComponent<engine::RawImage>();
    const auto* b = victory->FindInSubtree("RaysB")->GetComponent<engine::RawImage>();
    ASSERT_TRUE(a && b && a->MainTexture()) << "both layers show the light's picture";
    while (app.Time().realTime < 30) Frame();
    Frame();
    // A fifteenth of a texture height a second, in opposite directions; widths and horizontal offsets stay.
    const double t = app.Time().realTime;
    // A tolerance of 0.001 in the offset is 0.015 seconds of drift, less than one frame at sixty a
    // second, so the offset must come from the same frame as the clock reading.
    EXPECT_NEAR(a->UvRect().y, t / 15, 1e-3);
    EXPECT_NEAR(b->UvRect().y, -t / 15, 1e-3);
    // Pins the absolute value as well: 30 / 15 = 2, and 0.01 allows the clock to have run at most
    // 0.15 seconds past 30.
    EXPECT_NEAR(a->UvRect().y, 2, 0.01);
    EXPECT_EQ(a->UvRect().x, 0);
    // The second layer keeps a quarter-width shift, so the two do not line up; 0.25 is exact in
    // binary, which allows a plain equality.
    EXPECT_EQ(b->UvRect().x, 0.25f);
    EXPECT_EQ(b->UvRect().z, 1);
    Snapshot("battle-victory-window");
    EXPECT_EQ(problems, std::vector<std::string>{});
}

}  // namespace
}  // namespace corvel::testing

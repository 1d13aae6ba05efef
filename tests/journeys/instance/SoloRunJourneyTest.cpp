#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/core/BattleReport.h"
#include "battle_view/battle/BattleController.h"
#include "battle_view/battle/BattleWaveController.h"
#include "battle_view/board/BoardController.h"
#include "battle_view/fighters/FighterController.h"
#include "battle_view/fighters/FighterShadow.h"
#include "battle_view/windows/BattleUICanvas.h"
#include "client/root/Corvel2.h"
#include "data/inventory/Inventory.h"
#include "data/items/ItemQtyRef.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/graphics/Image.h"
#include "journeys/RoadSteps.h"
#include "journeys/battle/BattlePlay.h"
#include "screens/battle/AllyWindows.h"
#include "screens/world/maps/Territory.h"
#include "screens/world/town/Town.h"
#include "support/GameLaunch.h"
#include "ui/toasts/ToastController.h"
#include "world/records/InstanceTileData.h"

namespace corvel::testing {
namespace {

using namespace road;

std::int64_t GoldIn(const std::vector<ItemQtyRef>& items) {
    std::int64_t gold = 0;
    for (const auto& item : items)
        if (item.Item.itemType == ItemType::Currency && item.Item.itemID == "gold") gold += item.Quantity();
    return gold;
}

std::vector<bool> WavesShown(const BattleSceneController& scene) {
    std::vector<bool> shown;
    for (const auto& wave : scene.BattleController()->WaveControllers())
        shown.push_back(wave && wave->Owner().ActiveInHierarchy());
    return shown;
}

/// Fights the opened battle by drags, checking at each frame that only the waves begun are shown, and
/// pictures it once mid-fight.
void FightItOut(GameDriver& driver, BattleSceneController& scene, const std::string& snapshot) {
    const auto battle = scene.Battle();
    int frames = 0;
    ASSERT_TRUE(FightByDrags(driver, scene, [&] {
        // Waves are fought in order: those up to the current one have begun.
        if (const auto* current = battle->CurrentWave()) {
            std::vector<bool> begun;
            bool reached = false;
            for (const auto& wave : battle->Waves()) {
                begun.push_back(!reached);
                reached = reached || wave.get() == current;
            }
            EXPECT_EQ(WavesShown(scene), begun) << "a wave is shown exactly from its start";
        }
        if (++frames == 240) {
            const auto problems = driver.Snapshot(snapshot);
            EXPECT_TRUE(problems.empty()) << problems.front();
        }
        return false;
    }));
}

/// Pictures the screen at 4:3, 20:9 and 16:9, and leaves it at 16:9.
void SnapshotAtEachShape(GameDriver& driver, const std::string& name) {
    for (const glm::ivec2 screen : {glm::ivec2{960, 720}, glm::ivec2{1600, 720}, glm::ivec2{1280, 720}}) {
        driver.SetScreen(screen);
        const auto problems = driver.Snapshot(name);
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
}

/// The toast that is sliding in or standing, if any.
ToastSlideOut* ToastShown() {
    auto* toasts = engine::Application::Current().FindObjectOfType<ToastController>();
    return toasts ? toasts->CurrentPanel() : nullptr;
}

/// Walks the party to a node of the run's map by a tap on it.
void WalkTo(GameDriver& driver, SoloInstanceUIAssetRoot& root, const std::string& node) {
    driver.Click("Nodes/Node_" + node);
    WaitForTheWalk(driver, root);
}

/// From the town, by its Back button, onto the territory.
void OntoTheTerritory(GameDriver& driver) {
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    ClickBack(driver);
    ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);
}

TEST(SoloRunJourney, ARunIsEnteredByHandAndItsFirstFightWonOnTheDensBoardBeforeItsCacheFillsThePurse) {
    GameDriver driver(GameLaunch());
    OntoTheTerritory(driver);
    if (HasFatalFailure()) return;
    const auto goldAtHome = GoldShown(driver);
    auto* root = EnterThroughThePreInstanceWindow(driver, "Territory/Node_wolfden");
    ASSERT_NE(root, nullptr);

    // The first fight opens behind the loading screen on the den's own backdrop, every enemy on its shadow,
    // and the camera keeps the board framed from the narrowest window to the widest.
    driver.Click("Nodes/Node_fight_1");
    auto* scene = WaitForTheBattleScene(driver);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->Battle()->IsStarted());
    EXPECT_EQ(scene->Board()->TileCount(), (6 + 2) * (4 + 2));
    EXPECT_NE(scene->Background(), driver.Find("Battle/Background")) << "the den's own backdrop";
    driver.WaitUntil([&] { return WaitsForTheCards(driver, *scene->Battle()); }, "the first turn",
                     GameDriver::LONG_WAIT);
    for (const auto& wave : scene->BattleController()->WaveControllers())
        for (const auto& enemy : wave->Enemies()) {
            const auto* shadow = enemy->Owner().GetComponentInChildren<FighterShadow>();
            ASSERT_NE(shadow, nullptr) << "every enemy stands on its shadow";
            EXPECT_NE(shadow->GetComponent<engine::SpriteRenderer>()->Sprite(), nullptr);
        }
    for (const auto& size : {glm::ivec2{960, 720}, glm::ivec2{1600, 720}, glm::ivec2{1280, 720}}) {
        driver.SetScreen(size);
        const auto problems = driver.Snapshot("battle-fight");
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
    FightItOut(driver, *scene, "battle-fight-mid");
    // A win that brings nothing leads straight back to the run's map.
    root = WaitForInstanceMap(driver);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->Instance()->Run()->HasCompletedNode("fight_1"));

    // The cache's gold lands in the bar.
    WalkTo(driver, *root, "cache");
    EXPECT_TRUE(driver.WaitUntil([&] { return GoldShown(driver) == goldAtHome + 40; }, "the cache's gold"));
}

TEST(SoloRunJourney, ARunsBossIsFoughtByHandInTwoWavesAndWhatTheRunGaveLandsInTheBar) {
    // The run stands on the cache, its first fight won and the cache's gold already in the purse.
    auto options = GameLaunch();
    options.standInStart = "den-cache-taken";
    GameDriver driver(options);
    OntoTheTerritory(driver);
    if (HasFatalFailure()) return;
    const auto goldAtHome = GoldShown(driver);
    // The den's node leads straight back into the run that is under way.
    driver.Click("Territory/Node_wolfden");
    auto* root = WaitForInstanceMap(driver);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->Instance()->Run()->CurrentNodeID(), "cache");

    // The boss comes in two waves; its spoils are shown over the battle, and the run's own window counts
    // what the run gave before the territory comes back.
    driver.Click("Nodes/Node_boss");
    auto* scene = WaitForTheBattleScene(driver);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->Battle()->Waves().size(), 2u) << "the den's boss comes in two waves";
    std::int64_t runGold = 0;
    scene->Battle()->OnBattleWon.Add(
        [&](const std::vector<ItemQtyRef>& loot, const std::vector<ItemQtyRef>& rewards) {
            runGold += GoldIn(loot) + GoldIn(rewards);
        });
    FightItOut(driver, *scene, "battle-boss-wave");
    ASSERT_NE(driver.WaitFor("BattleVictory/Frame/Continue", GameDriver::LONG_WAIT), nullptr);
    // The spoils stand over the battle, dimmed, not over the black of its end.
    const auto* fade = driver.Find("HUD/Fade")->GetComponent<engine::Image>();
    EXPECT_TRUE(
        driver.WaitUntil([&] { return std::abs(fade->GetColor().a - BattleUICanvas::DIMMED_ALPHA) < 0.01f; },
                         "the battle to show dimmed under the window"));
    SnapshotAtEachShape(driver, "battle-victory");
    // Escape leads on as Continue does: closed alone, the window would leave the won battle for good.
    driver.Press(engine::Key::Escape);
    ASSERT_NE(driver.WaitFor("AllyVictory/Frame/Continue", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the run's victory window");
    EXPECT_EQ(CurrentSceneName(), "SoloInstance") << "the territory waits for the run's window to close";
    const auto* victory = driver.App().FindObjectOfType<AllyVictoryWindow>();
    ASSERT_NE(victory, nullptr);
    runGold += GoldIn(victory->TypedAsset()->InstanceCompletionResults.RewardItems());
    // The run's experience brings the hero's first levels, whose window comes over the run's. The den's end
    // opens no territory: the one beyond waits for the warden's quest, so nothing is announced.
    ASSERT_NE(driver.WaitFor("LevelUp/Frame/Continue", GameDriver::LONG_WAIT), nullptr)
        << "the levels gained were not shown";
    WaitUntilSettled(driver, "the level-up window");
    EXPECT_EQ(ToastShown(), nullptr) << "the run's end announced something";
    driver.Click("LevelUp/Frame/Continue");
    driver.WaitUntil([&] { return driver.Find("LevelUp/Frame") == nullptr; }, "the level-up window to close");
    WaitUntilSettled(driver, "the run's victory window");
    SnapshotAtEachShape(driver, "instance-victory");
    // The run's Continue stands where the level's stood: a player's pause comes first, as the game drops a
    // press there that comes as quickly as a double click's second.
    driver.PassTime(0.5);
    driver.Click("AllyVictory/Frame/Continue");

    // Back on the territory, the bar counts all the gold that the run brought home.
    ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);
    EXPECT_EQ(GoldShown(driver), goldAtHome + runGold);
    EXPECT_EQ(GoldShown(driver), Corvel2::Instance().inventory().GetCurrency("gold"));
    SnapshotAtEachShape(driver, "territory-after-the-run");
}

}  // namespace
}  // namespace corvel::testing

#include "BattleJourney.h"
#include "BattlePlay.h"

#include "battle/abilities/Ability.h"
#include "battle/phases/WavePhases.h"
#include "battle_view/battle/BattleController.h"
#include "battle_view/battle/BattleWaveController.h"
#include "battle_view/board/BoardController.h"
#include "battle_view/fighters/FighterController.h"
#include "battle_view/fighters/FighterShadow.h"
#include "client/root/Corvel2.h"
#include "data/inventory/Inventory.h"
#include "data/items/ItemQtyRef.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"

namespace corvel::testing {
namespace {

std::vector<bool> WavesShown(const BattleSceneController& scene) {
    std::vector<bool> shown;
    for (const auto& wave : scene.BattleController()->WaveControllers())
        shown.push_back(wave && wave->Owner().ActiveInHierarchy());
    return shown;
}

/// The gold that the currency bar shows.
std::int64_t GoldShown(GameDriver& driver) {
    const auto* amount = driver.WaitFor("CurrencyBar/Amounts/Gold/Amount");
    return amount ? std::stoll(amount->GetComponent<engine::Text>()->GetText()) : -1;
}

std::int64_t GoldIn(const std::vector<ItemQtyRef>& items) {
    std::int64_t gold = 0;
    for (const auto& item : items)
        if (item.Item.itemType == ItemType::Currency && item.Item.itemID == "gold") gold += item.Quantity();
    return gold;
}

/// Plays the battle on screen to its end by dragging cards, checking at each frame that only the waves
/// begun are shown.
void PlayToTheEnd(GameDriver& driver, BattleSceneController& scene, const std::string& snapshot) {
    const auto battle = scene.Battle();
    const auto& waves = battle->Waves();
    bool pictured = snapshot.empty();
    int frames = 0;
    ASSERT_TRUE(FightByDrags(driver, scene, [&] {
        // Waves are fought in order: those up to the current one have begun.
        if (const auto* current = battle->CurrentWave()) {
            std::vector<bool> begun;
            bool reached = false;
            for (const auto& wave : waves) {
                begun.push_back(!reached);
                reached = reached || wave.get() == current;
            }
            EXPECT_EQ(WavesShown(scene), begun) << "a wave is shown exactly from its start";
        }
        // Mid-fight, once the loading screen has faded.
        if (!pictured && battle->CurrentWave() && ++frames > 40) {
            pictured = true;
            const auto problems = driver.Snapshot(snapshot);
            EXPECT_TRUE(problems.empty()) << problems.front();
        }
        return false;
    }));
}

TEST_F(BattleJourney, ARunsBattlesOpenBehindTheLoadingScreenShowEachWaveAtItsStartAndLeadBackToTheTerritory) {
    const auto goldAtHome = GoldShown(*driver);
    auto* scene = EnterBattleAt("fight_1");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->Battle()->IsStarted());
    EXPECT_EQ(scene->Board()->TileCount(), (6 + 2) * (4 + 2));
    EXPECT_NE(scene->Background(), driver->Find("Battle/Background"))
        << "the den's own backdrop replaces the scene's";
    driver->Frames(90);
    for (const auto& wave : scene->BattleController()->WaveControllers())
        for (const auto& enemy : wave->Enemies()) {
            const auto* shadow = enemy->Owner().GetComponentInChildren<FighterShadow>();
            ASSERT_NE(shadow, nullptr) << "every enemy stands on its shadow";
            const auto* sprite = shadow->GetComponent<engine::SpriteRenderer>();
            ASSERT_NE(sprite, nullptr);
            EXPECT_NE(sprite->Sprite(), nullptr);
        }
    // The camera keeps the board framed from the narrowest window to the widest.
    for (const auto& [width, height] : {std::pair{960, 720}, {1600, 720}, {1280, 720}}) {
        driver->SetScreen({width, height});
        driver->Frames(2);
        const auto problems = driver->Snapshot("battle-fight");
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
    PlayToTheEnd(*driver, *scene, "");
    driver->WaitUntil([&] { return world->shown.back() == "instance wolfden"; },
                      "the way back to the instance");

    scene = EnterBattleAt("boss");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->Battle()->Waves().size(), 2u) << "the den's boss comes in two waves";
    // What the way to the boss gave is in the purse already; the boss's spoils come with the win.
    std::int64_t runGold = Corvel2::Instance().inventory().GetCurrency("gold") - goldAtHome;
    scene->Battle()->OnBattleWon.Add(
        [&](const std::vector<ItemQtyRef>& loot, const std::vector<ItemQtyRef>& rewards) {
            runGold += GoldIn(loot) + GoldIn(rewards);
        });
    PlayToTheEnd(*driver, *scene, "battle-boss-wave");
    // The boss brings rewards: the victory window shows them over the battle, and continuing leaves.
    ASSERT_NE(driver->WaitFor("BattleVictory/Frame/Continue", 1200), nullptr);
    driver->Frames(30);
    const auto problems = driver->Snapshot("battle-victory");
    EXPECT_TRUE(problems.empty()) << problems.front();
    driver->Click("BattleVictory/Frame/Continue");
    // The run is won: its own window counts the rewards again, and only its Continue leads home.
    ASSERT_NE(driver->WaitFor("AllyVictory/Frame/Continue", 2400), nullptr);
    EXPECT_TRUE(Shown("instance victory"));
    driver->Frames(60);
    EXPECT_FALSE(Shown("territory hollowfen")) << "the territory waits for the run's window to close";
    const auto runProblems = driver->Snapshot("instance-victory");
    EXPECT_TRUE(runProblems.empty()) << runProblems.front();
    driver->Click("AllyVictory/Frame/Continue");
    driver->WaitUntil([&] { return Shown("territory hollowfen") && !LoadingScreen::IsShowing(); },
                      "the territory", 2400);
    // Back on the map, the bar counts the gold that the run brought home: on its way, from the boss, and
    // for its first completion.
    ASSERT_TRUE(world->victoryResults);
    runGold += GoldIn(world->victoryResults->RewardItems());
    EXPECT_GT(runGold, 0);
    EXPECT_EQ(GoldShown(*driver), goldAtHome + runGold);
    driver->Frames(60);
    driver->Snapshot("territory-after-the-run");
}
TEST_F(BattleJourney, LeavingTheBattleAtAnyMomentLeavesNothingRunningBehind) {
    // From the first frame of the battle to well into the enemies' turns, and with a concession's report
    // in flight. The party only waits, so that the fight stays to be fought again.
    for (const int frames : {0, 1, 4, 15, 40, 90, 200, -1}) {
        auto* scene = EnterBattleAt("fight_1");
        ASSERT_NE(scene, nullptr) << frames;
        const engine::Ref<BattleSceneController> controller(scene);
        const std::weak_ptr<Battle> battle = scene->Battle();
        for (int i = 0; i < frames && CurrentBattleScene(); ++i) {
            auto& player = scene->Battle()->Player();
            if (scene->Battle()->GetPhaseIsActive<WaitToChooseAttackPhase>() &&
                !player.AI().GetChosenAction())
                player.ChooseSkipTurn();
            driver->Frame();
        }
        if (frames < 0) {
            scene->Battle()->ConcedeBattle();
            driver->Frame();
        }
        if (const auto shown = CurrentBattleScene()) shown->Back();
        driver->WaitUntil([&] { return !CurrentBattleScene() && !LoadingScreen::IsShowing(); },
                          "the instance", 1200);
        driver->Frames(2);
        EXPECT_FALSE(controller) << "the scene's content is gone after " << frames << " frames";
        EXPECT_TRUE(battle.expired()) << "nothing holds the battle left after " << frames << " frames";
    }
    // The program may also end while a battle is still loading.
    world->controller->TravelToNode("fight_1");
    driver->Frames(3);
}

TEST_F(BattleJourney, AStartTheServerRefusesShowsItsReasonAndLeavesThePlayerWhereTheyWere) {
    OpenTheRun();
    const auto before = CurrentScene();
    BattleScene::LoadFromInstanceNode(world->controller->GetInstance(), "no_such_node");
    ASSERT_NE(driver->WaitFor("MessageBox/Frame", 600), nullptr) << "the error box";
    driver->WaitUntil([] { return !LoadingScreen::IsShowing(); }, "the loading screen to go", 600);
    EXPECT_EQ(CurrentScene(), before) << "no battle scene was made";
    driver->Frames(30);
    const auto problems = driver->Snapshot("battle-start-refused");
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace corvel::testing

#include "BattleJourney.h"

#include "battle/abilities/Ability.h"
#include "battle/phases/WavePhases.h"
#include "battle_view/battle/BattleController.h"
#include "battle_view/battle/BattleWaveController.h"
#include "battle_view/board/BoardController.h"
#include "battle_view/fighters/FighterController.h"
#include "client/root/Corvel2.h"
#include "data/inventory/Inventory.h"
#include "engine/scene/Node.h"

namespace corvel::testing {
namespace {

/// At the player's choice, aims the first ability of the hand that the rules accept at a living enemy;
/// with none, discards the first for a new one.
void ChooseWhenAsked(Battle& battle) {
    auto& player = battle.Player();
    if (!battle.GetPhaseIsActive<WaitToChooseAttackPhase>() || player.AI().GetChosenAction()) return;
    std::vector<Ability*> hand = player.AllyAbilities().HandAbilities();
    for (auto* ability : player.PlayerAbilities().HandAbilities()) hand.push_back(ability);
    for (auto* ability : hand)
        for (const auto& enemy : *battle.CurrentEnemies())
            if (enemy && enemy->IsAlive() && player.AI().TryToChooseAction(ability, enemy->Position)) return;
    if (!hand.empty())
        player.ChooseToDiscardHand(hand.front());
    else
        player.ChooseSkipTurn();
}

std::vector<bool> WavesShown(const BattleSceneController& scene) {
    std::vector<bool> shown;
    for (const auto& wave : scene.BattleController()->WaveControllers())
        shown.push_back(wave && wave->Owner().ActiveInHierarchy());
    return shown;
}

/// Plays the battle on screen to its end, checking at each frame that only the waves begun are shown.
void PlayToTheEnd(GameDriver& driver, BattleSceneController& scene, const std::string& snapshot) {
    const auto battle = scene.Battle();
    const auto& waves = battle->Waves();
    bool pictured = snapshot.empty();
    int frames = 0;
    const bool ended = driver.WaitUntil(
        [&] {
            if (!std::dynamic_pointer_cast<BattleScene>(UIManager::Instance()->CurrentScene())) return true;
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
            ChooseWhenAsked(*battle);
            // Once the loading screen has faded from the last wave.
            if (!pictured && battle->CurrentWave() == waves.back().get() && ++frames > 90) {
                pictured = true;
                const auto problems = driver.Snapshot(snapshot);
                EXPECT_TRUE(problems.empty()) << problems.front();
            }
            return false;
        },
        "the battle to end", 60 * 240);
    ASSERT_TRUE(ended);
}

TEST_F(BattleJourney, ARunsBattlesOpenBehindTheLoadingScreenShowEachWaveAtItsStartAndLeadBackToTheTerritory) {
    auto* scene = EnterBattleAt("fight_1");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->Battle()->IsStarted());
    EXPECT_EQ(scene->Board()->TileCount(), (6 + 2) * (4 + 2));
    EXPECT_NE(scene->Background(), driver->Find("Battle/Background"))
        << "the den's own backdrop replaces the scene's";
    driver->Frames(90);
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
    PlayToTheEnd(*driver, *scene, "battle-boss-wave");
    driver->WaitUntil([&] { return Shown("territory hollowfen"); }, "the territory", 2400);
    EXPECT_TRUE(Shown("instance victory"));
}
}  // namespace
}  // namespace corvel::testing

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "BattlePlay.h"
#include "battle/fighters/EnemyFighter.h"
#include "battle_view/battle/BattleController.h"
#include "battle_view/battle/BattleWaveController.h"
#include "battle_view/fighters/FighterController.h"
#include "battle_view/hud/HealthBar.h"
#include "battle_view/hud/NamePlate.h"
#include "journeys/GroupSteps.h"
#include "support/GameLaunch.h"
#include "world/model/GroupInstance.h"
#include "world/model/InstanceRun.h"

namespace corvel::testing {
namespace {

/// The health bar over each enemy of the battle's first wave, by the enemy's id in the battle.
std::map<std::string, const FighterHealthBar*> BarsOfTheFirstWave(BattleSceneController& scene) {
    std::map<std::string, const FighterHealthBar*> bars;
    const auto& waves = scene.BattleController()->WaveControllers();
    if (waves.empty()) return bars;
    for (const auto& enemy : waves.front()->Enemies())
        if (const auto* plate = enemy->Owner().GetComponentInChildren<NamePlate>())
            bars[enemy->Model()->FighterID] = plate->HealthBar();
    return bars;
}

/// What the teammate's client reports after its own hits: the damage per enemy, as JSON.
VarnObject DamageReport(const InstanceRef& instanceRef, const std::string& damages) {
    auto parameters = InstanceParameters(instanceRef);
    parameters.PutUtfString("bts10", damages);
    return parameters;
}

TEST(CoopBossJourney, TheBossesFallOnScreenUnderATeammatesBlowsAndTheServersWordOfTheKillEndsTheBattle) {
    GameDriver driver(GameLaunch());
    driver.WaitUntil([] { return CurrentSceneName() == "Town"; }, "the town", GameDriver::LONG_WAIT);
    auto mate = LoopbackPlayer(driver.StandInUrl());
    InstanceRef instanceRef;
    auto* root = StartAGroupRunWith(driver, mate, "barrow_of_kings", instanceRef);
    ASSERT_NE(root, nullptr);

    // Both walk to the gate, where the group fights its first bosses together.
    auto atTheGate = InstanceParameters(instanceRef);
    atTheGate.PutUtfString("instn01", "gate");
    ASSERT_FALSE(mate.Send("soloin_node", atTheGate).IsError());
    const auto started = mate.Send("grpin_strt_boss", atTheGate);
    ASSERT_FALSE(started.IsError());
    const auto full = started.Json("bts09").at("w1e1").to_number<std::int64_t>();
    driver.Click("Nodes/Node_gate");
    auto* scene = WaitForTheBattleScene(driver);
    ASSERT_NE(scene, nullptr);
    const auto battle = scene->Battle();
    auto bars = BarsOfTheFirstWave(*scene);
    ASSERT_EQ(bars.size(), 2u);
    ASSERT_TRUE(driver.WaitUntil([&] { return WaitsForTheCards(driver, *battle); }, "the player's turn",
                                 GameDriver::BATTLE_WAIT));
    EXPECT_FLOAT_EQ(bars["w1e1"]->GoalFillAmount(), 1.f);

    // The teammate halves the first boss while the player thinks: the next poll brings its health down on
    // screen without a blow of the player's own.
    ASSERT_FALSE(
        mate.Send("btlgrp_dmg", DamageReport(instanceRef, "{\"w1e1\":" + std::to_string(full / 2) + "}"))
            .IsError());
    ASSERT_TRUE(
        driver.WaitUntil([&] { return bars["w1e1"]->CurrentFill() < 0.6f; }, "the boss's bar to fall"));
    EXPECT_TRUE(WaitsForTheCards(driver, *battle)) << "the player has not played yet";
    EXPECT_FLOAT_EQ(bars["w1e2"]->GoalFillAmount(), 1.f) << "the other boss is untouched";
    const auto problems = driver.Snapshot("coop-boss-hurt-by-teammate");
    EXPECT_TRUE(problems.empty()) << problems.front();

    // The player's own blow lands on top of it.
    const float beforeTheBlow = bars["w1e1"]->GoalFillAmount() + bars["w1e2"]->GoalFillAmount();
    PlayTheChoiceByDrag(driver, *scene);
    ASSERT_TRUE(driver.WaitUntil([&] { return WaitsForTheCards(driver, *battle); }, "the next turn",
                                 GameDriver::BATTLE_WAIT));
    EXPECT_LT(bars["w1e1"]->GoalFillAmount() + bars["w1e2"]->GoalFillAmount(), beforeTheBlow);

    // The teammate finishes both; the server's word of it ends the battle with no blow of the player's.
    ASSERT_FALSE(
        mate.Send("btlgrp_dmg", DamageReport(instanceRef, R"({"w1e1":100000,"w1e2":100000})")).IsError());
    ASSERT_TRUE(driver.WaitUntil([&] { return battle->ServerConfirmedBossDead; }, "the server's word"));
    EXPECT_FLOAT_EQ(bars["w1e1"]->GoalFillAmount(), 0.f);
    EXPECT_FLOAT_EQ(bars["w1e2"]->GoalFillAmount(), 0.f);
    ASSERT_TRUE(
        driver.WaitUntil([] { return !InBattleScene(); }, "the battle to end", GameDriver::BATTLE_WAIT));
    EXPECT_EQ(CurrentSceneName(), "GroupInstance");
    driver.WaitUntil(
        [&] { return (root = driver.App().FindObjectOfType<GroupInstanceUIAssetRoot>()) != nullptr; },
        "the group's map");
    EXPECT_TRUE(root->Instance()->Run()->HasCompletedNode("gate")) << "the gate is won";
}

}  // namespace
}  // namespace corvel::testing

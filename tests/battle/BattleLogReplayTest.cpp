// Whole battles whose "bts02" log was worked out by hand from the rules, record by record.
#include <gtest/gtest.h>

#include "BattleBuilder.h"
#include "battle/fighters/BattlePlayer.h"
#include "battle/fighters/EnemyFighter.h"
#include "battle/phases/EndPhases.h"
#include "battle/phases/TurnPhases.h"
#include "foundation/binary/ByteArray.h"
#include "foundation/binary/VarnArray.h"
#include "foundation/binary/VarnObject.h"

namespace corvel::testing {
namespace {

// Both sides have luck 0, so the attacker is on the critical side with a threshold of
// (int)((1 - 0.02) / 0.0003) = 3266 chance points: 3266 crits every hit without a draw, at x1.5.
constexpr std::int32_t SURE_CRIT = 3266;

/// Steps frames until the player may choose, or the battle has ended.
void StepToChoice(BattleRig& rig) {
    for (int frame = 0; frame < 100; ++frame) {
        rig.battle->Update();
        if (rig.battle->GetPhaseIsActive<WaitToChooseAttackPhase>()) return;
        if (rig.battle->ResultReported()) return;
    }
    FAIL() << "the battle neither asked for a choice nor ended";
}

TEST(BattleLogReplay, AWonBattleEndsWithTheKillingTurnAndNoWaveOrBattleEnd) {
    // The ally hits for: attack 100 / 2 (an ally's attack is half its own plus half the hero's, here 0)
    // = 50 against defence 50: t = 0.5, base = (50 - 45 x 0.5) / 50 x 50 = 27.5, x1.5 crit = 41.25 -> 41.
    // Three hits kill the enemy's 100 health.
    BattleSetup setup;
    setup.allies = {Fighter("a1", CachedFighterType::Ally,
                            {.health = 100, .physicalAttack = 100, .critChance = SURE_CRIT},
                            {TeamAbility("slash", TeamTargetType::Opponent, Physical(1.f))})};
    setup.waves = {{Fighter("e1", CachedFighterType::Fighter, {.health = 100, .physicalDefense = 50})}};
    BattleRig rig(setup);
    rig.battle->StartBattle();

    for (int round = 0; round < 3; ++round) {
        StepToChoice(rig);
        auto& player = rig.battle->Player();
        ASSERT_TRUE(
            player.AI().TryToChooseAction(player.AllyAbilities().HandAbilities().at(0), std::nullopt));
    }
    StepToChoice(rig);

    const std::vector<std::string> allyTurn = {R"(StartTurn {"s":"a1"})",
                                               R"(Ability {"s":"a1","t":"e1","a":"slash"})",
                                               R"(Hurt {"s":"a1","t":"e1","h":41})",
                                               R"(DiscardAbility {"s":1,"i":0})",
                                               R"(DrawAbility {"s":1,"i":0})",
                                               R"(EndTurn {"s":"a1"})"};
    const std::vector<std::string> enemyTurn = {R"(StartTurn {"s":"e1"})", R"(SkipTurn {"s":"e1"})",
                                                R"(EndTurn {"s":"e1"})"};
    std::vector<std::string> expected = {R"(DrawAbility {"s":1,"i":0})", "WaveStart {}"};
    for (int round = 0; round < 2; ++round) {
        expected.insert(expected.end(), allyTurn.begin(), allyTurn.end());
        expected.insert(expected.end(), enemyTurn.begin(), enemyTurn.end());
    }
    expected.insert(expected.end(), {R"(StartTurn {"s":"a1"})", R"(Ability {"s":"a1","t":"e1","a":"slash"})",
                                     R"(Hurt {"s":"a1","t":"e1","h":41})", R"(Death {"s":"e1"})",
                                     R"(DiscardAbility {"s":1,"i":0})", R"(DrawAbility {"s":1,"i":0})",
                                     R"(EndTurn {"s":"a1"})"});
    EXPECT_EQ(rig.Wire(), expected);

    // The same log as the server decodes it from the report's "bts02".
    VarnObject payload;
    payload.PutVarnArray("bts02", ToVarnArray(rig.battle->BattleLogger().Logs()));
    const auto received = VarnObject::FromByteArray(payload.ToBinary().Bytes()).GetVarnArray("bts02");
    ASSERT_EQ(received->Size(), static_cast<int>(expected.size()));
    EXPECT_EQ(received->GetVarnObject(1)->GetUtfString("btl01"), "WaveStart");
    EXPECT_EQ(received->GetVarnObject(1)->GetUtfString("btl02"), "{}");
    EXPECT_EQ(received->GetVarnObject(4)->GetUtfString("btl01"), "Hurt");
    EXPECT_EQ(received->GetVarnObject(4)->GetUtfString("btl02"), R"({"s":"a1","t":"e1","h":41})");

    ASSERT_EQ(rig.reporter->reports.size(), 1u);
    const auto& report = rig.reporter->reports[0];
    EXPECT_EQ(report.result, BattleResultType::Win);
    EXPECT_EQ(report.damageDealt, 100);  // 41 + 41 + the 18 that were left
    EXPECT_EQ(report.attacksUsed, 3);
    EXPECT_EQ(report.kills, 1);
    EXPECT_EQ(report.allyAbilityOrder, (std::vector<std::uint8_t>{0, 255, 255}));
    EXPECT_EQ(report.playerAbilityOrder, (std::vector<std::uint8_t>{255, 255}));
    EXPECT_TRUE(rig.battle->Board().Locked());
    EXPECT_TRUE(rig.battle->Update()) << "an ended battle pauses for ever";
}

TEST(BattleLogReplay, ALostBattleRunsTheSecondLosePhaseOnceAndEndsWithBattleEnd) {
    // The enemy hits for attack 1000 against defence 0 (kept at 0, below the floor of 10): t = 0,
    // base 1000, x1.5 crit = 1500, far past the ally's 200 health.
    BattleSetup setup;
    setup.allies = {Fighter("a1", CachedFighterType::Ally, {.health = 200})};
    setup.waves = {{Fighter("e1", CachedFighterType::Fighter,
                            {.health = 100, .physicalAttack = 1000, .critChance = SURE_CRIT},
                            {TeamAbility("bite", TeamTargetType::Opponent, Physical(1.f))})}};
    BattleRig rig(setup);
    int losePhasesEntered = 0;
    rig.battle->OnEnterPhase().Add([&](const BattlePhasePtr& phase) {
        if (dynamic_cast<LoseBattlePhase*>(phase.get())) ++losePhasesEntered;
    });
    rig.battle->StartBattle();
    StepToChoice(rig);
    rig.battle->Player().ChooseSkipTurn();
    rig.battle->Update();
    EXPECT_EQ(losePhasesEntered, 2) << "one pushed and popped at once, one waiting for the next frame";
    EXPECT_TRUE(rig.reporter->reports.empty());
    rig.battle->Update();
    rig.battle->Update();

    EXPECT_EQ(rig.Wire(),
              (std::vector<std::string>{
                  "WaveStart {}", R"(SkipTurn {"s":"Player"})", R"(StartTurn {"s":"e1"})",
                  R"(Ability {"s":"e1","t":"a1","a":"bite"})", R"(Hurt {"s":"e1","t":"a1","h":1500})",
                  R"(Death {"s":"a1"})", R"(EndTurn {"s":"e1"})", "BattleEnd {}"}));
    ASSERT_EQ(rig.reporter->reports.size(), 1u);
    EXPECT_EQ(rig.reporter->reports[0].result, BattleResultType::Lost);
    EXPECT_EQ(rig.reporter->reports[0].damageReceived, 200);
}

TEST(BattleLogReplay, AConcessionEndsTheBattleAtTheNextFrameAndIsReportedOnce) {
    BattleSetup setup;
    setup.allies = {Fighter("a1", CachedFighterType::Ally, {.health = 200})};
    setup.waves = {{Fighter("e1", CachedFighterType::Fighter, {.health = 100})}};
    BattleRig rig(setup);
    rig.battle->StartBattle();
    StepToChoice(rig);
    rig.battle->ConcedeBattle();
    // A boss confirmation between the concession and its first step finds the enemy dead, and changes
    // nothing: the concession stands.
    rig.battle->CurrentEnemies()->at(0)->SetBossCurrentHealth(0);
    rig.battle->CheckForTeamDeaths();
    rig.battle->Update();
    EXPECT_EQ(rig.Wire(), (std::vector<std::string>{"WaveStart {}", "BattleEnd {}"}));
    ASSERT_EQ(rig.reporter->reports.size(), 1u);
    EXPECT_EQ(rig.reporter->reports[0].result, BattleResultType::Quit);

    // Neither a second concession nor a death check from outside may end the battle again.
    rig.battle->ConcedeBattle();
    rig.battle->CheckForTeamDeaths();
    for (int frame = 0; frame < 3; ++frame) rig.battle->Update();
    EXPECT_EQ(rig.reporter->reports.size(), 1u);
}

TEST(BattleLogReplay, AGroupBattleReportsItsWinOnlyAfterTheServerConfirmsTheBosses) {
    BattleSetup setup;
    setup.group = true;
    setup.allies = {Fighter("a1", CachedFighterType::Ally,
                            {.health = 100, .physicalAttack = 100, .critChance = SURE_CRIT},
                            {TeamAbility("slash", TeamTargetType::Opponent, Physical(1.f))})};
    setup.waves = {{Fighter("boss", CachedFighterType::Fighter, {.health = 10})}};
    BattleRig rig(setup);
    rig.battle->StartBattle();
    StepToChoice(rig);
    auto& player = rig.battle->Player();
    ASSERT_TRUE(player.AI().TryToChooseAction(player.AllyAbilities().HandAbilities().at(0), std::nullopt));
    for (int frame = 0; frame < 5; ++frame) rig.battle->Update();
    EXPECT_TRUE(rig.reporter->reports.empty());
    rig.battle->ServerConfirmedBossDead = true;
    rig.battle->Update();
    ASSERT_EQ(rig.reporter->reports.size(), 1u);
    EXPECT_EQ(rig.reporter->reports[0].result, BattleResultType::Win);
}

}  // namespace
}  // namespace corvel::testing

/*
 * Drives a battle update by update and checks where the stepper stops, how long delays hold a
 * phase, and in what order turns run. A test builds a rig, calls StartBattle, and needs one Update
 * to reach the player's choice; a choice made then takes effect in the next Update. Delays enter
 * through OnRequestDelays, whose handlers mostly look for WaitForAttackToFinishPhase so that other
 * phases pass without waiting. Time moves in a test only where it adds to rig.now.
 */
#include <gtest/gtest.h>

#include "BattleBuilder.h"
#include "battle/fighters/BattlePlayer.h"
#include "battle/phases/TurnPhases.h"
#include "battle/phases/WavePhases.h"

namespace corvel::testing {
namespace {

BattleSetup OneAllyOneEnemy() {
    BattleSetup setup;
    setup.allies = {Fighter("a1", CachedFighterType::Ally, {.health = 100, .physicalAttack = 10},
                            {TeamAbility("slash", TeamTargetType::Opponent, Physical(1.f))})};
    // The enemy's 1000 health is a hundred times the ally's attack of 10, so one slash does not
    // finish the wave while a test is still looking at the phases after it.
    setup.waves = {{Fighter("e1", CachedFighterType::Fighter, {.health = 1000})}};
    return setup;
}

// Records phase changes as one list, "+" for entering and "-" for leaving, so nesting can be
// compared as text. The handlers capture this, so a trace must stay where it was built for as long
// as the battle raises phase events.
struct PhaseTrace {
    explicit PhaseTrace(Battle& battle) {
        battle.OnEnterPhase().Add(
            [this](const BattlePhasePtr& phase) { events.push_back("+" + PhaseTypeName(*phase)); });
        battle.OnExitPhase().Add(
            [this](const BattlePhasePtr& phase) { events.push_back("-" + PhaseTypeName(*phase)); });
    }
    std::vector<std::string> events;
};

TEST(Stepper, PausesUntilStartedThenRunsToTheFirstChoiceInOneCall) {
    BattleRig rig(OneAllyOneEnemy());
    PhaseTrace trace(*rig.battle);
    // An unstarted battle still returns true from Update, but enters no phase and keeps the board
    // locked.
    for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(rig.battle->Update());
    EXPECT_TRUE(rig.battle->ActivePhases().empty());
    EXPECT_TRUE(rig.battle->Board().Locked());

    rig.battle->StartBattle();
    EXPECT_TRUE(rig.battle->Update());
    // The dots and hots phase opens and closes within the same call, whereas the wave, round, turn
    // and choice phases have no "-" entry because they are still open when Update returns.
    EXPECT_EQ(trace.events, (std::vector<std::string>{"+WavePhase", "+RoundPhase", "+PlayerTeamTurnPhase",
                                                      "+ApplyDotsAndHotsPhase", "-ApplyDotsAndHotsPhase",
                                                      "+WaitToChooseAttackPhase"}));
    EXPECT_FALSE(rig.battle->Board().Locked());
    EXPECT_EQ(rig.battle->CurrentTurn()->ToString(), "PlayerTeamTurnPhase turnType: Player");
}

TEST(Stepper, ATimedWaitInsideAPhaseLastsOneFrame) {
    BattleRig rig(OneAllyOneEnemy());
    rig.battle->StartBattle();
    rig.battle->Update();
    int frames = 0;
    // The counter rises only when the routine is resumed after its wait, so it tells a finished
    // wait from one that has merely begun.
    auto halfSecond = [](int* counter) -> BattleRoutine {
        co_yield WaitSeconds{0.5f};
        ++*counter;
    };
    rig.battle->OnRequestDelays.Add([&](Battle& battle, const std::function<void(BattleRoutine)>& addDelay) {
        if (battle.GetPhaseIsActive<WaitForAttackToFinishPhase>()) addDelay(halfSecond(&frames));
    });
    auto& player = rig.battle->Player();
    ASSERT_TRUE(player.AI().TryToChooseAction(player.AllyAbilities().HandAbilities().at(0), std::nullopt));
    rig.battle->Update();
    EXPECT_TRUE(rig.battle->GetPhaseIsActive<WaitForAttackToFinishPhase>());
    EXPECT_EQ(frames, 0);
    // The test has not moved rig.now, yet the half-second wait is over at the next Update: it
    // costs a frame, not real time.
    rig.battle->Update();
    EXPECT_EQ(frames, 1);
    EXPECT_FALSE(rig.battle->GetPhaseIsActive<WaitForAttackToFinishPhase>());
}

TEST(Stepper, ADelayHoldsThePhaseThroughTheRoutinesItRunsInside) {
    BattleRig rig(OneAllyOneEnemy());
    rig.battle->StartBattle();
    rig.battle->Update();
    // As a figure waits: the end of the frame, then three frames of its animation, in a routine of its own.
    const auto frames = [](int count) -> BattleRoutine {
        for (int i = 0; i < count; ++i) co_yield Pause{};
    };
    bool ended = false;
    rig.battle->OnRequestDelays.Add([&](Battle& battle, const std::function<void(BattleRoutine)>& addDelay) {
        if (!battle.GetPhaseIsActive<WaitForAttackToFinishPhase>()) return;
        addDelay([](BattleRoutine inner, bool* done) -> BattleRoutine {
            co_yield Pause{};
            // Yielding a routine hands it over by move and suspends the outer one until the inner
            // has finished, so done is set only after the three inner pauses.
            co_yield std::move(inner);
            *done = true;
        }(frames(3), &ended));
    });
    auto& player = rig.battle->Player();
    ASSERT_TRUE(player.AI().TryToChooseAction(player.AllyAbilities().HandAbilities().at(0), std::nullopt));
    int held = 0;
    // The first Update enters the phase and stops at the outer pause. Updates one to three then
    // stop at the inner pauses, and the fourth finishes both routines and leaves the phase, so
    // held ends at 4. The bound of 10 keeps a phase that never closes from hanging the test.
    for (rig.battle->Update(); rig.battle->GetPhaseIsActive<WaitForAttackToFinishPhase>() && held < 10;
         ++held)
        rig.battle->Update();
    EXPECT_EQ(held, 4) << "the end of the frame and the three frames inside";
    EXPECT_TRUE(ended);
}

TEST(Stepper, DelaysThatNeverEndAreCutOffAfterThirtySeconds) {
    BattleRig rig(OneAllyOneEnemy());
    rig.battle->StartBattle();
    rig.battle->Update();
    rig.battle->OnRequestDelays.Add([&](Battle& battle, const std::function<void(BattleRoutine)>& addDelay) {
        if (!battle.GetPhaseIsActive<WaitForAttackToFinishPhase>()) return;
        addDelay([]() -> BattleRoutine {
            for (;;) co_yield Pause{};
        }());
    });
    auto& player = rig.battle->Player();
    ASSERT_TRUE(player.AI().TryToChooseAction(player.AllyAbilities().HandAbilities().at(0), std::nullopt));
    rig.battle->Update();
    // The limit runs on the rig's clock, not on frames. At 29 seconds the endless routine still
    // holds the phase; a further 1.5 makes 30.5, past the limit, and the next Update leaves the
    // phase.
    rig.now += 29;
    rig.battle->Update();
    EXPECT_TRUE(rig.battle->GetPhaseIsActive<WaitForAttackToFinishPhase>());
    rig.now += 1.5;
    rig.battle->Update();
    EXPECT_FALSE(rig.battle->GetPhaseIsActive<WaitForAttackToFinishPhase>());
}

TEST(Stepper, AnExceptionInAPhaseLeavesUpdate) {
    BattleRig rig(OneAllyOneEnemy());
    rig.battle->StartBattle();
    rig.battle->Update();
    // No phase is checked here, so the first request for delays after the skipped turn gets the
    // throwing routine.
    rig.battle->OnRequestDelays.Add([](Battle&, const std::function<void(BattleRoutine)>& addDelay) {
        addDelay([]() -> BattleRoutine {
            throw std::runtime_error("view failed");
            // Never reached, but its presence makes the lambda a coroutine. Without it the throw
            // would happen while the handler calls the lambda, not when the stepper runs the
            // routine.
            co_return;
        }());
    });
    rig.battle->Player().ChooseSkipTurn();
    EXPECT_THROW(rig.battle->Update(), std::runtime_error);
}

TEST(Stepper, EnemiesActByRowThenColumn) {
    BattleSetup setup;
    setup.allies = {Fighter("a1", CachedFighterType::Ally, {.health = 100})};
    // The position's second number is the row and its first the column. The higher row acts first,
    // and within it the lower column: {0, 2}, {1, 2}, then {0, 0}. The wave lists them in exactly
    // the reverse order, so acting in list order would fail.
    setup.waves = {{Fighter("low", CachedFighterType::Fighter, {}, {}, {0, 0}),
                    Fighter("right", CachedFighterType::Fighter, {}, {}, {1, 2}),
                    Fighter("left", CachedFighterType::Fighter, {}, {}, {0, 2})}};
    BattleRig rig(setup);
    rig.battle->StartBattle();
    rig.battle->Update();
    rig.battle->Player().ChooseSkipTurn();
    rig.battle->Update();
    std::vector<std::string> starts;
    for (const auto& line : rig.Wire()) {
        if (line.starts_with("StartTurn")) starts.push_back(line);
    }
    EXPECT_EQ(starts, (std::vector<std::string>{R"(StartTurn {"s":"left"})", R"(StartTurn {"s":"right"})",
                                                R"(StartTurn {"s":"low"})"}));
}

TEST(Stepper, TheFirstHeroAbilityIsFreeAndLaterOnesUseTheTurn) {
    BattleSetup setup = OneAllyOneEnemy();
    setup.heroAbilities = {TeamAbility("mend", TeamTargetType::Opponent, Heal(5))};
    BattleRig rig(setup);
    rig.battle->StartBattle();
    rig.battle->Update();
    auto& player = rig.battle->Player();
    // The same pointer is chosen twice, so the ability has to remain usable after its free use.
    auto* mend = player.PlayerAbilities().HandAbilities().at(0);
    ASSERT_TRUE(player.AI().TryToChooseAction(mend, std::nullopt));
    rig.battle->Update();
    EXPECT_TRUE(rig.battle->GetPhaseIsActive<WaitToChooseAttackPhase>())
        << "the free use hands the turn back";
    EXPECT_TRUE(player.FreePlayerAbilityUsed);
    ASSERT_TRUE(player.AI().TryToChooseAction(mend, std::nullopt));
    rig.battle->Update();
    EXPECT_EQ(rig.battle->CurrentTurn(), nullptr) << "the second use ends the turn";
}

TEST(Stepper, ASkipCountSkipsThatManyPlayerTurnsWithoutWaiting) {
    BattleRig rig(OneAllyOneEnemy());
    // A negative count is stored as 0, so it cannot owe turns to the count of 2 set next.
    rig.battle->Player().SetSkipNextXTurns(-2);
    EXPECT_EQ(rig.battle->Player().SkipNextXTurns(), 0);
    rig.battle->Player().SetSkipNextXTurns(2);
    rig.battle->StartBattle();
    // Three updates without any choice get past both skipped turns to the third player turn, which
    // waits as usual.
    for (int frame = 0; frame < 3; ++frame) rig.battle->Update();
    EXPECT_TRUE(rig.battle->GetPhaseIsActive<WaitToChooseAttackPhase>());
    int skips = 0;
    // The comparison binds before the addition, so a matching line adds 1 and any other adds 0.
    for (const auto& line : rig.Wire()) skips += line == R"(SkipTurn {"s":"Player"})";
    EXPECT_EQ(skips, 2);
}

}  // namespace
}  // namespace corvel::testing

/*
 * Fixes the rules for buffs, hits, targeting, movement and repeated picks in small cases with
 * known results. Tests that need just fighters make them on a bare board, without a battle. The
 * others run a rig through StartBattle and one Update before they read the current allies and
 * enemies. Targets are drawn from a sequence by calling Next until it returns false, and moves and
 * buffs are judged by the events they raise and the state they leave. Where order matters the
 * results go into a vector, and where just the number of hits matters, into a multiset.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "BattleBuilder.h"
#include "battle/abilities/Ability.h"
#include "battle/effects/Effect.h"
#include "battle/effects/EffectMove.h"
#include "battle/fighters/BattlePlayer.h"
#include "battle/fighters/EnemyFighter.h"
#include "battle/fighters/FighterAI.h"
#include "battle/phases/WavePhases.h"

namespace corvel::testing {
namespace {

// A board 5 wide and 4 high with no battle behind it. Fighters receive the board's address, so a
// Board3 must be declared before them and outlive them. Make does not put a fighter on the board's
// list: a test in which fighters block each other sets FightersOnBoard itself.
struct Board3 {
    Board board{5, 4};
    BattleServices services;
    std::shared_ptr<EnemyFighter> Make(std::string id, Stats stats = {}, Index2 at = {}) {
        return std::make_shared<EnemyFighter>(
            *Fighter(std::move(id), CachedFighterType::Fighter, stats, {}, at), &board, nullptr, services);
    }
};

TEST(Buffs, ANewStunReplacesTheOldOneAfterItsAddedEvent) {
    Board3 b;
    auto target = b.Make("t");
    auto caster = b.Make("c");
    std::vector<std::string> events;
    target->Buffs.OnBuffAdded.Add([&](const std::shared_ptr<Buff>&) { events.push_back("added"); });
    target->Buffs.OnBuffRemoved.Add([&](const std::shared_ptr<Buff>&) { events.push_back("removed"); });
    auto first = std::make_shared<Buff>(caster.get(), target.get(), 2, std::vector<std::shared_ptr<Effect>>{},
                                        BuffType::Stun);
    auto second = std::make_shared<Buff>(caster.get(), target.get(), 2,
                                         std::vector<std::shared_ptr<Effect>>{}, BuffType::Stun);
    target->Buffs.AddBuffImmediately(first);
    target->Buffs.AddBuffImmediately(second);
    // The first stun gives one added; the second gives added and then removed for the one it
    // replaces. A listener that counts stuns thus passes through two, not zero, during the
    // exchange.
    EXPECT_EQ(events, (std::vector<std::string>{"added", "added", "removed"}));
    ASSERT_EQ(target->Buffs.Buffs().size(), 1u);
    EXPECT_EQ(target->Buffs.Buffs()[0], second);
    EXPECT_TRUE(target->IsStunned());
}

TEST(Buffs, StatModifiersApplyInOrderAndCollideBySign) {
    Board3 b;
    auto fighter = b.Make("f", {.physicalAttack = 10});
    // The buff has no caster, which is allowed here: a stat buff needs a target and a modifier.
    auto add = std::make_shared<StatBuff>(nullptr, fighter.get(), 3,
                                          std::make_shared<AddStatModifier>(StatType::PhysicalAttack, 5.f));
    auto times = std::make_shared<StatBuff>(
        nullptr, fighter.get(), 3, std::make_shared<MultiplyStatModifier>(StatType::PhysicalAttack, 1.5f));
    fighter->Buffs.AddBuffImmediately(add);
    EXPECT_EQ(fighter->TotalPhysicalAttack(), 15);
    // The sign decides what collides: -2 does not displace the +5 already there, so two buffs
    // remain.
    auto lower = std::make_shared<StatBuff>(
        nullptr, fighter.get(), 3, std::make_shared<AddStatModifier>(StatType::PhysicalAttack, -2.f));
    fighter->Buffs.AddBuffImmediately(lower);
    EXPECT_EQ(fighter->Buffs.Buffs().size(), 2u) << "an increase and a decrease coexist";
    // Both are ended by hand so that the next +5 starts from the bare 10. The 15 and the single
    // buff below show that nothing of the old ones is left behind.
    add->EndBuff();
    lower->EndBuff();
    fighter->Buffs.AddBuffImmediately(std::make_shared<StatBuff>(
        nullptr, fighter.get(), 3, std::make_shared<AddStatModifier>(StatType::PhysicalAttack, 5.f)));
    EXPECT_EQ(fighter->TotalPhysicalAttack(), 15);
    EXPECT_EQ(fighter->Buffs.Buffs().size(), 1u);
    // This modifier goes straight to the stat list, not through a buff, and comes after the +5.
    // Multiplying first would give 10 x 1.5 + 5 = 20, so 22 also proves the order.
    fighter->StatMods.AddStatModifier(std::make_shared<MultiplyStatModifier>(StatType::PhysicalAttack, 1.5f));
    EXPECT_EQ(fighter->TotalPhysicalAttack(), 22) << "(10 + 5) x 1.5 = 22.5, truncated";
    (void)times;
}

TEST(Buffs, StatTotalsAreSinglePrecisionInTheOrderTheModifiersCame) {
    // The base as a float, each modifier applied in turn in single precision, then truncated. Where
    // double precision parts from it, the same buff would give another integer.
    const struct {
        std::int32_t base;
        float add;
        double times;  // As content writes it; the modifier holds the nearest float.
        std::int32_t total;
        // Marks the rows where double precision truncates to another integer. For 100 x 0.29 a
        // float product rounds to 29 while a double stays just under it and gives 28; for 100 x
        // 1.05 it is the other way round, 104 against 105.
        bool doubleDiffers;
    } cases[] = {
        {100, 0.f, 0.29, 29, true}, {100, 0.f, 1.15, 115, true}, {100, 0.f, 1.05, 104, true},
        {57, 3.f, 1.05, 62, true},  {100, 0.f, 0.57, 57, true},  {10, 5.f, 1.5, 22, false},
        {33, 0.f, 1.2, 39, false},
    };
    for (const auto& row : cases) {
        Board3 b;
        auto fighter = b.Make("f", {.physicalAttack = row.base});
        // A row without an addition gets no add modifier at all, so its product is the base times
        // the factor and nothing else.
        if (row.add != 0.f)
            fighter->StatMods.AddStatModifier(
                std::make_shared<AddStatModifier>(StatType::PhysicalAttack, row.add));
        fighter->StatMods.AddStatModifier(
            std::make_shared<MultiplyStatModifier>(StatType::PhysicalAttack, static_cast<float>(row.times)));
        EXPECT_EQ(fighter->TotalPhysicalAttack(), row.total) << row.base << " x " << row.times;
        // The same sum in double precision. Checking it against the flag keeps the table
        // meaningful: a row marked true that gave the same integer both ways would test nothing
        // about precision.
        const double inDouble = (row.base + static_cast<double>(row.add)) * row.times;
        EXPECT_EQ(static_cast<std::int32_t>(inDouble) != row.total, row.doubleDiffers)
            << row.base << " x " << row.times;
    }
}

TEST(Buffs, CountDownBySourceAndEndWhenTheCasterDies) {
    Board3 b;
    auto target = b.Make("t");
    auto caster = b.Make("c", {.health = 10});
    auto other = b.Make("o");
    auto fromCaster = std::make_shared<Buff>(caster.get(), target.get(), 2,
                                             std::vector<std::shared_ptr<Effect>>{}, BuffType::Taunt);
    // Ties the buff to its caster's death. The other buff does not listen, and must outlast that
    // death.
    fromCaster->ListenToSource();
    auto fromOther = std::make_shared<Buff>(other.get(), target.get(), 1,
                                            std::vector<std::shared_ptr<Effect>>{}, BuffType::Stun);
    target->Buffs.AddBuffImmediately(fromCaster);
    target->Buffs.AddBuffImmediately(fromOther);
    // With a source given, that source's buffs alone count down: the taunt goes from 2 to 1 and
    // the stun from the other fighter stays at 1.
    target->Buffs.RemoveDuration(1, caster.get());
    EXPECT_EQ(fromCaster->CurrentDuration(), 1);
    EXPECT_EQ(fromOther->CurrentDuration(), 1);
    // A hit of 50 against 10 health kills the caster while the taunt still has one turn left, so
    // its end can't come from the countdown.
    caster->Hurt(other.get(), std::make_shared<DamageValues>(DamageValues{.hitPoints = 50}));
    EXPECT_FALSE(target->Buffs.HasBuffOfType(BuffType::Taunt)) << "the caster's death ends its buffs";
    // Without a source the countdown takes in buffs whatever their caster: the stun from the other
    // fighter drops from 1 to 0 and is removed.
    target->Buffs.RemoveDuration(1, nullptr);
    EXPECT_TRUE(target->Buffs.Buffs().empty());
}

TEST(Fighters, HitsHealsAndDeathHappenOnce) {
    Board3 b;
    auto fighter = b.Make("f", {.health = 100});
    // Starting at 30 of 100 separates the two limits: what a hit can take is bounded by the
    // current health, not by the maximum.
    fighter->SetHealth(30);
    int deaths = 0, changes = 0;
    fighter->OnFighterDead.Add([&](AbstractFighter*) { ++deaths; });
    fighter->OnFighterHealthChanged.Add(
        [&](AbstractFighter*, const std::shared_ptr<DamageValues>&) { ++changes; });
    auto hit = std::make_shared<DamageValues>(DamageValues{.hitPoints = 50});
    fighter->Hurt(nullptr, hit);
    // Hurt writes the real change back into the values it was given: -30, the health that was
    // left, and not the 50 of the hit.
    EXPECT_EQ(hit->amountChanged, -30);
    EXPECT_EQ(fighter->Health(), 0);
    // The fighter is already dead, so neither this hit nor the heal may raise an event or bring it
    // back. The counts of 1 below belong to the first hit.
    fighter->Hurt(nullptr, std::make_shared<DamageValues>(DamageValues{.hitPoints = 5}));
    fighter->Heal(nullptr, 50);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(fighter->Health(), 0);

    auto healed = b.Make("h", {.health = 100});
    healed->SetHealth(80);
    healed->Heal(nullptr, 50);
    // A heal stops at the maximum: 80 + 50 gives 100, not 130.
    EXPECT_EQ(healed->Health(), 100);
    // A negative hit heals past the maximum: there is no minimum damage.
    healed->Hurt(nullptr, std::make_shared<DamageValues>(DamageValues{.hitPoints = -20}));
    EXPECT_EQ(healed->Health(), 120);
}

TEST(Targeting, TeamHitsEachLivingEnemyOnceOrTheTaunterOncePerMember) {
    BattleSetup setup;
    setup.allies = {Fighter("a1", CachedFighterType::Ally, {.health = 100})};
    setup.waves = {{Fighter("e1", CachedFighterType::Fighter, {}, {}, {0, 0}),
                    Fighter("e2", CachedFighterType::Fighter, {}, {}, {1, 0}),
                    Fighter("e3", CachedFighterType::Fighter, {}, {}, {2, 0})}};
    BattleRig rig(setup);
    rig.battle->StartBattle();
    rig.battle->Update();
    auto* ally = rig.battle->CurrentAllies()[0].get();
    auto team = std::make_shared<TeamTargetingData>();
    team->teamTarget = TeamTargetType::Opponent;
    TeamTargeting targeting(team);
    // Runs one whole sequence for the given source, whose side decides who the opponents are. A
    // multiset keeps repeated hits on one fighter but ignores their order.
    auto collect = [&](IAbilitySource* source) {
        std::multiset<std::string> hit;
        auto sequence = targeting.GetTargets(*rig.battle, source, Index2::NONE);
        AbstractFighter* target = nullptr;
        while (sequence.Next(target)) hit.insert(target->FighterID);
        return hit;
    };
    EXPECT_EQ(collect(ally), (std::multiset<std::string>{"e1", "e2", "e3"}));
    EXPECT_EQ(collect(&rig.battle->Player().GetPlayerFighter()), (std::multiset<std::string>{"a1"}))
        << "the hero's opponents are the allies";

    auto* taunter = (*rig.battle->CurrentEnemies())[1].get();
    taunter->Buffs.AddBuffImmediately(
        std::make_shared<Buff>(nullptr, taunter, 3, std::vector<std::shared_ptr<Effect>>{}, BuffType::Taunt));
    // The number of hits is still that of the living enemies, three, but each of them lands on the
    // taunter.
    EXPECT_EQ(collect(ally), (std::multiset<std::string>{"e2", "e2", "e2"}));

    // The data is shared with the targeting built above, so this change takes effect without
    // building a new one.
    team->teamTarget = TeamTargetType::None;
    EXPECT_TRUE(collect(ally).empty());
}

TEST(Targeting, ShapesRespectTauntForValidityButHitEverythingCovered) {
    BattleSetup setup;
    setup.allies = {Fighter("a1", CachedFighterType::Ally, {.health = 100})};
    setup.waves = {{Fighter("e1", CachedFighterType::Fighter, {}, {}, {0, 0}),
                    Fighter("e2", CachedFighterType::Fighter, {}, {}, {1, 0}),
                    Fighter("e3", CachedFighterType::Fighter, {}, {}, {3, 0})}};
    BattleRig rig(setup);
    rig.battle->StartBattle();
    rig.battle->Update();
    auto* taunter = (*rig.battle->CurrentEnemies())[1].get();
    taunter->Buffs.AddBuffImmediately(
        std::make_shared<Buff>(nullptr, taunter, 3, std::vector<std::shared_ptr<Effect>>{}, BuffType::Taunt));
    // Two cells side by side: the chosen cell and the one to its right. At {3, 0} they cover e3
    // alone; at {0, 0} they cover e1 and the taunter e2.
    ShapeTargeting targeting(std::make_shared<ShapeTargetingData>(
        std::make_shared<Shape>(2, 1, Index2{}, std::vector<Index2>{{0, 0}, {1, 0}})));
    EXPECT_FALSE(targeting.IsValidUse(*rig.battle, nullptr, {3, 0})) << "touches only a non-taunter";
    EXPECT_TRUE(targeting.IsValidUse(*rig.battle, nullptr, {0, 0}));
    std::vector<std::string> hit;
    auto sequence = targeting.GetTargets(*rig.battle, nullptr, {0, 0});
    AbstractFighter* target = nullptr;
    while (sequence.Next(target)) hit.push_back(target->FighterID);
    // Taunt decides whether the spot may be chosen, not who is hit: e1 is struck as well, though
    // it does not taunt.
    EXPECT_EQ(hit, (std::vector<std::string>{"e1", "e2"}));
}

TEST(Targeting, RandomPicksRepeatAgainstOneEnemyAndRefuseAbsurdCounts) {
    BattleSetup setup;
    setup.allies = {Fighter("a1", CachedFighterType::Ally, {.health = 100})};
    setup.waves = {{Fighter("e1", CachedFighterType::Fighter)}};
    BattleRig rig(setup);
    rig.battle->StartBattle();
    rig.battle->Update();
    auto data = std::make_shared<RandomTargetingData>();
    // Three picks against a single enemy must give three hits, so an enemy once picked stays
    // available for the next pick.
    data->maxTargets = 3;
    RandomTargeting targeting(data);
    int hits = 0;
    auto sequence = targeting.GetTargets(*rig.battle, rig.battle->CurrentAllies()[0].get(), Index2::NONE);
    AbstractFighter* target = nullptr;
    while (sequence.Next(target)) ++hits;
    EXPECT_EQ(hits, 3);
    data->maxTargets = 2000000000;
    // The count is refused on construction, before any sequence could run for that long. The
    // braces matter: with parentheses the statement would declare a variable named data instead of
    // building a targeting from it.
    EXPECT_THROW(RandomTargeting{data}, std::invalid_argument);
}

TEST(Movement, PathsGoAlongXThenYAndAreCappedByTheBoard) {
    // The start cell is left out and each step is one cell: two steps along x to {0, 2}, then one
    // along y to {0, 3}.
    EXPECT_EQ(MovementPath::EvaluatePathToOffset({2, 2}, {-2, 1}),
              (std::vector<Index2>{{1, 2}, {0, 2}, {0, 3}}));
    EXPECT_TRUE(MovementPath::EvaluatePathToOffset({2, 2}, Index2::ZERO).empty());
    EXPECT_TRUE(MovementPath::EvaluatePathToOffset({2, 2}, Index2::NONE).empty());
    // The third argument caps the path. Without it this offset would ask for four billion cells.
    EXPECT_EQ(MovementPath::EvaluatePathToOffset({0, 0}, {2000000000, 2000000000}, 11).size(), 11u);
}

TEST(Movement, BoundsBlockersAndFailedMoves) {
    Board3 b;
    auto wide = b.Make("wide", {}, {0, 0});
    wide->Shape = std::make_shared<Shape>(2, 1, Index2{}, std::vector<Index2>{{0, 0}, {1, 0}});
    auto other = b.Make("other", {}, {2, 1});
    EnemyList onBoard{wide, other};
    // The list is read anew at each call, so the board sees the fighters as they are at that
    // moment.
    b.board.FightersOnBoard = [&] { return onBoard; };
    EXPECT_FALSE(wide->CanMoveTo({4, 0})) << "its second cell would leave a board 5 wide";
    EnemyFighter* blocker = nullptr;
    // At {1, 1} the shape covers {1, 1} and {2, 1}, and the second cell belongs to the other
    // fighter, which is handed back as the blocker.
    EXPECT_FALSE(wide->CanMoveTo({1, 1}, &blocker));
    EXPECT_EQ(blocker, other.get());
    // A fighter without health no longer blocks, even though it is still on the list.
    other->SetHealth(0);
    EXPECT_TRUE(wide->CanMoveTo({1, 1}));

    int moves = 0, refusals = 0;
    wide->OnMoveTo.Add([&](Index2) { ++moves; });
    wide->OnFailedMoveTo.Add([&](Index2) { ++refusals; });
    // A refused move raises its own event and leaves the position alone. The next one succeeds
    // although its first cell is one the fighter already covers, so a fighter does not block
    // itself.
    wide->MoveTo({4, 0});
    wide->MoveTo({1, 0});
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(wide->Position, Index2(1, 0));
}

TEST(Movement, TwoEnemiesPushedInALineMoveTogetherWhenTheFrontOneComesFirst) {
    for (const bool frontFirst : {true, false}) {
        Board3 b;
        auto front = b.Make("front", {}, {1, 0});
        auto rear = b.Make("rear", {}, {0, 0});
        // The board's list is the same in both rounds; the order of the paths is what varies.
        EnemyList onBoard{front, rear};
        b.board.FightersOnBoard = [&] { return onBoard; };
        std::vector<std::shared_ptr<FighterMovementPath>> paths;
        auto frontPath = std::make_shared<FighterMovementPath>(front.get(), Index2{2, 0});
        auto rearPath = std::make_shared<FighterMovementPath>(rear.get(), Index2{2, 0});
        if (frontFirst) {
            paths = {frontPath, rearPath};
        } else {
            paths = {rearPath, frontPath};
        }
        EffectMove::ProcessFighterPaths(paths);
        EXPECT_EQ(front->Position, Index2(3, 0));
        // Paths advance one step each in turn, and a blocked step is lost. With the rear first,
        // its step to {1, 0} meets the front one, which then moves to {2, 0}; in the second turn
        // the rear reaches {1, 0} and the front {3, 0}. Had each path run to its end at once, the
        // rear would have stayed at {0, 0}.
        EXPECT_EQ(rear->Position, frontFirst ? Index2(2, 0) : Index2(1, 0)) << frontFirst;
    }
}

TEST(Movement, APushAimedAtAnEnemyMovesItOrBumpsAgainstWhatStandsInItsWay) {
    // The same one-cell push, carried by a card whose effects strike what its shape covers and by a
    // movement component. Each is first weighed at another cell, as the area under a pointer is.
    const struct {
        const char* name;
        Index2 offset;
        Index2 at;
        // Where the bystander stands. Without a value it is put at {0, 2}, a cell that no row
        // pushes into.
        std::optional<Index2> blocker;
        Index2 after;
        int refusals;
    } cases[] = {
        {"right", {1, 0}, {2, 1}, {}, {3, 1}, 0},
        {"left", {-1, 0}, {2, 1}, {}, {1, 1}, 0},
        {"down", {0, 1}, {2, 1}, {}, {2, 2}, 0},
        {"up", {0, -1}, {2, 1}, {}, {2, 0}, 0},
        {"off the edge", {1, 0}, {4, 1}, {}, {4, 1}, 1},
        {"into another enemy", {1, 0}, {2, 1}, Index2{3, 1}, {2, 1}, 1},
    };
    const auto cell = [] { return std::make_shared<Shape>(1, 1, Index2{}, std::vector<Index2>{{0, 0}}); };
    for (const bool throughMovement : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (throughMovement ? " (movement component)" : " (card)"));
            auto move = std::make_shared<MoveEffectData>();
            // One entry, for the single cell of the shape, with the offset under test. Both ways
            // of carrying the push share this data, so a difference in outcome can come just from
            // the carrier.
            move->moves = {{{0, 0}, c.offset}};
            std::shared_ptr<AbilityContentData> record;
            if (throughMovement) {
                auto component = std::make_shared<MovementComponentData>();
                component->moveShapeData = cell();
                component->moveEffectData = move;
                record = std::make_shared<AbilityContentData>();
                record->abilityID = "shove";
                record->abilityComponents.push_back(component);
            } else {
                record = ShapeAbility("shove", cell(), move);
            }
            BattleSetup setup;
            setup.allies = {Fighter("a1", CachedFighterType::Ally)};
            setup.waves = {
                {Fighter("pushed", CachedFighterType::Fighter, {}, {}, c.at),
                 Fighter("bystander", CachedFighterType::Fighter, {}, {}, c.blocker.value_or(Index2{0, 2}))}};
            BattleRig rig(setup);
            rig.battle->StartBattle();
            rig.battle->Update();
            auto* user = rig.battle->CurrentAllies()[0].get();
            auto* pushed = (*rig.battle->CurrentEnemies())[0].get();
            int refusals = 0;
            pushed->OnFailedMoveTo.Add([&](Index2) { ++refusals; });
            auto ability = std::make_shared<Ability>(user, record, false);
            // The answer is ignored; the call is made for what it might leave behind. In rows
            // without a blocker the bystander stands on this cell, so a target remembered from
            // here would move it and fail the last check.
            ability->IsValidUse(*rig.battle, user, {0, 2});
            ability->Use(*rig.battle, user, c.at);
            EXPECT_EQ(pushed->Position, c.after);
            EXPECT_EQ(refusals, c.refusals);
            EXPECT_EQ((*rig.battle->CurrentEnemies())[1]->Position, c.blocker.value_or(Index2{0, 2}))
                << "nobody else moves";
        }
    }
}

TEST(MercyRule, MovesARepeatedPickWithTheRightChance) {
    Board3 b;
    auto a = b.Make("a");
    auto c = b.Make("c");
    const std::vector<AbstractFighter*> both{a.get(), c.get()};
    // A fixed seed makes the draws, and so the measured share, the same from run to run.
    engine::Random random(11);
    MercyTargetingState mercy;
    AbstractFighter* pick = a.get();
    // Run may change the pick in place, so the caller's pointer has to be read again afterwards.
    mercy.Run(random, pick, both);
    EXPECT_EQ(pick, a.get()) << "a first pick is kept";
    int moved = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        // A new state for each trial: its first run records the pick, and the second is the repeat
        // whose fate is measured. A shared state would carry earlier repeats into the count.
        MercyTargetingState fresh;
        AbstractFighter* first = a.get();
        fresh.Run(random, first, both);
        AbstractFighter* second = a.get();
        fresh.Run(random, second, both);
        moved += second == c.get();
    }
    // About one repeat in ten should move. The tolerance accepts 140 to 260 moves in 2000 trials,
    // over four standard deviations to either side of 200.
    EXPECT_NEAR(moved / 2000.0, 0.1, 0.03);
    // This state is kept through all ten runs, so the pick repeats again and again, but with a
    // single candidate there is nobody to move it to.
    MercyTargetingState lonely;
    const std::vector<AbstractFighter*> alone{a.get()};
    for (int i = 0; i < 10; ++i) {
        AbstractFighter* only = a.get();
        lonely.Run(random, only, alone);
        EXPECT_EQ(only, a.get());
    }
}

}  // namespace
}  // namespace corvel::testing

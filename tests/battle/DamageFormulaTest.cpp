/*
 * Pins the battle's damage arithmetic to exact numbers: whole physical hits, base damage, pierced
 * defense and the crit or glance multiplier. Duel sets up two fighters without a battle and runs
 * the physical effect between them, while DoubleHit repeats the formula in double precision for
 * comparison. The remaining tests call the static functions of EffectDamage directly.
 */
#include <gtest/gtest.h>

#include "BattleBuilder.h"
#include "battle/effects/Effect.h"
#include "battle/fighters/EnemyFighter.h"

namespace corvel::testing {
namespace {

// The board, services and random generator are declared ahead of the fighters because members are
// initialized in declaration order and both fighters receive the board's address and the services.
// Moving the fighters up would hand them members that are not yet constructed.
struct Duel {
    explicit Duel(Stats attacker, Stats defender)
        : source(*Fighter("s", CachedFighterType::Fighter, attacker), &board, nullptr, services),
          target(*Fighter("t", CachedFighterType::Fighter, defender), &board, nullptr, services) {}

    std::int32_t Hit(float damMod) {
        EffectPhysicalDamage effect;
        effect.SetData(Physical(damMod));
        DamageType kind = DamageType::None;
        return effect.CalculateEffectDamage(random, source, target, kind);
    }

    Board board{5, 3};
    BattleServices services;
    engine::Random random{3};
    EnemyFighter source;
    EnemyFighter target;
};

/// The same steps in double precision, to show where it parts from the battle's arithmetic.
std::int32_t DoubleHit(double attack, double defense, double roll) {
    // This equals defense / (attack + defense), the share of the 90% reduction that applies. For
    // 35 against 70 it is 2/3, so the base is 35 x (1 - 0.6) = 14 and a crit gives 21. The attack
    // must not be zero.
    const double t = 1.0 - 1.0 / (defense / attack + 1.0);
    // Dividing by the attack and multiplying it back cancels on paper but not in rounding, so
    // simplifying the expression could change which rows differ.
    const double base = ((attack + (-0.9 * attack) * t) / attack) * attack;
    return static_cast<std::int32_t>(roll * (1.0 * base));
}

TEST(DamageFormula, IsSinglePrecisionInTheStatedOrder) {
    // Sure crits (x1.5): luck 0 on both sides puts the threshold at 3266 chance points.
    const struct {
        std::int32_t attack, defense;
        float damMod;
        std::int32_t hit;
        bool doubleDiffers;
    } cases[] = {
        {35, 70, 1.f, 21, true},
        {65, 130, 1.f, 39, true},
        {4, 50, 1.f, 1, true},
        {95, 190, 1.f, 57, true},
        {1000, 1000, 1.f, 825, false},
        {101, 10, 1.5f, 213, false},  // A = (int)(1.5 x 101) = 151 before the formula
    };
    for (const auto& row : cases) {
        // The crit chance equals the threshold, which leaves no excess to push the multiplier
        // above 1.5. A new Duel for each row also restarts the random generator from the same
        // seed.
        Duel duel({.health = 100, .physicalAttack = row.attack, .critChance = 3266},
                  {.health = 100, .physicalDefense = row.defense});
        EXPECT_EQ(duel.Hit(row.damMod), row.hit) << row.attack << " vs " << row.defense;
        // The scaled attack is cut to an integer before it enters the formula, as in the battle,
        // so that precision is the one difference left between the two results.
        const double attack = static_cast<std::int32_t>(row.damMod * static_cast<float>(row.attack));
        // The cast truncates, so a product a hair under 21 becomes 20. Rows marked false show that
        // double precision often agrees, which is why the sensitive rows must stay in the table.
        EXPECT_EQ(DoubleHit(attack, row.defense, 1.5) != row.hit, row.doubleDiffers) << row.attack;
    }
}

TEST(DamageFormula, BaseDamageTableAndPiercedDefense) {
    const struct {
        std::int32_t attack, defense;
        float base;
    } cases[] = {{1000, 1000, 550.f}, {0, 50, 0.f}, {208, 260, 104.f}, {5, 10, 2.00000024f}};
    for (const auto& row : cases) {
        EXPECT_FLOAT_EQ(EffectDamage::CalculateBaseDamage(row.attack, row.defense), row.base) << row.attack;
    }
    // Piercing takes defense down to 10 at the lowest: 15 - 20 stops at 10, while 100 - 20 gives
    // 80. A defense already under 10 is kept, so 5 stays 5.
    EXPECT_EQ(EffectDamage::CalculatePiercedDefense(15, 20), 10);
    EXPECT_EQ(EffectDamage::CalculatePiercedDefense(5, 20), 5);
    EXPECT_EQ(EffectDamage::CalculatePiercedDefense(100, 20), 80);
    // A plain subtraction would overflow here; the lowest integer has to come back unchanged.
    EXPECT_EQ(EffectDamage::CalculatePiercedDefense(std::numeric_limits<std::int32_t>::min(), 5),
              -2147483648);
}

TEST(DamageFormula, LuckDecidesCritOrGlanceAndExcessChanceRaisesTheMultiplier) {
    engine::Random random(1);
    Board board(5, 3);
    BattleServices services;
    auto make = [&](Stats stats) {
        return std::make_shared<EnemyFighter>(*Fighter("f", CachedFighterType::Fighter, stats), &board,
                                              nullptr, services);
    };
    // Luck 100 against 50: base 0.17, threshold (int)(0.83 / 0.0003) = 2766; 3000 chance crits with an
    // excess of 234, adding 0.0702 to 1.5.
    auto lucky = make({.luck = 100, .critChance = 3000});
    auto target = make({.luck = 50});
    DamageType kind = DamageType::None;
    EXPECT_FLOAT_EQ(EffectDamage::CalculateCritOrGlanceMod(random, *lucky, *target, kind), 1.5702f);
    EXPECT_EQ(kind, DamageType::Crit);
    // A glance never leaves 0.1 ... 0.95.
    auto unlucky = make({.luck = 1});
    auto dodger = make({.luck = 1000000});
    // The variable still holds Crit from the check above, so the Glance expected next proves that
    // the call writes its output argument.
    EXPECT_FLOAT_EQ(EffectDamage::CalculateCritOrGlanceMod(random, *unlucky, *dodger, kind), 0.1f);
    EXPECT_EQ(kind, DamageType::Glance);
}

}  // namespace
}  // namespace corvel::testing

/*
 * Pins the numbers and failures of the stat records, from a single scaled value up to whole
 * fighters and battle waves. The scaling rule checked first returns later, because equipment
 * totals and fighter health rest on it. The tests share no fixture and build their records on the
 * spot, so none depends on another having run. Equipment is found through a lambda that counts its
 * calls, which is how a remembered total is told from a recalculated one.
 */
#include <gtest/gtest.h>

#include "data/battle/AbilityRecords.h"
#include "data/battle/BattleRecords.h"
#include "data/battle/FighterRecords.h"
#include "data/battle/Stats.h"

namespace corvel {
namespace {

// The rows fit base x (1 + 0.02 x (level - 1)), cut to a whole number: 100 at level 11 gives 120.
// For 5 at level 91 the exact result is 14, yet the single-precision path returns 13, so swapping
// one function for the other changes stats. Levels below 1 leave the base as it is instead of
// shrinking it, a negative base grows away from zero, and the largest int stays put instead of
// overflowing.
TEST(LevelScaling, SingleAndMixedPrecisionDifferWhereTheyShould) {
    const struct {
        std::int32_t base, level, single, mixed;
    } cases[] = {
        {100, 11, 120, 120}, {5, 91, 13, 14}, {30, 56, 62, 63}, {-10, 11, -12, -12},
        {7, 1, 7, 7},        {7, 0, 7, 7},    {7, -3, 7, 7},    {2147483647, 1000, 2147483647, 2147483647}};
    for (const auto& row : cases) {
        EXPECT_EQ(BaseStatData::CalcStatValue(row.base, row.level), row.single)
            << row.base << " at " << row.level;
        EXPECT_EQ(FighterStatData::EvalBaseLevelStat(row.base, row.level), row.mixed)
            << row.base << " at " << row.level;
    }
    // Level 0 is kept as given and not raised to 1, although the stat comes out as it would at
    // level 1.
    const auto atZero = FighterStatData::FromBaseStatData(BaseStatData{.baseHealth = 9}, 0);
    EXPECT_EQ(atZero.GetLevel(), 0);
    EXPECT_EQ(atZero.GetStat(StatType::Health), 9);
}

TEST(Stats, UnknownStatsFailWithTheirMessages) {
    EXPECT_THROW(BaseStatData{}.GetBaseStatValue(StatType::None), std::logic_error);
    try {
        // The value 15 has no stat behind it, and the message carries that number. FAIL is reached
        // only if GetStat returns normally.
        FighterStatData{}.GetStat(static_cast<StatType>(15));
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Uncovered enum : 15");
    }
    EXPECT_EQ(EquipmentSlotDisplayName(EquipmentSlotType::Waist), "Belt");
    EXPECT_THROW(EquipmentSlotDisplayName(static_cast<EquipmentSlotType>(13)), std::out_of_range);
}

TEST(Stats, FromDictionaryTakesTheFirstSixStatsAndTheLow32Bits) {
    std::map<StatType, std::int64_t> stats;
    for (StatType stat : AllStats()) stats[stat] = 5;
    // 2^32 + 3 loses everything above its low 32 bits, so the health read back is 3 and no range
    // error is raised.
    stats[StatType::Health] = (std::int64_t{1} << 32) + 3;
    const auto base = BaseStatData::FromDictionary(stats);
    EXPECT_EQ(base.baseHealth, 3);
    EXPECT_EQ(base.baseLuck, 5);
    EXPECT_EQ(base.basePhysicalPierce, 0);
    EXPECT_EQ(base.baseGlanceMitigation, 0);
}

TEST(EquippableSlots, LooksUpPiecesRemembersTotalsAndComparesBySlot) {
    int lookups = 0;
    const EquipmentLookup lookup = [&](const std::string& id) -> std::optional<EquipmentPiece> {
        ++lookups;
        if (id == "chest")
            return EquipmentPiece{"chest", EquipmentSlotType::Chest, BaseStatData{.baseHealth = 100}};
        return std::nullopt;
    };
    // Only one of the four entries takes a slot: an empty id, an id the lookup doesn't know and a
    // missing id are dropped without an error. The slot comes from the piece that was found and
    // not from the position in the list, so the third entry lands in Chest.
    const EquippableSlots slots({std::string(), std::string("unknown"), std::string("chest"), std::nullopt},
                                lookup);
    ASSERT_EQ(slots.EquipmentSlots().size(), 1u);
    EXPECT_EQ(*slots.GetEquipmentID(EquipmentSlotType::Chest), "chest");
    EXPECT_EQ(slots.GetEquipmentID(EquipmentSlotType::Head), nullptr);

    EXPECT_EQ(slots.GetStatTotal(StatType::Health, 11, lookup), 120);
    const int afterFirst = lookups;
    EXPECT_EQ(slots.GetStatTotal(StatType::Health, 11, lookup), 120);
    EXPECT_EQ(lookups, afterFirst) << "the total is remembered";
    // A total remembered for level 11 must not answer for level 21, where 100 scales to 140 and
    // not 120. GetEquipmentStat takes no level and gives the unscaled 100.
    EXPECT_EQ(slots.GetStatTotal(StatType::Health, 21, lookup), 140);
    EXPECT_EQ(slots.GetEquipmentStat(StatType::Health, lookup), 100);

    // Two pieces for the same slot are refused instead of the later one replacing the earlier.
    EXPECT_THROW(EquippableSlots({std::string("chest"), std::string("chest")}, lookup),
                 std::invalid_argument);

    EquippableSlots a, b, c;
    a.SetEquipmentID(EquipmentSlotType::Head, "A");
    b.SetEquipmentID(EquipmentSlotType::Head, "A");
    // The same id under another slot makes the sets unequal, so comparing the ids alone would not
    // be enough.
    c.SetEquipmentID(EquipmentSlotType::Neck, "A");
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a == c);
}

TEST(EquipmentSlotsStats, SumsSlotsAtLevelOne) {
    EquipmentSlotsStats stats;
    EXPECT_EQ(stats.GetStatTotal(StatType::Luck), 0);
    stats.SetSlotStats(EquipmentSlotType::Ring, BaseStatData{.baseLuck = 4});
    stats.SetSlotStats(EquipmentSlotType::Back, BaseStatData{.baseLuck = 6});
    EXPECT_EQ(stats.GetStatTotal(StatType::PhysicalAttack), 0);
    EXPECT_EQ(stats.GetStatsForSlot(EquipmentSlotType::Ring)->GetLevel(), 1);
    EXPECT_EQ(EquipmentSlotsStats{}.GetStatTotal(StatType::Luck), 0);
    EquipmentSlotsStats fresh;
    fresh.SetSlotStats(EquipmentSlotType::Ring, BaseStatData{.baseLuck = 4});
    fresh.SetSlotStats(EquipmentSlotType::Back, BaseStatData{.baseLuck = 6});
    // The slots hold level 1 stats, where scaling adds nothing, so the sum is plainly 4 + 6 = 10.
    EXPECT_EQ(fresh.GetStatTotal(StatType::Luck), 10);
    EXPECT_THROW(fresh.GetStatTotal(StatType::None), std::out_of_range);
}

// Builds a modifier from the three fields these checks depend on; the others keep their defaults.
StatModifier Modifier(StatType stat, float value, ModifierImplementor type) {
    StatModifier modifier;
    modifier.stat = stat;
    modifier.value = value;
    modifier.modType = type;
    return modifier;
}

TEST(StatModifiers, ApplyAndSign) {
    auto add = Modifier(StatType::PhysicalAttack, 5, ModifierImplementor::AddStatModifier);
    EXPECT_FLOAT_EQ(add.GetStatModifierType()->Apply(100), 105);
    EXPECT_TRUE(add.GetStatModifierType()->IsPositive());
    EXPECT_EQ(add.GetStatModifierType(), add.GetStatModifierType()) << "built once and shared";
    // A factor counts as positive only above 1: 0.9 takes 100 down to 90, and a factor of exactly
    // 1 changes nothing, so neither is positive.
    auto multiply = Modifier(StatType::PhysicalAttack, 0.9f, ModifierImplementor::MultiplyStatModifier);
    EXPECT_FLOAT_EQ(multiply.GetStatModifierType()->Apply(100), 90);
    EXPECT_FALSE(multiply.GetStatModifierType()->IsPositive());
    EXPECT_FALSE(MultiplyStatModifier(StatType::Luck, 1.f).IsPositive());

    auto modifier = add.CreateStatMod();
    // Deactivating the source first shows that a copy starts active and does not inherit the state
    // of what it was copied from.
    modifier->Deactivate();
    EXPECT_TRUE(modifier->Copy()->IsActive());

    auto broken = Modifier(StatType::Luck, 1, static_cast<ModifierImplementor>(7));
    try {
        broken.CreateStatMod();
        FAIL();
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Modifier Type 7 has not been set up yet.");
    }
}

TEST(FighterRecords, DefaultsAndContentFighters) {
    const CachedFighterData cached;
    EXPECT_EQ(cached.displayName, "blank");
    EXPECT_EQ(cached.shape->width, 1);
    EXPECT_TRUE(cached.shape->indexes.empty());

    auto fighterTemplate = std::make_shared<FighterTemplateData>();
    fighterTemplate->fighterTemplateID = "goblin";
    fighterTemplate->displayName = "Goblin";
    fighterTemplate->baseStats.baseHealth = 5;
    ContentFighterData content;
    // Level 91 with base health 5 is the case where the two scaling paths part: TotalHealth gives
    // 13 like the single-precision one, while FighterStats gives 14 like the mixed one.
    content.level = 91;
    content.SetCachedTemplate(fighterTemplate);
    EXPECT_EQ(content.TemplateID(), "goblin");
    EXPECT_EQ(content.TotalHealth(), 13);
    EXPECT_EQ(content.FighterStats()->GetStat(StatType::Health), 14);
    EXPECT_EQ(content.DisplayName(), "Goblin");
    EXPECT_THROW(content.SetCurrentHealth(3), std::logic_error);
    EXPECT_THROW(content.SetShape(nullptr), std::logic_error);

    const std::string contentType = "content";
    EXPECT_NE(std::dynamic_pointer_cast<ContentFighterData>(MakeFighterDataForType(&contentType)), nullptr);
    // A null type is a valid input and selects the cached record, whereas a name the factory
    // doesn't know throws.
    EXPECT_NE(std::dynamic_pointer_cast<CachedFighterData>(MakeFighterDataForType(nullptr)), nullptr);
    const std::string unknown = "robot";
    EXPECT_THROW(MakeFighterDataForType(&unknown), std::invalid_argument);

    CachedCharacterData hero;
    hero.characterStats[StatType::PhysicalAttack] = 40;
    // Health is stored here as 9 but still reads as 0, so this getter does not report it. A stat
    // that was never stored also reads as 0 and does not throw.
    hero.characterStats[StatType::Health] = 9;
    EXPECT_EQ(hero.GetCharacterStatValue(StatType::PhysicalAttack), 40);
    EXPECT_EQ(hero.GetCharacterStatValue(StatType::MagicDefense), 0);
    EXPECT_EQ(hero.GetCharacterStatValue(StatType::Health), 0);
}

TEST(BattleRecords, CountDistinctEnemiesOverWaves) {
    BattleContentData content;
    EXPECT_EQ(content.NumEnemies(), 0);
    auto shared = std::make_shared<CachedFighterData>();
    content.waves.push_back(std::make_shared<BattleWaveData>(
        std::vector<std::shared_ptr<IFighterData>>{shared, std::make_shared<CachedFighterData>()}));
    content.waves.push_back(
        std::make_shared<BattleWaveData>(std::vector<std::shared_ptr<IFighterData>>{shared}));
    // The two waves hold three entries, but the shared fighter counts once. The two default-built
    // records still count separately, so equal contents do not merge them.
    EXPECT_EQ(content.NumEnemies(), 2);
    const AbilityContentData ability;
    EXPECT_EQ(ability.abilityID, "dud");
    EXPECT_EQ(ability.displayName, "AbilityNameHere");
    EXPECT_EQ(ability.coolDown, 1);
    const RandomTargetingData random;
    EXPECT_EQ(random.maxTargets, 1);
    EXPECT_TRUE(random.allowDuplicateTargets);
    EXPECT_EQ(random.teamTarget, TeamTargetType::Opponent);
}

}  // namespace
}  // namespace corvel

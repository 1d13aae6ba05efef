/*
 * Checks how an ally's stats, abilities and equipment follow from its ranks and the codex records,
 * and how a character's power level is rated. The fixture loads one ally and one helm into the
 * codex as JSON, and its helper makes an ally at chosen ranks that wears the helm. The tests then
 * read results from such allies, or rate a character whose stats are filled in by hand. The
 * records are in place before a test body runs, because the expected numbers are worked out from
 * them.
 */
#include <gtest/gtest.h>

#include "data/DataFixture.h"
#include "data/formulas/PowerLevel.h"
#include "data/inventory/AllyItem.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "foundation/json/JsonUtilFacade.h"

namespace corvel {
namespace {

class AllyItemTest : public testing::DataTest {
protected:
    AllyItemTest() {
        // Three shard ranks and two training ranks; the race ability of rank 2 replaces that of rank 1.
        Codex::AllyBook().Load(R"({"brann": {"itemType": "Ally", "itemID": "brann",
            "baseStats": {"baseHealth": 100, "basePhysicalAttack": 10, "baseMagicAttack": 14},
            "shardRankProgression": [
                [{"__serializedType": "APE_Ability", "abilitySlot": 1, "abilityID": "stone-skin"},
                 {"__serializedType": "APE_Stat", "statType": "Health", "value": 0.1}],
                [{"__serializedType": "APE_Ability", "abilitySlot": 1, "abilityID": "iron-skin"},
                 {"__serializedType": "APE_Stat", "statType": "Health", "value": 0.05}],
                [{"__serializedType": "APE_Ability", "abilitySlot": 4, "abilityID": "avalanche"}]],
            "trainingRankProgression": [
                {"lesserSealID": "l1", "progressionEffects": [
                    {"__serializedType": "APE_Stat", "statType": "PhysicalAttack", "value": 0.25}]},
                {"lesserSealID": "l2", "progressionEffects": [
                    {"__serializedType": "APE_Stat", "statType": "MagicAttack", "value": 0.25}]}]}})");
        Codex::EquipmentBook().Load(R"({"helm": {"itemType": "Equipment", "itemID": "helm",
            "equipmentSlotType": "Head", "baseStats": {"baseHealth": 20}}})");
    }

    // The helm's id goes into the Head slot of every ally made here, whether or not an inventory
    // holds a helm, so bonus and total stats include its 20 health.
    std::shared_ptr<AllyItem> Ally(int shardRank, int trainingRank, int level = 1) {
        AllyStateData state;
        state.itemRef = ItemContentRef(ItemType::Ally, "brann");
        state.quantity = 1;
        state.shardRank = shardRank;
        state.trainingRank = trainingRank;
        state.level = level;
        state.equipmentSlots.SetEquipmentID(EquipmentSlotType::Head, "helm");
        return MakeItem<AllyItem>(state);
    }
};

TEST_F(AllyItemTest, RanksApplyTheirEntriesInOrderAndLaterAbilitiesReplaceEarlierOnes) {
    // Shard rank 2 applies the first two lists: iron-skin overwrites stone-skin in slot 1, while
    // the health percentages add up, 0.1 + 0.05. Avalanche sits in the third list and stays out.
    const auto ally = Ally(2, 0);
    EXPECT_EQ(ally->Abilities(), (std::map<AbilitySlot, std::string>{{AbilitySlot::Race, "iron-skin"}}));
    const auto& percents = ally->AllyProgressionResults().statsPercents;
    EXPECT_FLOAT_EQ(percents.at(StatType::Health), 0.15f);
    EXPECT_FLOAT_EQ(percents.at(StatType::PhysicalAttack), 0.25f) << "training rank 0 has the first entry";
    // Magic attack comes with the second training entry. At rank 0 it must still be present as
    // zero, since at() throws for a missing key.
    EXPECT_EQ(percents.at(StatType::MagicAttack), 0.0f);
    EXPECT_EQ(percents.size(), 15u) << "every stat, None included";
    // Training ranks count from zero: rank 0 takes the first entry and rank 1 both. Rank 2 lies
    // past the end of the two entries and still gives 0.25 instead of failing.
    EXPECT_FLOAT_EQ(Ally(0, 2)->AllyProgressionResults().statsPercents.at(StatType::MagicAttack), 0.25f);
    EXPECT_TRUE(Ally(0, 0)->Abilities().empty());
}

TEST_F(AllyItemTest, TheRankBonusRoundsHalvesToEvenOnTheLevelValue) {
    const auto ally = Ally(2, 1);
    EXPECT_EQ(ally->GetBaseStatValue(StatType::Health), 115);         // 100 + 15
    // 2.5 and 3.5 both lie halfway, so the pair pins the rounding: always rounding halves up would
    // give 13 here, and cutting the fraction off would give 17 for magic attack.
    EXPECT_EQ(ally->GetBaseStatValue(StatType::PhysicalAttack), 12);  // 10 + 2.5, to 2
    EXPECT_EQ(ally->GetBaseStatValue(StatType::MagicAttack), 18);     // 14 + 3.5, to 4
    // The helm counts as bonus and stays out of the base value, so the total is 115 + 20.
    EXPECT_EQ(ally->GetBonusStatValue(StatType::Health), 20);
    EXPECT_EQ(ally->GetTotalStat(StatType::Health), 135);
}

TEST_F(AllyItemTest, ANewStateForgetsTheOldRanksResults) {
    const auto ally = Ally(1, 0);
    // This read at rank 1 has to come before SetData: it gives the ally a result it could wrongly
    // keep. A kept result would have no CapStone entry, and the last at() would throw.
    EXPECT_EQ(ally->Abilities().at(AbilitySlot::Race), "stone-skin");
    auto state = ally->GetData();
    state->shardRank = 3;
    ally->SetData(*state);
    EXPECT_EQ(ally->Abilities().at(AbilitySlot::CapStone), "avalanche");
}

TEST_F(AllyItemTest, EquipmentAtASlotIsTheHeldItemOrNone) {
    Inventory inventory;
    const auto ally = Ally(0, 0);
    // The slot already names the helm, but the id alone is not enough: the item must be in the
    // inventory that is passed in.
    EXPECT_EQ(ally->GetEquipmentAtSlot(EquipmentSlotType::Head, inventory), nullptr) << "not held";
    inventory.AddItem(
        MakeItem<EquipmentItem>(EquipmentStateData(ItemContentRef(ItemType::Equipment, "helm"), {}, 1)));
    EXPECT_NE(ally->GetEquipmentAtSlot(EquipmentSlotType::Head, inventory), nullptr);
    EXPECT_EQ(ally->GetEquipmentAtSlot(EquipmentSlotType::Neck, inventory), nullptr);
}

TEST_F(AllyItemTest, ACharacterIsRatedWithTheEquipmentTheCodexKnows) {
    // Health 60, attacks 10 and 12, defences 4 and luck 100 at level 1 rate 10 + 2 + 12 + 7 = 31.
    CharacterData hero;
    hero.level = 1;
    hero.stats =
        StatMap{{StatType::Health, 60},         {StatType::PhysicalAttack, 10}, {StatType::MagicAttack, 12},
                {StatType::PhysicalDefense, 4}, {StatType::MagicDefense, 4},    {StatType::Luck, 100}};
    EXPECT_EQ(PowerLevel::CalculatePowerLevelForCharacterVisual(hero), 31);
    hero.equipmentSlots.SetEquipmentID(EquipmentSlotType::Head, "helm");
    // The codex has no record of these boots, so they must add nothing to the rating and must not
    // make it fail.
    hero.equipmentSlots.SetEquipmentID(EquipmentSlotType::Feet, "lost-boots");
    EXPECT_EQ(PowerLevel::CalculatePowerLevelForCharacterVisual(hero), 31 + 3) << "20 health rates 3.33";
    const auto helm = Codex::EquipmentBook().Lookup("helm");
    // Rated alone, the helm gives the same 3 that it adds to the hero.
    EXPECT_EQ(MakeItem<EquipmentItem>(EquipmentStateData(helm->GetItemRef(), {}, 1))->PowerLevel(), 3);
}

}  // namespace
}  // namespace corvel

/*
 * Turns stats into one rating number. The ratings computed here all go through FromLevelStats:
 * base stats are first scaled to a level, then weighed in single precision and rounded once. A
 * character's total adds such whole numbers, one for its own stats and one for each known piece of
 * equipment.
 */
#include "data/formulas/PowerLevel.h"

#include <algorithm>

#include "data/character/CharacterData.h"
#include "data/codex/Codex.h"
#include "data/formulas/Numbers.h"
#include "data/inventory/AllyItem.h"
#include "data/items/ItemContentRecords.h"

namespace corvel {

// Health 600, attacks 100 and 80, defenses 40 and 60 and luck 100 give 25, then 125, 132 and 232;
// only the larger attack counts.
std::int64_t PowerLevel::FromLevelStats(const PowerLevelStats& stats) {
    const float defense =
        static_cast<float>(WrappingAdd32(stats.magicDefense, stats.physicalDefense)) * 0.25f;
    const float attack = defense + static_cast<float>(std::max(stats.physicalAttack, stats.magicAttack));
    const float luck = static_cast<float>(stats.luck) * 0.07f + attack;
    const float total = static_cast<float>(stats.health) / 6.0f + luck;
    // A half goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    return RoundHalfEvenToInt64(static_cast<double>(total));
}

std::int64_t PowerLevel::CalculatePowerLevelFromBaseStats(const BaseStatData& stats, std::int32_t level) {
    // The values are matched by position, so their order must stay that of the fields in
    // PowerLevelStats.
    return FromLevelStats(
        {stats.CalcStatValue(StatType::Health, level), stats.CalcStatValue(StatType::PhysicalAttack, level),
         stats.CalcStatValue(StatType::PhysicalDefense, level),
         stats.CalcStatValue(StatType::MagicAttack, level),
         stats.CalcStatValue(StatType::MagicDefense, level), stats.CalcStatValue(StatType::Luck, level)});
}

std::int64_t PowerLevel::CalculateBasePowerLevelForAllyContent(const AllyContentData& ally) {
    return CalculatePowerLevelFromBaseStats(ally.baseStats, 0);
}

std::int64_t PowerLevel::CalculateBasePowerLevelForEquipment(const EquipmentContentData& equipment,
                                                             std::int32_t level) {
    return CalculatePowerLevelFromBaseStats(equipment.baseStats, level);
}

std::int64_t PowerLevel::CalculatePowerLevelForAlly(const AllyItem& ally) {
    return ally.PowerLevel();
}

std::int64_t PowerLevel::CalculatePowerLevelForCharacterVisual(const ICharacterVisualData& character) {
    const auto level = character.GetLevel();
    auto total = CalculatePowerLevelFromBaseStats(BaseStatData::FromDictionary(character.GetStats()), level);
    // Each piece is rounded before it is added, so two pieces of 2.5 add 4, not 5.
    for (const auto& [slot, equipmentID] : character.GetEquippableSlots()) {
        if (const auto equipment = Codex::EquipmentBook().Lookup(equipmentID))
            total = WrappingAdd64(total, CalculateBasePowerLevelForEquipment(*equipment, level));
    }
    return total;
}

}  // namespace corvel

/*
 * Builds an ally's stats in layers: the content's base value, that value scaled to the level, the
 * ranks' percentage on top, and last the bonus of worn equipment. The rank grants are worked out
 * once from the content and the two ranks, then cached until SetData brings a new state. The
 * content is looked up on each call, and the layers that read it throw when the codex has none.
 */
#include "data/inventory/AllyItem.h"

#include <stdexcept>

#include "data/codex/ItemBook.h"
#include "data/formulas/Numbers.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"

namespace corvel {

void AllyItem::SetData(const AllyStateData& data) {
    AbstractItem::SetData(data);
    // References handed out earlier by AllyProgressionResults or Abilities dangle from here on.
    allyProgressionResults.reset();
}

std::shared_ptr<const AllyContentData> AllyItem::RequiredContent() const {
    auto content = ItemContentData();
    if (!content) throw std::logic_error("The codex has no ally " + ItemRef().ToString());
    return content;
}

const AllyProgressionResults& AllyItem::AllyProgressionResults() const {
    if (!allyProgressionResults)
        allyProgressionResults.emplace(*RequiredContent(), ShardRank(), TrainingRank());
    return *allyProgressionResults;
}

std::int32_t AllyItem::GetContentStatValue(StatType stat) const {
    return RequiredContent()->baseStats.GetBaseStatValue(stat);
}

std::int32_t AllyItem::GetCurrentLevelStatValue(StatType stat) const {
    return RequiredContent()->baseStats.CalcStatValue(stat, Level());
}

std::int32_t AllyItem::GetBaseStatValue(StatType stat) const {
    const std::int32_t value = GetCurrentLevelStatValue(stat);
    const auto& percents = AllyProgressionResults().statsPercents;
    const auto found = percents.find(stat);
    const float fraction = found == percents.end() ? 0.0f : found->second;
    // A fraction of 0.25 on a level value of 10 is 2.5, which rounds to 2 and gives 12; on 14 it
    // is 3.5, which rounds to 4 and gives 18.
    const float bonus = fraction * static_cast<float>(value);
    return WrappingAdd32(value, static_cast<std::int32_t>(RoundHalfEvenToInt64(static_cast<double>(bonus))));
}

std::int32_t AllyItem::GetBonusStatValue(StatType stat) const {
    return EquipmentSlots().GetStatTotal(stat, Level(), ItemBook::Equipment());
}

std::int32_t AllyItem::GetTotalStat(StatType stat) const {
    return WrappingAdd32(GetBaseStatValue(stat), GetBonusStatValue(stat));
}

std::shared_ptr<EquipmentItem> AllyItem::GetEquipmentAtSlot(EquipmentSlotType slot,
                                                            const Inventory& inventory) const {
    const auto* id = EquipmentSlots().GetEquipmentID(slot);
    if (!id || id->empty()) return nullptr;
    return inventory.GetItem<EquipmentItem>(*id);
}

}  // namespace corvel

/*
 * Stat totals are worked out on demand from base values and modifiers in the order they were
 * added, then cached until a modifier comes or goes or the base stats are replaced.
 */
#include "battle/buffs/StatModifierGroup.h"

#include "data/battle/BattleNumbers.h"

namespace corvel {

void StatModifierGroup::SetOriginalStats(const FighterStatData& stats) {
    originalStats = stats.ToStatCollection();
    cachedStats.clear();
}

void StatModifierGroup::AddStatModifier(std::shared_ptr<AbstractStatModifier> modifier) {
    if (!modifier) return;
    cachedStats.erase(modifier->Stat());
    statModifiers.push_back(std::move(modifier));
}

std::int32_t StatModifierGroup::GetStat(StatType stat) {
    // An ended buff only marks its modifier inactive, so this read is where it is dropped. The
    // whole cache goes with it, as any stat may be affected.
    if (std::erase_if(statModifiers, [](const auto& modifier) { return !modifier->IsActive(); }) > 0) {
        cachedStats.clear();
    }
    if (auto it = cachedStats.find(stat); it != cachedStats.end()) return it->second;
    const auto base = originalStats.find(stat);
    // A stat without a base value starts from 0 and can still be modified.
    float value = base == originalStats.end() ? 0.f : static_cast<float>(base->second);
    for (const auto& modifier : statModifiers) {
        if (modifier->Stat() == stat) value = modifier->Apply(value);
    }
    const std::int32_t total = TruncateToInt32(value);
    cachedStats.emplace(stat, total);
    return total;
}

}  // namespace corvel

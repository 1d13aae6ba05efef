#pragma once

#include <map>
#include <memory>
#include <vector>

#include "data/battle/AbilityRecords.h"
#include "data/battle/Stats.h"

namespace corvel {

/// A fighter's base stats and the modifiers of its stat buffs, turned into the totals that the damage
/// formula reads.
class StatModifierGroup {
public:
    void SetOriginalStats(const FighterStatData& stats);
    void AddStatModifier(std::shared_ptr<AbstractStatModifier> modifier);
    /// The base value with every active modifier of the stat applied in order, truncated; remembered.
    std::int32_t GetStat(StatType stat);

private:
    std::vector<std::shared_ptr<AbstractStatModifier>> statModifiers;
    std::map<StatType, std::int32_t> originalStats;
    std::map<StatType, std::int32_t> cachedStats;
};

}  // namespace corvel

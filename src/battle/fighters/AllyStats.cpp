/*
 * Two adapters answer stat queries from an ally's base values, one from a content record and one
 * from an inventory item, adding nothing themselves.
 */
#include "battle/fighters/AllyStats.h"

#include "data/inventory/AllyItem.h"
#include "data/items/ItemContentRecords.h"
#include "engine/core/Object.h"

namespace corvel {

AllyFighterStats::AllyFighterStats(std::shared_ptr<const AllyContentData> ally) : ally(std::move(ally)) {
    // The member is tested through this, because the parameter of the same name has been moved
    // from.
    if (!this->ally) throw engine::NullReferenceError("ally");
}

std::int32_t AllyFighterStats::GetTotalStat(StatType stat) const {
    return ally->baseStats.GetBaseStatValue(stat);
}

FormationFighterStats::FormationFighterStats(std::shared_ptr<const AllyItem> ally) : ally(std::move(ally)) {
    if (!this->ally) throw engine::NullReferenceError("ally");
}

std::int32_t FormationFighterStats::GetTotalStat(StatType stat) const {
    return ally->GetBaseStatValue(stat);
}

}  // namespace corvel

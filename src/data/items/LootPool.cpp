/*
 * Names the content fields of loot pools and sums a pool's weights.
 */
#include "data/items/LootPool.h"

#include "data/formulas/Numbers.h"

namespace corvel {

void LootPoolDisplayData::Describe(engine::Fields& fields) {
    fields("show", show);
    fields("name", name);
    fields("assetID", assetID);
}

void WeightedSetQty::Describe(engine::Fields& fields) {
    fields("setID", setID);
    fields("weight", weight);
    fields("quantity", quantity);
}

void WeightedItemPoolData::Describe(engine::Fields& fields) {
    fields("weightedItems", weightedItems);
}

void LootPoolContentData::Describe(engine::Fields& fields) {
    fields("setID", setID);
    fields("display", display);
    fields("setRefs", setRefs);
    fields("itemRefs", itemRefs);
}

// Items of weight 10 and 30 with a set of weight 60 give 100, so the first item's chance is 10 in
// 100. A pool with neither list gives 0, which must not be used as a divisor.
std::int32_t LootPoolContentData::TotalWeight() const {
    std::int32_t total = 0;
    if (itemRefs)
        for (const auto& item : *itemRefs) total = WrappingAdd32(total, item.weight);
    if (setRefs)
        for (const auto& set : *setRefs) total = WrappingAdd32(total, set.weight);
    return total;
}

}  // namespace corvel

#pragma once

#include <cstdint>

#include "data/inventory/AbstractItem.h"
#include "data/items/ItemContentRecords.h"
#include "data/items/ItemStateData.h"

namespace corvel {

/// An ally the player owns: its ranks, its abilities by slot and its stats at its level with the bonuses of
/// its ranks and of the equipment it wears.
class AllyItem final : public AbstractItem<AllyContentData, AllyStateData> {
public:
    std::string_view ClassName() const override { return "AllyItem"; }

    std::int32_t ShardRank() const { return OwnState().shardRank; }
    std::int32_t TrainingRank() const { return OwnState().trainingRank; }
};

}  // namespace corvel

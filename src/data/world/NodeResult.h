#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/items/ItemQtyRef.h"
#include "engine/scene/Fields.h"

namespace corvel {

/// One step of a travel path through an instance, with what the party gained and spent on arriving.
struct NodeResult {
    std::string nodeID;
    std::optional<std::vector<ItemQtyRef>> gainedLoot;
    std::optional<std::vector<ItemQtyRef>> gainedRewards;
    std::optional<std::vector<ItemQtyRef>> spentConsumables;

    NodeResult() = default;
    /// A step onto the node with nothing gained or spent.
    explicit NodeResult(std::string nodeID) : nodeID(std::move(nodeID)) {}

    void Describe(engine::Fields& fields);
};

}  // namespace corvel

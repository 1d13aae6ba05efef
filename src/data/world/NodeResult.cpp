/*
 * Lists a travel step's fields: its node and three item lists, each optional.
 */
#include "data/world/NodeResult.h"

namespace corvel {

void NodeResult::Describe(engine::Fields& fields) {
    fields("nodeID", nodeID);
    fields("gainedLoot", gainedLoot);
    fields("gainedRewards", gainedRewards);
    fields("spentConsumables", spentConsumables);
}

}  // namespace corvel

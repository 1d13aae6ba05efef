/*
 * Describes the fields shared by scroll maps and their nodes; derived records call these versions
 * first, then add their own.
 */
#include "data/world/ScrollMapData.h"

namespace corvel {

void ScrollMapData::Describe(engine::Fields& fields) {
    fields("displayName", displayName);
    fields("assetID", assetID);
}

void ScrollMapNodeData::Describe(engine::Fields& fields) {
    fields("nodeID", nodeID);
    fields("displayName", displayName);
    fields("linkID", linkID);
    fields("positionX", positionX);
    fields("positionY", positionY);
}

}  // namespace corvel

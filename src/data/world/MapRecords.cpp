/*
 * Describes the map, town and unlock records field by field and answers two lookups over them. Map
 * and node records call their base's Describe first, so the shared fields come before their own.
 * The quoted names are the keys of the fields and are separate from the C++ member names, so
 * renaming a member need not touch them.
 */
#include "data/world/MapRecords.h"

namespace corvel {

void WorldNodeData::Describe(engine::Fields& fields) {
    ScrollMapNodeData::Describe(fields);
    fields("nodeType", nodeType);
}

void ProvinceNodeData::Describe(engine::Fields& fields) {
    ScrollMapNodeData::Describe(fields);
    fields("questsRequired", questsRequired);
    fields("nodeType", nodeType);
}

void ProvinceContentData::Describe(engine::Fields& fields) {
    // Adds displayName, assetID and nodes; the override replaces the base version, so these would
    // be left out without the call.
    ScrollMapNodes::Describe(fields);
    fields("provinceID", provinceID);
}

void TerritoryNodeData::Describe(engine::Fields& fields) {
    ScrollMapNodeData::Describe(fields);
    fields("nodeType", nodeType);
}

void TerritoryContentData::Describe(engine::Fields& fields) {
    ScrollMapNodes::Describe(fields);
    fields("provinceID", provinceID);
    fields("territoryID", territoryID);
}

const TerritoryNodeData* TerritoryContentData::FindTown() const {
    // With two towns the earlier one in map order wins. The pointer aims into nodes and can dangle
    // once that vector changes.
    for (const auto& node : nodes)
        if (node.nodeType == TerritoryNodeType::Town) return &node;
    return nullptr;
}

void TownButtonInfoData::Describe(engine::Fields& fields) {
    fields("displayName", displayName);
    fields("icon", icon);
    fields("deepLink", deepLink);
    fields("x", x);
    fields("y", y);
}

void TownContentData::Describe(engine::Fields& fields) {
    fields("territoryID", territoryID);
    fields("townID", townID);
    fields("displayName", displayName);
    fields("assetID", assetID);
    fields("buttons", buttons);
}

void UnlockTerritoryData::Describe(engine::Fields& fields) {
    fields("territoryID", territoryID);
    fields("unlockTime", unlockTime);
}

void ProvinceStateData::Describe(engine::Fields& fields) {
    fields("provinceID", provinceID);
    fields("unlockTime", unlockTime);
    fields("unlockedTerritories", unlockedTerritories);
}

bool ProvinceStateData::IsTerritoryUnlocked(std::string_view territoryID) const {
    // Ids must match exactly, including case; an empty list gives false.
    for (const auto& unlocked : unlockedTerritories)
        if (unlocked.territoryID == territoryID) return true;
    return false;
}

void TerritoryStateData::Describe(engine::Fields& fields) {
    fields("territoryID", territoryID);
    fields("unlockedNodes", unlockedNodes);
}

}  // namespace corvel

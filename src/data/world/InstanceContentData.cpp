/*
 * Gives instance content, its map and its nodes their key names for engine::Fields, and answers
 * questions about node types, the map's view and single nodes. Solo content extends the base
 * record directly, while group and guild content share a middle class with the player limit, run
 * time and loot. Each Describe calls the one above it first, so guild content lists the base
 * fields, then the group fields, then its level. Tag and Make cover just the three concrete kinds.
 */
#include "data/world/InstanceContentData.h"

namespace corvel {

// Tests a range of the enum's numbers, so it relies on the battle types standing together from
// Fight to GroupAmbush. A new type numbered between the two counts as a battle without a change
// here.
bool InstanceNodeTypeExtensions::IsBattleNode(InstanceNodeType type) {
    const auto value = static_cast<std::int32_t>(type);
    return value >= static_cast<std::int32_t>(InstanceNodeType::Fight) &&
           value <= static_cast<std::int32_t>(InstanceNodeType::GroupAmbush);
}

// Names its two types one by one, so a new group battle type must be added here by hand.
bool InstanceNodeTypeExtensions::IsGroupBattleNode(InstanceNodeType type) {
    return type == InstanceNodeType::GroupFight || type == InstanceNodeType::GroupAmbush;
}

void InstanceNodeData::Describe(engine::Fields& fields) {
    fields("nodeID", nodeID);
    fields("battleID", battleID);
    fields("positionX", positionX);
    fields("positionY", positionY);
    fields("cost", cost);
    fields("nodeType", nodeType);
    fields("nextNodes", nextNodes);
    fields("earnedLoot", earnedLoot);
    fields("earnedLootPoolID", earnedLootPoolID);
    fields("earnedRewards", earnedRewards);
    fields("itemsRequired", itemsRequired);
}

void InstanceMapData::Describe(engine::Fields& fields) {
    fields("displayName", displayName);
    fields("backgroundAssetID", backgroundAssetID);
    fields("powerLevel", powerLevel);
    fields("startNode", startNode);
    fields("bossNode", bossNode);
    fields("bossTemplateID", bossTemplateID);
    fields("nodes", nodes);
    fields("viewCenterX", viewCenterX);
    fields("viewCenterY", viewCenterY);
    fields("viewWidth", viewWidth);
    fields("viewHeight", viewHeight);
    fields("enemies", enemies);
}

void BaseInstanceContentData::Describe(engine::Fields& fields) {
    fields("instanceID", instanceID);
    // The key is "instanceMap", without the member's ending.
    fields("instanceMap", instanceMapData);
}

ViewBox BaseInstanceContentData::ViewBounds() const {
    const auto& map = instanceMapData;
    // Width and height are doubled: a viewWidth of 8 and a viewHeight of 5 give 16 and 10. The
    // depth stays 0.
    return {{map.viewCenterX, map.viewCenterY, 0}, {2 * map.viewWidth, 2 * map.viewHeight, 0}};
}

// Searches the nodes in order and returns the first match, so a later node with the same id is
// never found. The pointer leads into this content's own map and must not be kept once the nodes
// change or the content is gone.
const InstanceNodeData* BaseInstanceContentData::FindNode(std::string_view nodeID) const {
    for (const auto& node : instanceMapData.nodes)
        if (node.nodeID == nodeID) return &node;
    return nullptr;
}

const InstanceNodeData* BaseInstanceContentData::GetBossNode() const {
    // A map without a boss leaves the id empty; returning here keeps a node with an empty id from
    // being taken for the boss. An id that no node has also gives null, from FindNode.
    if (instanceMapData.bossNode.empty()) return nullptr;
    return FindNode(instanceMapData.bossNode);
}

void SoloInstanceContentData::Describe(engine::Fields& fields) {
    BaseInstanceContentData::Describe(fields);
    fields("territoryID", territoryID);
    fields("firstTimeRewards", firstTimeRewards);
    fields("hundredPercentRewards", hundredPercentRewards);
}

void BaseGroupInstanceContentData::Describe(engine::Fields& fields) {
    BaseInstanceContentData::Describe(fields);
    fields("maxPlayers", maxPlayers);
    fields("timeToRunInHours", timeToRunInHours);
    fields("minNodeCountForBossLoot", minNodeCountForBossLoot);
    fields("hundredPercentLoot", hundredPercentLoot);
    fields("hundredPercentLootPoolID", hundredPercentLootPoolID);
    fields("killBossLoot", killBossLoot);
    fields("killBossLootPoolID", killBossLootPoolID);
}

void GroupInstanceContentData::Describe(engine::Fields& fields) {
    BaseGroupInstanceContentData::Describe(fields);
    fields("territoryID", territoryID);
}

void GuildInstanceContentData::Describe(engine::Fields& fields) {
    BaseGroupInstanceContentData::Describe(fields);
    fields("minGuildLevel", minGuildLevel);
}

}  // namespace corvel

namespace corvel::engine {

// Content of any other class gets an empty tag, for which Make returns null.
std::string PolymorphicTags<BaseInstanceContentData>::Tag(const BaseInstanceContentData& content) {
    if (dynamic_cast<const SoloInstanceContentData*>(&content)) return "SoloInstanceContentData";
    if (dynamic_cast<const GroupInstanceContentData*>(&content)) return "GroupInstanceContentData";
    if (dynamic_cast<const GuildInstanceContentData*>(&content)) return "GuildInstanceContentData";
    return {};
}

std::shared_ptr<BaseInstanceContentData> PolymorphicTags<BaseInstanceContentData>::Make(
    std::string_view tag) {
    if (tag == "SoloInstanceContentData") return std::make_shared<SoloInstanceContentData>();
    if (tag == "GroupInstanceContentData") return std::make_shared<GroupInstanceContentData>();
    if (tag == "GuildInstanceContentData") return std::make_shared<GuildInstanceContentData>();
    return nullptr;
}

}  // namespace corvel::engine

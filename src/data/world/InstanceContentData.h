#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "data/items/ItemQtyRef.h"
#include "engine/core/Enum.h"
#include "engine/scene/Fields.h"

namespace corvel {

CORVEL_ENUM(GroupInstancePhase, std::int32_t, None = 0, Lobby = 1, Abandoned = 2, Running = 3, PostBoss = 4,
            HundredPercentCompleted = 5, Looted = 6)
CORVEL_ENUM(InstanceNodeType, std::int32_t, None = 0, Empty = 1, Fight = 2, GroupFight = 3, Ambush = 4,
            GroupAmbush = 5, Treasure = 6, Resource = 7, ItemRequired = 8, Consumable = 9)

struct InstanceNodeTypeExtensions {
    static bool IsBattleNode(InstanceNodeType type);
    static bool IsGroupBattleNode(InstanceNodeType type);
};

/// One node of an instance map and the directed edges that leave it.
struct InstanceNodeData {
    std::string nodeID;
    /// The battle fought at the node.
    std::string battleID;
    float positionX = 0;
    float positionY = 0;
    /// What travelling onto the node costs, in the instance's cost resource.
    std::int32_t cost = 0;
    InstanceNodeType nodeType = InstanceNodeType::None;
    std::vector<std::string> nextNodes;
    std::vector<ItemQtyRef> earnedLoot;
    std::string earnedLootPoolID;
    std::vector<ItemQtyRef> earnedRewards;
    std::vector<ItemQtyRef> itemsRequired;

    void Describe(engine::Fields& fields);
    glm::vec2 Position() const { return {positionX, positionY}; }
};

/// The node map of an instance. The view fields are half extents.
struct InstanceMapData {
    std::string displayName;
    std::string backgroundAssetID;
    std::int32_t powerLevel = 0;
    std::string startNode;
    std::string bossNode;
    std::string bossTemplateID;
    std::vector<InstanceNodeData> nodes;
    float viewCenterX = 0;
    float viewCenterY = 0;
    float viewWidth = 16;
    float viewHeight = 7.5f;
    /// Carried with the map; the client reads nothing from it.
    std::vector<std::string> enemies;

    void Describe(engine::Fields& fields);
};

/// An axis-aligned box.
struct ViewBox {
    glm::vec3 center{0};
    glm::vec3 size{0};
};

/// The base of the instance content records.
class BaseInstanceContentData {
public:
    virtual ~BaseInstanceContentData() = default;
    virtual void Describe(engine::Fields& fields);

    ViewBox ViewBounds() const;
    const InstanceNodeData* FindNode(std::string_view nodeID) const;
    /// None when the map names no boss node.
    const InstanceNodeData* GetBossNode() const;

    std::string instanceID;
    InstanceMapData instanceMapData;
};

class SoloInstanceContentData final : public BaseInstanceContentData {
public:
    void Describe(engine::Fields& fields) override;

    std::string territoryID;
    std::vector<ItemQtyRef> firstTimeRewards;
    std::vector<ItemQtyRef> hundredPercentRewards;
};

class BaseGroupInstanceContentData : public BaseInstanceContentData {
public:
    void Describe(engine::Fields& fields) override;

    std::int32_t maxPlayers = 0;
    std::int32_t timeToRunInHours = 0;
    /// Nodes a player must complete to share the boss loot.
    std::int32_t minNodeCountForBossLoot = 0;
    std::vector<ItemQtyRef> hundredPercentLoot;
    std::string hundredPercentLootPoolID;
    std::vector<ItemQtyRef> killBossLoot;
    std::string killBossLootPoolID;
};

class GroupInstanceContentData final : public BaseGroupInstanceContentData {
public:
    void Describe(engine::Fields& fields) override;

    std::string territoryID;
};

class GuildInstanceContentData final : public BaseGroupInstanceContentData {
public:
    void Describe(engine::Fields& fields) override;

    std::int32_t minGuildLevel = 0;
};

}  // namespace corvel

template <>
struct corvel::engine::PolymorphicTags<corvel::BaseInstanceContentData> {
    static std::string Tag(const corvel::BaseInstanceContentData& content);
    static std::shared_ptr<corvel::BaseInstanceContentData> Make(std::string_view tag);
};

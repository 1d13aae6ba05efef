/*
 * Holds the records of three map levels, world, province and territory, together with town screens
 * and a player's unlock state. Each map level is a ScrollMapNodes of its own node type, and that
 * node type adds a nodeType to the shared id, link and position. Content and player state are
 * separate records that carry the same kinds of id, so one can be looked up from the other.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/world/DeepLinkInstructionData.h"
#include "data/world/ScrollMapData.h"
#include "engine/core/Enum.h"
#include "foundation/util/DateTime.h"

namespace corvel {

// The same number differs in meaning between these enums: 2 is Raid on the world and province maps
// but GroupInstance on a territory map.
CORVEL_ENUM(WorldNodeType, std::int32_t, None = 0, Province = 1, Raid = 2)
CORVEL_ENUM(ProvinceNodeType, std::int32_t, None = 0, Territory = 1, Raid = 2)
CORVEL_ENUM(TerritoryNodeType, std::int32_t, None = 0, SoloInstance = 1, GroupInstance = 2, Town = 3)

struct WorldNodeData final : ScrollMapNodeData {
    WorldNodeType nodeType = WorldNodeType::None;
    void Describe(engine::Fields& fields) override;
};

/// The world map: the codex page "World".
struct WorldContentData final : ScrollMapNodes<WorldNodeData> {};

struct ProvinceNodeData final : ScrollMapNodeData {
    /// Carried; the client does not evaluate it.
    std::vector<std::string> questsRequired;
    ProvinceNodeType nodeType = ProvinceNodeType::None;
    void Describe(engine::Fields& fields) override;
};

struct ProvinceContentData final : ScrollMapNodes<ProvinceNodeData> {
    std::string provinceID;
    void Describe(engine::Fields& fields) override;
};

struct TerritoryNodeData final : ScrollMapNodeData {
    // Stays None unless a value is set, and FindTown passes over such nodes.
    TerritoryNodeType nodeType = TerritoryNodeType::None;
    void Describe(engine::Fields& fields) override;
};

struct TerritoryContentData final : ScrollMapNodes<TerritoryNodeData> {
    std::string provinceID;
    std::string territoryID;
    void Describe(engine::Fields& fields) override;

    /// The first node that is a town.
    const TerritoryNodeData* FindTown() const;
};

struct TownButtonInfoData {
    std::string displayName;
    std::string icon;
    // Null until set; copies of a button share one instruction object.
    std::shared_ptr<DeepLinkInstructionData> deepLink;
    float x = 0;
    float y = 0;

    void Describe(engine::Fields& fields);
};

struct TownContentData {
    std::string territoryID;
    std::string townID;
    std::string displayName;
    std::string assetID;
    std::vector<TownButtonInfoData> buttons;

    void Describe(engine::Fields& fields);
};

struct UnlockTerritoryData {
    std::string territoryID;
    DateTime unlockTime;

    void Describe(engine::Fields& fields);
};

/// The player's state of a province: which of its territories are open.
struct ProvinceStateData {
    std::string provinceID;
    DateTime unlockTime;
    // An entry's presence alone opens the territory: IsTerritoryUnlocked does not look at the
    // entry's unlockTime.
    std::vector<UnlockTerritoryData> unlockedTerritories;

    void Describe(engine::Fields& fields);
    bool IsTerritoryUnlocked(std::string_view territoryID) const;
};

struct TerritoryStateData {
    std::string territoryID;
    /// Carried; the client does not evaluate it.
    std::vector<std::string> unlockedNodes;

    void Describe(engine::Fields& fields);
};

}  // namespace corvel

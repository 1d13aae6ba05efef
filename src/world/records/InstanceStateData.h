#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/battle/AbilityRecords.h"
#include "data/battle/Stats.h"
#include "data/character/Appearance.h"
#include "data/character/CharacterData.h"
#include "data/items/ItemQtyRef.h"
#include "data/world/InstanceContentData.h"
#include "data/world/InstanceRef.h"
#include "engine/scene/Fields.h"
#include "foundation/util/DateTime.h"
#include "foundation/util/OrderedMap.h"

namespace corvel {

/// One ally of a run, with the health it carries from battle to battle.
struct InstanceAllyData {
    std::string fighterID;
    std::string allyID;
    std::int32_t level = 0;
    std::int32_t currentHealth = 0;
    std::int32_t maxHealth = 0;
    std::vector<AbilityContentData> abilities;
    std::shared_ptr<EquippableSlots> equipmentSlots;
    std::shared_ptr<EquipmentSlotsStats> equipmentSlotsStats;

    InstanceAllyData() = default;
    InstanceAllyData(std::string fighterID, std::string allyID, std::int32_t level,
                     std::int32_t currentHealth, std::int32_t maxHealth,
                     std::vector<AbilityContentData> abilities);

    void Describe(engine::Fields& fields);
};

/// One player's run through an instance: where the party stands, what it did and what it carries.
struct InstanceRunStateData {
    std::vector<std::string> playerAbilities;
    std::vector<InstanceAllyData> allies;
    std::string formationID;
    std::optional<std::vector<std::shared_ptr<BuffEffectData>>> formationBuffs;
    std::vector<std::string> completedNodes;
    std::vector<std::string> traveledNodes;
    std::string currentNode;
    std::vector<ItemQtyRef> lootGained;

    void Describe(engine::Fields& fields);
};

/// One player of a group instance, as the other players see them.
struct GroupInstancePlayerData {
    std::string charID;
    /// Another player's own text: never mark-up.
    std::string name;
    std::optional<AppearanceData> avatar;
    std::shared_ptr<EquippableSlots> headshotEquipment;
    std::int64_t powerLevel = 0;

    void Describe(engine::Fields& fields);
    /// The portrait of the player: their look in their shown equipment.
    HeadshotVisualData GetHeadshotVisual() const;
};

/// What every live instance's state answers, whatever its kind.
class IInstanceStateData {
public:
    virtual ~IInstanceStateData() = default;
    virtual corvel::InstanceRef InstanceRef() const = 0;
    /// The local player's run; none when the player has no active run.
    virtual const InstanceRunStateData* CurrentRun() const = 0;
    virtual std::vector<std::string> CompletedNodes() const = 0;
};

/// The server's record of one live instance.
class BaseInstanceStateData : public IInstanceStateData {
public:
    virtual void Describe(engine::Fields& fields);
    virtual corvel::InstanceType InstanceType() const = 0;
    corvel::InstanceRef InstanceRef() const override { return {InstanceType(), id}; }

    /// The server's id of the live instance; absent when the record came without one.
    std::optional<std::string> id;
    std::string summonerCharID;
    std::string contentID;
};

class SoloInstanceStateData final : public BaseInstanceStateData {
public:
    void Describe(engine::Fields& fields) override;
    corvel::InstanceType InstanceType() const override { return InstanceType::Solo; }
    const InstanceRunStateData* CurrentRun() const override { return currentRun ? &*currentRun : nullptr; }
    /// Every counted node, those counted 0 times included.
    std::vector<std::string> CompletedNodes() const override;
    const OrderedMap<std::string, std::int32_t>& NodeCompletionCounters() const {
        return nodeCompletionCounters;
    }

    std::optional<InstanceRunStateData> currentRun;
    /// How often each node was completed in earlier runs, in the server's order.
    OrderedMap<std::string, std::int32_t> nodeCompletionCounters;
};

class BaseGroupInstanceStateData : public BaseInstanceStateData {
public:
    void Describe(engine::Fields& fields) override;
    /// The run of the character playing on this client.
    const InstanceRunStateData* CurrentRun() const override;
    std::vector<std::string> CompletedNodes() const override { return completedNodes; }
    std::map<std::string, std::int32_t> NodeCompletionCounters() const;
    std::string ToString() const;

    GroupInstancePhase phase = GroupInstancePhase::None;
    DateTime phaseExpirationDate;
    std::vector<GroupInstancePlayerData> activePlayers;
    OrderedMap<std::string, InstanceRunStateData> runs;
    std::vector<std::string> lootedPlayers;
    std::vector<std::string> traveledNodes;
    std::vector<std::string> completedNodes;
};

class GroupInstanceStateData final : public BaseGroupInstanceStateData {
public:
    corvel::InstanceType InstanceType() const override { return InstanceType::Group; }
};

class GuildInstanceStateData final : public BaseGroupInstanceStateData {
public:
    void Describe(engine::Fields& fields) override;
    corvel::InstanceType InstanceType() const override { return InstanceType::Guild; }

    std::string guildID;
};

/// A poll's view of a group instance: the phase and where everyone stands, without the runs.
struct GroupInstancePollStateData {
    std::string contentID;
    GroupInstancePhase phase = GroupInstancePhase::None;
    DateTime phaseExpirationDate;
    std::vector<GroupInstancePlayerData> activePlayers;
    OrderedMap<std::string, std::string> activePlayerCurrentNodes;
    std::vector<std::string> traveledNodes;
    std::vector<std::string> completedNodes;

    void Describe(engine::Fields& fields);
    std::string ToString() const;
};

/// The character id of the player on this client; empty before the profile arrived.
std::string LocalCharacterID();

}  // namespace corvel

template <>
struct corvel::engine::PolymorphicTags<corvel::BaseInstanceStateData> {
    static std::string Tag(const corvel::BaseInstanceStateData& state);
    static std::shared_ptr<corvel::BaseInstanceStateData> Make(std::string_view tag);
};

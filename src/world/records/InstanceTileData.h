#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/items/ItemQtyRef.h"
#include "data/social/ChatRecords.h"
#include "data/world/InstanceContentData.h"
#include "data/world/InstanceRef.h"
#include "engine/scene/Fields.h"
#include "foundation/util/DateTime.h"
#include "world/records/InstanceStateData.h"

namespace corvel {

/// One step of a travel path: the node reached and what was gained or spent on it.
struct NodeResult {
    std::string nodeID;
    std::optional<std::vector<ItemQtyRef>> gainedLoot;
    std::optional<std::vector<ItemQtyRef>> gainedRewards;
    std::optional<std::vector<ItemQtyRef>> spentConsumables;

    NodeResult() = default;
    /// A step onto a node with nothing gained or spent.
    explicit NodeResult(std::string nodeID) : nodeID(std::move(nodeID)) {}

    void Describe(engine::Fields& fields);
};

/// The short form of a live instance that the instances window lists.
class BaseInstanceTileData {
public:
    virtual ~BaseInstanceTileData() = default;
    virtual void Describe(engine::Fields& fields);
    virtual InstanceType Type() const = 0;

    std::string mongoID;
    std::string instanceID;
    std::string formationID;
    std::vector<InstanceAllyData> allies;
};

class SoloInstanceTileData final : public BaseInstanceTileData {
public:
    InstanceType Type() const override { return InstanceType::Solo; }
};

class BaseGroupInstanceTileData : public BaseInstanceTileData {
public:
    void Describe(engine::Fields& fields) override;

    GroupInstancePhase phase = GroupInstancePhase::None;
    std::string summonerCharID;
    /// Another player's own text: never mark-up.
    std::string summonerName;
    std::int32_t numPlayers = 0;
    DateTime expiration;
    bool completable = false;
};

class GroupInstanceTileData final : public BaseGroupInstanceTileData {
public:
    InstanceType Type() const override { return InstanceType::Group; }
};

class GuildInstanceTileData final : public BaseGroupInstanceTileData {
public:
    InstanceType Type() const override { return InstanceType::Guild; }
};

/// An invitation to a friend, counted as sent until its time.
struct GroupInstanceFriendInviteData {
    std::string charID;
    /// Milliseconds since 1970.
    std::int64_t time = 0;

    void Describe(engine::Fields& fields);
    bool IsAlreadyInvited() const;
};

/// The invitations sent for a group instance, shown by its lobby.
struct GroupInstanceInviteData {
    std::optional<std::vector<GroupInstanceFriendInviteData>> friendInvites;
    /// Milliseconds since 1970 from which a public invitation to the room may be sent again.
    std::int64_t provinceInvite = 0;
    std::int64_t worldInvite = 0;
    std::int64_t guildInvite = 0;

    void Describe(engine::Fields& fields);
    const GroupInstanceFriendInviteData* GetFriendInviteData(std::string_view charID) const;
    /// 0 for a room that takes no public invitations.
    std::int64_t GetPublicInviteTime(ChatRooms room) const;
};

/// The reward items of a completed run, shown by the completion windows.
class InstanceCompletionResults {
public:
    explicit InstanceCompletionResults(std::optional<std::vector<ItemQtyRef>> rewardItems)
        : rewardItems(rewardItems ? std::move(*rewardItems) : std::vector<ItemQtyRef>{}) {}
    const std::vector<ItemQtyRef>& RewardItems() const { return rewardItems; }

private:
    std::vector<ItemQtyRef> rewardItems;
};

}  // namespace corvel

template <>
struct corvel::engine::PolymorphicTags<corvel::BaseInstanceTileData> {
    static std::string Tag(const corvel::BaseInstanceTileData& tile);
    static std::shared_ptr<corvel::BaseInstanceTileData> Make(std::string_view tag);
};

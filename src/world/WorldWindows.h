#pragma once

#include <memory>
#include <string>

#include "client/Windows.h"
#include "data/world/InstanceRef.h"

namespace corvel {

struct FirstTimeRaidPlayerData;
struct RaidPlayerData;

/// The windows that the world's rules and the map screens open but that no screen registers yet.
namespace WorldWindows {

/// InstanceType::None lists every type.
inline constexpr WindowKey<InstanceType> INSTANCES{"instances window"};
/// The consumables that restore a resource ("stamina", "honor").
inline constexpr WindowKey<std::string> PLAYER_CONSUMABLES{"consumables window"};
/// Joins the group instance (its reference, content id and summoner) and shows its lobby.
inline constexpr WindowKey<InstanceRef, std::string, std::string> GROUP_INSTANCE_LOBBY{
    "group instance lobby"};
/// The raid's battle, entered from a raid node of the maps.
inline constexpr WindowKey<std::shared_ptr<const RaidPlayerData>,
                           std::shared_ptr<const FirstTimeRaidPlayerData>>
    RAID_BATTLE{"raid battle"};

}  // namespace WorldWindows

}  // namespace corvel

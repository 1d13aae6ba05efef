#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/Windows.h"
#include "data/world/InstanceRef.h"

namespace corvel {

class BaseInstanceContentData;
class IInstanceStateData;
class InstanceCompletionResults;
struct FirstTimeRaidPlayerData;
struct RaidPlayerData;

/// The windows that the world's rules and the map screens open; the screens register those that are built.
namespace WorldWindows {

/// The formation choice before a run; it starts the run through InstanceUtil.
inline constexpr WindowKey<std::shared_ptr<const IInstanceStateData>,
                           std::shared_ptr<const BaseInstanceContentData>>
    PRE_INSTANCE{"pre-instance window"};
/// The victory window of a run; the function runs when it closes. The percentage is shown for solo runs only.
inline constexpr WindowKey<InstanceRef, InstanceCompletionResults, std::optional<float>,
                           std::function<void()>>
    VICTORY{"victory window"};
/// The window of a run that ended without victory; the function runs when it closes.
inline constexpr WindowKey<InstanceRef, InstanceCompletionResults, std::function<void()>> FAILURE{
    "instance failure window"};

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

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/Windows.h"
#include "data/world/RaidRecords.h"

namespace corvel {

class AllyContentData;
class DialogueContentData;
class FormationContentData;
class IInstanceController;
class IItemDisplay;
class NPCContentData;

/// The keys of the windows that the heads-up bars, the item dispatch and the instance windows open. The
/// folder that builds a window registers it under its key (RegisterWindow); a key that no folder registers
/// yet shows the player that its window is not available yet.
namespace ScreenWindows {

inline constexpr WindowKey<> PLAYER_PROFILE{"player profile"};
inline constexpr WindowKey<> MAILBOX{"mailbox"};
inline constexpr WindowKey<> PURCHASE_RESTORE{"purchase restore window"};
inline constexpr WindowKey<> QUEST_LOG{"quest log"};
inline constexpr WindowKey<> ALLY_ROSTER{"ally roster"};
inline constexpr WindowKey<> FORMATIONS{"formation list"};
inline constexpr WindowKey<> GUILD_LIST{"guild list"};
inline constexpr WindowKey<RaidType> RAID_LIST{"raid list"};
/// The small shop of the currency bar, on its gold (0) or gems (1) tab.
inline constexpr WindowKey<int> CURRENCY_SHOP{"currency shop"};
/// The player profile on its equipment tab.
inline constexpr WindowKey<> PLAYER_EQUIPMENT{"equipment page"};
/// The formation editor; the function runs each time it leaves its stack.
inline constexpr WindowKey<std::function<void()>> FORMATION_EDITOR{"formation editor"};
/// The info windows that the item dispatch opens for a loot pool, a shard's ally and a formation. Until
/// one is registered, those items open the general item window.
inline constexpr WindowKey<std::vector<std::shared_ptr<const IItemDisplay>>, std::string> ITEM_SET_INFO{
    "item set window"};
inline constexpr WindowKey<std::shared_ptr<const AllyContentData>> ALLY_ITEM_INFO{"ally info window"};
inline constexpr WindowKey<std::shared_ptr<const FormationContentData>> FORMATION_ITEM_INFO{
    "formation info window"};
/// The window of a town's NPC, with its quests and dialogue.
inline constexpr WindowKey<std::shared_ptr<const NPCContentData>> NPC_WINDOW{"conversation window"};
/// The dialogue window: the NPC, the dialogue and the quest it is about, or an empty id for none.
inline constexpr WindowKey<std::shared_ptr<const NPCContentData>, std::shared_ptr<const DialogueContentData>,
                           std::string>
    DIALOGUE{"dialogue window"};
/// The run's ally consumables, used on its fallen party; the first ally is selected.
inline constexpr WindowKey<std::shared_ptr<IInstanceController>> INSTANCE_ALLY_CONSUMABLES{
    "ally consumables window"};

}  // namespace ScreenWindows

}  // namespace corvel

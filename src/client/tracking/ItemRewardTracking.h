#pragma once

#include <string>
#include <vector>

namespace corvel {

class Inventory;
class ItemQtyRef;
class ShopPackageContentData;
struct InventorySaveResult;

/// The cause handed with an inventory update, so that the rewards it brings reach analytics.
struct ItemRewardTracking {
    std::string type;
    std::string source;

    static const ItemRewardTracking BATTLE_WIN;
    static const ItemRewardTracking SOLO_INSTANCE_COMPLETE;
    static const ItemRewardTracking SOLO_INSTANCE_TRAVEL_NODE;
    static const ItemRewardTracking GROUP_INSTANCE_TRAVEL_NODE;
    static const ItemRewardTracking IAP_RESTORE;
    static const ItemRewardTracking RAID_ON_HIT;
    static const ItemRewardTracking ALLY_UNLOCK;
    static const ItemRewardTracking MAIL_RECEIVED;
    static const ItemRewardTracking QUEST_LOOT;
    static const ItemRewardTracking DAILY_REWARD;
    static ItemRewardTracking SHOP(const ShopPackageContentData& contentData);
};

/// Applies the inventory changes of an answer and reports the gains as rewards of the cause.
struct InventoryUtil {
    /// The gains, condensed; with a cause they are also tracked, one reward event each.
    static std::vector<ItemQtyRef> UpdateInventoryStateAndReturnRewards(Inventory& inventory,
                                                                        const InventorySaveResult& result,
                                                                        const ItemRewardTracking* cause);
};

}  // namespace corvel

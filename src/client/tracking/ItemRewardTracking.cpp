/*
 * Names the causes a reward can have and hands the gains of an inventory update to
 * TrackingController. A cause's type and source go out as source_type and source_id of the
 * "reward" events, so editing one of these texts changes what analytics receives.
 */
#include "client/tracking/ItemRewardTracking.h"

#include "client/tracking/TrackingController.h"
#include "data/inventory/Inventory.h"
#include "data/shop/ShopContent.h"

namespace corvel {

const ItemRewardTracking ItemRewardTracking::BATTLE_WIN{"battle", "win"};
const ItemRewardTracking ItemRewardTracking::SOLO_INSTANCE_COMPLETE{"solo_instance", "complete"};
const ItemRewardTracking ItemRewardTracking::SOLO_INSTANCE_TRAVEL_NODE{"solo_instance", "node_travel"};
const ItemRewardTracking ItemRewardTracking::GROUP_INSTANCE_TRAVEL_NODE{"group_instance", "travel_node"};
const ItemRewardTracking ItemRewardTracking::IAP_RESTORE{"iap", "restore"};
const ItemRewardTracking ItemRewardTracking::RAID_ON_HIT{"raid", "on_hit"};
const ItemRewardTracking ItemRewardTracking::ALLY_UNLOCK{"ally", "unlock"};
const ItemRewardTracking ItemRewardTracking::MAIL_RECEIVED{"mail", "received"};
const ItemRewardTracking ItemRewardTracking::QUEST_LOOT{"quest", "loot"};
const ItemRewardTracking ItemRewardTracking::DAILY_REWARD{"daily", "reward"};

// The source is the package's own title, so this cause is built per call and holds its own copy of
// the text.
ItemRewardTracking ItemRewardTracking::SHOP(const ShopPackageContentData& contentData) {
    return {"shop", contentData.title};
}

std::vector<ItemQtyRef> InventoryUtil::UpdateInventoryStateAndReturnRewards(Inventory& inventory,
                                                                            const InventorySaveResult& result,
                                                                            const ItemRewardTracking* cause) {
    // The update runs with or without a cause or a controller; only the report depends on them,
    // and it needs the gains first.
    auto gains = inventory.UpdateInventoryStateAndReturnRewards(result);
    if (cause) {
        if (auto* tracking = TrackingController::Instance()) tracking->TrackReward(*cause, gains);
    }
    return gains;
}

}  // namespace corvel

/*
 * Sends one raid attack and turns the successful answer into an inventory update followed by an
 * event. The constructor passes the finished payload to the base class, so the raid, its start
 * time and the ability are fixed from then on. HandleSuccessfulResponse later reads the damage
 * from the answer, since the payload carries none.
 */
#include "battle/requests/RaidAttackRequest.h"

#include "client/requests/ParameterConstants.h"
#include "client/root/Corvel2.h"
#include "data/inventory/Inventory.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "foundation/util/TimeUtil.h"

namespace corvel {

namespace {

constexpr std::string_view RAID_ATTACK = "raid_attack";

}  // namespace

RequestToDoDamageAtRaid::RequestToDoDamageAtRaid(const std::string& raidID, DateTime startTime,
                                                 const std::string& abilityID,
                                                 ItemRewardTracking itemRewardTracking)
    : ClientRequestWithResponseHandler(std::string(RAID_ATTACK),
                                       AssembleRequestPayloadVarn(raidID, startTime, abilityID)),
      itemRewardTracking(std::move(itemRewardTracking)) {}

std::shared_ptr<VarnObject> RequestToDoDamageAtRaid::AssembleRequestPayloadVarn(
    const std::string& raidID, DateTime startTime, const std::string& abilityID) {
    auto payload = std::make_shared<VarnObject>();
    payload->PutUtfString(ParameterConstants::RAID_ID, raidID);
    // The start time travels as a count of milliseconds in a long, not as text.
    payload->PutLong(ParameterConstants::RAID_DATE, TimeUtil::DateTimeToMilliseconds(startTime));
    payload->PutUtfString(ParameterConstants::RAID_ABILITY, abilityID);
    return payload;
}

void RequestToDoDamageAtRaid::HandleSuccessfulResponse(const VarnObject& payload) {
    const auto inventory = VarnObjectExtensions::GetDeserializedObject<std::optional<InventorySaveResult>>(
        payload, ParameterConstants::INVENTORY_SAVE_RESULT);
    // An answer without a save result leaves the inventory alone, but the event below is still
    // raised.
    if (inventory) {
        // The update comes before the event, so listeners that look at the inventory find the new
        // items in it. The returned rewards are not used; listeners get the lists read below.
        InventoryUtil::UpdateInventoryStateAndReturnRewards(Corvel2::Instance().inventory(), *inventory,
                                                            &itemRewardTracking);
    }
    // Tier and ability items arrive under separate keys and stay apart, so that listeners can tell
    // them from each other.
    const auto tierItems = VarnObjectExtensions::GetDeserializedObject<std::vector<ItemQtyRef>>(
        payload, ParameterConstants::ITEM_REWARD);
    const auto abilityItems = VarnObjectExtensions::GetDeserializedObject<std::vector<ItemQtyRef>>(
        payload, ParameterConstants::ITEMS);
    OnDoDamageAtRaid.Raise(payload.GetLong(ParameterConstants::RAID_DAMAGE),
                           payload.GetLong(ParameterConstants::RAID_TOTAL_DAMAGE), tierItems, abilityItems);
}

}  // namespace corvel

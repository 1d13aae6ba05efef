/*
 * Builds the parameters that instance requests send and applies the inventory part of their
 * answers. The payload functions each make a fresh object that the caller then shares. The two
 * apply functions read the same saved result from an answer and write it to the inventory of the
 * Corvel2 singleton; they differ in whether the gains are worked out.
 */
#include "world/requests/WorldRequestSupport.h"

#include <optional>

#include "client/requests/ParameterConstants.h"
#include "client/root/Corvel2.h"
#include "client/tracking/ItemRewardTracking.h"
#include "data/inventory/Inventory.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"

namespace corvel {

std::shared_ptr<VarnObject> InstanceRefPayload(const InstanceRef& instanceRef) {
    auto payload = std::make_shared<VarnObject>();
    PutInstanceRef(*payload, instanceRef);
    return payload;
}

std::shared_ptr<VarnObject> ContentIDPayload(const std::string& instanceID) {
    auto payload = std::make_shared<VarnObject>();
    payload->PutUtfString(ParameterConstants::INSTANCE_CONTENT_ID, instanceID);
    return payload;
}

// Adds to a payload that the caller already has, so a request with further parameters can carry
// the reference beside them.
void PutInstanceRef(VarnObject& payload, const InstanceRef& instanceRef) {
    VarnObjectExtensions::PutSerializedObject(payload, ParameterConstants::INSTANCE_REF, instanceRef);
}

std::vector<ItemQtyRef> ApplyInventorySaveResult(const VarnObject& payload, const ItemRewardTracking* cause) {
    const auto result = VarnObjectExtensions::GetDeserializedObject<std::optional<InventorySaveResult>>(
        payload, ParameterConstants::INVENTORY_SAVE_RESULT);
    // An answer without a result leaves the inventory untouched and reports no gains.
    if (!result) return {};
    return InventoryUtil::UpdateInventoryStateAndReturnRewards(Corvel2::Instance().inventory(), *result,
                                                               cause);
}

void ApplyInventoryState(const VarnObject& payload) {
    const auto result = VarnObjectExtensions::GetDeserializedObject<std::optional<InventorySaveResult>>(
        payload, ParameterConstants::INVENTORY_SAVE_RESULT);
    if (result) Corvel2::Instance().inventory().UpdateInventoryState(*result);
}

}  // namespace corvel

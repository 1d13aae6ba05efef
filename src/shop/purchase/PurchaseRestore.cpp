/*
 * Builds the restore request from a receipt and an optional signature, and turns the server's
 * answer into inventory changes and a list of rewards for OnRestore.
 */
#include "shop/purchase/PurchaseRestore.h"

#include <memory>

#include "client/requests/ParameterConstants.h"
#include "client/root/Corvel2.h"
#include "data/inventory/Inventory.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "shop/purchase/Purchasers.h"

namespace corvel {

RestoreIAPRequest::RestoreIAPRequest(const std::string& receipt, const std::optional<std::string>& signature,
                                     ItemRewardTracking itemRewardTracking)
    : ClientRequestWithResponseHandler(std::string(PurchaseCommands::RESTORE_IAP),
                                       std::make_shared<VarnObject>()),
      itemRewardTracking(std::move(itemRewardTracking)) {
    varnObject->PutUtfString(ParameterConstants::SHOP_RECEIPT, receipt);
    // An absent and an empty signature are treated alike: the parameter is left out instead of
    // being sent blank.
    if (signature && !signature->empty())
        varnObject->PutUtfString(ParameterConstants::SHOP_SIGNATURE, *signature);
}

void RestoreIAPRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    std::vector<ItemQtyRef> added;
    if (const auto result = VarnObjectExtensions::GetDeserializedObject<std::shared_ptr<InventorySaveResult>>(
            payload, ParameterConstants::INVENTORY_SAVE_RESULT))
        added = InventoryUtil::UpdateInventoryStateAndReturnRewards(Corvel2::Instance().inventory(), *result,
                                                                    &itemRewardTracking);
    // Raised also when the answer has no inventory result, with an empty list, so a listener hears
    // of a successful answer either way.
    OnRestore.Raise(added);
}

}  // namespace corvel

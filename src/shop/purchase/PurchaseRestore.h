#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "client/tracking/ItemRewardTracking.h"
#include "data/items/ItemQtyRef.h"
#include "engine/core/Event.h"

namespace corvel {

/// "iap_rs": hands the server a store purchase that an earlier run never confirmed. No package goes with
/// it: the server finds the package from the receipt. The items it brings go to the inventory before
/// anyone hears; the shop's customer state is left alone.
class RestoreIAPRequest final : public ClientRequestWithResponseHandler {
public:
    RestoreIAPRequest(const std::string& receipt, const std::optional<std::string>& signature,
                      ItemRewardTracking itemRewardTracking);

    engine::Event<const std::vector<ItemQtyRef>&> OnRestore;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;

private:
    const ItemRewardTracking itemRewardTracking;
};

}  // namespace corvel

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "client/tracking/ItemRewardTracking.h"
#include "data/items/ItemQtyRef.h"
#include "engine/core/Event.h"
#include "foundation/util/DateTime.h"

namespace corvel {

/// "raid_attack": one attack on a raid boss. The server computes the damage and answers with it, the
/// player's total in the raid and the items earned.
class RequestToDoDamageAtRaid final : public ClientRequestWithResponseHandler {
public:
    RequestToDoDamageAtRaid(const std::string& raidID, DateTime startTime, const std::string& abilityID,
                            ItemRewardTracking itemRewardTracking);
    static std::shared_ptr<VarnObject> AssembleRequestPayloadVarn(const std::string& raidID,
                                                                  DateTime startTime,
                                                                  const std::string& abilityID);

    /// The damage of this attack, the player's total damage in the raid, the items of the damage tiers
    /// reached and the items of the ability.
    engine::Event<std::int64_t, std::int64_t, const std::vector<ItemQtyRef>&, const std::vector<ItemQtyRef>&>
        OnDoDamageAtRaid;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;

private:
    ItemRewardTracking itemRewardTracking;
};

}  // namespace corvel

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/items/ItemQtyRef.h"
#include "data/world/InstanceRef.h"

namespace corvel {

class VarnObject;
struct ItemRewardTracking;

/// Parameters holding only the instance reference, as JSON text under "instref".
std::shared_ptr<VarnObject> InstanceRefPayload(const InstanceRef& instanceRef);
void PutInstanceRef(VarnObject& payload, const InstanceRef& instanceRef);
/// Parameters holding only an instance's content id, under "inst01".
std::shared_ptr<VarnObject> ContentIDPayload(const std::string& instanceID);

/// Applies the answer's "invsr", when it has one, and answers the gains; a cause also tracks them.
std::vector<ItemQtyRef> ApplyInventorySaveResult(const VarnObject& payload, const ItemRewardTracking* cause);
/// Applies the answer's "invsr", when it has one, without working out rewards.
void ApplyInventoryState(const VarnObject& payload);

}  // namespace corvel

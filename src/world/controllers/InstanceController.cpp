/*
 * Carries the half of a live instance that solo and group runs share. A tap is checked against the
 * run and handed to the subclass as a travel request; the nodes walked come back one by one
 * through OnNodeArrival, which either starts a battle or checks for completion. Setup binds the
 * model that all of this reads, and the queries and moves here tolerate a missing model or run.
 */
#include "world/controllers/InstanceController.h"

#include "client/ClientViews.h"
#include "world/model/GroupInstance.h"
#include "world/model/InstanceRun.h"
#include "world/model/SoloInstance.h"
#include "world/requests/InstanceRunRequests.h"

namespace corvel {

template <class TInstance>
bool InstanceController<TInstance>::IsTeamDead() const {
    return instance && instance->Run() && instance->Run()->IsTeamDead();
}

template <class TInstance>
std::vector<ItemQtyRef> InstanceController<TInstance>::Loot() const {
    if (!instance || !instance->Run()) return {};
    return instance->Run()->Loot();
}

template <class TInstance>
const IInstanceNode* InstanceController<TInstance>::GetCurrentNode() const {
    if (!instance || !instance->Run()) return nullptr;
    return instance->GetNodeByID(instance->Run()->CurrentNodeID());
}

template <class TInstance>
void InstanceController<TInstance>::Setup(std::shared_ptr<TInstance> model) {
    // The ref is read before the move, which leaves model empty; later events are matched against
    // this copy.
    instanceRef = model->InstanceRef();
    instance = std::move(model);
    UseInstanceConsumableOnAllyInInstanceRequest::OnInstanceConsumableUse_Static().Add(
        this, &InstanceController::OnInstanceConsumableUse);
}

template <class TInstance>
void InstanceController<TInstance>::Dispose() {
    onStateChange.Clear();
    onPlayerTravel.Clear();
    UseInstanceConsumableOnAllyInInstanceRequest::OnInstanceConsumableUse_Static().Remove(
        this, &InstanceController::OnInstanceConsumableUse);
}

template <class TInstance>
void InstanceController<TInstance>::TravelToNode(const std::string& nodeID) {
    const auto& run = instance ? instance->Run() : nullptr;
    if (!run || run->IsTeamDead()) return;
    const std::string fromNodeID = run->CurrentNodeID();
    if (nodeID == fromNodeID) {
        // Tapping where the party stands replays the arrival: an unfinished battle starts again.
        CallOnPlayerTravel({NodeResult(nodeID)});
        return;
    }
    if (!instance->IsNodeCompleted(fromNodeID)) {
        ClientViews::Current().ShowMessageBoxAsError("Error", "You need to finish the current node first.",
                                                     "OK", nullptr);
        return;
    }
    // A node with no way from the current one is ignored without a message, unlike the unfinished
    // node above.
    if (instance->IsNodeReachableFrom(nodeID, fromNodeID)) MakeTravelToNodeRequest(nodeID, nullptr, nullptr);
}

template <class TInstance>
void InstanceController<TInstance>::OnNodeArrival(const NodeResult& nodeResult) {
    const auto* node = instance ? instance->GetNodeByID(nodeResult.nodeID) : nullptr;
    // Only an uncompleted battle node starts a fight. Walking back over a completed one, or
    // arriving at a node the model does not know, falls through to the completion check.
    if (node && InstanceNodeTypeExtensions::IsBattleNode(node->NodeType()) &&
        !instance->IsNodeCompleted(node->NodeID())) {
        StartNodeBattle();
        return;
    }
    PerformCompletionCheck();
}

template <class TInstance>
void InstanceController<TInstance>::PerformCompletionCheck() {
    if (IsInstanceReadyToComplete()) CompleteInstance();
}

template <class TInstance>
void InstanceController<TInstance>::OnInstanceConsumableUse(
    const UseInstanceConsumableOnAllyInInstanceRequest& request, const InstanceAllyData& instanceAllyData) {
    // The event is static and shared by the controllers, so a use in another instance is dropped
    // here.
    if (request.InstanceRef() != instanceRef) return;
    UpdateAllyState(instanceAllyData);
    CallOnStateChange();
}

template <class TInstance>
void InstanceController<TInstance>::UpdateAllyState(const InstanceAllyData& instanceAllyData) {
    if (!instance || !instance->Run()) return;
    for (const auto& ally : instance->Run()->Allies())
        if (ally->AllyID() == instanceAllyData.allyID) {
            ally->UpdateState(instanceAllyData);
            return;
        }
}

// The member bodies live in this source file, so each model type needs its instantiation here; a
// controller for a third type would fail to link without one.
template class InstanceController<SoloInstance>;
template class InstanceController<GroupInstance>;

}  // namespace corvel

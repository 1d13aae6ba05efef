/*
 * Runs the player's side of a shared instance: travel, polling, completion, quitting and starting
 * battles. Answers to travel and poll requests are written into the GroupInstance model first, and
 * listeners are told afterwards. Setup must come before the other calls, as it binds the model and
 * the listeners. The polling token is renewed on completion as well as in Dispose, the running
 * token not before Dispose, so the two groups of listeners have separate lifetimes.
 * serverRequestsPending holds polling to one request at a time.
 */
#include "world/controllers/GroupInstanceController.h"

#include <stdexcept>

#include "client/server/Server.h"
#include "client/time/TimeSyncTimer.h"
#include "data/time/ServerTime.h"
#include "world/WorldViews.h"
#include "world/flows/InstanceUtil.h"
#include "world/maps/MapUtil.h"
#include "world/model/InstanceRun.h"
#include "world/requests/InstanceRunRequests.h"

namespace corvel {

namespace {

// The cast is sound because the argument already has the derived type. The controller must be
// owned by a shared_ptr, so this cannot be used in its constructor or destructor.
std::shared_ptr<GroupInstanceController> Self(GroupInstanceController& controller) {
    return std::static_pointer_cast<GroupInstanceController>(controller.shared_from_this());
}

}  // namespace

void GroupInstanceController::Setup(std::shared_ptr<GroupInstance> model) {
    InstanceController::Setup(std::move(model));
    OnAlliesUpdated.Add(this, &GroupInstanceController::CallOnStateChange);
    PollGroupTimer::Initialize();
    // Both tokens are renewed before the listeners below are added under them.
    running.Renew();
    polling.Renew();
    PollGroupTimer::OnPollGroupInstance().Add(this, &GroupInstanceController::PollForUpdates, polling);
    if (auto* server = Server::Instance())
        server->OnConnectionLostEvent.Add(this, &GroupInstanceController::OnConnectionLost, running);
    // The run may already be ready to complete, for example because its phase has expired, so this
    // does not wait for the first poll.
    PerformCompletionCheck();
}

void GroupInstanceController::Dispose() {
    InstanceController::Dispose();
    OnAlliesUpdated.Clear();
    OnTeammateTravel.Clear();
    polling.Renew();
    running.Renew();
    PollGroupTimer::ClearInstance();
}

// A character without a run in this instance gets the player's own current node. A run that is
// found decides the result, even if its node ID leads to no node.
const IInstanceNode* GroupInstanceController::GetCurrentNodeByCharID(const std::string& charID) const {
    if (instance) {
        const auto it = instance->Runs().find(charID);
        if (it != instance->Runs().end()) return instance->GetNodeByID(it->second->CurrentNodeID());
    }
    return GetCurrentNode();
}

void GroupInstanceController::SetStateData(const BaseGroupInstanceStateData& newData) {
    // Checked before the update, so that the state of another instance cannot overwrite this
    // model.
    if (instanceRef != newData.InstanceRef())
        throw std::logic_error("State's InstanceRef does not match the controller's");
    instance->UpdateState(newData);
    CallOnStateChange();
}

void GroupInstanceController::MakeTravelToNodeRequest(const std::string& selectedNodeID,
                                                      ErrorCallback onError,
                                                      std::function<void()> onAnyResponse) {
    auto request = std::make_shared<GroupInstanceTravelRequest>(
        instanceRef, selectedNodeID, ItemRewardTracking::GROUP_INSTANCE_TRAVEL_NODE);
    // Copied, because the handlers below run later and must not depend on the model still being
    // there.
    const std::string costType = instance->CostType();
    request->OnError.Add(
        [onError, costType](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
            // This code opens the offer to buy more of the resource, and the caller's onError does
            // not hear of it.
            if (code == 9) {
                WorldViews::Current().ShowChoiceBoxInScene(
                    "Out of " + costType, "Would you like to buy more " + costType + "?", "Yes", "No",
                    [costType] { WorldViews::Current().ShowPlayerConsumableWindow(costType); }, nullptr);
            } else if (onError) {
                onError(code, reason);
            }
        });
    if (onAnyResponse) request->OnAnyResponse.Add(std::move(onAnyResponse));
    request->OnTravelInInstance.Add(
        Self(*this),
        [this](const std::shared_ptr<BaseGroupInstanceStateData>& state, const TravelPath& path) {
            // State first, then travel, so travel listeners see the updated model. An answer
            // without a path still reports a travel, with an empty list of results.
            SetStateData(*state);
            CallOnPlayerTravel(path.value_or(std::vector<NodeResult>{}));
        });
    Server::Instance()->SendRequest(request);
}

void GroupInstanceController::PollForUpdates() {
    if (serverRequestsPending >= 1 || instanceComplete || !instance) return;
    auto request = std::make_shared<PollGroupInstanceRequest>(instanceRef);
    request->OnPollDataUpdate.Add(this, &GroupInstanceController::UpdatePollState);
    // A failed poll is not shown to the player; it only frees the place. Without this the count
    // would stay at 1 and the guard above would block later polls.
    request->OnError.Add(Self(*this), [this](std::int16_t, const ClientRequestWithResponseHandler::Reason&) {
        PollAnswered();
    });
    // Counted before sending, so that an answer can never come ahead of its own count.
    ++serverRequestsPending;
    Server::Instance()->SendRequest(request);
}

void GroupInstanceController::UpdatePollState(const GroupInstancePollStateData& stateData) {
    instance->UpdateWithPollState(stateData);
    std::map<std::string, std::string> nodes;
    for (const auto& [charID, nodeID] : stateData.activePlayerCurrentNodes) nodes.emplace(charID, nodeID);
    OnTeammateTravel.Raise(nodes);
    CallOnStateChange();
    // The poll is counted off before the completion check, which may go on to start the completion
    // flow.
    PollAnswered();
    PerformCompletionCheck();
}

void GroupInstanceController::PollAnswered() {
    // After a lost connection the count is already 0, so a late answer must not lower it further.
    if (serverRequestsPending > 0) --serverRequestsPending;
}

void GroupInstanceController::OnConnectionLost(const ServerErrorCode&) {
    // The queue is dropped with the connection: the poll in it will never be answered.
    serverRequestsPending = 0;
}

bool GroupInstanceController::IsInstanceReadyToComplete() const {
    if (!instance || !instance->Run()) return false;
    // An expired phase is enough, whether or not the boss was beaten.
    if (instance->PhaseExpirationDate() < ServerTime::Now()) return true;
    const auto& boss = instance->BossNodeID();
    // Otherwise the boss node must be completed in the instance and also reached by this player: a
    // teammate's victory alone does not complete the run for someone still on the way.
    return instance->Run()->HasTraveledNode(boss) && instance->IsNodeCompleted(boss);
}

void GroupInstanceController::CompleteInstance() {
    // The flow's callbacks hold the controller weakly, so they neither keep it alive nor call it
    // once it is gone.
    std::weak_ptr<GroupInstanceController> weak = Self(*this);
    InstanceUtil::DoCompleteGroupInstanceRunFlow(
        instance->ContentData().instanceID, instanceRef,
        [weak](const InstanceCompletionResults& results) {
            if (auto self = weak.lock()) self->OnInstanceComplete(results);
        },
        [weak] {
            if (auto self = weak.lock()) self->OnInstanceRewardsReceived();
        },
        [weak](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
            if (auto self = weak.lock()) self->OnInstanceCompleteError(code, reason);
        });
}

void GroupInstanceController::OnInstanceComplete(const InstanceCompletionResults&) {
    polling.Renew();
    // PollForUpdates tests this flag too, so even a direct call sends nothing after completion.
    instanceComplete = true;
}

void GroupInstanceController::OnInstanceCompleteError(
    std::int16_t, const ClientRequestWithResponseHandler::Reason& errorReason) {
    WorldViews::Current().ShowMessageBoxAsError("Error", "There was an error:\n" + errorReason.value_or(""),
                                                "OK");
}

void GroupInstanceController::CloseInstance() {
    switch (instanceRef.instanceType) {
        case InstanceType::Group:
            if (const auto territory = instance->TerritoryID()) TerritoryUtil::OpenTerritory(*territory);
            break;
        case InstanceType::Guild:
            // A player who is no longer in a guild goes home instead.
            WorldViews::Current().LoadGuildSceneIfInGuild(&HomeUtil::GoHome);
            break;
        default:
            break;
    }
}

void GroupInstanceController::QuitInstance() {
    auto request =
        std::make_shared<QuitGroupInstanceRequest>(instance->ContentData().instanceID, instanceRef);
    // The request's address serves only as an identity that pairs hold and release; it is never
    // dereferenced. Capturing the shared_ptr instead would make the request own itself through its
    // event.
    const void* key = request.get();
    request->OnAnyResponse.Add([key] { WorldViews::Current().ReleaseLoadingScreen(key); });
    request->OnError.Add(Self(*this),
                         [this](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
                             OnQuitInstanceError(code, reason);
                         });
    request->OnQuit.Add(this, &GroupInstanceController::CloseInstance);
    // Held before sending, so that the release cannot come first.
    WorldViews::Current().HoldLoadingScreen(key);
    Server::Instance()->SendRequest(request);
}

void GroupInstanceController::StartNodeBattle() {
    const auto* node = GetCurrentNode();
    if (!node) throw std::logic_error("Current node is not set.");
    const std::string& id = node->NodeID();
    if (!InstanceNodeTypeExtensions::IsBattleNode(node->NodeType()))
        throw std::logic_error("Tried to start a node battle when node is not a battle node. Node id = " +
                               id);
    // The player's own completion is tested before the instance's, so the second error is reached
    // only when this player's run has not completed the node.
    if (instance->Run()->HasCompletedNode(id))
        throw std::logic_error("Battle node has already been completed by this player. Node id = " + id);
    if (instance->IsNodeCompleted(id))
        throw std::logic_error("Battle node has already been completed by another player. Node id = " + id);
    // Reached only by nodes that passed IsBattleNode, so this test just chooses between the two
    // kinds of battle scene.
    if (InstanceNodeTypeExtensions::IsGroupBattleNode(node->NodeType()))
        WorldViews::Current().LoadGroupBattleFromInstanceNode(instance, id);
    else
        WorldViews::Current().LoadBattleFromInstanceNode(instance, id);
}

}  // namespace corvel

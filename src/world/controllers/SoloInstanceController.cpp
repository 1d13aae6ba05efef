/*
 * Runs a solo instance from the opening of its scene to the return to its territory. Travel
 * answers and later re-reads of the run both go through SetStateData, which updates the model
 * before it tells the screen. Arrivals reported to the base class then lead back here, to
 * StartNodeBattle or CompleteInstance. Setup and Dispose bracket what the controller listens to.
 */
#include "world/controllers/SoloInstanceController.h"

#include <stdexcept>

#include "client/server/Server.h"
#include "world/WorldQuestHooks.h"
#include "world/WorldViews.h"
#include "world/maps/MapUtil.h"
#include "world/model/InstanceRun.h"
#include "world/requests/InstanceEntryRequests.h"
#include "world/requests/InstanceRunRequests.h"

namespace corvel {

namespace {

// The cast is needed because shared_from_this yields the base type. It throws std::bad_weak_ptr
// unless a shared_ptr already owns the controller.
std::shared_ptr<SoloInstanceController> Self(SoloInstanceController& controller) {
    return std::static_pointer_cast<SoloInstanceController>(controller.shared_from_this());
}

}  // namespace

void SoloInstanceController::Setup(std::shared_ptr<SoloInstance> model) {
    InstanceController::Setup(std::move(model));
    running.Renew();
    QuitSoloInstanceRequest::OnQuitInstance().Add(this, &SoloInstanceController::OnQuitInstance, running);
    if (auto* hooks = WorldQuestHooks::Current()) hooks->SetupInstanceCompleteListener(*this);
    OnAlliesUpdated.Add(this, &SoloInstanceController::CallOnStateChange);
    // What the server made of the answers that a lost connection dropped shows only in the run it holds.
    if (auto* server = Server::Instance())
        server->OnReconnected.Add(this, &SoloInstanceController::ReadTheRunAgain, running);
    // This comes last since it may send the completion request at once: a run whose boss node was
    // already completed when the scene opens needs no further arrival to trigger it.
    PerformCompletionCheck();
}

void SoloInstanceController::Dispose() {
    // Renewing ends the subscriptions that Setup tied to the old lifetime, so neither a quit nor a
    // reconnect reaches a disposed controller.
    running.Renew();
    if (auto* hooks = WorldQuestHooks::Current()) hooks->CleanupInstanceCompleteListener(*this);
    OnAlliesUpdated.Clear();
    InstanceController::Dispose();
}

void SoloInstanceController::SetStateData(const SoloInstanceStateData& newData) {
    if (instanceRef != newData.InstanceRef())
        throw std::logic_error("State's InstanceRef does not match the controller's");
    instance->UpdateState(newData);
    CallOnStateChange();
}

void SoloInstanceController::MakeTravelToNodeRequest(const std::string& selectedNodeID, ErrorCallback onError,
                                                     std::function<void()> onAnyResponse) {
    auto request = std::make_shared<SoloInstanceTravelRequest>(instanceRef, selectedNodeID,
                                                               ItemRewardTracking::SOLO_INSTANCE_TRAVEL_NODE);
    request->OnError.Add(
        Self(*this),
        [this, onError](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
            // The stamina answer ends here: the caller's onError is not called and the run is not
            // read again. Any other code does both.
            if (code == 9) {
                WorldViews::Current().ShowChoiceBoxInScene(
                    "Out of Stamina", "Would you like to buy more stamina?", "Yes", "No",
                    [] { WorldViews::Current().ShowPlayerConsumableWindow("stamina"); }, nullptr);
                return;
            }
            if (onError) onError(code, reason);
            // A refusal may answer a walk whose first answer was lost after the server made it: the map
            // reads the run again, so that it shows where the party stands.
            ReadTheRunAgain();
        });
    if (onAnyResponse) request->OnAnyResponse.Add(std::move(onAnyResponse));
    request->OnTravelInInstance.Add(
        Self(*this), [this](const std::shared_ptr<SoloInstanceStateData>& state, const TravelPath& path) {
            // The model takes the new state before the path is raised, because arrivals along it
            // ask the model which nodes are completed. An answer without a path still raises the
            // event, with an empty list.
            SetStateData(*state);
            CallOnPlayerTravel(path.value_or(std::vector<NodeResult>{}));
        });
    Server::Instance()->SendRequest(request);
}

void SoloInstanceController::ReadTheRunAgain() {
    auto request = std::make_shared<GetSoloInstanceRequest>(instanceRef);
    request->OnGetInstance.Add(Self(*this), [this](const std::shared_ptr<SoloInstanceStateData>& state,
                                                   const std::shared_ptr<SoloInstanceContentData>&) {
        // SetStateData throws on a foreign ref, so a missing state or another instance's is
        // dropped before it.
        if (state && state->InstanceRef() == instanceRef) SetStateData(*state);
    });
    Server::Instance()->SendRequest(request);
}

bool SoloInstanceController::IsInstanceReadyToComplete() const {
    if (!instance || !instance->Run()) return false;
    return instance->Run()->HasCompletedNode(instance->BossNodeID());
}

void SoloInstanceController::CompleteInstance() {
    auto request = std::make_shared<CompleteSoloInstanceRequest>(instance->ContentID());
    // The request's address serves only as a tag that pairs the hold with its release. Capturing
    // the shared pointer instead would make the request own itself through its handler.
    const void* key = request.get();
    request->OnAnyResponse.Add([key] { WorldViews::Current().ReleaseLoadingScreen(key); });
    request->OnSoloInstanceComplete.Add(
        Self(*this), [this](const InstanceCompletionResults& results) { ShowCompleted(results); });
    WorldViews::Current().HoldLoadingScreen(key);
    Server::Instance()->SendRequest(request);
}

void SoloInstanceController::ShowCompleted(const InstanceCompletionResults& results) {
    // The window may outlast the controller; with a weak pointer its callback then does nothing,
    // instead of keeping the controller alive.
    std::weak_ptr<SoloInstanceController> weak = Self(*this);
    WorldViews::Current().ShowVictoryWindow(instanceRef, results, InstanceCompletionPercentage(), [weak] {
        if (auto self = weak.lock()) self->CloseInstance();
    });
    instanceComplete = true;
}

void SoloInstanceController::CloseInstance() {
    // Only ShowCompleted sets the flag, so a run quit before its victory returns to the territory
    // without telling the quest listener.
    if (instanceComplete) onInstanceCompleteQuest.Raise(instance->ContentID(), instance->Run());
    TerritoryUtil::OpenTerritory(instance->TerritoryID());
}

void SoloInstanceController::QuitInstance() {
    auto request = std::make_shared<QuitSoloInstanceRequest>(instance->ContentID());
    const void* key = request.get();
    request->OnAnyResponse.Add([key] { WorldViews::Current().ReleaseLoadingScreen(key); });
    // Only failure is handled on the request itself; success arrives through the OnQuitInstance
    // event that Setup subscribed to. Both end in CloseInstance, so the player leaves either way.
    request->OnError.Add(Self(*this),
                         [this](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
                             OnQuitInstanceError(code, reason);
                         });
    WorldViews::Current().HoldLoadingScreen(key);
    Server::Instance()->SendRequest(request);
}

void SoloInstanceController::OnQuitInstance(const std::string& contentID) {
    if (instance && contentID == instance->ContentID()) CloseInstance();
}

void SoloInstanceController::OnQuitInstanceError(std::int16_t,
                                                 const ClientRequestWithResponseHandler::Reason&) {
    CloseInstance();
}

void SoloInstanceController::StartNodeBattle() {
    // The battle is that of the run's current node. A missing, non-battle or completed node is a
    // caller's mistake and throws before anything loads.
    const auto* node = GetCurrentNode();
    if (!node) throw std::logic_error("Current node is not set.");
    if (!InstanceNodeTypeExtensions::IsBattleNode(node->NodeType()))
        throw std::logic_error("Tried to start a node battle when node is not a battle node. Node id = " +
                               node->NodeID());
    if (instance->Run()->HasCompletedNode(node->NodeID()))
        throw std::logic_error("Battle node is already completed. Node id = " + node->NodeID());
    WorldViews::Current().LoadBattleFromInstanceNode(instance, node->NodeID());
}

}  // namespace corvel

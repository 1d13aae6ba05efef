/*
 * Carries out the steps of an instance run, from start, travel and consumable use to polling,
 * completion and quitting, for solo and group play. Constructors fill the payload and keep the ids
 * that are needed again once the answer is in. A handler that applies inventory changes itself
 * does so before it raises its event, so listeners run after the update; group completion instead
 * hands the changes to its listeners. Tracking reports of a start, a completion or a solo quit
 * follow the event. ReadGroupState and ReadTravelPath hold the parsing that several requests
 * share.
 */
#include "world/requests/InstanceRunRequests.h"

#include <typeinfo>

#include "client/requests/ParameterConstants.h"
#include "client/server/ServerResponseHandler.h"
#include "client/tracking/TrackingController.h"
#include "engine/core/Application.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "foundation/json/JsonUtilFacade.h"
#include "world/WorldQuestHooks.h"
#include "world/flows/InstanceUtil.h"
#include "world/requests/WorldCommands.h"
#include "world/requests/WorldRequestSupport.h"

namespace corvel {

using P = ParameterConstants;
using VarnObjectExtensions::GetDeserializedObject;

namespace {

std::shared_ptr<VarnObject> TravelPayload(const InstanceRef& instanceRef, const std::string& nodeID) {
    auto payload = InstanceRefPayload(instanceRef);
    payload->PutUtfString(P::INSTANCE_NODE_ID, nodeID);
    return payload;
}

std::shared_ptr<VarnObject> FormationPayload(const InstanceRef& instanceRef, const std::string& formationID) {
    auto payload = InstanceRefPayload(instanceRef);
    payload->PutUtfString(P::FORMATION_ID, formationID);
    return payload;
}

// Does nothing when there is no tracking controller, so callers need no check of their own.
void CountCompletedInstance() {
    if (auto* tracking = TrackingController::Instance()) tracking->UpdateInstancesCompleted(1);
}

// Looks the content up from type and id because the completion and quit handlers keep just the id.
// The local content owns the object behind the raw pointer, which therefore stays valid for the
// length of the tracking call.
void ReportInstanceCompleted(InstanceType instanceType, TrackingInstanceComplete result,
                             const std::string& contentID) {
    auto* tracking = TrackingController::Instance();
    if (!tracking) return;
    const auto content = InstanceUtil::LookupContentForTypeAndContentID(instanceType, contentID);
    tracking->TrackInstanceCompleted(instanceType, result, content.get());
}

}  // namespace

// Gives null for a missing state and throws std::bad_cast for one of another kind. The null test
// must come before the cast, which would otherwise make the two cases look the same. Callers that
// cannot go on without a state test for null themselves.
std::shared_ptr<BaseGroupInstanceStateData> ReadGroupState(const VarnObject& payload) {
    const auto state =
        GetDeserializedObject<std::shared_ptr<BaseInstanceStateData>>(payload, P::INSTANCE_STATE);
    if (!state) return nullptr;
    auto group = std::dynamic_pointer_cast<BaseGroupInstanceStateData>(state);
    if (!group) throw std::bad_cast();
    return group;
}

TravelPath ReadTravelPath(const VarnObject& payload) {
    return GetDeserializedObject<TravelPath>(payload, P::INSTANCE_RUN_TRAVELLED_NODES);
}

// The base class is initialised before the members, so the payload is built from reference while
// it is still whole; only then is it moved into instanceRef. The other constructors here that take
// an id or a reference by value rely on the same order.
UseInstanceConsumableOnAllyInInstanceRequest::UseInstanceConsumableOnAllyInInstanceRequest(
    corvel::InstanceRef reference, std::string consumable, std::string ally)
    : ClientRequestWithResponseHandler(std::string(WorldCommands::INSTANCE_CONSUME),
                                       InstanceRefPayload(reference)),
      instanceRef(std::move(reference)),
      consumableID(std::move(consumable)),
      allyID(std::move(ally)) {
    // Reads the members, because the parameters have been moved from by now.
    varnObject->PutUtfString(P::CONSUMABLE_ID, consumableID);
    varnObject->PutUtfString(P::ALLY_ID, allyID);
}

// UseEvent names this request class in its signature, so the type is distinct enough to be a
// service without a wrapper struct like the one in OnQuitInstance.
UseInstanceConsumableOnAllyInInstanceRequest::UseEvent&
UseInstanceConsumableOnAllyInInstanceRequest::OnInstanceConsumableUse_Static() {
    return engine::Application::Current().Service<UseEvent>();
}

// Passes the request itself along with the ally's new data, so that listeners of the shared event
// can tell which instance, consumable and ally the answer belongs to.
void UseInstanceConsumableOnAllyInInstanceRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    ApplyInventorySaveResult(payload, nullptr);
    const auto ally = GetDeserializedObject<InstanceAllyData>(payload, P::INSTANCE_STATE_ALLY);
    // The static event is a copy: a handler may unsubscribe while it runs.
    const UseEvent everyone = OnInstanceConsumableUse_Static();
    everyone.Raise(*this, ally);
    OnInstanceConsumableUse.Raise(*this, ally);
}

StartNewSoloInstanceRunRequest::StartNewSoloInstanceRunRequest(const std::string& instanceID,
                                                               const std::string& formationID)
    : ClientRequestWithResponseHandler(std::string(WorldCommands::SOLO_INSTANCE_START),
                                       ContentIDPayload(instanceID)) {
    varnObject->PutUtfString(P::FORMATION_ID, formationID);
}

// Raises OnGetInstance even when the answer is incomplete, with state and content either both set
// or both null. Inventory and items are handled first, the tracking and tutorial reports last.
void StartNewSoloInstanceRunRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    ApplyInventoryState(payload);
    // A state of another kind becomes null here and is treated like a missing one, where the
    // travel handler throws.
    auto state = std::dynamic_pointer_cast<SoloInstanceStateData>(
        GetDeserializedObject<std::shared_ptr<BaseInstanceStateData>>(payload, P::INSTANCE_STATE));
    std::shared_ptr<SoloInstanceContentData> content;
    // The content travels as a plain string here, never packed.
    if (state) {
        // Without the content text the state is dropped too, so a listener never gets a state
        // whose content is missing.
        if (const auto text = payload.GetUtfString(P::INSTANCE))
            content = std::make_shared<SoloInstanceContentData>(
                JsonUtilFacade::ReadFromJson<SoloInstanceContentData>(*text));
        else
            state.reset();
    }
    std::vector<std::shared_ptr<Item>> updated;
    ServerResponseHandler::TryParseAndUpdateItems(payload, P::ITEMS, updated);
    OnGetInstance.Raise(state, content);
    // The content pointer is null here when the answer was incomplete; the start is tracked all
    // the same.
    if (auto* tracking = TrackingController::Instance())
        tracking->TrackInstanceStart(InstanceType::Solo, content.get());
    if (auto* hooks = WorldQuestHooks::Current()) hooks->ReportGuidedTutorialInstanceStart();
}

SoloInstanceTravelRequest::SoloInstanceTravelRequest(corvel::InstanceRef reference, const std::string& nodeID,
                                                     ItemRewardTracking cause)
    : ClientRequestWithResponseHandler(std::string(WorldCommands::SOLO_INSTANCE_TRAVEL),
                                       TravelPayload(reference, nodeID)),
      instanceRef(std::move(reference)),
      itemRewardTracking(std::move(cause)) {}

// State and path are read before the inventory is touched, so an answer without a solo state
// throws and leaves the inventory result unapplied. The stored tracking cause goes along with that
// result.
void SoloInstanceTravelRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    const auto read =
        GetDeserializedObject<std::shared_ptr<BaseInstanceStateData>>(payload, P::INSTANCE_STATE);
    auto state = std::dynamic_pointer_cast<SoloInstanceStateData>(read);
    if (!state) throw std::bad_cast();
    const auto path = ReadTravelPath(payload);
    ApplyInventorySaveResult(payload, &itemRewardTracking);
    OnTravelInInstance.Raise(state, path);
}

CompleteSoloInstanceRequest::CompleteSoloInstanceRequest(std::string id)
    : ClientRequestWithResponseHandler(std::string(WorldCommands::SOLO_INSTANCE_COMPLETE),
                                       ContentIDPayload(id)),
      instanceID(std::move(id)) {}

// The completion is counted before anything is read from the answer, so a failure while reading
// does not undo the count. Rewards are optional and are wrapped for the event; the detailed report
// with the result Win follows once listeners have run.
void CompleteSoloInstanceRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    CountCompletedInstance();
    ApplyInventorySaveResult(payload, &ItemRewardTracking::SOLO_INSTANCE_COMPLETE);
    const auto rewards =
        GetDeserializedObject<std::optional<std::vector<ItemQtyRef>>>(payload, P::ITEM_REWARD);
    OnSoloInstanceComplete.Raise(InstanceCompletionResults(rewards));
    ReportInstanceCompleted(InstanceType::Solo, TrackingInstanceComplete::Win, instanceID);
    if (auto* hooks = WorldQuestHooks::Current()) hooks->ReportGuidedTutorialInstanceEnd();
}

QuitSoloInstanceRequest::QuitSoloInstanceRequest(std::string id)
    : ClientRequestWithResponseHandler(std::string(WorldCommands::SOLO_INSTANCE_QUIT), ContentIDPayload(id)),
      contentID(std::move(id)) {}

// The signature is just one string, which other events could share, so the local Slot keeps this
// service separate from theirs.
engine::Event<const std::string&>& QuitSoloInstanceRequest::OnQuitInstance() {
    struct Slot {
        engine::Event<const std::string&> event;
    };
    return engine::Application::Current().Service<Slot>().event;
}

// Raises a copy of the shared event, so handlers may change their subscriptions while it runs.
// Quitting is reported with the result Quit but does not raise the count of completed instances.
void QuitSoloInstanceRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    ApplyInventorySaveResult(payload, nullptr);
    const auto everyone = OnQuitInstance();
    everyone.Raise(contentID);
    ReportInstanceCompleted(InstanceType::Solo, TrackingInstanceComplete::Quit, contentID);
}

StartGroupInstanceRunRequest::StartGroupInstanceRunRequest(const corvel::InstanceRef& instanceRef,
                                                           const std::string& formationID)
    : ClientRequestWithResponseHandler(std::string(WorldCommands::GROUP_INSTANCE_RUN),
                                       FormationPayload(instanceRef, formationID)) {}

// The state may be null if the answer has none, since ReadGroupState throws only for a wrong kind.
void StartGroupInstanceRunRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    ApplyInventoryState(payload);
    OnStartInstance.Raise(ReadGroupState(payload));
}

GroupInstanceTravelRequest::GroupInstanceTravelRequest(corvel::InstanceRef reference,
                                                       const std::string& nodeID, ItemRewardTracking cause)
    : ClientRequestWithResponseHandler(std::string(WorldCommands::GROUP_INSTANCE_TRAVEL),
                                       TravelPayload(reference, nodeID)),
      instanceRef(std::move(reference)),
      itemRewardTracking(std::move(cause)) {}

// ReadGroupState lets a missing state through as null, so the extra test turns that into
// std::bad_cast as well. Listeners therefore always get a state, and the inventory result is
// applied only after it was found.
void GroupInstanceTravelRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    auto state = ReadGroupState(payload);
    if (!state) throw std::bad_cast();
    const auto path = ReadTravelPath(payload);
    ApplyInventorySaveResult(payload, &itemRewardTracking);
    OnTravelInInstance.Raise(state, path);
}

PollGroupInstanceRequest::PollGroupInstanceRequest(const corvel::InstanceRef& instanceRef)
    : ClientRequestWithResponseHandler(std::string(WorldCommands::GROUP_INSTANCE_POLL),
                                       InstanceRefPayload(instanceRef)) {}

// Passes on the poll data alone; no inventory or tracking is involved.
void PollGroupInstanceRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    OnPollDataUpdate.Raise(
        GetDeserializedObject<GroupInstancePollStateData>(payload, P::INSTANCE_STATE_POLL));
}

CompleteGroupInstanceRequest::CompleteGroupInstanceRequest(std::string id, corvel::InstanceRef reference)
    : ClientRequestWithResponseHandler(std::string(WorldCommands::GROUP_INSTANCE_COMPLETE),
                                       InstanceRefPayload(reference)),
      contentID(std::move(id)),
      instanceRef(std::move(reference)) {}

// Leaves the inventory untouched: the save result goes to OnComplete, and a listener has to apply
// it. The completed count rises by one whether the group won or lost.
void CompleteGroupInstanceRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    CountCompletedInstance();
    const bool victory = payload.GetBool(P::INSTANCE_IS_VICTORY);
    const auto rewards = GetDeserializedObject<std::vector<ItemQtyRef>>(payload, P::ITEM_REWARD);
    const auto saveResult = GetDeserializedObject<InventorySaveResult>(payload, P::INVENTORY_SAVE_RESULT);
    OnComplete.Raise(victory, rewards, saveResult);
    // The type comes from the stored reference, as this request serves more than one kind of group
    // instance. A victory flag of true reports Win, false reports Lose.
    ReportInstanceCompleted(instanceRef.instanceType,
                            victory ? TrackingInstanceComplete::Win : TrackingInstanceComplete::Lose,
                            contentID);
}

QuitGroupInstanceRequest::QuitGroupInstanceRequest(std::string id, corvel::InstanceRef reference)
    : ClientRequestWithResponseHandler(std::string(WorldCommands::GROUP_INSTANCE_QUIT),
                                       InstanceRefPayload(reference)),
      contentID(std::move(id)),
      instanceRef(std::move(reference)) {}

// The inventory result is applied without a tracking cause, and listeners then learn only that the
// quit succeeded.
void QuitGroupInstanceRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    ApplyInventorySaveResult(payload, nullptr);
    OnQuit.Raise();
}

}  // namespace corvel

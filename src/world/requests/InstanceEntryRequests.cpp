/*
 * Builds the commands that find, summon, join, start, list and close instances, and turns
 * successful answers into typed events. A constructor picks the command and fills the payload;
 * HandleSuccessfulResponse later reads the answer and raises the request's event, so a listener
 * has to be subscribed before the answer arrives. Looking a group instance up, directly or from a
 * node, reads its state through ReadGroupState, which the run requests share. The list of active
 * instances goes out twice: on an event shared by all such requests, then on the request's own.
 */
#include "world/requests/InstanceEntryRequests.h"

#include <typeinfo>

#include "client/requests/ParameterConstants.h"
#include "engine/core/Application.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "world/requests/InstanceRunRequests.h"
#include "world/requests/WorldCommands.h"
#include "world/requests/WorldRequestSupport.h"

namespace corvel {

using P = ParameterConstants;
using VarnObjectExtensions::GetDeserializedObject;

namespace {

// Reads the base type first and then narrows it, so that two cases stay apart: no content gives
// null, which callers may pass on, while content of another kind throws std::bad_cast. A cast
// alone would give null for both.
std::shared_ptr<BaseGroupInstanceContentData> ReadGroupContent(const VarnObject& payload) {
    const auto content =
        GetDeserializedObject<std::shared_ptr<BaseInstanceContentData>>(payload, P::INSTANCE);
    if (!content) return nullptr;
    auto group = std::dynamic_pointer_cast<BaseGroupInstanceContentData>(content);
    if (!group) throw std::bad_cast();
    return group;
}

}  // namespace

GetSoloInstanceRequest::GetSoloInstanceRequest(const std::string& instanceID)
    : ClientRequestWithResponseHandler(std::string(WorldCommands::SOLO_INSTANCE_GET),
                                       ContentIDPayload(instanceID)) {}

GetSoloInstanceRequest::GetSoloInstanceRequest(const InstanceRef& instanceRef)
    : ClientRequestWithResponseHandler(std::string(WorldCommands::SOLO_INSTANCE_GET),
                                       InstanceRefPayload(instanceRef)) {}

// Chooses one of two events from what the answer holds. State with a current run plus content
// raises OnGetInstance; state lacking either one raises OnGetUnstartedInstance; no state at all
// raises nothing.
void GetSoloInstanceRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    const auto read =
        GetDeserializedObject<std::shared_ptr<BaseInstanceStateData>>(payload, P::INSTANCE_STATE);
    auto state = std::dynamic_pointer_cast<SoloInstanceStateData>(read);
    // The cast also gives null when nothing was read, so testing read as well limits the throw to
    // a state that exists but is not a solo one.
    if (read && !state) throw std::bad_cast();
    auto content = GetDeserializedObject<std::shared_ptr<SoloInstanceContentData>>(payload, P::INSTANCE);
    if (!state) return;
    // Both parts are needed: content that arrives for a state without a current run is dropped,
    // and the state goes out alone.
    if (content && state->CurrentRun())
        OnGetInstance.Raise(state, content);
    else
        OnGetUnstartedInstance.Raise(state);
}

GetOrSummonGroupInstanceFromTerritoryNodeRequest::GetOrSummonGroupInstanceFromTerritoryNodeRequest(
    const std::string& instanceID)
    : ClientRequestWithResponseHandler(std::string(WorldCommands::GROUP_INSTANCE_FROM_NODE),
                                       ContentIDPayload(instanceID)) {}

// A missing state reaches listeners as null; a state that is not a group one throws before the
// event is raised.
void GetOrSummonGroupInstanceFromTerritoryNodeRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    OnGetOrSummonInstance.Raise(ReadGroupState(payload));
}

GetGroupInstanceRequest::GetGroupInstanceRequest(const InstanceRef& instanceRef, bool includeContentData,
                                                 bool includeInvitationData)
    : ClientRequestWithResponseHandler(std::string(WorldCommands::GROUP_INSTANCE_GET),
                                       InstanceRefPayload(instanceRef)) {
    // A flag is written only when true, so a false one leaves its key out of the payload. With
    // true and false, for instance, the content key is sent and the invitation key is not.
    if (includeContentData) varnObject->PutBool(P::GROUP_INSTANCE_INCLUDE_CONTENT_DATA, true);
    if (includeInvitationData) varnObject->PutBool(P::GROUP_INSTANCE_INCLUDE_INVITE_DATA, true);
}

// Raises one event whichever parts were requested. Listeners must test each pointer, since state,
// content and invitations can each be null.
void GetGroupInstanceRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    auto state = ReadGroupState(payload);
    auto content = ReadGroupContent(payload);
    auto invites =
        GetDeserializedObject<std::shared_ptr<GroupInstanceInviteData>>(payload, P::INSTANCE_INVITE_DATA);
    OnGetInstance.Raise(state, content, invites);
}

JoinGroupInstanceRequest::JoinGroupInstanceRequest(const InstanceRef& instanceRef)
    : ClientRequestWithResponseHandler(std::string(WorldCommands::GROUP_INSTANCE_JOIN),
                                       InstanceRefPayload(instanceRef)) {}

void JoinGroupInstanceRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    const auto state =
        GetDeserializedObject<std::shared_ptr<BaseInstanceStateData>>(payload, P::INSTANCE_STATE);
    // Nothing is raised when the state is missing or is not a group one; unlike ReadGroupState,
    // this cast fails quietly.
    if (auto group = std::dynamic_pointer_cast<BaseGroupInstanceStateData>(state))
        OnJoinGroupInstance.Raise(group);
}

StartGroupInstanceRequest::StartGroupInstanceRequest(const InstanceRef& instanceRef)
    : ClientRequestWithResponseHandler(std::string(WorldCommands::GROUP_INSTANCE_START),
                                       InstanceRefPayload(instanceRef)) {}

void StartGroupInstanceRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    const auto state =
        GetDeserializedObject<std::shared_ptr<BaseInstanceStateData>>(payload, P::INSTANCE_STATE);
    // The event is raised even when the cast fails, so listeners get null for a missing state or
    // one that is not a group state.
    OnStartGroupInstance.Raise(std::dynamic_pointer_cast<BaseGroupInstanceStateData>(state));
}

SummonGroupInstanceRequest::SummonGroupInstanceRequest(InstanceType instanceType,
                                                       const std::string& instanceID)
    : ClientRequestWithResponseHandler(std::string(WorldCommands::GROUP_INSTANCE_SUMMON),
                                       ContentIDPayload(instanceID)) {
    VarnObjectExtensions::PutSerializedObject(*varnObject, P::INSTANCE_TYPE, instanceType);
}

// State and tile are passed on as base types without a cast, so a listener that needs the concrete
// kind has to narrow them itself.
void SummonGroupInstanceRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    const auto state =
        GetDeserializedObject<std::shared_ptr<BaseInstanceStateData>>(payload, P::INSTANCE_STATE);
    const auto tile =
        GetDeserializedObject<std::shared_ptr<BaseInstanceTileData>>(payload, P::INSTANCE_TILES);
    OnSummonGroupInstance.Raise(state, tile);
}

DisbandGroupInstanceRequest::DisbandGroupInstanceRequest(const InstanceRef& instanceRef)
    : ClientRequestWithResponseHandler(std::string(WorldCommands::GROUP_INSTANCE_DISBAND),
                                       InstanceRefPayload(instanceRef)) {}

DismissPlayersFromGroupInstanceRequest::DismissPlayersFromGroupInstanceRequest(
    const InstanceRef& instanceRef, const std::vector<std::string>& charIDs)
    : ClientRequestWithResponseHandler(std::string(WorldCommands::GROUP_INSTANCE_DISMISS),
                                       InstanceRefPayload(instanceRef)) {
    varnObject->PutUtfStringArray(P::CHAR_IDS, charIDs);
}

GetActiveInstancesRequest::GetActiveInstancesRequest(InstanceType instanceType)
    : ClientRequestWithResponseHandler(std::string(WorldCommands::ACTIVE_INSTANCES_GET),
                                       std::make_shared<VarnObject>()) {
    VarnObjectExtensions::PutSerializedObject(*varnObject, P::INSTANCE_TYPE, instanceType);
}

// Slot is local to this function, which gives the event a service type of its own. Asking for the
// bare event type would share one service with any other code that uses the same signature.
engine::Event<const GetActiveInstancesRequest::TileList&>& GetActiveInstancesRequest::OnAnyActiveInstances() {
    struct Slot {
        engine::Event<const TileList&> event;
    };
    return engine::Application::Current().Service<Slot>().event;
}

void GetActiveInstancesRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    const auto tiles = GetDeserializedObject<TileList>(payload, P::INSTANCE_TILES);
    // Plain auto drops the reference and copies the shared event, so a handler that subscribes or
    // unsubscribes during the raise changes the original and not the copy being walked.
    const auto everyone = OnAnyActiveInstances();
    everyone.Raise(tiles);
    OnGetActiveInstances.Raise(tiles);
}

}  // namespace corvel

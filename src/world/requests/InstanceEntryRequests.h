#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "data/world/InstanceContentData.h"
#include "data/world/InstanceRef.h"
#include "world/records/InstanceStateData.h"
#include "world/records/InstanceTileData.h"

namespace corvel {

/// "soloin_get": the player's state of a solo instance, and its content when a run is active.
class GetSoloInstanceRequest final : public ClientRequestWithResponseHandler {
public:
    explicit GetSoloInstanceRequest(const std::string& instanceID);
    explicit GetSoloInstanceRequest(const InstanceRef& instanceRef);

    engine::Event<const std::shared_ptr<SoloInstanceStateData>&,
                  const std::shared_ptr<SoloInstanceContentData>&>
        OnGetInstance;
    /// A state without a run, or without content.
    engine::Event<const std::shared_ptr<SoloInstanceStateData>&> OnGetUnstartedInstance;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "grpin_node": the player's live group instance of a territory node, summoned when there is none.
class GetOrSummonGroupInstanceFromTerritoryNodeRequest final : public ClientRequestWithResponseHandler {
public:
    explicit GetOrSummonGroupInstanceFromTerritoryNodeRequest(const std::string& instanceID);

    engine::Event<const std::shared_ptr<BaseGroupInstanceStateData>&> OnGetOrSummonInstance;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "grpin_get": a group instance's state, and its content and invitations when asked for.
class GetGroupInstanceRequest final : public ClientRequestWithResponseHandler {
public:
    GetGroupInstanceRequest(const InstanceRef& instanceRef, bool includeContentData,
                            bool includeInvitationData);

    engine::Event<const std::shared_ptr<BaseGroupInstanceStateData>&,
                  const std::shared_ptr<BaseGroupInstanceContentData>&,
                  const std::shared_ptr<GroupInstanceInviteData>&>
        OnGetInstance;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "grpin_join": joins a group instance in its lobby.
class JoinGroupInstanceRequest final : public ClientRequestWithResponseHandler {
public:
    explicit JoinGroupInstanceRequest(const InstanceRef& instanceRef);

    engine::Event<const std::shared_ptr<BaseGroupInstanceStateData>&> OnJoinGroupInstance;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "grpin_strt": the summoner starts the group instance.
class StartGroupInstanceRequest final : public ClientRequestWithResponseHandler {
public:
    explicit StartGroupInstanceRequest(const InstanceRef& instanceRef);

    engine::Event<const std::shared_ptr<BaseGroupInstanceStateData>&> OnStartGroupInstance;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "grpin_sum": summons a new group or guild instance.
class SummonGroupInstanceRequest final : public ClientRequestWithResponseHandler {
public:
    SummonGroupInstanceRequest(InstanceType instanceType, const std::string& instanceID);

    engine::Event<const std::shared_ptr<BaseInstanceStateData>&, const std::shared_ptr<BaseInstanceTileData>&>
        OnSummonGroupInstance;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "grpin_disband": the summoner ends the group instance in its lobby.
class DisbandGroupInstanceRequest final : public ClientRequestWithResponseHandler {
public:
    explicit DisbandGroupInstanceRequest(const InstanceRef& instanceRef);
    engine::Event<> OnDisband;

protected:
    void HandleSuccessfulResponse(const VarnObject&) override { OnDisband.Raise(); }
};

/// "grpin_dismiss_plyrs": the summoner sends players out of the lobby.
class DismissPlayersFromGroupInstanceRequest final : public ClientRequestWithResponseHandler {
public:
    DismissPlayersFromGroupInstanceRequest(const InstanceRef& instanceRef,
                                           const std::vector<std::string>& charIDs);
    engine::Event<> OnDismiss;

protected:
    void HandleSuccessfulResponse(const VarnObject&) override { OnDismiss.Raise(); }
};

/// "insts_get_active": the player's live instances of a type.
class GetActiveInstancesRequest final : public ClientRequestWithResponseHandler {
public:
    using TileList = std::vector<std::shared_ptr<BaseInstanceTileData>>;

    explicit GetActiveInstancesRequest(InstanceType instanceType);

    /// Every answer's list, before the request's own event.
    static engine::Event<const TileList&>& OnAnyActiveInstances();
    engine::Event<const TileList&> OnGetActiveInstances;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

}  // namespace corvel

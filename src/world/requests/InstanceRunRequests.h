#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "client/tracking/ItemRewardTracking.h"
#include "data/inventory/Inventory.h"
#include "data/world/InstanceRef.h"
#include "world/records/InstanceStateData.h"
#include "world/records/InstanceTileData.h"

namespace corvel {

using TravelPath = std::optional<std::vector<NodeResult>>;

/// "inst_consume": uses an instance consumable on one ally of the run.
class UseInstanceConsumableOnAllyInInstanceRequest final : public ClientRequestWithResponseHandler {
public:
    UseInstanceConsumableOnAllyInInstanceRequest(InstanceRef instanceRef, std::string consumableID,
                                                 std::string allyID);

    const corvel::InstanceRef& InstanceRef() const { return instanceRef; }
    const std::string& ConsumableID() const { return consumableID; }
    const std::string& AllyID() const { return allyID; }

    using UseEvent =
        engine::Event<const UseInstanceConsumableOnAllyInInstanceRequest&, const InstanceAllyData&>;
    UseEvent OnInstanceConsumableUse;
    /// Raised for every such request's success, before the request's own event.
    static UseEvent& OnInstanceConsumableUse_Static();

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;

private:
    corvel::InstanceRef instanceRef;
    std::string consumableID;
    std::string allyID;
};

/// "soloin_st": starts a run of a solo instance with a formation.
class StartNewSoloInstanceRunRequest final : public ClientRequestWithResponseHandler {
public:
    StartNewSoloInstanceRunRequest(const std::string& instanceID, const std::string& formationID);

    /// The state and the content; both none when the answer lacks either.
    engine::Event<const std::shared_ptr<SoloInstanceStateData>&,
                  const std::shared_ptr<SoloInstanceContentData>&>
        OnGetInstance;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "soloin_node": travels the solo party to a node; the server finds the path and charges it.
class SoloInstanceTravelRequest final : public ClientRequestWithResponseHandler {
public:
    SoloInstanceTravelRequest(corvel::InstanceRef instanceRef, const std::string& instanceNodeID,
                              ItemRewardTracking itemRewardTracking);

    engine::Event<const std::shared_ptr<SoloInstanceStateData>&, const TravelPath&> OnTravelInInstance;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;

private:
    corvel::InstanceRef instanceRef;
    ItemRewardTracking itemRewardTracking;
};

/// "soloin_fin": completes the solo instance and collects its rewards.
class CompleteSoloInstanceRequest final : public ClientRequestWithResponseHandler {
public:
    explicit CompleteSoloInstanceRequest(std::string instanceID);

    engine::Event<const InstanceCompletionResults&> OnSoloInstanceComplete;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;

private:
    std::string instanceID;
};

/// "soloin_qt": gives the run up.
class QuitSoloInstanceRequest final : public ClientRequestWithResponseHandler {
public:
    explicit QuitSoloInstanceRequest(std::string contentID);

    /// Raised for every quit with the content id.
    static engine::Event<const std::string&>& OnQuitInstance();

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;

private:
    std::string contentID;
};

/// "grpin_run": starts the local player's run in a group instance.
class StartGroupInstanceRunRequest final : public ClientRequestWithResponseHandler {
public:
    StartGroupInstanceRunRequest(const corvel::InstanceRef& instanceRef, const std::string& formationID);

    engine::Event<const std::shared_ptr<BaseGroupInstanceStateData>&> OnStartInstance;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "soloin_node" for a group instance.
class GroupInstanceTravelRequest final : public ClientRequestWithResponseHandler {
public:
    GroupInstanceTravelRequest(corvel::InstanceRef instanceRef, const std::string& instanceNodeID,
                               ItemRewardTracking itemRewardTracking);

    engine::Event<const std::shared_ptr<BaseGroupInstanceStateData>&, const TravelPath&> OnTravelInInstance;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;

private:
    corvel::InstanceRef instanceRef;
    ItemRewardTracking itemRewardTracking;
};

/// "grpin_poll": where the group stands now.
class PollGroupInstanceRequest final : public ClientRequestWithResponseHandler {
public:
    explicit PollGroupInstanceRequest(const corvel::InstanceRef& instanceRef);

    engine::Event<const GroupInstancePollStateData&> OnPollDataUpdate;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "grpin_fin": ends the local player's part in a group instance, won or not.
class CompleteGroupInstanceRequest final : public ClientRequestWithResponseHandler {
public:
    CompleteGroupInstanceRequest(std::string contentID, corvel::InstanceRef instanceRef);

    /// Victory, the reward items and the inventory changes, which the caller applies.
    engine::Event<bool, const std::vector<ItemQtyRef>&, const InventorySaveResult&> OnComplete;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;

private:
    std::string contentID;
    corvel::InstanceRef instanceRef;
};

/// "grpin_quit": leaves a group instance.
class QuitGroupInstanceRequest final : public ClientRequestWithResponseHandler {
public:
    QuitGroupInstanceRequest(std::string contentID, corvel::InstanceRef instanceRef);

    engine::Event<> OnQuit;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;

private:
    std::string contentID;
    corvel::InstanceRef instanceRef;
};

/// Reads "insts" as a group or guild state; another kind of state is a data error.
std::shared_ptr<BaseGroupInstanceStateData> ReadGroupState(const VarnObject& payload);
/// Reads "instrt" when present.
TravelPath ReadTravelPath(const VarnObject& payload);

}  // namespace corvel

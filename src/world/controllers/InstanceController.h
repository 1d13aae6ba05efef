#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "data/world/InstanceRef.h"
#include "engine/core/Event.h"
#include "world/records/InstanceTileData.h"

namespace corvel {

class BaseInstance;
class IInstanceNode;
class UseInstanceConsumableOnAllyInInstanceRequest;

/// An instance controller as the screens and windows see it.
class IInstanceController {
public:
    virtual ~IInstanceController() = default;

    virtual engine::Event<>& OnStateChange() = 0;
    virtual engine::Event<const std::vector<NodeResult>&>& OnPlayerTravel() = 0;
    virtual const corvel::InstanceRef& InstanceRef() const = 0;
    virtual bool IsTeamDead() const = 0;
    virtual void StartNodeBattle() = 0;
    virtual std::vector<ItemQtyRef> Loot() const = 0;
    virtual std::shared_ptr<BaseInstance> Instance() const = 0;
    virtual void CloseInstance() = 0;
    virtual void QuitInstance() = 0;
    virtual bool IsInstanceReadyToComplete() const = 0;
    virtual const IInstanceNode* GetCurrentNode() const = 0;
};

/// Drives one live instance while its scene is open: checks and sends the player's moves, applies the
/// server's answers to the model, tells the screen where to walk, starts the battle of the node reached
/// and completes the instance when it is ready. It never draws anything.
template <class TInstance>
class InstanceController : public IInstanceController,
                           public std::enable_shared_from_this<InstanceController<TInstance>> {
public:
    using ErrorCallback = std::function<void(std::int16_t, const ClientRequestWithResponseHandler::Reason&)>;

    ~InstanceController() override = default;

    engine::Event<>& OnStateChange() override { return onStateChange; }
    engine::Event<const std::vector<NodeResult>&>& OnPlayerTravel() override { return onPlayerTravel; }
    const corvel::InstanceRef& InstanceRef() const override { return instanceRef; }
    std::shared_ptr<BaseInstance> Instance() const override { return instance; }
    const std::shared_ptr<TInstance>& Model() const { return instance; }

    bool IsTeamDead() const override;
    std::vector<ItemQtyRef> Loot() const override;
    const IInstanceNode* GetCurrentNode() const override;

    /// Binds the controller to the model; the subclasses add their subscriptions and the completion check.
    virtual void Setup(std::shared_ptr<TInstance> model);
    /// Drops every subscriber and every subscription.
    virtual void Dispose();

    /// The move that a tap on a node asks for.
    void TravelToNode(const std::string& nodeID);
    /// Called by the screen for each node that the party reaches, in walking order.
    void OnNodeArrival(const NodeResult& nodeResult);
    void PerformCompletionCheck();
    void CallOnStateChange() { onStateChange.Raise(); }
    void CallOnPlayerTravel(const std::vector<NodeResult>& path) { onPlayerTravel.Raise(path); }
    void OnInstanceConsumableUse(const UseInstanceConsumableOnAllyInInstanceRequest& request,
                                 const InstanceAllyData& instanceAllyData);

protected:
    virtual void CompleteInstance() = 0;
    virtual void MakeTravelToNodeRequest(const std::string& selectedNodeID, ErrorCallback onError,
                                         std::function<void()> onAnyResponse) = 0;
    /// The run's ally of the record's ally id takes its health; no such ally, no change.
    virtual void UpdateAllyState(const InstanceAllyData& instanceAllyData);

    std::shared_ptr<TInstance> instance;
    corvel::InstanceRef instanceRef;
    engine::Event<> onStateChange;
    engine::Event<const std::vector<NodeResult>&> onPlayerTravel;
};

}  // namespace corvel

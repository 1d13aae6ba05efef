#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/async/Routine.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "world/records/InstanceTileData.h"

namespace corvel {

class IInstance;
class IInstanceNode;

/// Walks an avatar on the instance map from node to node along a queue of steps: one eased straight move
/// per step, a short stop at each node between steps, and an arrival reported after each step. Places are
/// in map units: the avatar hangs beside the map, in the same frame as the nodes.
class InstancePlayerMovement final : public engine::Component {
public:
    using LerpFunction = std::function<glm::vec3(const glm::vec3&, const glm::vec3&, float)>;

    InstancePlayerMovement();
    void Describe(engine::Fields& fields) override;

    /// Keeps the instance and stands the avatar on the node.
    void Setup(std::shared_ptr<const IInstance> instance, const std::string& currentNodeID);
    /// Puts the avatar on the node at once; an unknown node leaves it where it is.
    void SetPosition(const std::string& nodeID);
    /// Queues the step and starts walking unless a walk is under way.
    void TravelTo(NodeResult step);
    void TravelAlong(const std::vector<NodeResult>& path);
    /// From the first queued step until the last arrival has been reported.
    bool IsMoving() const { return !travelQueue.empty(); }

    bool Paused() const { return paused; }
    void SetPaused(bool value) { paused = value; }

    const IInstanceNode* LastNode() const { return lastNode; }
    void SetLerpFunction(LerpFunction value) { lerpFunc = std::move(value); }
    const glm::vec3& PositionOffset() const { return positionOffset; }
    /// Takes effect at the next placement or step.
    void SetPositionOffset(const glm::vec3& value) { positionOffset = value; }
    float MovementSpeed() const { return movementSpeed; }
    float TimeToWaitAtNode() const { return timeToWaitAtNode; }

    engine::Event<const NodeResult&> OnNodeArrival;

private:
    engine::Routine Walk();
    engine::Routine StepMove(glm::vec3 from, glm::vec3 to);
    glm::vec3 PlaceOf(const IInstanceNode& node) const;

    std::deque<NodeResult> travelQueue;
    glm::vec3 positionOffset{0, 0, -0.4f};
    float movementSpeed = 2;
    float timeToWaitAtNode = 0.25f;
    LerpFunction lerpFunc;
    bool paused = false;
    /// Set before the walk starts, since the walk can end inside the call that starts it.
    bool walking = false;
    engine::RoutineHandle walkRoutine;
    const IInstanceNode* lastNode = nullptr;
    std::shared_ptr<const IInstance> instance;
};

}  // namespace corvel

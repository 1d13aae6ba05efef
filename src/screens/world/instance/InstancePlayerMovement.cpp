/*
 * Moves the avatar along a queue of steps with one scheduled routine. TravelTo adds a step and
 * starts Walk if none is running; Walk looks up each node, waits for StepMove, then raises
 * OnNodeArrival. Pausing holds the avatar where it is and keeps the queue.
 */
#include "screens/world/instance/InstancePlayerMovement.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/scene/Fields.h"
#include "foundation/util/Mathfx.h"
#include "world/model/BaseInstance.h"

namespace corvel {

InstancePlayerMovement::InstancePlayerMovement()
    : lerpFunc(
          [](const glm::vec3& from, const glm::vec3& to, float t) { return Mathfx::Sinerp(from, to, t); }) {
    OnNodeArrival.Add([](const NodeResult&) {});
}

void InstancePlayerMovement::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("positionOffset", positionOffset);
    fields.Optional("movementSpeed", movementSpeed);
    fields.Optional("timeToWaitAtNode", timeToWaitAtNode);
}

void InstancePlayerMovement::Setup(std::shared_ptr<const IInstance> value, const std::string& currentNodeID) {
    instance = std::move(value);
    SetPosition(currentNodeID);
}

glm::vec3 InstancePlayerMovement::PlaceOf(const IInstanceNode& node) const {
    const glm::vec2 at = node.Position();
    return glm::vec3(at.x, at.y, 0) + positionOffset;
}

void InstancePlayerMovement::SetPosition(const std::string& nodeID) {
    const IInstanceNode* node = instance ? instance->GetNodeByID(nodeID) : nullptr;
    if (!node) return;
    Owner().SetLocalPosition(PlaceOf(*node));
    lastNode = node;
}

void InstancePlayerMovement::TravelTo(NodeResult step) {
    travelQueue.push_back(std::move(step));
    // The running walk picks the new step up from the queue, so arrival handlers can call this
    // too.
    if (walking) return;
    walking = true;
    walkRoutine = engine::Scheduler::Current().Start(*this, Walk());
}

void InstancePlayerMovement::TravelAlong(const std::vector<NodeResult>& path) {
    for (const auto& step : path) TravelTo(step);
}

engine::Routine InstancePlayerMovement::Walk() {
    while (!travelQueue.empty()) {
        // A copy: the arrival's handlers may queue more steps or start a battle and a scene change.
        const NodeResult step = travelQueue.front();
        const IInstanceNode* node = instance ? instance->GetNodeByID(step.nodeID) : nullptr;
        if (!node) {
            // A step that names no node of this map cannot be walked.
            travelQueue.pop_front();
            continue;
        }
        // With no last node the avatar is placed at once. A step to the node it stands on moves
        // nothing but still reports an arrival.
        if (node != lastNode && lastNode) co_yield StepMove(PlaceOf(*lastNode), PlaceOf(*node));
        if (IsDestroyed()) break;
        Owner().SetLocalPosition(PlaceOf(*node));
        // Queue and last node are updated before the event, so handlers see the new state; at the
        // last arrival IsMoving() is already false.
        travelQueue.pop_front();
        lastNode = node;
        OnNodeArrival.Raise(step);
        // A handler may have destroyed this component.
        if (IsDestroyed()) break;
        if (!travelQueue.empty()) {
            co_yield engine::WaitForSeconds{timeToWaitAtNode};
            while (paused) co_yield engine::NextFrame{};
        }
    }
    walking = false;
}

engine::Routine InstancePlayerMovement::StepMove(glm::vec3 from, glm::vec3 to) {
    float progress = 0;
    const float distance = glm::distance(from, to);
    // Two nodes on one spot, or positions that are no numbers: the step ends where it began.
    const bool walkable = std::isfinite(distance) && distance > 0;
    while (walkable && progress < 1) {
        if (!paused) {
            // Progress is a share of the distance: at speed 2 over 4 units, a frame of 0.05 s adds
            // 0.025, so the step takes 2 s. The last value can exceed 1, which a custom lerp
            // function must accept.
            progress += engine::Application::Current().Time().deltaTime * movementSpeed / distance;
            Owner().SetLocalPosition(lerpFunc(from, to, progress));
        }
        co_yield engine::NextFrame{};
    }
    // Lands exactly on the node, whatever the last frame overshot.
    Owner().SetLocalPosition(to);
}

}  // namespace corvel

/*
 * Keeps the shared state of a group or guild instance: phase, players, travelled and completed
 * nodes, and the runs. A full state record replaces nearly everything and refreshes the local run,
 * while a poll record touches only the fields that it carries. The concrete type of the content
 * record decides the instance type, and through it the cost type.
 */
#include "world/model/GroupInstance.h"

#include "world/model/InstanceRun.h"

namespace corvel {

std::shared_ptr<GroupInstance> GroupInstance::Create(
    std::shared_ptr<const BaseGroupInstanceContentData> contentData,
    const BaseGroupInstanceStateData& stateData) {
    // The runs need shared_from_this, which works only once a shared_ptr owns the object, so the
    // state is applied here and not in the constructor.
    auto instance = std::make_shared<GroupInstance>(std::move(contentData), stateData);
    instance->UpdateState(stateData);
    return instance;
}

// The base class is initialised first and copies the pointer; only then is it moved into
// contentData.
GroupInstance::GroupInstance(std::shared_ptr<const BaseGroupInstanceContentData> content,
                             const BaseGroupInstanceStateData& stateData)
    : BaseInstance(content, stateData.InstanceRef()),
      contentData(std::move(content)),
      contentID(stateData.contentID) {}

void GroupInstance::UpdateState(const BaseGroupInstanceStateData& stateData) {
    activePlayers = stateData.activePlayers;
    completedNodes = {stateData.completedNodes.begin(), stateData.completedNodes.end()};
    lootedPlayers = stateData.lootedPlayers;
    phase = stateData.phase;
    phaseExpirationDate = stateData.phaseExpirationDate;
    summonerID = stateData.summonerCharID;
    traveledNodes = {stateData.traveledNodes.begin(), stateData.traveledNodes.end()};
    // Teammates' runs are read once; their later moves come from the polls.
    if (runs.empty()) {
        for (const auto& [charID, runState] : stateData.runs)
            runs.emplace(charID, std::make_shared<InstanceRun>(runState, shared_from_this()));
    }
    // An existing run is updated in place, so holders of its pointer see the new state. It is
    // dropped when the record has no current run.
    const InstanceRunStateData* current = stateData.CurrentRun();
    if (!current) {
        run.reset();
    } else if (run) {
        run->SetState(*current);
    } else {
        run = std::make_shared<InstanceRun>(*current, shared_from_this());
    }
}

// Looted players, the summoner and the runs keep their values from the last full state.
void GroupInstance::UpdateWithPollState(const GroupInstancePollStateData& stateData) {
    phase = stateData.phase;
    phaseExpirationDate = stateData.phaseExpirationDate;
    activePlayers = stateData.activePlayers;
    traveledNodes = {stateData.traveledNodes.begin(), stateData.traveledNodes.end()};
    completedNodes = {stateData.completedNodes.begin(), stateData.completedNodes.end()};
}

corvel::InstanceType GroupInstance::InstanceType() const {
    if (dynamic_cast<const GroupInstanceContentData*>(contentData.get())) return InstanceType::Group;
    if (dynamic_cast<const GuildInstanceContentData*>(contentData.get())) return InstanceType::Guild;
    return InstanceType::None;
}

std::optional<std::string> GroupInstance::TerritoryID() const {
    if (const auto* group = dynamic_cast<const GroupInstanceContentData*>(contentData.get()))
        return group->territoryID;
    return std::nullopt;
}

std::string GroupInstance::CostType() const {
    return InstanceType() == InstanceType::Guild ? "honor" : "stamina";
}

float GroupInstance::InstanceCompletionPercentage() const {
    if (NodeLookup().empty()) return 0.0f;
    // A fraction, not a percentage: 3 completed nodes of 12 give 0.25. The start node counts only
    // if the server lists it as completed, unlike in IsNodeCompleted.
    return static_cast<float>(completedNodes.size()) / static_cast<float>(NodeLookup().size());
}

bool GroupInstance::IsNodeCompleted(const std::string& nodeID) const {
    return IsStartNode(nodeID) || completedNodes.contains(nodeID);
}

bool GroupInstance::IsNodeReachable(const std::string& nodeID) const {
    // Without a run no node is reachable. The current node itself counts only when a path leads
    // back to it.
    return run && IsNodeReachableFrom(nodeID, run->CurrentNodeID());
}

}  // namespace corvel

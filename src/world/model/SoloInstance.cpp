/*
 * Answers which nodes of a map one player has completed and can reach, from two sources: the
 * current run, which may be absent, and the completion counters of earlier runs. UpdateState
 * replaces both from a state record, and the queries read them afresh on each call. Without a run,
 * nothing is reachable and nothing counts as completed this run.
 */
#include "world/model/SoloInstance.h"

#include <set>

#include "world/model/InstanceRun.h"

namespace corvel {

std::shared_ptr<SoloInstance> SoloInstance::Create(std::shared_ptr<const SoloInstanceContentData> contentData,
                                                   const SoloInstanceStateData& stateData) {
    // The state is filled in after construction because UpdateState may call shared_from_this,
    // which throws std::bad_weak_ptr until a shared_ptr owns the object.
    auto instance = std::make_shared<SoloInstance>(std::move(contentData), stateData);
    instance->UpdateState(stateData);
    return instance;
}

// The base is initialised before the members, so it receives content before the move empties it.
SoloInstance::SoloInstance(std::shared_ptr<const SoloInstanceContentData> content,
                           const SoloInstanceStateData& stateData)
    : BaseInstance(content, stateData.InstanceRef()), contentData(std::move(content)) {}

void SoloInstance::UpdateState(const SoloInstanceStateData& stateData) {
    if (!stateData.currentRun) {
        run.reset();
    } else if (run) {
        // Keeps the same run object, so whoever holds it sees the new state; its allies are new
        // objects all the same.
        run->SetState(*stateData.currentRun);
    } else {
        run = std::make_shared<InstanceRun>(*stateData.currentRun, shared_from_this());
    }
    nodeCompletionCounters = OrderedMap<std::string, std::int32_t>(stateData.nodeCompletionCounters);
}

bool SoloInstance::IsNodeCompleted(const std::string& nodeID) const {
    return IsStartNode(nodeID) || GetWasCompletedThisRun(nodeID);
}

bool SoloInstance::IsNodeReachable(const std::string& nodeID) const {
    return run && IsNodeReachableFrom(nodeID, run->CurrentNodeID());
}

std::int32_t SoloInstance::GetNodeCompletionCount(const std::string& nodeID) const {
    const auto it = nodeCompletionCounters.find(nodeID);
    return it == nodeCompletionCounters.end() ? 0 : it->second;
}

bool SoloInstance::GetWasCompletedPreviously(const std::string& nodeID) const {
    return IsStartNode(nodeID) || GetNodeCompletionCount(nodeID) > 0;
}

bool SoloInstance::GetWasCompletedThisRun(const std::string& nodeID) const {
    return run && run->HasCompletedNode(nodeID);
}

bool SoloInstance::GetWasCompleted(const std::string& nodeID) const {
    return GetWasCompletedPreviously(nodeID) || GetWasCompletedThisRun(nodeID);
}

// Skips nodes counted 0 times, which SoloInstanceStateData::CompletedNodes includes.
std::vector<std::string> SoloInstance::GetPreviouslyCompletedNodes() const {
    std::vector<std::string> nodes;
    for (const auto& [node, count] : nodeCompletionCounters)
        if (count > 0) nodes.push_back(node);
    return nodes;
}

float SoloInstance::InstanceCompletionPercentage() const {
    // A set, so that a node completed both now and earlier counts once: on a map of 5 nodes, b and
    // c in this run and c and d before give 3 / 4 = 0.75.
    std::set<std::string> done;
    if (run) done = run->GetCompletedNodes();
    for (const auto& node : GetPreviouslyCompletedNodes()) done.insert(node);
    // The start node is not counted in the whole. A map of one node has nothing else to complete.
    const auto others = static_cast<float>(NodeLookup().size()) - 1.0f;
    if (others <= 0.0f) return 0.0f;
    return static_cast<float>(done.size()) / others;
}

}  // namespace corvel

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/util/OrderedMap.h"
#include "world/model/BaseInstance.h"
#include "world/records/InstanceStateData.h"

namespace corvel {

/// One player's run through a node map, with how often each node was completed in earlier runs.
class SoloInstance final : public BaseInstance {
public:
    static std::shared_ptr<SoloInstance> Create(std::shared_ptr<const SoloInstanceContentData> contentData,
                                                const SoloInstanceStateData& stateData);

    SoloInstance(std::shared_ptr<const SoloInstanceContentData> contentData,
                 const SoloInstanceStateData& stateData);

    /// No run in the state clears the run; otherwise the run is updated in place or made.
    void UpdateState(const SoloInstanceStateData& stateData);

    const SoloInstanceContentData& ContentData() const { return *contentData; }
    const std::string& ContentID() const { return contentData->instanceID; }
    const std::string& TerritoryID() const { return contentData->territoryID; }

    /// The start node always; any other node once this run completed it.
    bool IsNodeCompleted(const std::string& nodeID) const override;
    bool IsNodeReachable(const std::string& nodeID) const;
    std::int32_t GetNodeCompletionCount(const std::string& nodeID) const;
    bool GetWasCompletedPreviously(const std::string& nodeID) const;
    bool GetWasCompletedThisRun(const std::string& nodeID) const;
    bool GetWasCompleted(const std::string& nodeID) const;
    std::vector<std::string> GetPreviouslyCompletedNodes() const;
    /// The nodes completed in this run or before, over the nodes other than the start node; 0 for a
    /// map of one node.
    float InstanceCompletionPercentage() const;

private:
    std::shared_ptr<const SoloInstanceContentData> contentData;
    OrderedMap<std::string, std::int32_t> nodeCompletionCounters;
};

}  // namespace corvel

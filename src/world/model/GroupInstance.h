#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "world/model/BaseInstance.h"
#include "world/records/InstanceStateData.h"

namespace corvel {

/// A node map that several players run at once. Nodes travelled and completed belong to the group.
class GroupInstance final : public BaseInstance {
public:
    static std::shared_ptr<GroupInstance> Create(
        std::shared_ptr<const BaseGroupInstanceContentData> contentData,
        const BaseGroupInstanceStateData& stateData);

    GroupInstance(std::shared_ptr<const BaseGroupInstanceContentData> contentData,
                  const BaseGroupInstanceStateData& stateData);

    void UpdateState(const BaseGroupInstanceStateData& stateData);
    /// Takes the phase, the players and the group's nodes; runs and looted players stay.
    void UpdateWithPollState(const GroupInstancePollStateData& stateData);

    const BaseGroupInstanceContentData& ContentData() const { return *contentData; }
    const std::string& ContentID() const { return contentID; }
    const std::string& SummonerID() const { return summonerID; }
    GroupInstancePhase Phase() const { return phase; }
    DateTime PhaseExpirationDate() const { return phaseExpirationDate; }
    const std::vector<GroupInstancePlayerData>& ActivePlayers() const { return activePlayers; }
    const std::vector<std::string>& LootedPlayers() const { return lootedPlayers; }
    /// Every player's run as it was when the model was built.
    const std::map<std::string, std::shared_ptr<InstanceRun>>& Runs() const { return runs; }
    const std::set<std::string>& TraveledNodes() const { return traveledNodes; }
    const std::set<std::string>& CompletedNodes() const { return completedNodes; }

    corvel::InstanceType InstanceType() const;
    std::optional<std::string> TerritoryID() const;
    std::string CostType() const override;
    /// Completed nodes over all nodes of the map; 0 for an empty map.
    float InstanceCompletionPercentage() const;

    bool IsNodeCompleted(const std::string& nodeID) const override;
    bool IsNodeReachable(const std::string& nodeID) const;

private:
    std::shared_ptr<const BaseGroupInstanceContentData> contentData;
    std::string contentID;
    std::string summonerID;
    GroupInstancePhase phase = GroupInstancePhase::None;
    DateTime phaseExpirationDate;
    std::vector<GroupInstancePlayerData> activePlayers;
    std::vector<std::string> lootedPlayers;
    std::map<std::string, std::shared_ptr<InstanceRun>> runs;
    std::set<std::string> traveledNodes;
    std::set<std::string> completedNodes;
};

}  // namespace corvel

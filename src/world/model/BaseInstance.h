#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "data/world/InstanceContentData.h"
#include "data/world/InstanceRef.h"

namespace corvel {

class InstanceRun;

/// A node of the map as the map screens draw it.
class IInstanceNode {
public:
    virtual ~IInstanceNode() = default;
    virtual const std::string& NodeID() const = 0;
    virtual glm::vec2 Position() const = 0;
    virtual std::int32_t Cost() const = 0;
    virtual InstanceNodeType NodeType() const = 0;
    virtual const std::vector<std::string>& NextNodeIDs() const = 0;
};

class InstanceNode final : public IInstanceNode {
public:
    explicit InstanceNode(const InstanceNodeData& data);

    const std::string& NodeID() const override { return nodeID; }
    glm::vec2 Position() const override { return position; }
    std::int32_t Cost() const override { return cost; }
    InstanceNodeType NodeType() const override { return nodeType; }
    const std::vector<std::string>& NextNodeIDs() const override { return nextNodeIDs; }

private:
    std::string nodeID;
    glm::vec2 position;
    std::int32_t cost;
    InstanceNodeType nodeType;
    std::vector<std::string> nextNodeIDs;
};

/// One directed edge of the map.
struct PathSegment {
    std::string startNodeID;
    std::string endNodeID;

    bool operator==(const PathSegment&) const = default;
};

/// What the map screens draw an instance from.
class IInstance {
public:
    virtual ~IInstance() = default;
    virtual const std::string& BackgroundAssetID() const = 0;
    virtual ViewBox ViewBounds() const = 0;
    virtual std::vector<PathSegment> GetAllPathSegments() const = 0;
    virtual std::vector<std::string> NodeIDs() const = 0;
    virtual const IInstanceNode* GetNodeByID(const std::string& nodeID) const = 0;
    virtual const std::string& BossNodeID() const = 0;
};

/// The live instance while its scene is open: the node map with its reachability, and the local player's
/// run. Built from the server's records and changed only by applying newer ones.
class BaseInstance : public IInstance, public std::enable_shared_from_this<BaseInstance> {
public:
    /// Throws std::invalid_argument ("instanceRef") without a reference id, and for a map that names one
    /// node twice.
    BaseInstance(std::shared_ptr<const BaseInstanceContentData> instanceContent,
                 corvel::InstanceRef instanceRef);
    ~BaseInstance() override;

    const std::shared_ptr<InstanceRun>& Run() const { return run; }
    const corvel::InstanceRef& InstanceRef() const { return instanceRef; }
    const BaseInstanceContentData& InstanceContent() const { return *instanceContent; }
    const std::map<std::string, InstanceNode>& NodeLookup() const { return nodeLookup; }

    const std::string& BackgroundAssetID() const override;
    ViewBox ViewBounds() const override;
    /// Every edge: for each node in map order, its next nodes in order.
    std::vector<PathSegment> GetAllPathSegments() const override;
    std::vector<std::string> NodeIDs() const override;
    std::vector<const InstanceNode*> Nodes() const;
    const InstanceNode* GetNodeByID(const std::string& nodeID) const override;
    const std::string& BossNodeID() const override;

    /// The nodes reached from the node in one or more steps; the node itself only on a way back to it.
    const std::set<std::string>& GetReachableNodes(const std::string& nodeID) const;
    bool IsNodeReachableFrom(const std::string& nodeID, const std::string& fromNodeID) const;
    bool IsBossNode(const std::string& nodeID) const;
    bool IsStartNode(const std::string& nodeID) const;
    const std::string& GetBossTemplateID() const;

    virtual bool IsNodeCompleted(const std::string& nodeID) const = 0;
    /// The resource that travelling spends.
    virtual std::string CostType() const { return "stamina"; }

protected:
    std::shared_ptr<InstanceRun> run;

private:
    corvel::InstanceRef instanceRef;
    std::shared_ptr<const BaseInstanceContentData> instanceContent;
    std::map<std::string, InstanceNode> nodeLookup;
    mutable std::map<std::string, std::set<std::string>> reachableNodesCache;
};

}  // namespace corvel

/*
 * Builds the node map of an instance from its content record and answers questions about its
 * edges, its special nodes and which nodes can be reached from where. The constructor fills the
 * node lookup once and nothing here changes it later, so node pointers stay valid for the life of
 * the instance and reachability can be cached without ever being cleared.
 */
#include "world/model/BaseInstance.h"

#include <deque>
#include <stdexcept>

#include "world/model/InstanceRun.h"

namespace corvel {

InstanceNode::InstanceNode(const InstanceNodeData& data)
    : nodeID(data.nodeID),
      position(data.Position()),
      cost(data.cost),
      nodeType(data.nodeType),
      nextNodeIDs(data.nextNodes) {}

BaseInstance::BaseInstance(std::shared_ptr<const BaseInstanceContentData> content,
                           corvel::InstanceRef reference)
    : instanceRef(std::move(reference)), instanceContent(std::move(content)) {
    // Both checks guard the rest of the class: the accessors dereference the content without
    // testing it again.
    if (!instanceRef.mongoID) throw std::invalid_argument("instanceRef");
    if (!instanceContent) throw std::invalid_argument("instanceContent");
    for (const auto& node : instanceContent->instanceMapData.nodes) {
        if (!nodeLookup.try_emplace(node.nodeID, node).second)
            throw std::invalid_argument("The instance map names node " + node.nodeID + " twice");
    }
}

BaseInstance::~BaseInstance() = default;

const std::string& BaseInstance::BackgroundAssetID() const {
    return instanceContent->instanceMapData.backgroundAssetID;
}

ViewBox BaseInstance::ViewBounds() const {
    return instanceContent->ViewBounds();
}

// Edges are copied as the content lists them, so an end id may name no node; look it up before
// use.
std::vector<PathSegment> BaseInstance::GetAllPathSegments() const {
    std::vector<PathSegment> segments;
    for (const auto& node : instanceContent->instanceMapData.nodes)
        for (const auto& next : node.nextNodes) segments.push_back({node.nodeID, next});
    return segments;
}

// Ids come out in the sorted order of the map, not in the order of the content.
std::vector<std::string> BaseInstance::NodeIDs() const {
    std::vector<std::string> ids;
    for (const auto& [id, node] : nodeLookup) ids.push_back(id);
    return ids;
}

std::vector<const InstanceNode*> BaseInstance::Nodes() const {
    std::vector<const InstanceNode*> nodes;
    for (const auto& [id, node] : nodeLookup) nodes.push_back(&node);
    return nodes;
}

const InstanceNode* BaseInstance::GetNodeByID(const std::string& nodeID) const {
    const auto it = nodeLookup.find(nodeID);
    return it == nodeLookup.end() ? nullptr : &it->second;
}

const std::string& BaseInstance::BossNodeID() const {
    return instanceContent->instanceMapData.bossNode;
}

const std::set<std::string>& BaseInstance::GetReachableNodes(const std::string& nodeID) const {
    if (const auto cached = reachableNodesCache.find(nodeID); cached != reachableNodesCache.end())
        return cached->second;
    // A walk over a work list rather than recursion: the map comes from the server and may be deep or
    // hold cycles. Next ids that name no node are not reached.
    std::set<std::string> reached;
    // Inserting into the reached set decides whether a node is queued, so each is expanded at most
    // once from the queue and cycles end. For A to B, B to C and C to A, starting at A collects B,
    // then C, then A; expanding A again adds nothing.
    std::deque<std::string> pending;
    const auto expand = [&](const std::string& id) {
        const auto node = nodeLookup.find(id);
        if (node == nodeLookup.end()) return;
        for (const auto& next : node->second.NextNodeIDs())
            if (nodeLookup.contains(next) && reached.insert(next).second) pending.push_back(next);
    };
    expand(nodeID);
    while (!pending.empty()) {
        const std::string next = std::move(pending.front());
        pending.pop_front();
        expand(next);
    }
    // The returned reference stays valid as further entries are added, because std::map does not
    // move its elements. An unknown id gets an empty set, which is cached too.
    return reachableNodesCache.emplace(nodeID, std::move(reached)).first->second;
}

bool BaseInstance::IsNodeReachableFrom(const std::string& nodeID, const std::string& fromNodeID) const {
    return GetReachableNodes(fromNodeID).contains(nodeID);
}

bool BaseInstance::IsBossNode(const std::string& nodeID) const {
    return nodeID == instanceContent->instanceMapData.bossNode;
}

bool BaseInstance::IsStartNode(const std::string& nodeID) const {
    return nodeID == instanceContent->instanceMapData.startNode;
}

const std::string& BaseInstance::GetBossTemplateID() const {
    return instanceContent->instanceMapData.bossTemplateID;
}

}  // namespace corvel

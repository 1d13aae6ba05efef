// A small node map for the instance screens' tests, without a server or a codex behind it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "world/model/BaseInstance.h"

namespace corvel::testing {

// A free, empty node whose only varying parts are its id, its place and the ids it leads to.
// Leaving out the last argument makes it a dead end.
class TestNode final : public IInstanceNode {
public:
    TestNode(std::string id, glm::vec2 at, std::vector<std::string> next = {})
        : id(std::move(id)), at(at), next(std::move(next)) {}
    const std::string& NodeID() const override { return id; }
    glm::vec2 Position() const override { return at; }
    std::int32_t Cost() const override { return 0; }
    InstanceNodeType NodeType() const override { return InstanceNodeType::Empty; }
    const std::vector<std::string>& NextNodeIDs() const override { return next; }

private:
    std::string id;
    glm::vec2 at;
    std::vector<std::string> next;
};

class TestInstance final : public IInstance {
public:
    // The id is copied into the order before the node is moved from. Ids have to be distinct: the
    // map keeps the first of two equal ones, while the order would list both.
    explicit TestInstance(std::vector<TestNode> list) {
        for (auto& node : list) {
            order.push_back(node.NodeID());
            nodes.emplace(node.NodeID(), std::move(node));
        }
    }
    const std::string& BackgroundAssetID() const override { return none; }
    ViewBox ViewBounds() const override { return {}; }
    std::vector<PathSegment> GetAllPathSegments() const override { return {}; }
    std::vector<std::string> NodeIDs() const override { return order; }
    // An unknown id gives null. The pointer stays good for the life of the instance, since nothing
    // is added or removed after construction.
    const IInstanceNode* GetNodeByID(const std::string& nodeID) const override {
        const auto found = nodes.find(nodeID);
        return found == nodes.end() ? nullptr : &found->second;
    }
    const std::string& BossNodeID() const override { return none; }

private:
    std::map<std::string, TestNode> nodes;
    // Keeps the order in which the nodes were given, as the map beside it sorts by id.
    std::vector<std::string> order;
    // A member because two accessors return it by reference.
    std::string none;
};

}  // namespace corvel::testing

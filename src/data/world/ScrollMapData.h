#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Fields.h"

namespace corvel {

/// The base of every scroll-map record: its name and its background picture.
struct ScrollMapData {
    std::string displayName;
    /// The background's asset id; empty means no background.
    std::string assetID;

    virtual ~ScrollMapData() = default;
    virtual void Describe(engine::Fields& fields);
};

/// The base of every node of a scroll map.
struct ScrollMapNodeData {
    std::string nodeID;
    std::string displayName;
    /// The id of what the node opens: a province, territory, raid, instance or town.
    std::string linkID;
    float positionX = 0;
    float positionY = 0;

    virtual ~ScrollMapNodeData() = default;
    virtual void Describe(engine::Fields& fields);
};

/// A scroll map with its nodes of type T, in map order.
template <class T>
struct ScrollMapNodes : ScrollMapData {
    std::vector<T> nodes;

    void Describe(engine::Fields& fields) override {
        ScrollMapData::Describe(fields);
        fields("nodes", nodes);
    }

    /// The first node with exactly that id.
    const T* FindNode(std::string_view id) const {
        for (const auto& node : nodes)
            if (node.nodeID == id) return &node;
        return nullptr;
    }
    void RemoveNode(std::string_view id) {
        for (auto it = nodes.begin(); it != nodes.end(); ++it) {
            if (it->nodeID == id) {
                nodes.erase(it);
                return;
            }
        }
    }
};

}  // namespace corvel

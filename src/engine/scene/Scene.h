#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace corvel::engine {

class Node;

/// A loaded scene: a name and its root nodes in order. Scenes are loaded and unloaded through the
/// Application; the scene of objects kept across loads is not counted among the loaded scenes.
class Scene final : public Object {
public:
    explicit Scene(std::string name, bool persistent = false);
    ~Scene() override;

    const std::vector<std::shared_ptr<Node>>& Roots() const { return roots; }
    void AddRoot(std::shared_ptr<Node> node);
    /// Takes a root out of this scene without destroying it; returns its owner.
    std::shared_ptr<Node> RemoveRoot(Node* node);
    bool IsLoaded() const { return loaded && !IsDestroyed(); }
    bool IsPersistent() const { return persistent; }
    int Handle() const { return handle; }

private:
    friend class Application;
    friend class Node;

    std::vector<std::shared_ptr<Node>> roots;
    bool loaded = true;
    bool persistent;
    int handle = 0;
};

}  // namespace corvel::engine

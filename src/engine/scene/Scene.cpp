/*
 * Moves root nodes into and out of a scene. Both directions note whether the node was active
 * before the move, change its owner scene, and then report the earlier state through
 * ActivityChanged.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace corvel::engine {

Scene::Scene(std::string name, bool persistent) : persistent(persistent) {
    SetName(std::move(name));
}

Scene::~Scene() = default;

void Scene::AddRoot(std::shared_ptr<Node> node) {
    if (!node) return;
    node->SetParent(nullptr, true);
    if (node->ownerScene == this) return;
    const bool wasActive = node->IsLive() && node->ActiveInHierarchy();
    node->Detach();
    roots.push_back(node);
    SceneChanges::Structure();
    node->SetOwnerScene(this);
    node->ActivityChanged(wasActive);
}

std::shared_ptr<Node> Scene::RemoveRoot(Node* node) {
    auto it =
        std::find_if(roots.begin(), roots.end(), [node](const auto& root) { return root.get() == node; });
    if (it == roots.end()) return nullptr;
    // This copy keeps the node alive once the vector's own reference is erased.
    auto held = *it;
    const bool wasActive = node->IsLive() && node->ActiveInHierarchy();
    roots.erase(it);
    SceneChanges::Structure();
    node->SetOwnerScene(nullptr);
    node->ActivityChanged(wasActive);
    return held;
}

}  // namespace corvel::engine

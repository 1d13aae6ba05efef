#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneChanges.h"
#include "engine/scene/ComponentCast.h"

namespace corvel::engine {

class Component;
class Scene;
class RectTransform;

/// Where a search looks, and whether inactive nodes count.
enum class Search { ActiveOnly, IncludeInactive };

/// A scene object: a name, an active flag, a place in a hierarchy, a 3D transform and components.
/// Nodes are owned by their parent (or their scene, for roots); sibling order is draw order.
class Node final : public Object {
public:
    /// Makes a free node that belongs to no scene yet. Use Scene::AddRoot or SetParent to place it.
    static std::shared_ptr<Node> Create(std::string name = "Node");
    ~Node() override;

    // ---- Hierarchy ----
    Node* Parent() const { return parent; }
    /// Moves the node under another (or to the root of its scene, with none). With keepWorld the node keeps
    /// its world position, rotation and scale; otherwise its local values.
    void SetParent(Node* newParent, bool keepWorld = true);
    const std::vector<std::shared_ptr<Node>>& Children() const { return children; }
    std::size_t ChildCount() const { return children.size(); }
    Node* Child(std::size_t index) const { return index < children.size() ? children[index].get() : nullptr; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// The first direct child with this name, or a path of names separated by '/'.
    Node* Find(std::string_view path) const;
    /// The first node with this name in the subtree, depth first, this node included.
    Node* FindInSubtree(std::string_view name) const;
    Node* Root();
    bool IsChildOf(const Node* ancestor) const;
    /// "Scene/Root/Child", for messages.
    std::string Path() const;

    Scene* OwnerScene() const;

    // ---- Activity ----
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    std::string_view Tag() const { return tag; }
    void SetTag(std::string value) {
        if (value == tag) return;
        tag = std::move(value);
        SceneChanges::Picture();  // The main camera is found by its tag.
    }
    int Layer() const { return layer; }
    void SetLayer(int value) {
        if (value == layer) return;
        layer = value;
        SceneChanges::Picture();  // Cameras cull by layer.
    }

    // ---- Components ----
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        component->template NoteFrameHooksOf<T>();
        T& result = *component;
        Attach(std::move(component));
        return result;
    }
    /// Adds a component made elsewhere (the type registry, the cloner). Wakes it when the node is active.
    Component& Attach(std::shared_ptr<Component> component);
    const std::vector<std::shared_ptr<Component>>& Components() const { return components; }

    /// The first component of type T (a class or an interface) on this node, or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components) {
            if (CountsInSearch(component.get()))
                if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components) {
            if (CountsInSearch(component.get()))
                if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
        }
        return found;
    }
    /// Depth first, this node first. With ActiveOnly, inactive nodes and their subtrees are skipped.
    template <class T>
    T* GetComponentInChildren(Search search = Search::ActiveOnly) const {
        T* found = nullptr;
        VisitSubtree(search, [&](const Node& node) {
            found = node.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(Search search = Search::ActiveOnly) const {
        std::vector<T*> found;
        VisitComponents(search, [&](Component& component) {
            if (auto* typed = ComponentCast<T>(&component)) found.push_back(typed);
        });
        return found;
    }
    /// This node, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* node = this; node; node = node->parent) {
            if (auto* found = node->GetComponent<T>()) return found;
        }
        return nullptr;
    }

    /// Calls visit for this node and its descendants in hierarchy order until it returns false.
    /// Returns false when the visit was stopped.
    bool VisitSubtree(Search search, const std::function<bool(const Node&)>& visit) const;
    /// Calls visit for each component that a search counts, of this node and its descendants in hierarchy
    /// order. The visit must leave the tree as it is: it is walked in place, with no copy of each node's
    /// children, so that a search of a large tree allocates nothing.
    void VisitComponents(Search search, const std::function<void(Component&)>& visit) const;

    // ---- Transform ----
    const glm::vec3& LocalPosition() const { return localPosition; }
    const glm::quat& LocalRotation() const { return localRotation; }
    const glm::vec3& LocalScale() const { return localScale; }
    void SetLocalPosition(const glm::vec3& value);
    void SetLocalRotation(const glm::quat& value);
    void SetLocalScale(const glm::vec3& value);

    glm::vec3 WorldPosition() const;
    glm::quat WorldRotation() const;
    /// The product of the scales up the hierarchy, ignoring skew.
    glm::vec3 WorldScale() const;
    void SetWorldPosition(const glm::vec3& value);
    void SetWorldRotation(const glm::quat& value);

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    /// The inverse of TransformPoint. An axis scaled to zero maps to zero rather than to infinity.
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
    glm::mat4 LocalToWorld() const;

    /// Turns the node so that its forward axis (+z) points at a world point.
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& up = {0, 1, 0});
    /// Counts changes of the world transform of this node or any ancestor, for caches.
    std::uint64_t TransformVersion() const;

    /// The node's UI rectangle, when it has one.
    RectTransform* Rect() const;

    // ---- Engine plumbing ----
    /// Whether a component of this node still counts (not destroyed); for the searches above.
    static bool CountsInSearch(const Component* component);
    /// Set by the loader and the cloner; kept across scene loads when true (only on roots).
    bool KeepAcrossLoads() const { return keepAcrossLoads; }
    void SetKeepAcrossLoads(bool value) { keepAcrossLoads = value; }
    bool IsTemplate() const;
    void SetTemplate(bool value) {
        templateAsset = value;
        ForgetHierarchy();
        SceneChanges::Structure();
    }
    bool DestroyPending() const { return destroyPending; }
    /// In a scene, not a template and not destroyed: its components wake and run.
    bool IsLive() const;
    void RemoveComponent(Component& component);

private:
    friend class Scene;
    friend class Application;
    friend class Cloner;

    Node() = default;
    void Detach();
    void SetOwnerScene(Scene* scene);
    void TransformChanged();
    void ChildrenChanged();
    void ActivityChanged(bool wasActive);
    void Activate();
    void Deactivate();
    glm::mat4 LocalMatrix() const;
    void MarkDestroyPending() { destroyPending = true; }
    void FinishDestroy();
    /// Answers from the flags of this node and its ancestors, remembered until one of them changes.
    void LearnHierarchy() const;
    /// Drops what this node and its descendants remember of their ancestors, after a change of parent or
    /// of an active or template flag.
    void ForgetHierarchy();

    Node* parent = nullptr;
    Scene* ownerScene = nullptr;
    std::vector<std::shared_ptr<Node>> children;
    std::vector<std::shared_ptr<Component>> components;
    // The first rectangle among the components, destroyed or not, kept so that the layout's many questions
    // about sizes need not search the components each time.
    RectTransform* rectangle = nullptr;
    glm::vec3 localPosition{0};
    glm::quat localRotation{1, 0, 0, 0};
    glm::vec3 localScale{1};
    std::uint64_t transformVersion = 0;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool keepAcrossLoads = false;
    bool templateAsset = false;
    bool destroyPending = false;
    // What the hierarchy above says, remembered: the layout and the frame ask every node of a large tree
    // many times a frame, and walking up for each answer was a good part of a long list's layout. A node
    // that knows nothing has descendants that know nothing, so forgetting stops at the first of them.
    mutable bool hierarchyKnown = false;
    mutable bool activeInHierarchy = true;
    mutable bool inTemplate = false;
};

}  // namespace corvel::engine

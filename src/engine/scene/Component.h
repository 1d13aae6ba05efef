#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace corvel::engine {

class Fields;
class WidgetBase;

/// Behaviour attached to a node. The engine calls the hooks below in the frame's order:
/// Awake once, when the component is first active (inside the call that made it so); OnEnable and
/// OnDisable as it becomes active and enabled or stops being so; Start once, at the beginning of the
/// first frame in which it is active, never inside AddComponent; Update and LateUpdate every frame;
/// OnDestroy when its destruction takes effect. An exception from a hook is logged with the node's
/// path and ends only that hook.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    Node& Owner() const;
    Node* OwnerOrNull() const { return node; }
    /// Whether the component was enabled by its own flag.
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    /// Enabled, awake, on an active node, and not destroyed.
    bool IsActiveAndEnabled() const;
    bool HasAwoken() const { return awoken; }
    bool HasStarted() const { return started; }

    /// Lists the component's data for loading, cloning and checking, its widgets (Widget<T>) first. Override
    /// and call the base first.
    virtual void Describe(Fields& fields);

    /// How many widgets (Widget<T>) the component has, for the load to check that its Describe lists them.
    std::size_t WidgetCount() const;

    /// The registered type name ("Button"), for messages and scene files.
    std::string TypeName() const;

    /// UI components want a rectangle on their node; the loader adds one before them.
    virtual bool NeedsRect() const { return false; }

    /// Keeps an object outside the scenes alive for as long as the component: a picture, sheet or record
    /// that a described reference points at, as its scene file named it or its original held it. A
    /// reference does not own its target, and the archive that owns such an object may be let go while the
    /// component still shows it: a figure would lose the parts that its template named. The loader and the
    /// copier call it; a node or component is never kept, as the scenes own those.
    void KeepResource(std::shared_ptr<const Object> resource);

    template <class T>
    T* GetComponent() const {
        return node ? node->GetComponent<T>() : nullptr;
    }

    /// For what makes components of a known type: notes which of Update and LateUpdate the type leaves as
    /// they are here, doing nothing, so that the frame need not call them. Where it is not known, both run.
    template <class T>
    void NoteFrameHooksOf() {
        runsUpdate = !InheritsUpdate<T>;
        runsLateUpdate = !InheritsLateUpdate<T>;
    }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}
    /// The node's UI rectangle changed size.
    virtual void OnRectSizeChanged() {}
    /// The node moved to another parent.
    virtual void OnParentChanged() {}
    /// A child was added, removed or moved among its siblings.
    virtual void OnChildrenChanged() {}

private:
    friend class Node;
    friend class Application;
    friend class Cloner;
    friend class RectTransform;
    friend class WidgetBase;
    // Whether T takes the hook as this class declares it. A type that declares its own, or inherits
    // another's, is taken to do something in it.
    template <class T>
    static constexpr bool InheritsUpdate =
        requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; };
    template <class T>
    static constexpr bool InheritsLateUpdate =
        requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; };

    /// Runs a structural hook on every awake component of the node.
    static void Notify(Node& node, void (Component::*hook)());

    void BecameActive();
    void BecameInactive();

    Node* node = nullptr;
    std::vector<std::shared_ptr<const Object>> resources;
    WidgetBase* firstWidget = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledNotified = false;  // OnEnable ran without a matching OnDisable.
    bool destroyPending = false;
    bool runsUpdate = true;
    bool runsLateUpdate = true;
};

}  // namespace corvel::engine

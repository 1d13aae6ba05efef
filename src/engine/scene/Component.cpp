/*
 * Drives a component's life cycle from its own flag and its node's state. SetEnabled turns a
 * change of the flag into BecameActive or BecameInactive, which run the hooks through
 * Application::Guard and use enabledNotified so that OnDisable runs only after an OnEnable.
 * Widgets link themselves into a list on their owner as they are constructed, and Describe and
 * WidgetCount walk it.
 */
#include "engine/scene/Component.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/scene/Fields.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/Widget.h"

namespace corvel::engine {

Component::~Component() = default;

Node& Component::Owner() const {
    if (!node || node->IsDestroyed()) throw NullReferenceError("the component has no node");
    return *node;
}

void Component::SetEnabled(bool value) {
    if (value == enabled) return;
    enabled = value;
    SceneChanges::Structure();
    // Without a live, active node only the flag changes; no hook runs.
    if (!node || IsDestroyed() || !node->IsLive() || !node->ActiveInHierarchy()) return;
    if (value)
        BecameActive();
    else
        BecameInactive();
}

bool Component::IsActiveAndEnabled() const {
    return enabled && awoken && !IsDestroyed() && node && node->IsLive() && node->ActiveInHierarchy();
}

void Component::Describe(Fields& fields) {
    fields.Optional("enabled", enabled);
    for (WidgetBase* part = firstWidget; part; part = part->next) part->visit(*part, fields);
}

std::size_t Component::WidgetCount() const {
    std::size_t count = 0;
    for (const WidgetBase* part = firstWidget; part; part = part->next) ++count;
    return count;
}

WidgetBase::WidgetBase(Component* owner, std::string_view path, bool optional, Visit visit, Check check)
    : path(path), optional(optional), visit(visit), check(check) {
    // Kept in the order declared, so that the load names the first part that is missing.
    WidgetBase** last = &owner->firstWidget;
    while (*last) last = &(*last)->next;
    *last = this;
}

void Component::KeepResource(std::shared_ptr<const Object> resource) {
    if (!resource || dynamic_cast<const Node*>(resource.get()) ||
        dynamic_cast<const Component*>(resource.get()))
        return;
    // Compares pointers, so an object that several references point at is held once.
    if (std::find(resources.begin(), resources.end(), resource) == resources.end())
        resources.push_back(std::move(resource));
}

std::string Component::TypeName() const {
    if (Application::HasCurrent()) {
        // typeid sees the most derived type; an unregistered one falls back to its demangled C++
        // name.
        if (const auto* name = Application::Current().Types().NameOf(typeid(*this))) return *name;
    }
    return TypeRegistry::Demangle(typeid(*this).name());
}

void Component::BecameActive() {
    auto& app = Application::Current();
    auto self = shared_from_this();  // A hook may destroy this component at once.
    if (!awoken) {
        // Set before the hook, so that an Awake that switches the node off and on again does not
        // run twice.
        awoken = true;
        SceneChanges::Structure();
        app.Guard(*this, "Awake", [this] { Awake(); });
    }
    // The wake may have switched the component, its node or its scene off, or destroyed them.
    if (IsDestroyed() || !enabled || enabledNotified || !node || !node->IsLive() ||
        !node->ActiveInHierarchy())
        return;
    // Set before the hook, so that a component disabling itself in OnEnable still gets its
    // OnDisable.
    enabledNotified = true;
    app.Guard(*this, "OnEnable", [this] { OnEnable(); });
    if (!started) app.QueueStart(*this);
}

void Component::Notify(Node& node, void (Component::*hook)()) {
    if (!Application::HasCurrent()) return;
    auto& app = Application::Current();
    // Copied, so that a hook may add or remove components without upsetting this loop.
    const auto snapshot = node.Components();
    for (const auto& component : snapshot) {
        if (component->IsDestroyed() || !component->awoken) continue;
        app.Guard(*component, "a structural hook", [&] { (component.get()->*hook)(); });
    }
}

void Component::BecameInactive() {
    // A component whose OnEnable has not run, or was already matched, gets no hook.
    if (!enabledNotified) return;
    enabledNotified = false;
    auto self = shared_from_this();
    Application::Current().Guard(*this, "OnDisable", [this] { OnDisable(); });
}

}  // namespace corvel::engine

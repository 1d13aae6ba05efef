#include "engine/ui/layout/LayoutRebuilder.h"

#include <algorithm>
#include <limits>

#include <boost/container/small_vector.hpp>

#include "engine/core/Application.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/layout/LayoutInterfaces.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace corvel::engine {
namespace {

/// The node's components that take part in the layout pass now, with their parts.
struct Taking {
    std::shared_ptr<Component> component;
    LayoutUtility::LayoutRoles roles;
};

/// A node has a handful of components: kept in place, so that each node of a long list costs no allocation.
using TakingList = boost::container::small_vector<Taking, 4>;

TakingList TakingPart(const Node& node) {
    TakingList found;
    if (!LayoutUtility::IsLaidOut(node)) return found;
    for (const auto& component : node.Components()) {
        if (!LayoutUtility::TakesPart(*component)) continue;
        const auto roles = LayoutUtility::RolesOf(*component);
        if (roles.element || roles.controller) found.push_back({component, roles});
    }
    return found;
}

bool HasEnabledController(const Node& node) {
    if (!LayoutUtility::IsLaidOut(node)) return false;
    for (const auto& component : node.Components())
        if (LayoutUtility::TakesPart(*component) && LayoutUtility::RolesOf(*component).controller)
            return true;
    return false;
}

void Guarded(const std::shared_ptr<Component>& component, const char* hook,
             const std::function<void()>& call) {
    Application::Current().Guard(*component, hook, call);
}

/// How many of the node's first children its groups keep as the last pass left them.
std::size_t KeptChildren(const TakingList& taking) {
    std::size_t kept = std::numeric_limits<std::size_t>::max();
    bool any = false;
    for (const auto& t : taking) {
        if (!t.roles.group) continue;
        kept = std::min(kept, t.roles.group->KeptChildren());
        any = true;
    }
    return any ? kept : 0;
}

/// Visits the node's children in order from the first that is not kept, each kept alive while it is
/// visited. The list is read in place: copying it, a long list's layout copied it four times a pass. A
/// visit that adds or takes away children may have one seen twice or passed over, and the change marks the
/// tree for the next pass.
template <class Visit>
void ForEachChild(const Node& node, std::size_t kept, const Visit& visit) {
    const auto& children = node.Children();
    for (std::size_t i = kept; i < children.size(); ++i) {
        const std::shared_ptr<Node> child = children[i];
        visit(*child);
    }
}

/// The groups whose pass has begun, to be ended with it.
using Begun = std::vector<Taking>;

/// Children before parents. A node with neither elements nor a group ends the walk: what lies below it
/// is laid out as trees of its own.
void Calculate(Node& node, bool horizontal, Begun& begun) {
    if (!node.Rect()) return;
    const auto taking = TakingPart(node);
    const bool laysOut =
        std::ranges::any_of(taking, [](const auto& t) { return t.roles.element || t.roles.group; });
    if (!laysOut) return;
    if (horizontal)
        for (const auto& t : taking)
            if (auto* group = t.roles.group) {
                begun.push_back(t);
                Guarded(t.component, "a layout pass", [&] { group->BeginLayout(); });
            }
    ForEachChild(node, KeptChildren(taking), [&](Node& child) { Calculate(child, horizontal, begun); });
    for (const auto& [component, roles] : taking) {
        auto* element = roles.element;
        if (!element) continue;
        Guarded(component, "a layout pass", [&] {
            if (horizontal)
                element->CalculateLayoutInputHorizontal();
            else
                element->CalculateLayoutInputVertical();
        });
    }
}

/// Parents before children; on a node its own fitters before the groups that place its children.
void Control(Node& node, bool horizontal) {
    if (!node.Rect()) return;
    auto controllers = TakingPart(node);
    controllers.erase(std::remove_if(controllers.begin(), controllers.end(),
                                     [](const auto& t) { return !t.roles.controller; }),
                      controllers.end());
    if (controllers.empty()) return;
    std::stable_partition(controllers.begin(), controllers.end(),
                          [](const auto& t) { return t.roles.selfController; });
    for (const auto& [component, roles] : controllers) {
        auto* controller = roles.controller;
        Guarded(component, "a layout pass", [&] {
            if (horizontal)
                controller->SetLayoutHorizontal();
            else
                controller->SetLayoutVertical();
        });
    }
    ForEachChild(node, KeptChildren(controllers), [&](Node& child) { Control(child, horizontal); });
}

int Depth(const Node& node) {
    int depth = 0;
    for (const Node* at = node.Parent(); at; at = at->Parent()) ++depth;
    return depth;
}

}  // namespace

RectTransform* LayoutRebuilder::RootOf(RectTransform& rect, bool tellGroups) {
    Node* root = &rect.Owner();
    for (Node* parent = root->Parent(); parent && parent->Rect() && LayoutUtility::HasEnabledGroup(*parent);
         parent = parent->Parent()) {
        if (tellGroups)
            for (const auto& component : parent->Components())
                if (LayoutUtility::TakesPart(*component))
                    if (auto* group = LayoutUtility::RolesOf(*component).group) group->ChildMarked(*root);
        root = parent;
    }
    if (root == &rect.Owner() && !HasEnabledController(*root)) return nullptr;
    return root->Rect();
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    if (!Application::HasCurrent() || rect.IsDestroyed() || !rect.OwnerOrNull()) return;
    if (auto* root = RootOf(rect, true)) UISystem::Of(Application::Current()).Layouts().Mark(*root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    if (!Application::HasCurrent()) return;
    UISystem::Of(Application::Current()).Layouts().Rebuild(rect);
}

bool LayoutRebuilder::IsRebuilding() {
    if (!Application::HasCurrent()) return false;
    auto* system = Application::Current().System<UISystem>();
    return system && system->Layouts().rebuilding;
}

bool LayoutRebuilder::IsBeingLaidOut(RectTransform& rect) {
    if (!Application::HasCurrent() || rect.IsDestroyed() || !rect.OwnerOrNull()) return false;
    auto* system = Application::Current().System<UISystem>();
    return system && system->Layouts().current && system->Layouts().current == RootOf(rect, false);
}

void LayoutRebuilder::Mark(RectTransform& root) {
    auto& queue = rebuilding ? deferred : marked;
    for (const auto& entry : queue)
        if (entry.Get() == &root) return;
    queue.emplace_back(&root);
}

void LayoutRebuilder::RebuildMarked() {
    if (!deferred.empty()) {
        for (auto& entry : deferred)
            if (entry && std::none_of(marked.begin(), marked.end(), [&](auto& m) { return m == entry; }))
                marked.push_back(entry);
        deferred.clear();
    }
    if (marked.empty()) return;
    auto roots = std::move(marked);
    marked.clear();
    std::erase_if(roots, [](const auto& root) { return !root; });
    // Outer trees first, so that an inner tree is laid out in the size its parent gave it.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const auto& a, const auto& b) { return Depth(a->Owner()) < Depth(b->Owner()); });
    for (const auto& root : roots)
        if (root && root->Owner().ActiveInHierarchy()) Rebuild(*root);
}

void LayoutRebuilder::Rebuild(RectTransform& root) {
    const bool wasRebuilding = rebuilding;
    const RectTransform* wasCurrent = current;
    rebuilding = true;
    current = &root;
    ++rebuilds;
    auto keep = root.Owner().shared_from_this();
    Node& node = root.Owner();
    Begun begun;
    const auto end = [&] {
        for (const auto& [component, roles] : begun)
            Guarded(component, "a layout pass", [&] { roles.group->EndLayout(); });
    };
    try {
        Calculate(node, true, begun);
        Control(node, true);
        Calculate(node, false, begun);
        Control(node, false);
    } catch (...) {
        end();
        rebuilding = wasRebuilding;
        current = wasCurrent;
        throw;
    }
    end();
    root.ClearLayoutDirty();
    rebuilding = wasRebuilding;
    current = wasCurrent;
}

}  // namespace corvel::engine

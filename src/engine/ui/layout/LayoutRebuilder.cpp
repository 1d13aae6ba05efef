#include "engine/ui/layout/LayoutRebuilder.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/layout/LayoutInterfaces.h"

namespace corvel::engine {
namespace {

template <class T>
bool HasEnabled(const Node& node) {
    for (const auto& component : node.Components())
        if (component->IsActiveAndEnabled() && dynamic_cast<const T*>(component.get())) return true;
    return false;
}

template <class T>
std::vector<std::shared_ptr<Component>> Enabled(const Node& node) {
    std::vector<std::shared_ptr<Component>> found;
    for (const auto& component : node.Components())
        if (component->IsActiveAndEnabled() && dynamic_cast<const T*>(component.get()))
            found.push_back(component);
    return found;
}

void Guarded(const std::shared_ptr<Component>& component, const char* hook,
             const std::function<void()>& call) {
    Application::Current().Guard(*component, hook, call);
}

/// Children before parents. A node with neither elements nor a group ends the walk: what lies below it
/// is laid out as trees of its own.
void Calculate(Node& node, bool horizontal) {
    if (!node.Rect()) return;
    const auto elements = Enabled<ILayoutElement>(node);
    if (elements.empty() && !HasEnabled<ILayoutGroup>(node)) return;
    const auto children = node.Children();
    for (const auto& child : children) Calculate(*child, horizontal);
    for (const auto& component : elements) {
        auto* element = dynamic_cast<ILayoutElement*>(component.get());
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
    auto controllers = Enabled<ILayoutController>(node);
    if (controllers.empty()) return;
    std::stable_partition(controllers.begin(), controllers.end(), [](const auto& component) {
        return dynamic_cast<const ILayoutSelfController*>(component.get()) != nullptr;
    });
    for (const auto& component : controllers) {
        auto* controller = dynamic_cast<ILayoutController*>(component.get());
        Guarded(component, "a layout pass", [&] {
            if (horizontal)
                controller->SetLayoutHorizontal();
            else
                controller->SetLayoutVertical();
        });
    }
    const auto children = node.Children();
    for (const auto& child : children) Control(*child, horizontal);
}

int Depth(const Node& node) {
    int depth = 0;
    for (const Node* at = node.Parent(); at; at = at->Parent()) ++depth;
    return depth;
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    if (!Application::HasCurrent() || rect.IsDestroyed() || !rect.OwnerOrNull()) return;
    Node* root = &rect.Owner();
    for (Node* parent = root->Parent(); parent && parent->Rect() && HasEnabled<ILayoutGroup>(*parent);
         parent = parent->Parent())
        root = parent;
    if (root == &rect.Owner() && !HasEnabled<ILayoutController>(*root)) return;
    UISystem::Of(Application::Current()).Layouts().Mark(*root->Rect());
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
    rebuilding = true;
    ++rebuilds;
    auto keep = root.Owner().shared_from_this();
    Node& node = root.Owner();
    try {
        Calculate(node, true);
        Control(node, true);
        Calculate(node, false);
        Control(node, false);
    } catch (...) {
        rebuilding = wasRebuilding;
        throw;
    }
    root.ClearLayoutDirty();
    rebuilding = wasRebuilding;
}

}  // namespace corvel::engine

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "ui/assets/IUIAsset.h"
#include "ui/assets/UIAssetRoot.h"
#include "ui/stacks/IUIStack.h"
#include "ui/stacks/LinkedHashedStack.h"

namespace corvel {

/// Stretches a rectangle over its parent: anchors (0, 0) to (1, 1), pivot in the middle, no offsets.
void StretchOverParent(engine::RectTransform& rect);

/// A stack of UI assets that tells each asset when it enters or leaves (its push and pop protocol) and
/// keeps their placeholders under a scene object of its own, bottom item first, so that the top one is
/// drawn over the others. It holds its assets while they are in it and never disposes of them: removal
/// starts an asset's own way down.
template <class T>
class UIStack final : public LinkedHashedStack<T>, public IUIStack {
public:
    using Item = typename LinkedHashedStack<T>::Item;

    explicit UIStack(std::string name) : name(std::move(name)) {
        this->OnInsertion.Add([this](const Item& item) { static_cast<IUIAsset&>(*item).OnPushed(*this); });
        this->OnRemoval.Add([this](const Item& item) { static_cast<IUIAsset&>(*item).OnPopped(*this); });
        this->OnInsertion.Add([this](const Item&) { ReparentPlaceholders(); });
        this->OnRemoval.Add([this](const Item&) { ReparentPlaceholders(); });
    }
    ~UIStack() override {
        if (auto* node = transform.Get(); node && engine::Application::HasCurrent())
            engine::Application::Current().Destroy(*node);
    }

    engine::Event<>& OnChanged() override { return LinkedHashedStack<T>::OnChanged; }
    void CallOnChanged() override { LinkedHashedStack<T>::CallOnChanged(); }
    const std::string& Name() const override { return name; }
    void SetName(std::string value) override {
        name = std::move(value);
        if (auto* node = transform.Get()) node->SetName(name);
    }

    engine::Node& Transform() override {
        if (auto* node = transform.Get()) return *node;
        engine::Node& node = engine::Application::Current().CreateNode(name);
        StretchOverParent(node.AddComponent<engine::RectTransform>());
        transform = engine::Ref<engine::Node>(&node);
        return node;
    }
    engine::Node* TransformIfMade() const { return transform.Get(); }

    /// Hangs the stack's object under the parent, stretched over it, and re-parents the placeholders.
    void SetParent(engine::Node* value) {
        if (value == parent.Get()) return;
        parent = engine::Ref<engine::Node>(value);
        engine::Node& node = Transform();
        node.SetParent(value, false);
        if (auto* rect = node.Rect()) StretchOverParent(*rect);
        ReparentPlaceholders();
    }
    engine::Node* Parent() const { return parent.Get(); }

    using LinkedHashedStack<T>::Remove;
    using LinkedHashedStack<T>::Contains;
    bool Remove(IUIAsset& asset) override {
        auto* typed = dynamic_cast<T*>(&asset);
        return typed && LinkedHashedStack<T>::Remove(*typed);
    }
    bool Contains(const IUIAsset& asset) const override {
        auto* typed = dynamic_cast<const T*>(&asset);
        return typed && LinkedHashedStack<T>::Contains(*typed);
    }

    /// Makes the asset the top: removes the items above it, topmost first (every item when it is not in
    /// the stack, unless onlyIfInStack). Returns the removed items.
    std::vector<Item> PopDownTo(const T* asset, bool onlyIfInStack) {
        if (onlyIfInStack && !InStack(asset)) return {};
        std::vector<Item> above;
        for (const Item& item : *this) {
            if (item.get() == asset) break;
            above.push_back(item);
        }
        for (const Item& item : above) LinkedHashedStack<T>::Remove(*item);
        return above;
    }

    /// Removes the asset first, then the items that were above it from the top down. With an asset that
    /// is not in the stack (and onlyIfInStack false) every item goes.
    std::vector<Item> Pop(const T* asset, bool onlyIfInStack) {
        if (onlyIfInStack && !InStack(asset)) return {};
        if (!asset && !onlyIfInStack) throw std::invalid_argument("Pop needs an asset");
        std::vector<Item> removed;
        std::vector<Item> above;
        Item self;
        for (const Item& item : *this) {
            if (item.get() == asset) {
                self = item;
                break;
            }
            above.push_back(item);
        }
        if (self) removed.push_back(self);
        removed.insert(removed.end(), above.begin(), above.end());
        for (const Item& item : removed) LinkedHashedStack<T>::Remove(*item);
        return removed;
    }

    template <class U>
    std::shared_ptr<U> FirstOfType() const {
        for (const Item& item : *this)
            if (auto typed = std::dynamic_pointer_cast<U>(item)) return typed;
        return nullptr;
    }
    template <class U>
    bool Contains() const {
        return FirstOfType<U>() != nullptr;
    }
    template <class U>
    std::vector<Item> PopDownTo(bool onlyIfInStack) {
        return PopDownTo(FirstOfType<U>().get(), onlyIfInStack);
    }
    template <class U>
    std::vector<Item> Pop(bool onlyIfInStack) {
        return Pop(FirstOfType<U>().get(), onlyIfInStack);
    }

    std::vector<std::shared_ptr<IUIAsset>> PopDownTo(IUIAsset* asset, bool onlyIfInStack) override {
        return Widen(PopDownTo(dynamic_cast<T*>(asset), onlyIfInStack));
    }
    std::vector<std::shared_ptr<IUIAsset>> Pop(IUIAsset* asset, bool onlyIfInStack) override {
        return Widen(Pop(dynamic_cast<T*>(asset), onlyIfInStack));
    }

private:
    bool InStack(const T* asset) const { return asset && LinkedHashedStack<T>::Contains(*asset); }

    static std::vector<std::shared_ptr<IUIAsset>> Widen(const std::vector<Item>& items) {
        return {items.begin(), items.end()};
    }

    void ReparentPlaceholders() {
        engine::Node* node = transform.Get();
        if (!node) return;
        const auto items = this->Items();
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            engine::Node& placeholder = (*it)->Placeholder().Owner();
            // Local values kept: a placeholder made on a scaled screen must not shrink to undo the scale.
            placeholder.SetParent(node, false);
            placeholder.SetAsLastSibling();
            // A window's placeholder covers the screen, so that its content is laid out over it. A new
            // placeholder comes from the scene's root, unscaled: keeping its world size under a scaled canvas
            // would shrink the whole window by the canvas's scale.
            if (auto* rect = placeholder.Rect()) {
                StretchOverParent(*rect);
                placeholder.SetLocalScale(glm::vec3(1));
            }
        }
    }

    std::string name;
    engine::Ref<engine::Node> transform;
    engine::Ref<engine::Node> parent;
};

}  // namespace corvel

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace corvel {

namespace engine {
class Node;
}
class IUIAsset;

/// A named stack of UI assets as any asset sees it, whatever the stack's item type.
class IUIStack {
public:
    virtual ~IUIStack() = default;

    virtual engine::Event<>& OnChanged() = 0;
    virtual void CallOnChanged() = 0;
    virtual const std::string& Name() const = 0;
    virtual void SetName(std::string name) = 0;
    /// False (and no event) when the asset is not in this stack.
    virtual bool Remove(IUIAsset& asset) = 0;
    /// Removes everything above the asset, topmost first; see UIStack.
    virtual std::vector<std::shared_ptr<IUIAsset>> PopDownTo(IUIAsset* asset, bool onlyIfInStack) = 0;
    /// Removes the asset and everything above it; see UIStack.
    virtual std::vector<std::shared_ptr<IUIAsset>> Pop(IUIAsset* asset, bool onlyIfInStack) = 0;
    virtual bool Contains(const IUIAsset& asset) const = 0;
    /// The stack's own scene object, a rectangle filling its parent, made on first use.
    virtual engine::Node& Transform() = 0;
};

}  // namespace corvel

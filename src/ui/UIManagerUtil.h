#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "ui/assets/IUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

/// How the scripts of a screen reach the asset that drives them: through the nearest root component at or
/// above them.
namespace UIManagerUtil {

/// The nearest component of type T on the component's object or above it, or null.
template <class T>
T* GetUIAssetRoot(const engine::Component& component) {
    return component.Owner().GetComponentInParent<T>();
}

/// The asset of the nearest root at or above the component, or null when there is no root.
std::shared_ptr<IUIAsset> GetUIAsset(const engine::Component& component);

/// A type's name as a message shows it.
std::string ShownTypeName(const std::type_info& type);

/// The asset of the nearest root as a T. Throws std::runtime_error when there is no root, when the root
/// has not been set up, or when its asset is of another type.
template <class T>
std::shared_ptr<T> GetUIAsset(const engine::Component& component) {
    auto* root = GetUIAssetRoot<IUIAssetRoot>(component);
    if (!root) throw std::runtime_error("No asset root found");
    auto asset = root->Asset();
    if (!asset) throw std::runtime_error("Asset root's asset is null");
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed) {
        const IUIAsset& shown = *asset;
        throw std::runtime_error("Asset root is of type:" + ShownTypeName(typeid(shown)) +
                                 " not of type:" + ShownTypeName(typeid(T)));
    }
    return typed;
}

/// The same, but null instead of any failure.
template <class T>
std::shared_ptr<T> GetUIAssetNoExceptions(const engine::Component& component) {
    auto* root = GetUIAssetRoot<IUIAssetRoot>(component);
    auto asset = root ? root->Asset() : nullptr;
    return std::dynamic_pointer_cast<T>(asset);
}

}  // namespace UIManagerUtil

}  // namespace corvel

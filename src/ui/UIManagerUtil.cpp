/*
 * Finds the asset behind a component through its nearest root, and shortens type names for
 * messages.
 */
#include "ui/UIManagerUtil.h"

#include <string_view>

#include "engine/scene/TypeRegistry.h"

namespace corvel::UIManagerUtil {

std::shared_ptr<IUIAsset> GetUIAsset(const engine::Component& component) {
    auto* root = GetUIAssetRoot<IUIAssetRoot>(component);
    return root ? root->Asset() : nullptr;
}

std::string ShownTypeName(const std::type_info& type) {
    std::string name = engine::TypeRegistry::Demangle(type.name());
    constexpr std::string_view OURS = "corvel::";
    // Only a leading prefix goes: "corvel::MessageBox" becomes "MessageBox", while "engine::Node"
    // stays whole.
    if (name.starts_with(OURS)) name.erase(0, OURS.size());
    return name;
}

}  // namespace corvel::UIManagerUtil

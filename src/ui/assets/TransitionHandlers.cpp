/*
 * Switches an asset's placeholder object on or off and destroys it as the asset changes state,
 * with optional delegate routines added around those steps. The dynamic handler yields its
 * delegate after switching the placeholder, but before destroying it on unload. Where an asset has
 * no placeholder yet, the shared steps do nothing.
 */
#include "ui/assets/TransitionHandlers.h"

#include "foundation/scene/SceneExtensions.h"
#include "ui/assets/AbstractUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

using engine::Routine;

void AbstractUIAssetStateTransitionHandler::SetPlaceholderActive(AbstractUIAsset& asset, bool active) {
    if (auto* root = asset.PlaceholderIfMade()) root->Owner().SetActive(active);
}

void AbstractUIAssetStateTransitionHandler::DestroyPlaceholder(AbstractUIAsset& asset) {
    if (auto* root = asset.PlaceholderIfMade()) SceneObjectExtensions::Dispose(root->Owner());
}

Routine AbstractUIAssetStateTransitionHandler::TurnOn(std::shared_ptr<AbstractUIAsset> asset, IUIStack*) {
    SetPlaceholderActive(*asset, true);
    co_return;
}

Routine AbstractUIAssetStateTransitionHandler::TurnOff(std::shared_ptr<AbstractUIAsset> asset, IUIStack*) {
    SetPlaceholderActive(*asset, false);
    co_return;
}

Routine AbstractUIAssetStateTransitionHandler::Unload(std::shared_ptr<AbstractUIAsset> asset, IUIStack*) {
    DestroyPlaceholder(*asset);
    co_return;
}

Routine DynamicUIAssetStateTransitionHandler::Load(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) {
    if (LoadDelegate) co_yield LoadDelegate(asset, stack);
}

Routine DynamicUIAssetStateTransitionHandler::TurnOn(std::shared_ptr<AbstractUIAsset> asset,
                                                     IUIStack* stack) {
    // The switch comes first, so the delegate's routine starts with an existing placeholder
    // already active.
    SetPlaceholderActive(*asset, true);
    if (TurnOnDelegate) co_yield TurnOnDelegate(asset, stack);
}

Routine DynamicUIAssetStateTransitionHandler::TurnOff(std::shared_ptr<AbstractUIAsset> asset,
                                                      IUIStack* stack) {
    SetPlaceholderActive(*asset, false);
    if (TurnOffDelegate) co_yield TurnOffDelegate(asset, stack);
}

Routine DynamicUIAssetStateTransitionHandler::Unload(std::shared_ptr<AbstractUIAsset> asset,
                                                     IUIStack* stack) {
    // Here the delegate comes before the base step: its routine may still need the content under
    // the placeholder, which is gone once DestroyPlaceholder has run.
    if (UnloadDelegate) co_yield UnloadDelegate(asset, stack);
    DestroyPlaceholder(*asset);
}

}  // namespace corvel

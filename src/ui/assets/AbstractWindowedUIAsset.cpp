/*
 * Puts a window on a scene's window stack or on the error stack, and takes it off again when it
 * closes.
 */
#include "ui/assets/AbstractWindowedUIAsset.h"

#include <stdexcept>

#include "ui/UIManager.h"
#include "ui/assets/GameScene.h"
#include "ui/assets/SceneTransitionHandler.h"
#include "ui/stacks/IUIStack.h"

namespace corvel {

AbstractWindowedUIAsset::AbstractWindowedUIAsset(std::string sceneName)
    : AbstractUIAsset(UIAssetState::Ready) {
    SetTransitionHandler(std::make_shared<SceneTransitionHandler>(std::move(sceneName)));
}

void AbstractWindowedUIAsset::ShowInScene() {
    UIManager& manager = *UIManager::Instance();
    // The goal scene comes first, so that a window opened during a scene change does not land in
    // the outgoing scene.
    auto scene = manager.GoalScene() ? manager.GoalScene() : manager.CurrentScene();
    if (!scene) throw std::logic_error("a window is shown in a scene, but there is no scene");
    scene->WindowStack().InsertAtTop(SharedWindow());
}

void AbstractWindowedUIAsset::ShowAsError() {
    UIManager::Instance()->ErrorStack().InsertAtTop(SharedWindow());
}

void AbstractWindowedUIAsset::Close() {
    // The stack may hold the last reference to this window, and OnClose is still raised after
    // Remove.
    auto keep = shared_from_this();
    if (auto* stack = EnclosingStack()) stack->Remove(*this);
    OnClose.Raise();
}

}  // namespace corvel

#include "screens/world/instance/InstanceWindows.h"

#include <stdexcept>

#include "engine/scene/Fields.h"
#include "ui/assets/SceneTransitionHandler.h"
#include "ui/stacks/IUIStack.h"
#include "ui/widgets/SmallControls.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "world/controllers/InstanceController.h"

namespace corvel {

InstanceBackPopupAsset::InstanceBackPopupAsset(std::shared_ptr<IInstanceController> instanceController)
    : AbstractWindowedUIAsset(UIAssetState::Ready), InstanceController(std::move(instanceController)) {
    SetTransitionHandler(std::make_shared<SceneTransitionHandler>(SCENE));
}

std::shared_ptr<InstanceBackPopupAsset> InstanceBackPopupAsset::CreateAndShowInScene(
    std::shared_ptr<IInstanceController> instanceController) {
    if (!instanceController) throw std::invalid_argument("Instance controller not set");
    auto window = std::make_shared<InstanceBackPopupAsset>(std::move(instanceController));
    window->ShowInScene();
    return window;
}

void InstanceBackPopupAsset::OnClickPause() {
    auto keep = SharedWindow();
    InstanceController->CloseInstance();
    Close();
}

void InstanceBackPopupAsset::OnClickQuit() {
    auto keep = SharedWindow();
    ConfirmQuitInstanceWindowUIAsset::CreateAndShowInScene(InstanceController);
    Close();
}

void InstanceBackPopupAsset::OnClickClose() {
    auto keep = SharedWindow();
    if (auto* stack = EnclosingStack()) stack->Pop(this, true);
}

ConfirmQuitInstanceWindowUIAsset::ConfirmQuitInstanceWindowUIAsset(
    std::shared_ptr<IInstanceController> instanceController)
    : AbstractWindowedUIAsset(UIAssetState::Ready), InstanceController(std::move(instanceController)) {
    SetTransitionHandler(std::make_shared<SceneTransitionHandler>(SCENE));
    OnClickConfirmEvent.Add([] {});
}

std::shared_ptr<ConfirmQuitInstanceWindowUIAsset> ConfirmQuitInstanceWindowUIAsset::CreateAndShowInScene(
    std::shared_ptr<IInstanceController> instance) {
    if (!instance) throw std::invalid_argument("SoloInstanceController");
    auto window = std::make_shared<ConfirmQuitInstanceWindowUIAsset>(std::move(instance));
    window->ShowInScene();
    return window;
}

void ConfirmQuitInstanceWindowUIAsset::CallOnClickConfirmEvent() {
    auto keep = SharedWindow();
    OnClickConfirmEvent.Raise();
    if (!InstanceController) return;
    InstanceController->QuitInstance();
    Close();
}

InstanceLootWindowAsset::InstanceLootWindowAsset(std::vector<ItemQtyRef> loot)
    : AbstractWindowedUIAsset(UIAssetState::Ready), loot(std::move(loot)) {
    SetTransitionHandler(std::make_shared<SceneTransitionHandler>(SCENE));
}

std::shared_ptr<InstanceLootWindowAsset> InstanceLootWindowAsset::CreateAndShowInScene(
    std::vector<ItemQtyRef> loot) {
    auto window = std::make_shared<InstanceLootWindowAsset>(std::move(loot));
    window->ShowInScene();
    return window;
}

InstanceFailureWindowAsset::InstanceFailureWindowAsset(corvel::InstanceRef instanceRef,
                                                       corvel::InstanceCompletionResults results,
                                                       std::optional<float> completionPercentage)
    : AbstractWindowedUIAsset(UIAssetState::Ready),
      InstanceRef(std::move(instanceRef)),
      InstanceCompletionResults(std::move(results)),
      InstanceCompletionPercentage(completionPercentage) {
    SetTransitionHandler(std::make_shared<SceneTransitionHandler>(SCENE));
}

std::shared_ptr<InstanceFailureWindowAsset> InstanceFailureWindowAsset::CreateAndShowInScene(
    corvel::InstanceRef instanceRef, corvel::InstanceCompletionResults results,
    std::optional<float> completionPercentage) {
    auto window = std::make_shared<InstanceFailureWindowAsset>(std::move(instanceRef), std::move(results),
                                                               completionPercentage);
    window->ShowInScene();
    return window;
}

void InstanceBackPopup::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("pauseButton", pauseButton);
    fields("quitButton", quitButton);
    fields("closeButton", closeButton);
}

void InstanceBackPopup::OnSetup() {
    pauseButton->onClick.Remove(this, &InstanceBackPopup::Pause);
    pauseButton->onClick.Add(this, &InstanceBackPopup::Pause);
    quitButton->onClick.Remove(this, &InstanceBackPopup::Quit);
    quitButton->onClick.Add(this, &InstanceBackPopup::Quit);
    closeButton->SetCloseBehaviourOverride([asset = std::weak_ptr<InstanceBackPopupAsset>(TypedAsset())] {
        if (const auto window = asset.lock()) window->OnClickClose();
    });
}

void InstanceBackPopup::Pause() {
    if (const auto window = TypedAsset()) window->OnClickPause();
}

void InstanceBackPopup::Quit() {
    if (const auto window = TypedAsset()) window->OnClickQuit();
}

void InstanceBackPopup::OnDestroy() {
    if (auto* button = pauseButton.Get()) button->onClick.Remove(this, &InstanceBackPopup::Pause);
    if (auto* button = quitButton.Get()) button->onClick.Remove(this, &InstanceBackPopup::Quit);
    if (auto* button = closeButton.Get()) button->SetCloseBehaviourOverride(nullptr);
    UIAssetRoot::OnDestroy();
}

}  // namespace corvel

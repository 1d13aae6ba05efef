#include "screens/world/instance/InstanceWindows.h"

#include <stdexcept>

#include "engine/scene/Fields.h"
#include "engine/ui/text/Text.h"
#include "screens/items/RewardTile.h"
#include "ui/stacks/IUIStack.h"
#include "ui/widgets/SmallControls.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "world/controllers/InstanceController.h"

namespace corvel {

InstanceBackPopupAsset::InstanceBackPopupAsset(std::shared_ptr<IInstanceController> instanceController)
    : AbstractWindowedUIAsset(SCENE), InstanceController(std::move(instanceController)) {}

std::shared_ptr<InstanceBackPopupAsset> InstanceBackPopupAsset::CreateAndShowInScene(
    std::shared_ptr<IInstanceController> instanceController) {
    if (!instanceController) throw std::invalid_argument("Instance controller not set");
    return CreateAndShow<InstanceBackPopupAsset>(std::move(instanceController));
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
    : AbstractWindowedUIAsset(SCENE), InstanceController(std::move(instanceController)) {
    OnClickConfirmEvent.Add([] {});
}

std::shared_ptr<ConfirmQuitInstanceWindowUIAsset> ConfirmQuitInstanceWindowUIAsset::CreateAndShowInScene(
    std::shared_ptr<IInstanceController> instance) {
    if (!instance) throw std::invalid_argument("SoloInstanceController");
    return CreateAndShow<ConfirmQuitInstanceWindowUIAsset>(std::move(instance));
}

void ConfirmQuitInstanceWindowUIAsset::CallOnClickConfirmEvent() {
    auto keep = SharedWindow();
    OnClickConfirmEvent.Raise();
    if (!InstanceController) return;
    InstanceController->QuitInstance();
    Close();
}

InstanceLootWindowAsset::InstanceLootWindowAsset(std::vector<ItemQtyRef> loot)
    : AbstractWindowedUIAsset(SCENE), loot(std::move(loot)) {}

std::shared_ptr<InstanceLootWindowAsset> InstanceLootWindowAsset::CreateAndShowInScene(
    std::vector<ItemQtyRef> loot) {
    return CreateAndShow<InstanceLootWindowAsset>(std::move(loot));
}

InstanceFailureWindowAsset::InstanceFailureWindowAsset(corvel::InstanceRef instanceRef,
                                                       corvel::InstanceCompletionResults results,
                                                       std::optional<float> completionPercentage)
    : InstanceResultsWindowAsset(SCENE, std::move(instanceRef), std::move(results), completionPercentage) {}

std::shared_ptr<InstanceFailureWindowAsset> InstanceFailureWindowAsset::CreateAndShowInScene(
    corvel::InstanceRef instanceRef, corvel::InstanceCompletionResults results,
    std::optional<float> completionPercentage) {
    return CreateAndShow<InstanceFailureWindowAsset>(std::move(instanceRef), std::move(results),
                                                     completionPercentage);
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

namespace {

/// One tile per item beside the template, which is hidden afterwards; with no items, the no-loot text.
void ShowLootTiles(RewardTile* tileTemplate, engine::Text* noLootText, const std::vector<ItemQtyRef>& loot) {
    if (tileTemplate) RewardTile::FillBeside(*tileTemplate, loot);
    if (noLootText) noLootText->Owner().SetActive(loot.empty());
}

}  // namespace

void ConfirmQuitInstanceWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("closeButton", closeButton);
    fields("confirmButton", confirmButton);
    fields("rewardTileTemplate", rewardTileTemplate);
    fields("noLootText", noLootText);
}

void ConfirmQuitInstanceWindow::Awake() {
    closeButton->SetCloseBehaviourOverride([self = engine::Ref<ConfirmQuitInstanceWindow>(this)] {
        if (auto* window = self.Get()) window->Dismiss();
    });
    confirmButton->onClick.Add(this, &ConfirmQuitInstanceWindow::Confirm);
}

void ConfirmQuitInstanceWindow::OnSetup() {
    const auto window = TypedAsset();
    const auto loot =
        window && window->InstanceController ? window->InstanceController->Loot() : std::vector<ItemQtyRef>{};
    ShowLootTiles(rewardTileTemplate.Get(), noLootText.Get(), loot);
}

void ConfirmQuitInstanceWindow::Confirm() {
    if (const auto window = TypedAsset()) window->CallOnClickConfirmEvent();
}

void ConfirmQuitInstanceWindow::Dismiss() {
    // Closing the confirmation quits nothing: the window goes at once.
    if (const auto window = TypedAsset()) window->SetGoalState(UIAssetState::Disposed);
}

void ConfirmQuitInstanceWindow::OnDestroy() {
    if (auto* button = closeButton.Get()) button->SetCloseBehaviourOverride(nullptr);
    if (auto* button = confirmButton.Get()) button->onClick.Remove(this, &ConfirmQuitInstanceWindow::Confirm);
    UIAssetRoot::OnDestroy();
}

void InstanceLootWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("closeButton", closeButton);
    fields("rewardTileTemplate", rewardTileTemplate);
    fields("noLootText", noLootText);
}

void InstanceLootWindow::OnSetup() {
    const auto window = TypedAsset();
    ShowLootTiles(rewardTileTemplate.Get(), noLootText.Get(),
                  window ? window->Loot() : std::vector<ItemQtyRef>{});
}

}  // namespace corvel

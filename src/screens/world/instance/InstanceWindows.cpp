#include "screens/world/instance/InstanceWindows.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/ui/text/Text.h"
#include "screens/items/RewardTile.h"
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

namespace {

/// One tile per item beside the template, which is hidden afterwards; with no items, the no-loot text.
void ShowLootTiles(RewardTile* tileTemplate, engine::Text* noLootText, const std::vector<ItemQtyRef>& loot) {
    if (tileTemplate) {
        for (const auto& item : loot) {
            auto& tile = engine::Instantiate(*tileTemplate, tileTemplate->Owner().Parent());
            tile.Owner().SetActive(true);
            tile.SetUpFromItemDisplay(std::make_shared<ItemQtyRef>(item));
        }
        tileTemplate->Owner().SetActive(false);
    }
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

void InstanceFailureWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("continueButton", continueButton);
    fields("completionText", completionText);
    fields("rewardGroup", rewardGroup);
    fields("rewardTemplate", rewardTemplate);
}

void InstanceFailureWindow::OnEnable() {
    if (auto* group = rewardGroup.Get()) group->SetActive(false);
}

std::string InstanceFailureWindow::CompletionText(float fraction) {
    // Halves round away from zero, so that 0.455 shows as 46%.
    return fmt::format("COMPLETED: {}%",
                       static_cast<long long>(std::round(static_cast<double>(fraction) * 100)));
}

void InstanceFailureWindow::OnSetup() {
    const auto window = TypedAsset();
    if (!window) return;
    if (auto* text = completionText.Get()) {
        const auto fraction = window->InstanceCompletionPercentage;
        const bool shown = fraction && std::isfinite(*fraction);
        text->SetEnabled(shown);
        if (shown) text->SetText(CompletionText(*fraction));
    }
    continueButton->onClick.Remove(this, &InstanceFailureWindow::Continue);
    continueButton->onClick.Add(this, &InstanceFailureWindow::Continue);
    const auto& rewards = window->InstanceCompletionResults.RewardItems();
    auto* group = rewardGroup.Get();
    if (group) group->SetActive(!rewards.empty());
    auto* original = rewardTemplate.Get();
    if (rewards.empty() || !original) return;
    original->Owner().SetActive(true);
    for (const auto& item : rewards) {
        auto& tile = engine::Instantiate(*original, original->Owner().Parent());
        tile.SetUpFromItemDisplay(std::make_shared<ItemQtyRef>(item));
    }
    original->Owner().SetActive(false);
}

void InstanceFailureWindow::Continue() {
    if (const auto window = TypedAsset()) window->Close();
}

void InstanceFailureWindow::OnDestroy() {
    if (auto* button = continueButton.Get()) button->onClick.Remove(this, &InstanceFailureWindow::Continue);
    UIAssetRoot::OnDestroy();
}

}  // namespace corvel

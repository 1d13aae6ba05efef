/*
 * Carries out what the Back pop-up, the quit confirmation and the loot window do. Scene actions
 * and close buttons lead to methods on the window's asset, which call the instance controller and
 * then close the window. Quitting takes two steps: the Back pop-up only opens the confirmation,
 * and confirming there calls QuitInstance. The confirmation and the loot window fill their tiles
 * through one shared helper.
 */
#include "screens/world/instance/InstanceWindows.h"

#include <stdexcept>

#include "engine/scene/Fields.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "screens/items/RewardTile.h"
#include "ui/stacks/IUIStack.h"
#include "ui/widgets/SmallControls.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "world/controllers/InstanceController.h"

namespace corvel {

std::shared_ptr<InstanceBackPopupAsset> InstanceBackPopupAsset::CreateAndShowInScene(
    std::shared_ptr<IInstanceController> instanceController) {
    if (!instanceController) throw std::invalid_argument("Instance controller not set");
    return Show(std::move(instanceController));
}

void InstanceBackPopupAsset::OnClickPause() {
    // Holds a reference for the length of the call, so closing cannot destroy the asset while its
    // own method still runs.
    auto keep = SharedWindow();
    InstanceController->CloseInstance();
    Close();
}

void InstanceBackPopupAsset::OnClickQuit() {
    auto keep = SharedWindow();
    // Nothing is quit yet: the same controller passes to the confirmation before this pop-up
    // closes.
    ConfirmQuitInstanceWindowUIAsset::CreateAndShowInScene(InstanceController);
    Close();
}

void InstanceBackPopupAsset::OnClickClose() {
    auto keep = SharedWindow();
    // Takes only this pop-up off the stack that holds it and leaves the controller alone; outside
    // a stack there is nothing to pop.
    if (auto* stack = EnclosingStack()) stack->Pop(this, true);
}

ConfirmQuitInstanceWindowUIAsset::ConfirmQuitInstanceWindowUIAsset(
    std::shared_ptr<IInstanceController> instanceController)
    : InstanceController(std::move(instanceController)) {
    OnClickConfirmEvent.Add([] {});
}

std::shared_ptr<ConfirmQuitInstanceWindowUIAsset> ConfirmQuitInstanceWindowUIAsset::CreateAndShowInScene(
    std::shared_ptr<IInstanceController> instance) {
    if (!instance) throw std::invalid_argument("SoloInstanceController");
    return Show(std::move(instance));
}

void ConfirmQuitInstanceWindowUIAsset::CallOnClickConfirmEvent() {
    auto keep = SharedWindow();
    // Listeners hear of the confirmation before the quit begins, and even when there is no
    // controller to quit with.
    OnClickConfirmEvent.Raise();
    if (!InstanceController) return;
    InstanceController->QuitInstance();
    Close();
}

void InstanceBackPopup::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Pause", OnAsset(&InstanceBackPopupAsset::OnClickPause));
    fields.Action("Quit", OnAsset(&InstanceBackPopupAsset::OnClickQuit));
}

void InstanceBackPopup::OnSetup() {
    // The button's handler keeps only a weak pointer, so it neither prolongs the asset's life nor
    // acts once the asset is gone.
    closeButton->SetCloseBehaviourOverride([asset = std::weak_ptr<InstanceBackPopupAsset>(TypedAsset())] {
        if (const auto window = asset.lock()) window->OnClickClose();
    });
}

namespace {

/// One tile per item; with no items, the no-loot text.
void ShowLootTiles(engine::RowList& tiles, engine::Text* noLootText, const std::vector<ItemQtyRef>& loot) {
    tiles.Show<RewardTile>(loot, [](RewardTile& tile, const ItemQtyRef& item) {
        tile.SetUpFromItemDisplay(std::make_shared<ItemQtyRef>(item));
    });
    if (noLootText) noLootText->Owner().SetActive(loot.empty());
}

}  // namespace

void ConfirmQuitInstanceWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Confirm", OnAsset(&ConfirmQuitInstanceWindowUIAsset::CallOnClickConfirmEvent));
}

void ConfirmQuitInstanceWindow::Awake() {
    // Can be set this early because Dismiss looks the asset up when the button is pressed, not
    // now.
    closeButton->SetCloseBehaviourOverride([self = engine::Ref<ConfirmQuitInstanceWindow>(this)] {
        if (auto* window = self.Get()) window->Dismiss();
    });
}

void ConfirmQuitInstanceWindow::OnSetup() {
    const auto window = TypedAsset();
    // Read once at setup; a missing window or controller counts as no loot and brings up the
    // no-loot text.
    const auto loot =
        window && window->InstanceController ? window->InstanceController->Loot() : std::vector<ItemQtyRef>{};
    ShowLootTiles(*lootTiles, noLootText.Get(), loot);
}

void ConfirmQuitInstanceWindow::Dismiss() {
    // Closing the confirmation quits nothing: the window goes at once.
    if (const auto window = TypedAsset()) window->SetGoalState(UIAssetState::Disposed);
}

void InstanceLootWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
}

void InstanceLootWindow::OnSetup() {
    const auto window = TypedAsset();
    ShowLootTiles(*lootTiles, noLootText.Get(), window ? window->Loot() : std::vector<ItemQtyRef>{});
}

}  // namespace corvel

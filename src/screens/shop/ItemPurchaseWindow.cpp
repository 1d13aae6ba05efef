/*
 * Runs a purchase from a pop-up and shows what came of it. The shared base makes a purchaser for
 * the package, turns its events into handler calls and lets go of it when the window is popped.
 * The single-item asset overrides two of those handlers to raise its own events as well. The scene
 * root fills in the title, icon and price, and sends a press of the button back to the asset,
 * which passes it to the purchaser.
 */
#include "screens/shop/ItemPurchaseWindow.h"

#include "assets/icons/ItemAssetUtil.h"
#include "data/items/ItemContentData.h"
#include "data/shop/ShopContent.h"
#include "engine/scene/Fields.h"
#include "engine/text/RichText.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "screens/shop/CostButton.h"
#include "screens/shop/ShopItemsReceived.h"
#include "screens/shop/ShopWindow.h"
#include "shop/purchase/Purchasers.h"
#include "ui/messages/MessageBoxUIAsset.h"

namespace corvel {

PurchaseWindowAsset::PurchaseWindowAsset(std::string scene, std::shared_ptr<ShopPackageContentData> package,
                                         ShopTracking trackingData)
    : AbstractWindowedUIAsset(std::move(scene)),
      package(std::move(package)),
      trackingData(std::move(trackingData)) {
    // The parameters have the members' names and were moved from above, so the members are read
    // through this->; the bare names would give an emptied package.
    purchaser = PurchaserFactory::CreatePurchaser(this->package, this->trackingData);
    if (purchaser) {
        // The lambdas call virtual handlers when an outcome arrives, so a derived window's
        // override runs even though the base constructor does the registering. All of them hang on
        // the one lifetime, which DisposePurchaser renews to drop them together.
        purchaser->OnPurchaseSuccessful.Add(listening,
                                            [this](const std::string&, const std::vector<ItemQtyRef>& items) {
                                                HandlePurchaseSuccessful(items);
                                            });
        purchaser->OnNotEnoughInGameCurrency.Add(
            listening, [this](const CostInGameCurrency& cost) { HandleNotEnoughInGameCurrency(cost); });
        purchaser->OnPurchaseFailed.Add(listening,
                                        [this](std::int16_t code, const std::optional<std::string>& reason) {
                                            HandlePurchaseFailed(code, reason);
                                        });
    }
    OnPoppedEvent.Add(listening, [this] { DisposePurchaser(); });
}

void PurchaseWindowAsset::AttemptPurchase(std::int32_t quantity) {
    if (purchaser) purchaser->AttemptPurchase(quantity);
}

void PurchaseWindowAsset::ShowItemsReceived(const std::vector<ItemQtyRef>& items) {
    ShopItemsReceivedWindowAsset::CreateAndShowInScene(package, items);
}

void PurchaseWindowAsset::HandlePurchaseSuccessful(const std::vector<ItemQtyRef>& items) {
    // Holds the window until the handler returns, since closing may release the last other
    // reference to it.
    auto keep = SharedWindow();
    ShowItemsReceived(items);
    Close();
}

void PurchaseWindowAsset::HandleNotEnoughInGameCurrency(const CostInGameCurrency& cost) {
    // The purchaser reports the refusal itself right after; that report closes the window, and closing
    // here would stop the window hearing it.
    ShopMessages::SpawnNotEnoughInGameCurrencyErrorMessage(cost);
}

// The reason is escaped so that markup characters in it appear as plain text; a missing reason
// gives an empty message.
void PurchaseWindowAsset::HandlePurchaseFailed(std::int16_t, const std::optional<std::string>& reason) {
    auto keep = SharedWindow();
    MessageBoxUIAsset::ShowAsError(std::string(MessageBoxUIAsset::ERROR_TITLE),
                                   engine::RichText::Escape(reason.value_or("")), "OK");
    Close();
}

void PurchaseWindowAsset::DisposePurchaser() {
    // A purchase under way still completes for the inventory and the shop; only this window stops hearing.
    listening.Renew();
    // With the pointer reset, a later AttemptPurchase does nothing and a second call here finds
    // nothing to dispose.
    if (purchaser) purchaser->Dispose();
    purchaser.reset();
}

ItemPurchaseWindowAsset::ItemPurchaseWindowAsset(std::shared_ptr<ShopPackageContentData> package,
                                                 ShopTracking trackingData)
    : WindowUIAsset(std::move(package), std::move(trackingData)) {
    OnPurchaseSuccessful.Add([](const std::vector<ItemQtyRef>&) {});
    OnPurchaseFailed.Add([](std::int16_t, const std::optional<std::string>&) {});
}

// Repeats the base's steps with the event between them, so listeners run while the window is still
// open and after the received items are shown.
void ItemPurchaseWindowAsset::HandlePurchaseSuccessful(const std::vector<ItemQtyRef>& items) {
    auto keep = SharedWindow();
    ShowItemsReceived(items);
    OnPurchaseSuccessful.Raise(items);
    Close();
}

void ItemPurchaseWindowAsset::HandlePurchaseFailed(std::int16_t code,
                                                   const std::optional<std::string>& reason) {
    auto keep = SharedWindow();
    MessageBoxUIAsset::ShowAsError(std::string(MessageBoxUIAsset::ERROR_TITLE),
                                   engine::RichText::Escape(reason.value_or("")), "OK");
    // Listeners get the code and the reason as they came, without the escaping used for the
    // message box.
    OnPurchaseFailed.Raise(code, reason);
    Close();
}

void ItemPurchaseWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
}

void ItemPurchaseWindow::OnSetup() {
    const auto asset = TypedAsset();
    if (!asset) return;
    const auto& package = asset->Package();
    // The window can show just one item, so a package with no giver or with several items closes
    // it before the button gets a listener.
    if (!package || !package->itemGiver || !HasOnlyOneItem(*package->itemGiver)) {
        asset->Close();
        return;
    }
    bundleTitle->SetText(package->title);
    const auto first = FirstItem(*package->itemGiver);
    const auto content = first ? first->GetItemContent() : nullptr;
    ItemAssetUtil::TryRequestAndDrawIcon(content.get(), iconImage.Get());
    purchaseButton->Setup(package->cost, 1);
    // Without a cost, or one of a kind that no purchaser pays, there is nothing to buy it with.
    purchaseButton->SetInteractable(package->cost != nullptr && asset->Purchaser() != nullptr);
    Listen(purchaseButton->onClick, &ItemPurchaseWindow::Purchase);
}

void ItemPurchaseWindow::Purchase() {
    if (const auto asset = TypedAsset()) asset->AttemptPurchase(1);
}

}  // namespace corvel

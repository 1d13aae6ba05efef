#include "screens/shop/ItemPurchaseWindow.h"

#include "assets/icons/ItemAssetUtil.h"
#include "client/ClientWindows.h"
#include "client/Windows.h"
#include "data/items/ItemContentData.h"
#include "data/shop/ShopContent.h"
#include "engine/scene/Fields.h"
#include "engine/text/RichText.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "screens/shop/CostButton.h"
#include "shop/purchase/Purchasers.h"
#include "ui/messages/MessageBoxUIAsset.h"

namespace corvel {

ItemPurchaseWindowAsset::ItemPurchaseWindowAsset(std::shared_ptr<ShopPackageContentData> package,
                                                 ShopTracking trackingData)
    : package(std::move(package)), trackingData(std::move(trackingData)) {
    OnPurchaseSuccessful.Add([](const std::vector<ItemQtyRef>&) {});
    OnPurchaseFailed.Add([](std::int16_t, const std::optional<std::string>&) {});
    purchaser = PurchaserFactory::CreatePurchaser(this->package, this->trackingData);
    if (purchaser) {
        purchaser->OnPurchaseSuccessful.Add(
            listening, [this](const std::string& id, const std::vector<ItemQtyRef>& items) {
                HandlePurchaseSuccessful(id, items);
            });
        purchaser->OnPurchaseFailed.Add(listening,
                                        [this](std::int16_t code, const std::optional<std::string>& reason) {
                                            HandlePurchaseFailed(code, reason);
                                        });
    }
    OnPoppedEvent.Add(listening, [this] { DisposePurchaser(); });
}

void ItemPurchaseWindowAsset::AttemptPurchase(std::int32_t quantity) {
    if (purchaser) purchaser->AttemptPurchase(quantity);
}

void ItemPurchaseWindowAsset::HandlePurchaseSuccessful(const std::string&,
                                                       const std::vector<ItemQtyRef>& items) {
    auto keep = SharedWindow();
    Windows::Open(ClientWindows::ITEMS_RECEIVED, items);
    OnPurchaseSuccessful.Raise(items);
    Close();
}

void ItemPurchaseWindowAsset::HandlePurchaseFailed(std::int16_t code,
                                                   const std::optional<std::string>& reason) {
    auto keep = SharedWindow();
    MessageBoxUIAsset::ShowAsError(std::string(MessageBoxUIAsset::ERROR_TITLE),
                                   engine::RichText::Escape(reason.value_or("")), "OK");
    OnPurchaseFailed.Raise(code, reason);
    Close();
}

void ItemPurchaseWindowAsset::DisposePurchaser() {
    // A purchase under way still completes for the inventory and the shop; only this window stops hearing.
    listening.Renew();
    if (purchaser) purchaser->Dispose();
    purchaser.reset();
}

void ItemPurchaseWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
}

void ItemPurchaseWindow::OnSetup() {
    const auto asset = TypedAsset();
    if (!asset) return;
    const auto& package = asset->Package();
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

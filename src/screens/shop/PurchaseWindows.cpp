/*
 * Fills the bundle and grab bag pop-ups from their packages and sends their price buttons to the
 * shared purchase asset. Each root first checks that the package's giver is of its own kind and
 * closes the window otherwise. For a grab bag the odds list must also find its loot pool before
 * the buttons are set up. A successful draw leaves that window open, while a failed one still
 * closes it through the base handler.
 */
#include "screens/shop/PurchaseWindows.h"

#include "assets/icons/ItemAssetUtil.h"
#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "data/items/ItemContentData.h"
#include "data/items/LootPool.h"
#include "data/shop/ShopContent.h"
#include "engine/core/Log.h"
#include "engine/scene/Fields.h"
#include "engine/text/RichText.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/Format.h"
#include "screens/items/ItemInfoUtil.h"
#include "screens/items/ItemList.h"
#include "screens/shop/CostButton.h"

namespace corvel {

void BundlePurchaseWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
}

void BundlePurchaseWindow::OnSetup() {
    const auto asset = TypedAsset();
    if (!asset) return;
    const auto& package = asset->Package();
    // The cast gives null both for a giver of another kind and for a package without one, so the
    // single test below covers a missing package too.
    const auto* bundle =
        package ? dynamic_cast<const BundleItemGiverData*>(package->itemGiver.get()) : nullptr;
    if (!bundle) {
        asset->Close();
        return;
    }
    bundleTitle->SetText(package->title);
    descText->SetText(package->description);
    ItemAssetUtil::TryRequestAndDrawShopPackageIcon(package.get(), iconImage.Get());
    itemsList->SetUp(bundle->items);
    purchaseButton->Setup(package->cost, 1);
    purchaseButton->SetInteractable(package->cost != nullptr && asset->Purchaser() != nullptr);
    Listen(purchaseButton->onClick, [this] {
        // The asset is looked up again at the press rather than captured, so the listener does not
        // keep it alive.
        if (const auto window = TypedAsset()) window->AttemptPurchase(1);
    });
}

// ---------------------------------------------------------------------------------------------------------

void GrabbagPurchaseWindowAsset::HandlePurchaseSuccessful(const std::vector<ItemQtyRef>& items) {
    // The window stays for the next draw.
    ShowItemsReceived(items);
}

void GrabbagItemDisplay::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Action("ShowItem", [this] {
        // A line that has not been set up yet has no item, and pressing it does nothing.
        if (itemQtyRef) ItemInfoUtil::ShowItemInfoWindow(itemQtyRef);
    });
}

std::string GrabbagItemDisplay::PercentText(double probability) {
    // The probability is a fraction of one: 0.0125 becomes 1.25 and reads "1.250". A chance below
    // 0.0005 percent reads "0.000" although it is not zero.
    return FormatComposite("{0:0.000}", probability * 100);
}

void GrabbagItemDisplay::SetUpFromItemAndProbability(const ItemContentRef& item, double probability) {
    const auto content = item.GetItemContent();
    // A fresh reference with a quantity of one is made on every setup, so a line filled again for
    // another item opens the info of that item.
    itemQtyRef = std::make_shared<ItemQtyRef>(item, 1);
    // An item without content is named by its ID, or left blank if it has none.
    itemNameText->SetText(content ? content->displayName : item.itemID.value_or(""));
    itemPercText->SetText(PercentText(probability));
    ItemAssetUtil::TryRequestAndDrawIcon(content.get(), itemImage.Get());
}

void GrabbagItemsList::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

bool GrabbagItemsList::SetUp(const GrabbagItemGiverData& data) {
    const auto pool = Codex::LootPoolBook().Lookup(data.lootPoolID);
    if (!pool) {
        engine::Log::Warning("Loot pool referenced by offer is null. Loot pool id = {}", data.lootPoolID);
        // Clears lines left from an earlier setup, so that the odds of another bag do not stay on
        // show.
        itemsScroll->Clear();
        return false;
    }
    itemsScroll->Show<GrabbagItemDisplay>(EvalFlattenedGrabbagItemList(*pool, true),
                                          [](GrabbagItemDisplay& line, const GrabbagItemEntry& entry) {
                                              line.SetUpFromItemAndProbability(entry.Item, entry.Probability);
                                          });
    return true;
}

void GrabbagPurchaseWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
}

void GrabbagPurchaseWindow::OnSetup() {
    const auto asset = TypedAsset();
    if (!asset) return;
    const auto& package = asset->Package();
    const auto* grabbag =
        package ? dynamic_cast<const GrabbagItemGiverData*>(package->itemGiver.get()) : nullptr;
    if (!grabbag) {
        asset->Close();
        return;
    }
    title->SetText(package->title);
    ItemAssetUtil::TryRequestAndDrawShopPackageIcon(package.get(), iconImage.Get());
    // A bag whose pool is missing cannot say what it gives; it is not sold.
    if (!itemsScroll->SetUp(*grabbag)) {
        asset->Close();
        return;
    }
    // Draws are priced in game currency; a bag priced otherwise offers nothing to press.
    const bool priced = dynamic_cast<const CostInGameCurrency*>(package->cost.get()) != nullptr &&
                        asset->Purchaser() != nullptr;
    // Both buttons take the same cost and differ in the quantity, so the second shows the price of
    // ten draws.
    oneXPurchaseButton->Setup(package->cost, 1);
    tenXPurchaseButton->Setup(package->cost, 10);
    oneXPurchaseButton->SetInteractable(priced);
    tenXPurchaseButton->SetInteractable(priced);
    Listen(oneXPurchaseButton->onClick, [this] {
        if (const auto window = TypedAsset()) window->AttemptPurchase(1);
    });
    Listen(tenXPurchaseButton->onClick, [this] {
        // Ten draws go out as one attempt with a quantity of ten, not as ten attempts.
        if (const auto window = TypedAsset()) window->AttemptPurchase(10);
    });
}

}  // namespace corvel

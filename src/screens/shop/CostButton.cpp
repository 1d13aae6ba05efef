/*
 * Shows a cost on a button and passes its clicks on. Setup tells the two handled kinds of cost
 * apart by dynamic type: an in-game currency gets an icon and a multiplied amount, and a store
 * purchase gets a price from ShowStorePrice, which depends on the platform. A store product
 * without a known price leaves the button blank and disabled.
 */
#include "screens/shop/CostButton.h"

#include <string>

#include "assets/icons/ItemAssetUtil.h"
#include "client/platform/PlayerPlatform.h"
#include "data/codex/Codex.h"
#include "data/shop/ShopContent.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/Image.h"
#include "foundation/util/Arithmetic.h"
#include "shop/purchase/StorePurchases.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

namespace {

// Gives null both when there is no store information and when the product is not in it, so the
// caller needs a single check.
const IAPInfoEntry* StoreEntry(const std::string& productID) {
    const auto info = Codex::RuleBook().IAPInfo.GetContentData();
    return info ? info->GetEntry(productID) : nullptr;
}

}  // namespace

void CostButton::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

// Listeners attach to this component's own onClick, and the inner button's clicks are raised again
// through it.
void CostButton::Awake() {
    button->onClick.Add(this, [this] { onClick.Raise(); });
}

bool CostButton::Interactable() const {
    return button->Interactable();
}

void CostButton::SetInteractable(bool value) {
    button->SetInteractable(value);
}

// A null cost, or one of neither kind, leaves the button as it was. The quantity applies to
// in-game currency alone; a store price is shown per product.
void CostButton::Setup(const std::shared_ptr<Cost>& cost, std::int32_t quantity) {
    if (!cost) return;
    if (const auto* currency = dynamic_cast<const CostInGameCurrency*>(cost.get())) {
        currencyIcon->Owner().SetActive(true);
        const auto content = currency->item.GetItemContent();
        ItemAssetUtil::TryRequestAndDrawIcon(content.get(), currencyIcon.Get());
        // 250 for each of 3 shows "750". The product is computed in 64 bits and stops at the limit
        // instead of wrapping round.
        button->SetText(std::to_string(SaturatingMul<std::int64_t>(currency->quantity, quantity)));
        button->SetIcon(currencyIcon.Get());
        button->SetTextRectOverride(priceBesideIcon->Rect());
        return;
    }
    if (const auto* store = dynamic_cast<const CostInAppPurchase*>(cost.get())) {
        currencyIcon->Owner().SetActive(false);
        // Undoes the placement beside the icon, in case the button showed a currency before.
        button->SetTextRectOverride(nullptr);
        ShowStorePrice(store->productID);
    }
}

// On mobile the text comes ready-made from the store provider, in the player's local format. No
// controller, a provider of another kind and an unknown product all end in the same disabled
// state. Elsewhere the price comes from the rule book's entry.
void CostButton::ShowStorePrice(const std::string& productID) {
    if (PlayerPlatform::IsMobile()) {
        const auto* store = IAPController::InstanceExists() ? IAPController::Instance() : nullptr;
        const auto* provider =
            store ? dynamic_cast<const MobileIAPProvider*>(store->IAPProvider.get()) : nullptr;
        const auto* product = provider ? provider->GetProduct(productID) : nullptr;
        if (!product) {
            button->SetText(std::string());
            button->SetInteractable(false);
            return;
        }
        button->SetText(product->localizedPriceString);
        return;
    }
    // A product that the store information does not list has no price to show: selling it at an empty
    // or made-up price would be worse than not selling it.
    const auto* entry = StoreEntry(productID);
    if (!entry) {
        button->SetText(std::string());
        button->SetInteractable(false);
        return;
    }
    // One platform shows a bare number from its own price field; the others put a dollar sign
    // before the price text, so "4.99" reads "$4.99".
    if (PlayerPlatform::Current() == Platform::Palvane)
        button->SetText(std::to_string(entry->palvPrice));
    else
        button->SetText("$" + entry->price);
}

}  // namespace corvel

/*
 * Sends package purchases to the server and applies the answers. PurchaserFactory picks a
 * purchaser by the kind of cost; its AttemptPurchase leads to a PurchaseShopPackageRequest, which
 * SendRequest wires back to the purchaser. On success the request updates the inventory and the
 * shop state, raises the global event and then its own, through which the purchaser raises
 * OnPurchaseSuccessful. On an error the purchaser raises OnPurchaseFailed, preceded by
 * OnNotEnoughInGameCurrency if the player cannot afford a package priced in game currency.
 * Purchasers must be owned by a shared_ptr, as their requests keep them alive.
 */
#include "shop/purchase/Purchasers.h"

#include <algorithm>
#include <utility>

#include "client/ClientViews.h"
#include "client/requests/ParameterConstants.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/tracking/TrackingController.h"
#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "data/core/ErrorCode.h"
#include "data/inventory/Inventory.h"
#include "engine/core/Application.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "shop/purchase/StorePurchases.h"

namespace corvel {

namespace {

std::shared_ptr<VarnObject> PackagePayload(const std::string& shopPackageID) {
    auto payload = std::make_shared<VarnObject>();
    payload->PutUtfString(ParameterConstants::SHOP_PACKAGE_ID, shopPackageID);
    return payload;
}

}  // namespace

PurchaseEvents& PurchaseEvents::Current() {
    return engine::Application::Current().Service<PurchaseEvents>();
}

// The base class is built before the members, so PackagePayload reads packageID before it is moved
// into shopPackageID.
PurchaseShopPackageRequest::PurchaseShopPackageRequest(std::string packageID, std::int32_t count,
                                                       ItemRewardTracking tracking)
    : ClientRequestWithResponseHandler(std::string(PurchaseCommands::PURCHASE_SHOP_PACKAGE),
                                       PackagePayload(packageID)),
      shopPackageID(std::move(packageID)),
      quantity(count),
      itemRewardTracking(std::move(tracking)) {
    // The count is sent only above one; a purchase of a single package goes out without it.
    if (quantity > 1) varnObject->PutInt(ParameterConstants::ITEM_QTY, quantity);
}

// Confirms one store purchase, so the quantity is fixed at 1; the signature is left out when
// absent or empty.
PurchaseShopPackageRequest::PurchaseShopPackageRequest(std::string packageID, const std::string& receipt,
                                                       const std::optional<std::string>& signature,
                                                       ItemRewardTracking tracking)
    : ClientRequestWithResponseHandler(std::string(PurchaseCommands::PURCHASE_SHOP_PACKAGE),
                                       PackagePayload(packageID)),
      shopPackageID(std::move(packageID)),
      quantity(1),
      itemRewardTracking(std::move(tracking)) {
    varnObject->PutUtfString(ParameterConstants::SHOP_RECEIPT, receipt);
    if (signature && !signature->empty())
        varnObject->PutUtfString(ParameterConstants::SHOP_SIGNATURE, *signature);
}

namespace {

/// The currency that a purchase of the package for game currency spends, and how much; none otherwise.
std::optional<std::pair<std::string, std::int64_t>> CurrencySpent(const std::string& packageID,
                                                                  std::int32_t quantity) {
    const auto package = Codex::ShopPackageBook().Lookup(packageID);
    const auto* cost = package ? dynamic_cast<const CostInGameCurrency*>(package->cost.get()) : nullptr;
    // A package paid for with another kind of item, or with a currency that has no id, gives no
    // balance to compare.
    if (!cost || cost->item.itemType != ItemType::Currency || !cost->item.itemID) return std::nullopt;
    // The price is per package: 50 for each of 3 gives 150. A quantity below 1 counts as 1.
    return std::pair(*cost->item.itemID, cost->quantity * std::max(quantity, 1));
}

}  // namespace

void PurchaseShopPackageRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    std::vector<ItemQtyRef> added;
    auto& inventory = Corvel2::Instance().inventory();
    // The answer holds what the player now has, so a purchase that gives some of the currency it is paid
    // with shows as less spent; what it gave is the change plus the price.
    const auto spent = CurrencySpent(shopPackageID, quantity);
    // Must be read before the inventory takes over the answer's balance below.
    const auto before = spent ? inventory.GetCurrency(spent->first) : 0;
    if (const auto result = VarnObjectExtensions::GetDeserializedObject<std::shared_ptr<InventorySaveResult>>(
            payload, ParameterConstants::INVENTORY_SAVE_RESULT))
        added = InventoryUtil::UpdateInventoryStateAndReturnRewards(inventory, *result, &itemRewardTracking);
    if (spent) {
        // With 500 before, a price of 100 and 430 afterwards, the purchase gave 430 - 500 + 100 =
        // 30.
        const auto gained = inventory.GetCurrency(spent->first) - before + spent->second;
        const ItemContentRef currency(ItemType::Currency, spent->first);
        const auto found =
            std::ranges::find_if(added, [&](const ItemQtyRef& item) { return item.Item == currency; });
        // An entry for the currency is replaced, not added to, as gained already covers the whole
        // amount; without an entry, a gain of zero adds none.
        if (found != added.end())
            *found = ItemQtyRef(currency, gained);
        else if (gained > 0)
            added.emplace_back(currency, gained);
    }
    ShopUtil::UpdateStateWithPurchase(shopPackageID, quantity);
    PurchaseEvents::Current().OnPurchaseShopPackageGlobal.Raise(added);
    OnPurchaseShopPackage.Raise(added);
}

AbstractPurchaser::AbstractPurchaser(std::shared_ptr<ShopPackageContentData> package, ShopTracking tracking)
    : shopPackageContentData(std::move(package)), trackingData(std::move(tracking)) {
    AddListeners();
}

void AbstractPurchaser::AddListeners() {
    OnPurchaseSuccessful.Add(this, &AbstractPurchaser::ReportPurchaseToQuests);
}

void AbstractPurchaser::ReportPurchaseToQuests(const std::string& packageID, const std::vector<ItemQtyRef>&) {
    // questEvents may be unset, in which case the purchase goes unreported.
    if (const auto& quests = Corvel2::Instance().questEvents) quests->PurchaseSucceeded(packageID);
}

void AbstractPurchaser::Dispose() {
    CleanUp();
}

void AbstractPurchaser::CleanUp() {
    ResetEvents();
}

// Assigning empty events drops every subscriber, including the quest report hooked up in
// AddListeners, so a purchase that completes after Dispose no longer reaches the quests through
// this purchaser.
void AbstractPurchaser::ResetEvents() {
    OnPurchaseSuccessful = {};
    OnNotEnoughInGameCurrency = {};
    OnPurchaseFailed = {};
}

// Needs an owning shared_ptr, since shared_from_this throws without one; the Create methods
// provide it.
void AbstractPurchaser::SendRequest(const std::shared_ptr<PurchaseShopPackageRequest>& request) {
    // The request holds the purchaser until its answer, so a window that lets go of it early loses
    // nothing but its own handlers.
    auto self = shared_from_this();
    HoldLoadingScreenUntilAnswered(request);
    request->OnPurchaseShopPackage.Add(
        self, [self](const std::vector<ItemQtyRef>& items) { self->HandlePurchaseComplete(items); });
    request->OnError.Add(self, [self](std::int16_t code, const std::optional<std::string>& reason) {
        self->HandlePurchaseError(code, reason);
    });
    if (auto* server = Server::Instance()) server->SendRequest(request);
}

// Raises the failure alone, without the check for lack of currency that HandlePurchaseError makes.
void AbstractPurchaser::CallOnFailed(std::int16_t code, const std::optional<std::string>& reason) {
    OnPurchaseFailed.Raise(code, reason);
}

void AbstractPurchaser::HandlePurchaseComplete(const std::vector<ItemQtyRef>& itemsAdded) {
    OnPurchaseSuccessful.Raise(shopPackageContentData->pkgID, itemsAdded);
}

void AbstractPurchaser::HandlePurchaseError(std::int16_t code, const std::optional<std::string>& reason) {
    // Taken before raising: a handler may dispose of the purchaser, which empties the events.
    const auto notEnough = OnNotEnoughInGameCurrency;
    const auto failed = OnPurchaseFailed;
    // Both events are raised when the player cannot afford the package, the specific one first, so
    // a window that handles both hears twice.
    if (code == ErrorCode::CANNOT_AFFORD_TO_BUY)
        if (const auto* cost = dynamic_cast<const CostInGameCurrency*>(shopPackageContentData->cost.get()))
            notEnough.Raise(*cost);
    failed.Raise(code, reason);
}

std::shared_ptr<CurrencyPurchaser> CurrencyPurchaser::Create(std::shared_ptr<ShopPackageContentData> package,
                                                             ShopTracking tracking) {
    return std::shared_ptr<CurrencyPurchaser>(new CurrencyPurchaser(std::move(package), std::move(tracking)));
}

void CurrencyPurchaser::AttemptPurchase(std::int32_t quantity) {
    // The handler lives in the purchaser's own event, so a plain this stays valid; a shared_ptr
    // captured here would make the purchaser own itself.
    OnPurchaseSuccessful.AddOnce([this, quantity](const std::string&, const std::vector<ItemQtyRef>&) {
        const auto* cost = dynamic_cast<const CostInGameCurrency*>(shopPackageContentData->cost.get());
        auto* tracking = TrackingController::Instance();
        if (!cost || !tracking) return;
        // Reports the price of one package and the count separately, not the total.
        tracking->TrackVirtualPayment(trackingData.TrackingCause, cost->item.itemID.value_or(std::string()),
                                      cost->quantity, quantity, shopPackageContentData->title,
                                      trackingData.TrackingLocation);
    });
    SendRequest(std::make_shared<PurchaseShopPackageRequest>(
        shopPackageContentData->pkgID, quantity, ItemRewardTracking::SHOP(*shopPackageContentData)));
}

std::shared_ptr<AbstractPurchaser> PurchaserFactory::CreatePurchaser(
    std::shared_ptr<ShopPackageContentData> package, ShopTracking tracking) {
    if (!package) return nullptr;
    // The package is moved only once its cost has matched, so the second test can still read it.
    if (dynamic_cast<const CostInGameCurrency*>(package->cost.get()))
        return CurrencyPurchaser::Create(std::move(package), std::move(tracking));
    if (dynamic_cast<const CostInAppPurchase*>(package->cost.get()))
        return InAppPurchaser::Create(std::move(package), std::move(tracking));
    // Reached for a cost of another kind and also for no cost at all, as dynamic_cast of a null
    // pointer gives null.
    return nullptr;
}

}  // namespace corvel

/*
 * Runs purchases for real money, from the server's go-ahead through the store to the server's
 * confirmation. InAppPurchaser asks the server to start the flow, listens to IAPController and has
 * it buy the product; the controller passes the call to the provider for the current platform,
 * which answers through IIAPEvents. A success sends the receipt in a PurchaseShopPackageRequest,
 * an error marked closeIAP sends a CloseIAPFlowRequest, and the product is consumed once the
 * server has answered. The store must be set up before a purchase, and it may answer inside the
 * call, so listeners and marks are set first.
 */
#include "shop/purchase/StorePurchases.h"

#include <fmt/format.h>
#include <boost/json.hpp>

#include "client/ClientViews.h"
#include "client/platform/PlayerPlatform.h"
#include "client/requests/ParameterConstants.h"
#include "client/server/Server.h"
#include "data/time/ServerTime.h"
#include "engine/core/Log.h"
#include "foundation/binary/VarnObject.h"

namespace corvel {

namespace {

std::string PurchaseErrorText(const std::string& productID, std::string_view why) {
    // The pattern is parsed when this runs, so a change to PURCHASE_ERROR must still fit two
    // arguments, the product id and then the reason.
    return fmt::format(fmt::runtime(AbstractIAPProvider::PURCHASE_ERROR), productID, why);
}

std::shared_ptr<VarnObject> PackagePayload(const std::string& shopPackageID) {
    auto payload = std::make_shared<VarnObject>();
    payload->PutUtfString(ParameterConstants::SHOP_PACKAGE_ID, shopPackageID);
    return payload;
}

}  // namespace

void AbstractIAPProvider::Setup(const std::vector<std::string>& productIDs, IIAPEvents* events) {
    // Set before the store is, because a provider may report readiness from within SetupStore, as
    // LocalIAPProvider does.
    iapEvents = events;
    SetupStore(productIDs);
}

void AbstractIAPProvider::CallOnReady(bool success, const std::optional<std::string>& error) {
    if (iapEvents) iapEvents->OnIAPReady(success, error);
}

void AbstractIAPProvider::CallOnPurchaseSuccess(const std::string& payload,
                                                const std::optional<std::string>& signature) {
    if (iapEvents) iapEvents->OnIAPPurchaseSuccess(payload, signature);
}

void AbstractIAPProvider::CallOnPurchasesRestored(const std::vector<PendingPurchase>& purchases) {
    if (iapEvents) iapEvents->OnIAPPurchasesRestored(purchases);
}

void AbstractIAPProvider::CallOnPurchaseCancelled() {
    if (iapEvents) iapEvents->OnIAPPurchaseCancelled();
}

void AbstractIAPProvider::CallOnPurchaseError(const PurchaseError& purchaseError) {
    if (iapEvents) iapEvents->OnIAPPurchaseError(purchaseError);
}

// Empties the list before it reports, so a handler that asks again does not get the same purchases
// twice. The receiver is called even when nothing was pending.
void AbstractIAPProvider::RestoreAndForgetPending() {
    const auto purchases = std::move(pendingPurchases);
    pendingPurchases.clear();
    CallOnPurchasesRestored(purchases);
}

void MobileIAPProvider::SetupStore(const std::vector<std::string>& productIDs) {
    PretendStore::Current().Initialize(productIDs, this);
}

const PretendStore::Product* MobileIAPProvider::GetProduct(const std::string& productID) const {
    // Until OnInitialized has run, every product counts as unknown, so buying ends in an error and
    // consuming does nothing.
    return initialized ? PretendStore::Current().Find(productID) : nullptr;
}

void MobileIAPProvider::BuyProductID(const std::string& productID) {
    const auto* product = GetProduct(productID);
    if (!product || !product->availableToPurchase) {
        // The true flag asks the purchaser to close the flow that it opened on the server before
        // coming here.
        CallOnPurchaseError(PurchaseError(
            PurchaseErrorText(productID, "product not found or unavailable for purchase"), true));
        return;
    }
    // Marked before the store is asked, as it may call ProcessPurchase inside InitiatePurchase;
    // without the mark that purchase would be filed as pending and the purchaser would not hear of
    // it.
    inProgressPurchases.insert(productID);
    PretendStore::Current().InitiatePurchase(productID);
}

// Ends the purchase in both places, the mark here and the store's unconfirmed list. Without the
// second step the store would deliver the purchase again at its next initialisation.
void MobileIAPProvider::ConsumePurchase(const std::string& productID) {
    if (!GetProduct(productID)) return;
    inProgressPurchases.erase(productID);
    PretendStore::Current().ConfirmPendingPurchase(productID);
}

void MobileIAPProvider::OnInitialized() {
    // The store calls this before it hands over unconfirmed purchases, so products can already be
    // found when those arrive.
    initialized = true;
    CallOnReady(true, std::nullopt);
}

void MobileIAPProvider::OnInitializeFailed(const std::string& reason) {
    CallOnReady(false, fmt::format(fmt::runtime(INIT_ERROR), reason));
}

// Sorts a delivered purchase by whether it was asked for: one marked in BuyProductID is reported
// as a success, while one left from earlier waits in pendingPurchases for RestoreAndForgetPending.
void MobileIAPProvider::ProcessPurchase(const PretendStore::Product& product, const std::string& receipt) {
    boost::system::error_code error;
    // Given an error code, the parser reports bad text through it instead of throwing and returns
    // a null value, so the object and payload lookups below give null too.
    const auto decoded = boost::json::parse(receipt, error);
    const auto* object = decoded.if_object();
    const auto* payloadValue = object ? object->if_contains("Payload") : nullptr;
    if (error || !payloadValue || !payloadValue->is_string()) {
        CallOnPurchaseError(PurchaseError("Unable to parse receipt", true));
        return;
    }
    // The phone stores of Android wrap the purchase data and its signature in the payload; this machine
    // is never Android, so the payload goes as it is, without a signature.
    const std::string payload(payloadValue->as_string());
    const std::optional<std::string> signature;
    if (HasInProgressPurchase(product.id))
        CallOnPurchaseSuccess(payload, signature);
    else
        pendingPurchases.push_back({product.id, payload, signature});
}

// A duplicate does not ask for the flow to be closed, because closing ends in ConsumePurchase,
// which would confirm the earlier purchase before it could be restored. The player's cancellation
// also comes this way, as an error without text, and does ask for it.
void MobileIAPProvider::OnPurchaseFailed(const PretendStore::Product&, PretendStore::FailureReason reason) {
    CallOnPurchaseError(
        PurchaseError(FailureText(reason), reason != PretendStore::FailureReason::DuplicateTransaction));
}

std::optional<std::string> MobileIAPProvider::FailureText(PretendStore::FailureReason reason) {
    using R = PretendStore::FailureReason;
    switch (reason) {
        case R::PurchasingUnavailable:
            return "The system purchasing feature is unavailable.";
        case R::ExistingPurchasePending:
            return "A purchase was already in progress when a new purchase was requested.";
        case R::ProductUnavailable:
            return "The product is not available to purchase on the store.";
        case R::SignatureInvalid:
            return "Signature validation of the purchase's receipt failed.";
        case R::UserCancelled:
            // Without a text, InAppPurchaser::OnPurchaseError shows no message box to a player who
            // backed out.
            return std::nullopt;
        case R::PaymentDeclined:
            return "There was a problem with the payment.";
        case R::DuplicateTransaction:
            return "There is a previous purchase with this product ID. Please try restoring purchases.";
        // Covers Unknown and any value outside the enumeration.
        default:
            return "Unknown error.";
    }
}

void SpindrelIAPProvider::BuyProductID(const std::string& productID) {
    PretendStore::Current().PurchaseDynamicItem(
        productID, [this](bool success, std::uint64_t itemInstanceID) {
            // The item instance id, such as 1001, takes the place of a receipt. A failure carries
            // no text, so a cancelled and a failed purchase look the same to the purchaser.
            if (success)
                CallOnPurchaseSuccess(std::to_string(itemInstanceID), std::nullopt);
            else
                CallOnPurchaseError(PurchaseError(std::nullopt, true));
        });
}

void LocalIAPProvider::SetupStore(const std::vector<std::string>& productIDs) {
    // Starts a fresh list on each setup, so products from an earlier call neither stay nor double.
    products.emplace();
    for (const auto& id : productIDs) products->push_back({id, "0.01", std::string(FAKE_PAYLOAD)});
    CallOnReady(true, std::nullopt);
}

void LocalIAPProvider::BuyProductID(const std::string& productID) {
    const LocalProduct* product = nullptr;
    // An unset list, before SetupStore, ends in the same error as an id that is not listed.
    if (products)
        for (const auto& candidate : *products)
            if (candidate.ProductID == productID) {
                product = &candidate;
                break;
            }
    if (!product) {
        CallOnPurchaseError(PurchaseError(
            PurchaseErrorText(productID, "product not found or unavailable for purchase"), true));
        return;
    }
    inProgressPurchases.insert(productID);
    // Ticks since the Unix epoch become milliseconds; at 1700000000000 the transaction id reads
    // 1700000000000_fake.
    const auto ms = (ServerTime::Now() - DateTime::UnixEpoch()).count() / DateTime::TICKS_PER_MILLISECOND;
    boost::json::object receipt;
    receipt["productID"] = productID;
    receipt["transactionID"] = fmt::format("{}_fake", ms);
    receipt["data"] = product->Payload;
    CallOnPurchaseSuccess(boost::json::serialize(receipt), std::nullopt);
}

void LocalIAPProvider::ConsumePurchase(const std::string& productID) {
    if (products && std::ranges::find(*products, productID, &LocalProduct::ProductID) != products->end())
        inProgressPurchases.erase(productID);
}

std::unique_ptr<AbstractIAPProvider> IAPProviderFactory::CreateIAPProvider() {
    switch (PlayerPlatform::Current()) {
        case Platform::iOS:
        case Platform::Android:
            return std::make_unique<MobileIAPProvider>();
        case Platform::Spindrel:
            return std::make_unique<SpindrelIAPProvider>();
        case Platform::Local:
            return std::make_unique<LocalIAPProvider>();
        // Any other platform gets null, which IAPController::SetupStore logs and accepts.
        default:
            return nullptr;
    }
}

void IAPController::SetupStore(const std::vector<std::string>& productIDs) {
    // Once purchases are initialised the provider is kept, with its marks and pending purchases;
    // before that, another call replaces it.
    if (PurchaseInitialized()) return;
    IAPProvider = IAPProviderFactory::CreateIAPProvider();
    if (!IAPProvider) {
        engine::Log::Info("No store sells for real money on this platform");
        return;
    }
    // The provider is stored before this call, since it can report back to the controller before
    // it returns.
    IAPProvider->Setup(productIDs, this);
}

// More than a query: when the store is not ready this raises OnPurchaseError, so a purchaser that
// is listening gets an answer and can close its flow.
bool IAPController::Ready() {
    if (PurchaseInitialized()) return true;
    OnPurchaseError.Raise(PurchaseError(std::string(NOT_READY), true));
    return false;
}

void IAPController::BuyProductID(const std::string& productID) {
    if (Ready()) IAPProvider->BuyProductID(productID);
}

void IAPController::ConsumePurchase(const std::string& productID) {
    if (Ready()) IAPProvider->ConsumePurchase(productID);
}

void IAPController::RestorePurchases() {
    if (Ready()) IAPProvider->RestorePurchases();
}

StartIAPFlowRequest::StartIAPFlowRequest(const std::string& shopPackageID)
    : ClientRequestWithResponseHandler(std::string(PurchaseCommands::START_IAP),
                                       PackagePayload(shopPackageID)) {}

CloseIAPFlowRequest::CloseIAPFlowRequest(const std::string& shopPackageID)
    : ClientRequestWithResponseHandler(std::string(PurchaseCommands::CLOSE_IAP),
                                       PackagePayload(shopPackageID)) {}

std::shared_ptr<InAppPurchaser> InAppPurchaser::Create(std::shared_ptr<ShopPackageContentData> package,
                                                       ShopTracking tracking) {
    return std::shared_ptr<InAppPurchaser>(new InAppPurchaser(std::move(package), std::move(tracking)));
}

// Empty when the package's cost is not a CostInAppPurchase.
std::string InAppPurchaser::ProductID() const {
    const auto* cost = dynamic_cast<const CostInAppPurchase*>(shopPackageContentData->cost.get());
    return cost ? cost->productID : std::string();
}

// The quantity is ignored, as a store purchase covers one package; the request that carries its
// receipt fixes the count at 1 as well.
void InAppPurchaser::AttemptPurchase(std::int32_t) {
    ClientViews::Current().ShowLoadingScreen();
    StartIAPFlow();
}

void InAppPurchaser::StartIAPFlow() {
    auto* server = Server::Instance();
    if (!server) return;
    auto request = std::make_shared<StartIAPFlowRequest>(shopPackageContentData->pkgID);
    auto self = std::static_pointer_cast<InAppPurchaser>(shared_from_this());
    request->OnError.Add(self, [self](std::int16_t code, const std::optional<std::string>& reason) {
        self->CallOnFailed(code, reason);
        ClientViews::Current().HideLoadingScreen();
    });
    // The store is asked only after the server has accepted the start; a refusal goes to the
    // window as a failed purchase.
    request->OnSuccess.Add(self, [self] { self->ShowIAPWindow(); });
    server->SendRequest(request);
}

void InAppPurchaser::ShowIAPWindow() {
    // Listeners come first, because the store may answer inside BuyProductID.
    AddStoreListeners();
    if (auto* store = IAPController::Instance()) store->BuyProductID(ProductID());
}

void InAppPurchaser::AddStoreListeners() {
    auto* store = IAPController::Instance();
    if (!store) return;
    // The store's answer must reach the server even when the window has let go of the purchaser, so
    // the controller holds it while it listens.
    auto self = std::static_pointer_cast<InAppPurchaser>(shared_from_this());
    store->OnPurchaseSuccess.Add(
        self, [self](const std::string& receipt, const std::optional<std::string>& signature) {
            self->OnPurchaseSuccess(receipt, signature);
        });
    store->OnPurchaseCancelled.Add(self, [self] { self->OnPurchaseCancelled(); });
    store->OnPurchaseError.Add(self, [self](const PurchaseError& error) { self->OnPurchaseError(error); });
}

// Called on each of the store's three answers before anything is sent, so that the answer to a
// later purchase does not reach a purchaser that has finished.
void InAppPurchaser::RemoveStoreListeners() {
    auto* store = IAPController::Instance();
    if (!store) return;
    store->OnPurchaseSuccess.RemoveOwner(this);
    store->OnPurchaseCancelled.RemoveOwner(this);
    store->OnPurchaseError.RemoveOwner(this);
}

void InAppPurchaser::OnPurchaseSuccess(const std::string& receipt,
                                       const std::optional<std::string>& signature) {
    // This runs from a handler that RemoveStoreListeners drops, and that handler may hold the last
    // reference to the purchaser, so keep holds one until the method ends.
    auto keep = shared_from_this();
    RemoveStoreListeners();
    auto request = std::make_shared<PurchaseShopPackageRequest>(
        shopPackageContentData->pkgID, receipt, signature, ItemRewardTracking::SHOP(*shopPackageContentData));
    const auto productID = ProductID();
    // The request holds the loading screen for itself; the store's part of the flow ends with its answer.
    request->OnAnyResponse.Add(keep, [keep, productID] {
        // Consumed only after the server's answer: if the run ends before that, the purchase stays
        // unconfirmed in the phone provider's store, which can deliver it again.
        if (auto* store = IAPController::Instance()) store->ConsumePurchase(productID);
        ClientViews::Current().HideLoadingScreen();
    });
    SendRequest(request);
}

void InAppPurchaser::OnPurchaseCancelled() {
    auto keep = shared_from_this();
    RemoveStoreListeners();
    ClientViews::Current().HideLoadingScreen();
}

void InAppPurchaser::OnPurchaseError(const PurchaseError& purchaseError) {
    auto keep = shared_from_this();
    // Has to precede the close request: its answer calls ConsumePurchase, which raises
    // OnPurchaseError if the store is not ready, and a purchaser still listening would come back
    // here and send another close.
    RemoveStoreListeners();
    bool closeSent = false;
    if (purchaseError.closeIAP) {
        if (auto* server = Server::Instance()) {
            auto request = std::make_shared<CloseIAPFlowRequest>(shopPackageContentData->pkgID);
            const auto productID = ProductID();
            request->OnAnyResponse.Add(keep, [keep, productID] {
                if (auto* store = IAPController::Instance()) store->ConsumePurchase(productID);
                ClientViews::Current().HideLoadingScreen();
            });
            server->SendRequest(request);
            closeSent = true;
        }
    }
    const bool shown = purchaseError.error && !purchaseError.error->empty();
    if (shown) ClientViews::Current().ShowMessageBoxAsError("Error", *purchaseError.error, "OK", nullptr);
    // With a message box up and a close request under way, the loading screen is left for that
    // request's answer to hide; in the other cases it is hidden here at once.
    if (!(shown && closeSent)) ClientViews::Current().HideLoadingScreen();
}

}  // namespace corvel

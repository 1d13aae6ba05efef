#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "engine/core/Event.h"
#include "foundation/scene/Singleton.h"
#include "shop/purchase/PretendStore.h"
#include "shop/purchase/Purchasers.h"

namespace corvel {

/// A store failure: the text to show (none: no box) and whether the flow must be closed on the server.
struct PurchaseError {
    explicit PurchaseError(std::optional<std::string> error) : error(std::move(error)) {}
    PurchaseError(std::optional<std::string> error, bool closeIAP)
        : error(std::move(error)), closeIAP(closeIAP) {}

    std::optional<std::string> error;
    bool closeIAP = true;
};

/// A store purchase that arrived while no purchase of its product was started in this run.
struct PendingPurchase {
    std::string productID;
    std::string payload;
    std::optional<std::string> signature;
};

/// What a store provider reports.
class IIAPEvents {
public:
    virtual ~IIAPEvents() = default;
    virtual void OnIAPReady(bool success, const std::optional<std::string>& error) = 0;
    virtual void OnIAPPurchaseSuccess(const std::string& payload,
                                      const std::optional<std::string>& signature) = 0;
    virtual void OnIAPPurchasesRestored(const std::vector<PendingPurchase>& purchases) = 0;
    virtual void OnIAPPurchaseCancelled() = 0;
    virtual void OnIAPPurchaseError(const PurchaseError& purchaseError) = 0;
};

/// One platform's store, as the store front drives it.
class AbstractIAPProvider {
public:
    static constexpr std::string_view INIT_ERROR = "Purchase failed to initialized: {}.";
    static constexpr std::string_view PURCHASE_ERROR = "Purchase failed for: '{}' error: {}.";

    virtual ~AbstractIAPProvider() = default;

    virtual bool PurchaseInitialized() const = 0;
    virtual void SetupStore(const std::vector<std::string>& productIDs) = 0;
    virtual void BuyProductID(const std::string& productID) = 0;
    virtual void ConsumePurchase(const std::string& productID) = 0;
    virtual void RestorePurchases() = 0;
    virtual void ApplicationFocus(bool) {}

    bool HasInProgressPurchase(const std::string& productID) const {
        return inProgressPurchases.contains(productID);
    }
    void Setup(const std::vector<std::string>& productIDs, IIAPEvents* events);

    std::set<std::string> inProgressPurchases;
    std::vector<PendingPurchase> pendingPurchases;

protected:
    void CallOnReady(bool success, const std::optional<std::string>& error);
    void CallOnPurchaseSuccess(const std::string& payload, const std::optional<std::string>& signature);
    void CallOnPurchasesRestored(const std::vector<PendingPurchase>& purchases);
    void CallOnPurchaseCancelled();
    void CallOnPurchaseError(const PurchaseError& purchaseError);
    /// Hands the pending purchases out once.
    void RestoreAndForgetPending();

private:
    IIAPEvents* iapEvents = nullptr;
};

/// The app stores of phones, through the store package.
class MobileIAPProvider final : public AbstractIAPProvider, public PretendStore::Listener {
public:
    bool PurchaseInitialized() const override { return initialized; }
    void SetupStore(const std::vector<std::string>& productIDs) override;
    void BuyProductID(const std::string& productID) override;
    void ConsumePurchase(const std::string& productID) override;
    void RestorePurchases() override { RestoreAndForgetPending(); }
    /// The store's product of that id; none before the store is ready or for an unknown id.
    const PretendStore::Product* GetProduct(const std::string& productID) const;

    void OnInitialized() override;
    void OnInitializeFailed(const std::string& reason) override;
    void ProcessPurchase(const PretendStore::Product& product, const std::string& receipt) override;
    void OnPurchaseFailed(const PretendStore::Product& product, PretendStore::FailureReason reason) override;

    /// The text shown for a store failure; none for a cancellation by the player.
    static std::optional<std::string> FailureText(PretendStore::FailureReason reason);

private:
    bool initialized = false;
};

/// The publisher's desktop launcher, through its bindings.
class SpindrelIAPProvider final : public AbstractIAPProvider {
public:
    bool PurchaseInitialized() const override { return true; }
    void SetupStore(const std::vector<std::string>&) override {}
    void BuyProductID(const std::string& productID) override;
    void ConsumePurchase(const std::string&) override {}
    void RestorePurchases() override {}
};

/// A store of this machine that sells every product at once with a fake receipt, which only the local
/// stand-in server accepts.
class LocalIAPProvider final : public AbstractIAPProvider {
public:
    struct LocalProduct {
        std::string ProductID;
        std::string Cost;
        std::string Payload;
    };
    static constexpr std::string_view FAKE_PAYLOAD = R"({ "this" : "is a fake receipt" })";

    bool PurchaseInitialized() const override { return products.has_value(); }
    void SetupStore(const std::vector<std::string>& productIDs) override;
    void BuyProductID(const std::string& productID) override;
    void ConsumePurchase(const std::string& productID) override;
    void RestorePurchases() override { RestoreAndForgetPending(); }

    std::optional<std::vector<LocalProduct>> products;
};

struct IAPProviderFactory {
    /// The store of the platform of this run: the phone stores, the launcher, or the fake store of a
    /// local build. Other platforms sell nothing for real money: none.
    static std::unique_ptr<AbstractIAPProvider> CreateIAPProvider();
};

/// The store front: owns the platform's store and re-raises what it reports.
class IAPController final : public Singleton<IAPController>, public IIAPEvents {
public:
    static constexpr std::string_view NOT_READY = "Purchase system not ready";

    bool PurchaseInitialized() const { return IAPProvider && IAPProvider->PurchaseInitialized(); }
    void SetupStore(const std::vector<std::string>& productIDs);
    void BuyProductID(const std::string& productID);
    void ConsumePurchase(const std::string& productID);
    void RestorePurchases();

    void OnIAPReady(bool success, const std::optional<std::string>& error) override {
        OnReady.Raise(success, error);
    }
    void OnIAPPurchaseSuccess(const std::string& payload,
                              const std::optional<std::string>& signature) override {
        OnPurchaseSuccess.Raise(payload, signature);
    }
    void OnIAPPurchasesRestored(const std::vector<PendingPurchase>& purchases) override {
        OnPurchasesRestored.Raise(purchases);
    }
    void OnIAPPurchaseCancelled() override { OnPurchaseCancelled.Raise(); }
    void OnIAPPurchaseError(const PurchaseError& purchaseError) override {
        OnPurchaseError.Raise(purchaseError);
    }

    engine::Event<bool, const std::optional<std::string>&> OnReady;
    engine::Event<const std::string&, const std::optional<std::string>&> OnPurchaseSuccess;
    engine::Event<const std::vector<PendingPurchase>&> OnPurchasesRestored;
    engine::Event<> OnPurchaseCancelled;
    engine::Event<const PurchaseError&> OnPurchaseError;

    std::unique_ptr<AbstractIAPProvider> IAPProvider;

private:
    bool Ready();
};

/// "iap_st": opens a store purchase of the package on the server.
class StartIAPFlowRequest final : public ClientRequestWithResponseHandler {
public:
    explicit StartIAPFlowRequest(const std::string& shopPackageID);
};

/// "iap_cl": closes a store purchase that the store gave up.
class CloseIAPFlowRequest final : public ClientRequestWithResponseHandler {
public:
    explicit CloseIAPFlowRequest(const std::string& shopPackageID);
};

/// Buys one package for real money: opens the flow on the server, runs the store, hands the receipt to
/// the server and then consumes the purchase with the store, whatever the server said.
class InAppPurchaser final : public AbstractPurchaser {
public:
    static std::shared_ptr<InAppPurchaser> Create(std::shared_ptr<ShopPackageContentData> package,
                                                  ShopTracking tracking);
    void AttemptPurchase(std::int32_t quantity) override;

    std::string ProductID() const;

private:
    using AbstractPurchaser::AbstractPurchaser;
    friend class PurchaserFactory;

    void StartIAPFlow();
    void ShowIAPWindow();
    void AddStoreListeners();
    void RemoveStoreListeners();
    void OnPurchaseSuccess(const std::string& receipt, const std::optional<std::string>& signature);
    void OnPurchaseCancelled();
    void OnPurchaseError(const PurchaseError& purchaseError);
};

}  // namespace corvel

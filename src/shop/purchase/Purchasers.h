#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "client/tracking/ItemRewardTracking.h"
#include "data/items/ItemQtyRef.h"
#include "data/shop/ShopContent.h"
#include "engine/core/Event.h"
#include "shop/ShopPackages.h"

namespace corvel {

struct PurchaseCommands {
    static constexpr std::string_view PURCHASE_SHOP_PACKAGE = "purc_shp_pkg";
    static constexpr std::string_view START_IAP = "iap_st";
    static constexpr std::string_view CLOSE_IAP = "iap_cl";
    static constexpr std::string_view RESTORE_IAP = "iap_rs";
};

/// Every successful package purchase, whoever made it.
struct PurchaseEvents {
    engine::Event<const std::vector<ItemQtyRef>&> OnPurchaseShopPackageGlobal;
    static PurchaseEvents& Current();
};

/// "purc_shp_pkg": buys packages for game currency, or confirms one bought in a store with its receipt.
/// The answer's items go to the inventory and the purchase to the customer state before anyone hears.
class PurchaseShopPackageRequest final : public ClientRequestWithResponseHandler {
public:
    PurchaseShopPackageRequest(std::string shopPackageID, std::int32_t quantity, ItemRewardTracking tracking);
    PurchaseShopPackageRequest(std::string shopPackageID, const std::string& receipt,
                               const std::optional<std::string>& signature, ItemRewardTracking tracking);

    const std::string shopPackageID;
    const std::int32_t quantity;
    const ItemRewardTracking itemRewardTracking;
    engine::Event<const std::vector<ItemQtyRef>&> OnPurchaseShopPackage;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// Carries out the purchase of one package for the window that offers it. The window subscribes to the
/// three events and disposes of the purchaser when it goes; a purchase under way still completes then,
/// reaching only the inventory, the customer state and the global event.
class AbstractPurchaser : public std::enable_shared_from_this<AbstractPurchaser> {
public:
    AbstractPurchaser(std::shared_ptr<ShopPackageContentData> package, ShopTracking tracking);
    virtual ~AbstractPurchaser() = default;

    virtual void Dispose();
    virtual void AttemptPurchase(std::int32_t quantity) = 0;

    engine::Event<const std::string&, const std::vector<ItemQtyRef>&> OnPurchaseSuccessful;
    engine::Event<const CostInGameCurrency&> OnNotEnoughInGameCurrency;
    engine::Event<std::int16_t, const std::optional<std::string>&> OnPurchaseFailed;

    const std::shared_ptr<ShopPackageContentData> shopPackageContentData;
    const ShopTracking trackingData;

protected:
    /// Hooks the purchaser to the quests: each success becomes a purchase quest action.
    void AddListeners();
    void CleanUp();
    void SendRequest(const std::shared_ptr<PurchaseShopPackageRequest>& request);
    void CallOnFailed(std::int16_t code, const std::optional<std::string>& reason);
    void HandlePurchaseComplete(const std::vector<ItemQtyRef>& itemsAdded);
    void HandlePurchaseError(std::int16_t code, const std::optional<std::string>& reason);

private:
    void ResetEvents();
    void ReportPurchaseToQuests(const std::string& packageID, const std::vector<ItemQtyRef>&);
};

/// Buys packages that cost game currency; the server checks the balance.
class CurrencyPurchaser final : public AbstractPurchaser {
public:
    static std::shared_ptr<CurrencyPurchaser> Create(std::shared_ptr<ShopPackageContentData> package,
                                                     ShopTracking tracking);
    void AttemptPurchase(std::int32_t quantity) override;

private:
    using AbstractPurchaser::AbstractPurchaser;
    friend class PurchaserFactory;
};

class PurchaserFactory {
public:
    /// A purchaser that fits the package's cost; none without a cost of a known kind.
    static std::shared_ptr<AbstractPurchaser> CreatePurchaser(std::shared_ptr<ShopPackageContentData> package,
                                                              ShopTracking tracking);
};

}  // namespace corvel

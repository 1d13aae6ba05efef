#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "data/items/ItemContentRef.h"
#include "data/shop/ShopContent.h"
#include "engine/core/Event.h"

namespace corvel {

class LootPoolContentData;

/// Where an offer is shown, for analytics: the display record's class and its section.
struct ShopTracking {
    std::string TrackingCause;
    std::string TrackingLocation;
};
ShopTracking TrackingOf(const IShopDisplayData& display);

/// Whether the package may be bought now; when not, the reason to show.
bool CanBuyPackage(const ShopPackageContentData& package, std::optional<std::string>& reason);
bool CanBuyPackage(const IShopRestrictionData& restriction, const ShopPackageContentData& package,
                   std::optional<std::string>& reason);

/// The package's first display record of kind T, or none.
template <class T>
std::shared_ptr<T> GetDisplayDataOfType(const ShopPackageContentData& package) {
    for (const auto& display : package.displays)
        if (auto typed = std::dynamic_pointer_cast<T>(display)) return typed;
    return nullptr;
}

bool HasOnlyOneItem(const IShopItemGiverData& giver);
/// The first item that the giver hands out: a bundle's first, or the first a grab bag's pools name.
std::optional<ItemContentRef> FirstItem(const IShopItemGiverData& giver);
/// The first item of the pool, searching the pools its sets name depth first. Pools that name each other
/// are searched once each.
std::optional<ItemContentRef> SearchForASingleItem(const LootPoolContentData& pool);

/// One possible item of a grab bag and its chance, a fraction between 0 and 1.
struct GrabbagItemEntry {
    ItemContentRef Item;
    double Probability = 0;
    void AddProbability(double add) { Probability += add; }
};

/// Every item that a draw from the pool can give, with its chance: an item's weight over the pool's total,
/// and through a set the set's chance times the item's chance in the set's pool, summed for an item met more
/// than once. In first-seen order, or by falling chance when sorted. A pool whose weights sum to nothing
/// gives no item; a set whose pool is missing, or that leads back to a pool already on the way, adds none.
std::vector<GrabbagItemEntry> EvalFlattenedGrabbagItemList(const LootPoolContentData& pool, bool sorted);

/// The distinct store product ids of the packages sold for real money, in book order.
std::vector<std::string> GetIAPProductIDs();

struct ShopCommands {
    static constexpr std::string_view GET_SHOP_STATE = "shp_gt";
    static constexpr std::string_view CLEAR_SHOP_STATE = "shp_clr";
};

/// "shp_gt": the player's shop customer state.
class GetShopCustomerStateRequest final : public ClientRequestWithResponseHandler {
public:
    GetShopCustomerStateRequest();
    engine::Event<const std::shared_ptr<ShopCustomerStateData>&> OnGetShopState;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "shp_clr": forgets the one-time purchases; a developer's command.
class ClearShopCustomerStateRequest final : public ClientRequestWithResponseHandler {
public:
    ClearShopCustomerStateRequest();
};

struct ShopUtil {
    using StateHandler = std::function<void(const std::shared_ptr<ShopCustomerStateData>&)>;
    using ErrorHandler = std::function<void(std::int16_t, const std::optional<std::string>&)>;

    /// Hands the customer state to onSuccessfulFetch: at once when cached, else after "shp_gt".
    static void FetchShopState(StateHandler onSuccessfulFetch, ErrorHandler onError);
    /// Records a completed purchase in the cached state: a one-time package is bought for good.
    static void UpdateStateWithPurchase(const std::string& shopPackageID, std::int32_t quantity);
};

}  // namespace corvel

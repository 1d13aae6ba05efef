/*
 * Decides whether a shop package may be bought, what its item giver can yield, and how its display
 * is tracked, and keeps the cached customer state that one-time purchases are checked against.
 * CanBuyPackage picks a check by the restriction's class, and that check reads the customer state,
 * the inventory or the guild cache. ShopUtil::FetchShopState fills the customer state from the
 * server and UpdateStateWithPurchase amends it after a sale. Loot pools may name each other, so
 * both walks over them carry a set of pool ids to end on cycles.
 */
#include "shop/ShopPackages.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "client/ClientViews.h"
#include "client/requests/ParameterConstants.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/caches/ContentCaches.h"
#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/Item.h"
#include "data/items/ItemContentRecords.h"
#include "data/items/LootPool.h"
#include "engine/core/Enum.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "social/guild/GuildCache.h"

namespace corvel {

// Display kinds with a section report its name, the others "None". The class names are literals,
// so renaming a class does not change what is reported.
ShopTracking TrackingOf(const IShopDisplayData& display) {
    if (const auto* town = dynamic_cast<const TownShopDisplayData*>(&display))
        return {"TownShopDisplayData", engine::EnumName(town->section)};
    if (const auto* currency = dynamic_cast<const CurrencyShopDisplayData*>(&display))
        return {"CurrencyShopDisplayData", engine::EnumName(currency->section)};
    if (dynamic_cast<const ResourcePotionShopDisplayData*>(&display))
        return {"ResourcePotionShopDisplayData", "None"};
    if (dynamic_cast<const InstancePotionShopDisplayData*>(&display))
        return {"InstancePotionShopDisplayData", "None"};
    if (dynamic_cast<const GuildShopDisplayData*>(&display)) return {"GuildShopDisplayData", "None"};
    return {"IShopDisplayData", "None"};
}

namespace {

bool AllowOneTime(const ShopPackageContentData& package, std::optional<std::string>& reason) {
    const auto& cache = StateCaches::Instance().ShopCustomerStateCache;
    const auto state = cache.GetCachedData();
    // With no cached state the sale is allowed, so this check can refuse only after FetchShopState
    // has stored one.
    if (!state || std::ranges::find(state->oneTimePurchases, package.pkgID) == state->oneTimePurchases.end())
        return true;
    reason = "User has already purchased this item. It is a one-time only item";
    return false;
}

bool AllowConsumable(const InstanceConsumableShopRestrictionData& restriction,
                     std::optional<std::string>& reason) {
    // A consumable the book lacks is a content error; it does not stop the sale.
    const auto consumable = Codex::InstanceConsumableBook().Lookup(restriction.consumableItemID);
    // No maximum means no limit.
    if (!consumable || !consumable->maxQuantity) return true;
    const auto held = Corvel2::Instance().inventory().GetItem(consumable->GetItemRef());
    if (!held || held->Quantity() != *consumable->maxQuantity) return true;
    reason =
        fmt::format("You already are at the maximum limit for {}s of this type", consumable->displayName);
    return false;
}

// A missing guild cache counts as not being in a guild. The level bound is inclusive: with a
// required level of 5, a guild at 5 may buy and one at 4 may not.
bool AllowGuildLevel(const GuildLevelShopRestrictionData& restriction, std::optional<std::string>& reason) {
    const auto guilds = GuildCache::Current();
    if (!guilds || !guilds->IsInGuild()) {
        reason = "You cannot buy this item if you are not in a guild.";
        return false;
    }
    if (guilds->cachedGuild.Level >= restriction.requiredLevel) return true;
    reason = fmt::format("You cannot buy this item until your guild reaches level {} or higher.",
                         restriction.requiredLevel);
    return false;
}

// A pool's own items win over its sets, whatever the weights. Ids are never taken out of visited,
// so a pool that gave nothing is not searched again through another set.
std::optional<ItemContentRef> Search(const LootPoolContentData& pool, std::set<std::string>& visited) {
    if (pool.itemRefs && !pool.itemRefs->empty()) return pool.itemRefs->front().Item;
    if (!pool.setRefs) return std::nullopt;
    for (const auto& set : *pool.setRefs) {
        if (!visited.insert(set.setID).second) continue;
        const auto next = Codex::LootPoolBook().Lookup(set.setID);
        if (!next) continue;
        if (auto found = Search(*next, visited)) return found;
    }
    return std::nullopt;
}

// Splits share, the chance of reaching this pool, among its entries by weight. With share 1 and a
// total of 4, an item of weight 1 gets 0.25 and a set of weight 3 passes 0.75 on; two equal items
// in that set's pool, making up its whole total, then get 0.375 each.
void AddOdds(const LootPoolContentData& pool, double share, std::set<std::string>& onTheWay,
             std::vector<GrabbagItemEntry>& entries) {
    // A double, so that the divisions below keep their fractions; the next test rules out dividing
    // by zero.
    const auto total = static_cast<double>(pool.TotalWeight());
    if (total <= 0) return;
    const auto add = [&entries](const ItemContentRef& item, double chance) {
        // Items match by type and id, so one reached by several ways has a single entry whose
        // chances add up.
        const auto found = std::ranges::find_if(entries, [&item](const GrabbagItemEntry& entry) {
            return entry.Item.itemType == item.itemType && entry.Item.itemID == item.itemID;
        });
        if (found == entries.end())
            entries.push_back({item, chance});
        else
            found->AddProbability(chance);
    };
    if (pool.itemRefs)
        for (const auto& entry : *pool.itemRefs) add(entry.Item, share * (entry.weight / total));
    if (!pool.setRefs) return;
    for (const auto& set : *pool.setRefs) {
        const auto next = Codex::LootPoolBook().Lookup(set.setID);
        // A set skipped here loses its share: the chance is not spread over the other entries, and
        // the list may sum to less than 1. The lookup is tested first, so a missing pool never
        // enters onTheWay.
        if (!next || !onTheWay.insert(set.setID).second) continue;
        AddOdds(*next, share * (set.weight / total), onTheWay, entries);
        // Unlike visited in Search, the mark lasts only while this branch is walked. If two sets
        // both lead to a third pool, that pool counts in both branches; without the erase the
        // second share would be lost.
        onTheWay.erase(set.setID);
    }
}

}  // namespace

std::vector<GrabbagItemEntry> EvalFlattenedGrabbagItemList(const LootPoolContentData& pool, bool sorted) {
    std::vector<GrabbagItemEntry> entries;
    // Starts with the pool itself, so a set leading back to it is stopped at once.
    std::set<std::string> onTheWay{pool.setID};
    AddOdds(pool, 1.0, onTheWay, entries);
    if (sorted)
        std::ranges::stable_sort(entries, [](const GrabbagItemEntry& a, const GrabbagItemEntry& b) {
            return a.Probability > b.Probability;
        });
    return entries;
}

// A restriction of a kind not tested here does not stop the sale. The reason is cleared first, so
// it holds text only after a refusal.
bool CanBuyPackage(const IShopRestrictionData& restriction, const ShopPackageContentData& package,
                   std::optional<std::string>& reason) {
    reason.reset();
    if (dynamic_cast<const OneTimePurchaseShopRestrictionData*>(&restriction))
        return AllowOneTime(package, reason);
    if (const auto* consumable = dynamic_cast<const InstanceConsumableShopRestrictionData*>(&restriction))
        return AllowConsumable(*consumable, reason);
    if (const auto* guild = dynamic_cast<const GuildLevelShopRestrictionData*>(&restriction))
        return AllowGuildLevel(*guild, reason);
    return true;
}

bool CanBuyPackage(const ShopPackageContentData& package, std::optional<std::string>& reason) {
    // Cleared here as well, because a package without a restriction never reaches the other
    // overload.
    reason.reset();
    return !package.restriction || CanBuyPackage(*package.restriction, package, reason);
}

// Counts the bundle's entries, not their quantities. A grab bag gives false, even if its pool
// holds one item.
bool HasOnlyOneItem(const IShopItemGiverData& giver) {
    const auto* bundle = dynamic_cast<const BundleItemGiverData*>(&giver);
    return bundle && bundle->items.size() == 1;
}

// For a grab bag this is the first item found, not a draw, so it suits a picture or a label but
// says nothing of what the player will get. An empty bundle, a missing pool and other givers give
// none.
std::optional<ItemContentRef> FirstItem(const IShopItemGiverData& giver) {
    if (const auto* bundle = dynamic_cast<const BundleItemGiverData*>(&giver))
        return bundle->items.empty() ? std::nullopt : std::optional(bundle->items.front().Item);
    if (const auto* grabbag = dynamic_cast<const GrabbagItemGiverData*>(&giver)) {
        const auto pool = Codex::LootPoolBook().Lookup(grabbag->lootPoolID);
        return pool ? SearchForASingleItem(*pool) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<ItemContentRef> SearchForASingleItem(const LootPoolContentData& pool) {
    std::set<std::string> visited{pool.setID};
    return Search(pool, visited);
}

std::vector<std::string> GetIAPProductIDs() {
    std::vector<std::string> ids;
    for (const auto& package : Codex::ShopPackageBook().Contents()) {
        // Packages with another kind of cost, an empty product id or an id already listed are
        // skipped; the linear search keeps book order.
        const auto* cost = dynamic_cast<const CostInAppPurchase*>(package->cost.get());
        if (!cost || cost->productID.empty() || std::ranges::find(ids, cost->productID) != ids.end())
            continue;
        ids.push_back(cost->productID);
    }
    return ids;
}

GetShopCustomerStateRequest::GetShopCustomerStateRequest()
    : ClientRequestWithResponseHandler(std::string(ShopCommands::GET_SHOP_STATE),
                                       std::make_shared<VarnObject>()) {}

void GetShopCustomerStateRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    const auto state = VarnObjectExtensions::GetDeserializedObject<std::shared_ptr<ShopCustomerStateData>>(
        payload, ParameterConstants::SHOP_STATE);
    // The state may be null here; FetchShopState's listener puts an empty one in its place.
    OnGetShopState.Raise(state);
}

ClearShopCustomerStateRequest::ClearShopCustomerStateRequest()
    : ClientRequestWithResponseHandler(std::string(ShopCommands::CLEAR_SHOP_STATE),
                                       std::make_shared<VarnObject>()) {}

// With nothing cached and no server, neither handler is called. Otherwise the listeners are
// attached before the request is sent, and they hold copies of the handlers because the answer can
// come after this call has returned.
void ShopUtil::FetchShopState(StateHandler onSuccessfulFetch, ErrorHandler onError) {
    auto& cache = StateCaches::Instance().ShopCustomerStateCache;
    if (const auto state = cache.GetCachedData()) {
        if (onSuccessfulFetch) onSuccessfulFetch(state);
        return;
    }
    auto* server = Server::Instance();
    if (!server) return;
    auto request = std::make_shared<GetShopCustomerStateRequest>();
    request->OnGetShopState.Add([onSuccessfulFetch](const std::shared_ptr<ShopCustomerStateData>& got) {
        auto state = got ? got : std::make_shared<ShopCustomerStateData>();
        // Stored before the handler runs, so purchase checks made inside it already see the state.
        StateCaches::Instance().ShopCustomerStateCache.StoreData(state);
        if (onSuccessfulFetch) onSuccessfulFetch(state);
    });
    request->OnError.Add([onError](std::int16_t code, const std::optional<std::string>& reason) {
        if (onError) onError(code, reason);
    });
    // The shop waits for the state before it shows anything; the screen is covered meanwhile.
    HoldLoadingScreenUntilAnswered(request);
    server->SendRequest(request);
}

// The quantity is ignored: buying a one-time package once is enough to list it. Without a cached
// state there is nothing to amend, and the next FetchShopState asks the server.
void ShopUtil::UpdateStateWithPurchase(const std::string& shopPackageID, std::int32_t) {
    const auto package = Codex::ShopPackageBook().Lookup(shopPackageID);
    if (!package) return;
    auto& cache = StateCaches::Instance().ShopCustomerStateCache;
    const auto cached = cache.GetCachedData();
    if (!cached) return;
    // A new object replaces the cached one, so code still holding the earlier pointer does not see
    // its list change.
    auto state = std::make_shared<ShopCustomerStateData>();
    state->oneTimePurchases = cached->oneTimePurchases;
    // The search keeps the id from being listed twice when the same purchase is recorded again.
    if (dynamic_cast<const OneTimePurchaseShopRestrictionData*>(package->restriction.get()) &&
        std::ranges::find(state->oneTimePurchases, shopPackageID) == state->oneTimePurchases.end())
        state->oneTimePurchases.push_back(shopPackageID);
    cache.StoreData(std::move(state));
}

}  // namespace corvel

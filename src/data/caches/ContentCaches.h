#pragma once

#include <string>

#include "data/caches/Cache.h"
#include "data/shop/ShopContent.h"
#include "data/world/MapRecords.h"

namespace corvel {

/// The content of the province, territory and town being shown, each answering only for its own id.
class ContentCaches {
public:
    static ContentCaches& Instance();
    /// Replaces the holder with one of empty slots; subscriptions stay with the old slots.
    static void Clear();

    KeyedCache<std::string, ProvinceContentData> ProvinceCache{
        [](const ProvinceContentData& content) { return std::optional(content.provinceID); }};
    KeyedCache<std::string, TerritoryContentData> TerritoryCache{
        [](const TerritoryContentData& content) { return std::optional(content.territoryID); }};
    KeyedCache<std::string, TownContentData> TownCache{
        [](const TownContentData& content) { return std::optional(content.townID); }};
};

/// The player's state of the province and the territory being shown, and of the shop.
class StateCaches {
public:
    static StateCaches& Instance();
    static void Clear();

    Cache<ProvinceStateData> ProvinceCache;
    Cache<TerritoryStateData> TerritoryCache;
    Cache<ShopCustomerStateData> ShopCustomerStateCache;
};

}  // namespace corvel

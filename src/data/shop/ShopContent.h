#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/items/ItemQtyRef.h"
#include "data/world/DeepLinkInstructionData.h"
#include "engine/core/Enum.h"
#include "engine/scene/Fields.h"
#include "foundation/util/DateTime.h"

namespace corvel {

CORVEL_ENUM(TownShopDisplaySection, std::int32_t, Bundles = 0, Offers = 1, Potions = 2, Gold = 3, Gems = 4)
CORVEL_ENUM(CurrencyShopDisplaySection, std::int32_t, Gold = 0, Gems = 1)
CORVEL_ENUM(ShopCalendarBannerFlag, std::int32_t, None = 0, New = 1, Sale = 2, Special = 3)

/// What a package costs; each kind travels tagged.
class Cost {
public:
    virtual ~Cost() = default;
    virtual void Describe(engine::Fields& fields);
};

/// So many units of a currency item for one purchase.
class CostInGameCurrency final : public Cost {
public:
    void Describe(engine::Fields& fields) override;
    CostInGameCurrency() = default;
    CostInGameCurrency(ItemContentRef item, std::int64_t quantity)
        : item(std::move(item)), quantity(quantity) {}
    ItemQtyRef AsItemQtyRef() const { return ItemQtyRef(item, quantity); }

    ItemContentRef item;
    std::int64_t quantity = 0;
};

class CostInAppPurchase final : public Cost {
public:
    void Describe(engine::Fields& fields) override;

    /// The platform store's product id.
    std::string productID;
};

/// A place where a package is shown; each kind travels tagged.
class IShopDisplayData {
public:
    virtual ~IShopDisplayData() = default;
    virtual void Describe(engine::Fields& fields);
};

class TownShopDisplayData final : public IShopDisplayData {
public:
    void Describe(engine::Fields& fields) override;

    TownShopDisplaySection section = TownShopDisplaySection::Bundles;
};

class CurrencyShopDisplayData final : public IShopDisplayData {
public:
    void Describe(engine::Fields& fields) override;

    CurrencyShopDisplaySection section = CurrencyShopDisplaySection::Gold;
};

class ResourcePotionShopDisplayData final : public IShopDisplayData {
public:
    void Describe(engine::Fields& fields) override;
};

class InstancePotionShopDisplayData final : public IShopDisplayData {
public:
    void Describe(engine::Fields& fields) override;
};

class GuildShopDisplayData final : public IShopDisplayData {
public:
    void Describe(engine::Fields& fields) override;
};

/// What a purchase gives; each kind travels tagged.
class IShopItemGiverData {
public:
    virtual ~IShopItemGiverData() = default;
    virtual void Describe(engine::Fields& fields);
};

class BundleItemGiverData final : public IShopItemGiverData {
public:
    void Describe(engine::Fields& fields) override;

    std::vector<ItemQtyRef> items;
};

class GrabbagItemGiverData final : public IShopItemGiverData {
public:
    void Describe(engine::Fields& fields) override;

    /// A pool of the "LootPools" book.
    std::string lootPoolID;
};

/// The rule for buying a package; each kind travels tagged.
class IShopRestrictionData {
public:
    virtual ~IShopRestrictionData() = default;
    virtual void Describe(engine::Fields& fields);
};

class OneTimePurchaseShopRestrictionData final : public IShopRestrictionData {
public:
    void Describe(engine::Fields& fields) override;
};

class InstanceConsumableShopRestrictionData final : public IShopRestrictionData {
public:
    void Describe(engine::Fields& fields) override;

    std::string consumableItemID;
};

class GuildLevelShopRestrictionData final : public IShopRestrictionData {
public:
    void Describe(engine::Fields& fields) override;

    std::int32_t requiredLevel = 0;
};

/// A package of the "ShopPackages" book.
class ShopPackageContentData final {
public:
    void Describe(engine::Fields& fields);

    std::string pkgID;
    std::string title;
    std::string description;
    /// The package's icon; without it the icon of the first item it gives.
    std::string assetID;
    std::shared_ptr<Cost> cost;
    std::vector<std::shared_ptr<IShopDisplayData>> displays;
    /// None: always purchasable.
    std::shared_ptr<IShopRestrictionData> restriction;
    std::shared_ptr<IShopItemGiverData> itemGiver;
};

/// The player's shop state ("shpst").
class ShopCustomerStateData final {
public:
    void Describe(engine::Fields& fields);

    /// A set: the one-time packages bought, each once.
    std::vector<std::string> oneTimePurchases;
};

/// Opens the shop, on a tab and at a package when given; tagged "ShopDeepLinkInstructionData".
class ShopDeepLinkInstructionData final : public DeepLinkInstructionData {
public:
    void Describe(engine::Fields& fields) override;

    std::optional<TownShopDisplaySection> tab;
    std::optional<std::string> packageID;
};

/// One dated offer of the shop (an element of "shpcal").
class ShopCalendarEntry final {
public:
    void Describe(engine::Fields& fields);

    /// None: no lower bound.
    std::optional<DateTime> startDate;
    /// None: no upper bound.
    std::optional<DateTime> endDate;
    std::string pkgID;
    ShopCalendarBannerFlag bannerFlag = ShopCalendarBannerFlag::None;
};

}  // namespace corvel

template <>
struct corvel::engine::PolymorphicTags<corvel::Cost> {
    static std::string Tag(const corvel::Cost& value);
    static std::shared_ptr<corvel::Cost> Make(std::string_view tag);
};

template <>
struct corvel::engine::PolymorphicTags<corvel::IShopDisplayData> {
    static std::string Tag(const corvel::IShopDisplayData& value);
    static std::shared_ptr<corvel::IShopDisplayData> Make(std::string_view tag);
};

template <>
struct corvel::engine::PolymorphicTags<corvel::IShopItemGiverData> {
    static std::string Tag(const corvel::IShopItemGiverData& value);
    static std::shared_ptr<corvel::IShopItemGiverData> Make(std::string_view tag);
};

template <>
struct corvel::engine::PolymorphicTags<corvel::IShopRestrictionData> {
    static std::string Tag(const corvel::IShopRestrictionData& value);
    static std::shared_ptr<corvel::IShopRestrictionData> Make(std::string_view tag);
};

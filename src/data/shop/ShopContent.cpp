/*
 * Names the fields of the shop's records and converts between the polymorphic parts of a package
 * and their tags. A package combines a cost, the places that show it, a restriction and an item
 * giver, each held through a base pointer. For each of these four families, Tag finds the name of
 * an object's kind and Make creates an object from such a name. A new kind therefore needs its own
 * Describe and a line in both functions of its family.
 */
#include "data/shop/ShopContent.h"

namespace corvel {

// The base has no fields, so the derived costs do not call it.
void Cost::Describe(engine::Fields& fields) {}

void CostInGameCurrency::Describe(engine::Fields& fields) {
    fields("item", item);
    fields("quantity", quantity);
}

// Carries no amount, just the id under which the store knows the product.
void CostInAppPurchase::Describe(engine::Fields& fields) {
    fields("productID", productID);
}

void IShopDisplayData::Describe(engine::Fields& fields) {}

void TownShopDisplayData::Describe(engine::Fields& fields) {
    fields("section", section);
}

// The two section enums number their values differently: Gold is 0 here but 3 in
// TownShopDisplaySection, so a value must not be cast from one to the other.
void CurrencyShopDisplayData::Describe(engine::Fields& fields) {
    fields("section", section);
}

// No fields: the kind alone says where the package is shown, so the tag holds all the information.
// The same goes for the instance potion and guild displays.
void ResourcePotionShopDisplayData::Describe(engine::Fields& fields) {}

void InstancePotionShopDisplayData::Describe(engine::Fields& fields) {}

void GuildShopDisplayData::Describe(engine::Fields& fields) {}

void IShopItemGiverData::Describe(engine::Fields& fields) {}

void BundleItemGiverData::Describe(engine::Fields& fields) {
    fields("items", items);
}

void GrabbagItemGiverData::Describe(engine::Fields& fields) {
    fields("lootPoolID", lootPoolID);
}

void IShopRestrictionData::Describe(engine::Fields& fields) {}

// The rule has no parameters; the purchases it concerns are listed in the player's
// ShopCustomerStateData.
void OneTimePurchaseShopRestrictionData::Describe(engine::Fields& fields) {}

void InstanceConsumableShopRestrictionData::Describe(engine::Fields& fields) {
    fields("consumableItemID", consumableItemID);
}

void GuildLevelShopRestrictionData::Describe(engine::Fields& fields) {
    fields("requiredLevel", requiredLevel);
}

// The last four fields point to base classes, so their concrete kinds can be restored only through
// the tags below. Since displays is a list, one package can appear in several places of different
// kinds.
void ShopPackageContentData::Describe(engine::Fields& fields) {
    fields("pkgID", pkgID);
    fields("title", title);
    fields("description", description);
    fields("assetID", assetID);
    fields("cost", cost);
    fields("displays", displays);
    fields("restriction", restriction);
    fields("itemGiver", itemGiver);
}

void ShopCustomerStateData::Describe(engine::Fields& fields) {
    fields("oneTimePurchases", oneTimePurchases);
}

// Names just its own two fields and does not call the base's Describe. Both are optional, so a
// link may give a tab, a package, both or neither.
void ShopDeepLinkInstructionData::Describe(engine::Fields& fields) {
    fields("tab", tab);
    fields("packageID", packageID);
}

void ShopCalendarEntry::Describe(engine::Fields& fields) {
    fields("startDate", startDate);
    fields("endDate", endDate);
    fields("pkgID", pkgID);
    fields("bannerFlag", bannerFlag);
}

}  // namespace corvel

namespace corvel::engine {

// typeid compares the exact dynamic type, which works through the base reference because Cost has
// virtual functions. A plain Cost or an unlisted kind gets an empty tag.
std::string PolymorphicTags<Cost>::Tag(const Cost& value) {
    if (typeid(value) == typeid(CostInGameCurrency)) return "CostInGameCurrency";
    if (typeid(value) == typeid(CostInAppPurchase)) return "CostInAppPurchase";
    return {};
}

// The match is exact, letter case included; any other tag gives null, so the result needs a check
// before use.
std::shared_ptr<Cost> PolymorphicTags<Cost>::Make(std::string_view tag) {
    if (tag == "CostInGameCurrency") return std::make_shared<CostInGameCurrency>();
    if (tag == "CostInAppPurchase") return std::make_shared<CostInAppPurchase>();
    return nullptr;
}

}  // namespace corvel::engine

namespace corvel::engine {

// The field-less displays differ in nothing but their type, so a missing line here would lose
// which of them it was.
std::string PolymorphicTags<IShopDisplayData>::Tag(const IShopDisplayData& value) {
    if (typeid(value) == typeid(TownShopDisplayData)) return "TownShopDisplayData";
    if (typeid(value) == typeid(CurrencyShopDisplayData)) return "CurrencyShopDisplayData";
    if (typeid(value) == typeid(ResourcePotionShopDisplayData)) return "ResourcePotionShopDisplayData";
    if (typeid(value) == typeid(InstancePotionShopDisplayData)) return "InstancePotionShopDisplayData";
    if (typeid(value) == typeid(GuildShopDisplayData)) return "GuildShopDisplayData";
    return {};
}

std::shared_ptr<IShopDisplayData> PolymorphicTags<IShopDisplayData>::Make(std::string_view tag) {
    if (tag == "TownShopDisplayData") return std::make_shared<TownShopDisplayData>();
    if (tag == "CurrencyShopDisplayData") return std::make_shared<CurrencyShopDisplayData>();
    if (tag == "ResourcePotionShopDisplayData") return std::make_shared<ResourcePotionShopDisplayData>();
    if (tag == "InstancePotionShopDisplayData") return std::make_shared<InstancePotionShopDisplayData>();
    if (tag == "GuildShopDisplayData") return std::make_shared<GuildShopDisplayData>();
    return nullptr;
}

}  // namespace corvel::engine

namespace corvel::engine {

std::string PolymorphicTags<IShopItemGiverData>::Tag(const IShopItemGiverData& value) {
    if (typeid(value) == typeid(BundleItemGiverData)) return "BundleItemGiverData";
    if (typeid(value) == typeid(GrabbagItemGiverData)) return "GrabbagItemGiverData";
    return {};
}

// The new giver starts out empty: no items in a bundle, no pool id in a grab bag.
std::shared_ptr<IShopItemGiverData> PolymorphicTags<IShopItemGiverData>::Make(std::string_view tag) {
    if (tag == "BundleItemGiverData") return std::make_shared<BundleItemGiverData>();
    if (tag == "GrabbagItemGiverData") return std::make_shared<GrabbagItemGiverData>();
    return nullptr;
}

}  // namespace corvel::engine

namespace corvel::engine {

std::string PolymorphicTags<IShopRestrictionData>::Tag(const IShopRestrictionData& value) {
    if (typeid(value) == typeid(OneTimePurchaseShopRestrictionData))
        return "OneTimePurchaseShopRestrictionData";
    if (typeid(value) == typeid(InstanceConsumableShopRestrictionData))
        return "InstanceConsumableShopRestrictionData";
    if (typeid(value) == typeid(GuildLevelShopRestrictionData)) return "GuildLevelShopRestrictionData";
    return {};
}

// Null stands for an unknown tag here, whereas a null restriction in a package means that it can
// always be bought; the two cases look alike to a caller.
std::shared_ptr<IShopRestrictionData> PolymorphicTags<IShopRestrictionData>::Make(std::string_view tag) {
    if (tag == "OneTimePurchaseShopRestrictionData")
        return std::make_shared<OneTimePurchaseShopRestrictionData>();
    if (tag == "InstanceConsumableShopRestrictionData")
        return std::make_shared<InstanceConsumableShopRestrictionData>();
    if (tag == "GuildLevelShopRestrictionData") return std::make_shared<GuildLevelShopRestrictionData>();
    return nullptr;
}

}  // namespace corvel::engine

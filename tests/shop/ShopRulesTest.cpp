/*
 * Checks the shop's rules on small hand-written content, without a server. Each test loads the
 * packages or loot pools it needs into the Codex books, then asks about product ids, grab bag
 * odds, purchase restrictions or the offers that are current. The fixture registers the data,
 * client, guild and shop types with a fresh application before any JSON is read. The guild, the
 * customer state and the calendar are reached through shared instances, so a test that depends on
 * them puts their contents in place itself, and the order of its steps matters.
 */
#include <gtest/gtest.h>

#include "client/ClientTypes.h"
#include "client/root/Corvel2.h"
#include "data/DataTypes.h"
#include "data/caches/ContentCaches.h"
#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "data/items/LootPool.h"
#include "data/time/ServerTime.h"
#include "engine/core/Application.h"
#include "engine/platform/PlatformServices.h"
#include "foundation/json/JsonUtilFacade.h"
#include "foundation/util/Format.h"
#include "shop/ShopCalendar.h"
#include "shop/ShopPackages.h"
#include "shop/ShopTypes.h"
#include "social/guild/GuildCache.h"
#include "social/guild/GuildTypes.h"

namespace corvel::testing {

namespace {

// The application is declared last but, as a member, is built before the constructor's body, so
// the registrations there can use it. The server clock is set to the present because calendar
// queries compare offers with it. The loaders and the lookup are static since the content lives in
// the Codex books, not in the fixture.
class ShopRules : public ::testing::Test {
protected:
    ShopRules() {
        RegisterDataTypes(app);
        RegisterClientTypes(app);
        RegisterGuildTypes(app);
        RegisterShopTypes(app);
        engine::PlatformServices::Install(app, std::filesystem::temp_directory_path() / "corvel-shop-rules");
        ServerTime::SetServerTime(DateTime::UtcNow());
        Corvel2::Instance();
    }

    static void Packages(std::string_view json) { Codex::ShopPackageBook().Load(json); }
    static void Pools(std::string_view json) { Codex::LootPoolBook().Load(json); }
    static std::shared_ptr<ShopPackageContentData> Package(const std::string& id) {
        return Codex::ShopPackageBook().Lookup(id);
    }

    engine::Application app{engine::Application::Options{{}, 7, true}};
};

// Five packages that differ in one respect each test needs: a and b share the product p1, c and e
// add no product id, a is shown in town and gives gold, b and c are shown nowhere, d wants a guild
// of level 3, and e can be bought once.
constexpr std::string_view PACKAGES = R"({
 "a": {"pkgID":"a","cost":{"__serializedType":"CostInAppPurchase","productID":"p1"},
       "displays":[{"__serializedType":"TownShopDisplayData","section":"Offers"}],
       "itemGiver":{"__serializedType":"BundleItemGiverData","items":[{"item":{"itemType":"Currency","itemID":"gold"},"quantity":5}]}},
 "b": {"pkgID":"b","cost":{"__serializedType":"CostInAppPurchase","productID":"p1"},"displays":[]},
 "c": {"pkgID":"c","cost":{"__serializedType":"CostInAppPurchase","productID":""},"displays":[]},
 "d": {"pkgID":"d","cost":{"__serializedType":"CostInAppPurchase","productID":"p2"},
       "displays":[{"__serializedType":"GuildShopDisplayData"}],
       "restriction":{"__serializedType":"GuildLevelShopRestrictionData","requiredLevel":3}},
 "e": {"pkgID":"e","displays":[{"__serializedType":"GuildShopDisplayData"}],
       "restriction":{"__serializedType":"OneTimePurchaseShopRestrictionData"}}})";

TEST_F(ShopRules, StoreProductIDsAreDistinctAndNonEmptyInBookOrder) {
    Packages(PACKAGES);
    // Read in book order: a gives p1, b repeats it, c adds nothing, d gives p2 and e has no cost
    // at all.
    EXPECT_EQ(GetIAPProductIDs(), (std::vector<std::string>{"p1", "p2"}));
}

TEST_F(ShopRules, AGrabBagsFirstItemComesFromItsSetsDepthFirstAndPoolsThatNameEachOtherEnd) {
    Pools(R"({
     "empty": {"setID":"empty","setRefs":[{"setID":"loopB","weight":1,"quantity":1},{"setID":"full","weight":1,"quantity":1}]},
     "loopB": {"setID":"loopB","setRefs":[{"setID":"loopC","weight":1,"quantity":1}]},
     "loopC": {"setID":"loopC","setRefs":[{"setID":"loopB","weight":1,"quantity":1}]},
     "full":  {"setID":"full","itemRefs":[{"item":{"itemType":"Shard","itemID":"ilvaine"},"quantity":3,"weight":1}]}})");
    GrabbagItemGiverData giver;
    giver.lootPoolID = "empty";
    // The pool has no items of its own. The walk enters loopB, goes on to loopC, finds that it
    // leads back to loopB and gives up that branch, then takes ilvaine from full.
    const auto first = FirstItem(giver);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->itemID, "ilvaine");
    EXPECT_FALSE(HasOnlyOneItem(giver));
    // The two pools hold nothing but references to each other, so without a record of the sets
    // already entered this call would not return.
    giver.lootPoolID = "loopB";
    EXPECT_FALSE(FirstItem(giver)) << "the loop ends without an item";
}

TEST_F(ShopRules, AGrabBagsOddsSumThroughItsSetsAndFallByChance) {
    Pools(R"({
     "two":    {"setID":"two","itemRefs":[{"item":{"itemType":"Shard","itemID":"b"},"quantity":1,"weight":1},
                                           {"item":{"itemType":"Shard","itemID":"a"},"quantity":9,"weight":3}]},
     "nested": {"setID":"nested","itemRefs":[{"item":{"itemType":"Shard","itemID":"a"},"quantity":1,"weight":1}],
                "setRefs":[{"setID":"inner","weight":1,"quantity":1}]},
     "inner":  {"setID":"inner","itemRefs":[{"item":{"itemType":"Shard","itemID":"a"},"quantity":1,"weight":1},
                                             {"item":{"itemType":"Shard","itemID":"c"},"quantity":1,"weight":1}]},
     "close":  {"setID":"close","itemRefs":[{"item":{"itemType":"Shard","itemID":"x"},"quantity":1,"weight":10000},
                                             {"item":{"itemType":"Shard","itemID":"y"},"quantity":1,"weight":10001}]},
     "nothing":{"setID":"nothing","itemRefs":[{"item":{"itemType":"Shard","itemID":"a"},"quantity":1,"weight":0}]},
     "loop":   {"setID":"loop","itemRefs":[{"item":{"itemType":"Shard","itemID":"a"},"quantity":1,"weight":1}],
                "setRefs":[{"setID":"loop2","weight":1,"quantity":1},{"setID":"gone","weight":2,"quantity":1}]},
     "loop2":  {"setID":"loop2","itemRefs":[{"item":{"itemType":"Shard","itemID":"c"},"quantity":1,"weight":1}],
                "setRefs":[{"setID":"loop","weight":1,"quantity":1}]}})");
    using Lines = std::vector<std::pair<std::string, std::string>>;
    // Turns each line into the item's id and its chance in per cent as text with three decimals,
    // so the cases compare rounded figures and no raw floats. The pool must exist, as the lookup
    // is dereferenced unchecked.
    const auto odds = [](const std::string& pool, bool sorted) {
        Lines shown;
        for (const auto& entry : EvalFlattenedGrabbagItemList(*Codex::LootPoolBook().Lookup(pool), sorted))
            shown.emplace_back(entry.Item.itemID.value_or(""),
                               FormatComposite("{0:0.000}", entry.Probability * 100));
        return shown;
    };
    // In nested, a has half the weight directly and half of the inner set's half: 50 + 25 = 75. In
    // close, the chances are 10001 / 20001 and 10000 / 20001, about 0.00005 apart. In loop, the
    // weights 1, 1 and 2 give a 25; loop2 has the other 25 and passes half of it to c. The shares
    // of the missing set and of the way back are lost, not spread over the rest, so the lines sum
    // to 37.5.
    const struct {
        std::string pool;
        bool sorted;
        Lines expected;
        const char* why;
    } cases[] = {
        {"two", false, {{"b", "25.000"}, {"a", "75.000"}}, "first seen first; the quantity is no part of it"},
        {"two", true, {{"a", "75.000"}, {"b", "25.000"}}, "by falling chance"},
        {"nested",
         true,
         {{"a", "75.000"}, {"c", "25.000"}},
         "an item met directly and through a set is one line"},
        {"close",
         true,
         {{"y", "50.002"}, {"x", "49.998"}},
         "chances closer than 1/10000 still fall in order"},
        {"nothing", true, {}, "a pool whose weights sum to nothing gives no line, not a division by zero"},
        {"loop",
         false,
         {{"a", "25.000"}, {"c", "12.500"}},
         "a set that leads back is not followed again, and a missing set adds nothing"},
    };
    for (const auto& [pool, sorted, expected, why] : cases) EXPECT_EQ(odds(pool, sorted), expected) << why;
}

TEST_F(ShopRules, RestrictionsGiveTheirReasons) {
    Packages(PACKAGES);
    std::optional<std::string> reason;
    // No guild is cached yet, so membership is what fails first. The same optional is reused
    // below, so each expected text also shows that the latest refusal replaced the earlier reason.
    EXPECT_FALSE(CanBuyPackage(*Package("d"), reason));
    EXPECT_EQ(reason, "You cannot buy this item if you are not in a guild.");
    // Level 2 is one short of the 3 that package d requires.
    auto state = JsonUtilFacade::ReadFromJson<GuildStateData>(R"({"_id":"g","level":2})");
    GuildCache::Current()->UpdateCachedGuild(&state);
    EXPECT_FALSE(CanBuyPackage(*Package("d"), reason));
    EXPECT_EQ(reason, "You cannot buy this item until your guild reaches level 3 or higher.");

    EXPECT_TRUE(CanBuyPackage(*Package("e"), reason)) << "before the state is known";
    // Purchases are noted in the cached state, so an empty one is stored before the updates.
    StateCaches::Instance().ShopCustomerStateCache.StoreData(std::make_shared<ShopCustomerStateData>());
    ShopUtil::UpdateStateWithPurchase("e", 1);
    // Package a has no one-time restriction, so buying it must leave no trace in the list.
    ShopUtil::UpdateStateWithPurchase("a", 1);
    EXPECT_EQ(StateCaches::Instance().ShopCustomerStateCache.GetCachedData()->oneTimePurchases,
              std::vector<std::string>{"e"});
    EXPECT_FALSE(CanBuyPackage(*Package("e"), reason));
    EXPECT_EQ(reason, "User has already purchased this item. It is a one-time only item");
    // This test gives the calendar no offers, and both guild packages, d and e, are refused at
    // this point.
    EXPECT_EQ(ShopCalendar::Instance()->LookupCurrentUnrestrictedGuildShopEntries().size(), 0u);
}

TEST_F(ShopRules, AnOfferIsCurrentFromItsStartToItsEndInclusive) {
    // A fixed day instead of the clock, handed to IsCurrent, so the edges can be tested to the
    // millisecond.
    const auto now = DateTime::UnixEpoch().AddDays(20000);
    const auto ms = Duration(DateTime::TICKS_PER_MILLISECOND);
    // A missing date leaves that side open. An offer that starts and ends at this very moment is
    // current; one millisecond past either edge is enough to drop it.
    const struct {
        std::optional<DateTime> start, end;
        bool current;
    } cases[] = {{std::nullopt, std::nullopt, true},
                 {now, now, true},
                 {now + ms, std::nullopt, false},
                 {std::nullopt, now - ms, false},
                 {now - ms, now + ms, true}};
    for (const auto& [start, end, current] : cases) {
        ShopCalendarEntry entry;
        entry.startDate = start;
        entry.endDate = end;
        EXPECT_EQ(ShopCalendar::IsCurrent(entry, now), current);
    }
}

TEST_F(ShopRules, TheCalendarListsCurrentOffersOfAKindAndFindsThePackageThatSellsAnItem) {
    Packages(PACKAGES);
    // Of the four entries one remains for the town: the first names no package in the book, b has
    // no displays, and the last ended at time 0, long before now.
    auto entries = JsonUtilFacade::ReadFromJson<ShopCalendarEntries>(
        R"([{"pkgID":"missing"},{"pkgID":"b"},{"pkgID":"a"},{"pkgID":"a","endDate":0}])");
    ShopCalendar::Instance()->Set(entries);
    const auto town = ShopCalendar::Instance()->LookUpCurrentEntriesWithDisplay<TownShopDisplayData>();
    ASSERT_EQ(town.size(), 1u);
    EXPECT_EQ(town[0]->pkgID, "a");
    const auto sells = ShopCalendar::Instance()->LookupCurrentPackageWithDisplayAndItem<TownShopDisplayData>(
        ItemContentRef(ItemType::Currency, "gold"));
    ASSERT_TRUE(sells);
    EXPECT_EQ(sells->pkgID, "a");
    // Package a does sell gold but is shown in town alone, so the same item is not found among the
    // guild offers.
    EXPECT_FALSE(ShopCalendar::Instance()->LookupCurrentPackageWithDisplayAndItem<GuildShopDisplayData>(
        ItemContentRef(ItemType::Currency, "gold")));
}

}  // namespace

}  // namespace corvel::testing

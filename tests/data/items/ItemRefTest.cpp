/*
 * Checks item references, with and without quantities: equality, reading from server objects,
 * merging, display names and archive names, and the weights of loot pools. Most tests build values
 * directly and need no codex. The display test uses the data fixture, because names and assets
 * come from a content record.
 */
#include <gtest/gtest.h>

#include "data/DataFixture.h"
#include "data/items/ItemQtyRef.h"
#include "data/items/LootPool.h"
#include "foundation/binary/VarnArray.h"
#include "foundation/binary/VarnCodecError.h"
#include "foundation/binary/VarnObject.h"

namespace corvel {
namespace {

const ItemContentRef GOLD(ItemType::Currency, "gold");
const ItemContentRef ALLY_A(ItemType::Ally, "a");

TEST(ItemContentRef, EqualsOnTypeAndExactIdWithMissingIdsEqual) {
    EXPECT_EQ(GOLD, ItemContentRef(ItemType::Currency, "gold"));
    EXPECT_NE(GOLD, ItemContentRef(ItemType::Currency, "Gold"));
    EXPECT_NE(GOLD, ItemContentRef(ItemType::Resource, "gold"));
    EXPECT_EQ(ItemContentRef(ItemType::Seal, std::nullopt), ItemContentRef(ItemType::Seal, std::nullopt));
    // No id and an empty id are two different things.
    EXPECT_NE(ItemContentRef(ItemType::Seal, std::nullopt), ItemContentRef(ItemType::Seal, ""));
    // Equal references must have equal hashes, or a hash map would not find its keys again.
    EXPECT_EQ(GOLD.Hash(), ItemContentRef(ItemType::Currency, "gold").Hash());
    EXPECT_EQ(GOLD.ToString(), "[ Currency, gold ]");
}

TEST(ItemQtyRef, ReadsFromTheServersObjectsWithTheTypeInAnyCaseAndMissingKeysEmpty) {
    auto gold = std::make_shared<VarnObject>();
    gold->PutUtfString("itm00", "gold");
    gold->PutUtfString("itm01", "currency");
    // More than 32 bits can hold, so a quantity narrowed on the way would be noticed.
    gold->PutLong("itm02", 5'000'000'000);
    // An unknown type becomes None and is not an error, and the entry keeps its place in the list.
    // It therefore equals the entry read from an empty object.
    auto unknown = std::make_shared<VarnObject>();
    unknown->PutUtfString("itm01", "Trinket");
    VarnArray list;
    list.AddVarnObject(gold);
    list.AddVarnObject(unknown);
    list.AddVarnObject(std::make_shared<VarnObject>());
    const auto items = ItemQtyRef::GetItemListFromVarnArray(list);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], ItemQtyRef(GOLD, 5'000'000'000));
    EXPECT_EQ(items[1], ItemQtyRef(ItemContentRef(ItemType::None, std::nullopt), 0));
    EXPECT_EQ(items[2], items[1]);
    auto shortQuantity = std::make_shared<VarnObject>();
    // The quantity must be stored as a long; an int under the same key throws, even though 5 would
    // fit.
    shortQuantity->PutInt("itm02", 5);
    EXPECT_THROW(ItemQtyRef().FromVarnObject(*shortQuantity), VarnCastError) << "widths never convert";
}

TEST(ItemQtyRef, CondensingMergesInFirstSeenOrderButNeverAlliesOrFormations) {
    const ItemContentRef formation(ItemType::Formation, "wedge");
    // The second gold joins the first at its place, 3 + 4 = 7. Allies and formations stay as
    // separate entries even with equal references, and ALLY_A keeps its quantity of 2.
    const auto condensed = ItemQtyRef::CondenseItems(
        {{GOLD, 3}, {ALLY_A, 2}, {GOLD, 4}, {ALLY_A, 1}, {formation, 1}, {formation, 1}});
    const std::vector<ItemQtyRef> expected{
        {GOLD, 7}, {ALLY_A, 2}, {ALLY_A, 1}, {formation, 1}, {formation, 1}};
    EXPECT_EQ(condensed, expected);
}

TEST(ItemQtyRef, AWeightedQuantityEqualsAPlainOneWhateverItsWeight) {
    const WeightedItemQtyRef weighted(GOLD, 5, 10);
    // The cast to the base class compares reference and quantity only, so the weight of 10 plays
    // no part.
    EXPECT_EQ(static_cast<const ItemQtyRef&>(weighted), ItemQtyRef(GOLD, 5));
    EXPECT_NE(static_cast<const ItemQtyRef&>(weighted), ItemQtyRef(GOLD, 6));
}

class ItemDisplayTest : public testing::DataTest {};

TEST_F(ItemDisplayTest, TextAndDisplayComeFromTheContentRecord) {
    // Without a record in the codex the text falls back to type and id in braces.
    EXPECT_EQ(ItemQtyRef(GOLD, 5).ToString(), "5 {Currency:gold}");
    auto gold = Record<CurrencyContentData>("gold", "Gold", "Gold");
    gold->itemType = ItemType::Currency;
    Fill(Codex::CurrencyBook(), gold);
    const ItemQtyRef five(GOLD, 5);
    EXPECT_EQ(five.ToString(), "5 Gold");
    EXPECT_EQ(five.Name(), "Gold");
    EXPECT_EQ(five.AssetID(), "Gold");
    // The archive name is put together from type and asset id, all in lower case.
    EXPECT_EQ(five.BundleID(), "item_currency_gold");
}

TEST(ItemDisplay, ArchiveNamesRefuseAssetIdsThatCouldLeaveTheirFolder) {
    EXPECT_EQ(ItemArchiveName("Equipment", "Iron_Helm"), "item_equipment_iron_helm");
    // A single dot inside a name is allowed; the list below refuses "..", separators, colons, line
    // breaks and the empty name.
    EXPECT_EQ(ItemSetArchiveName("Chest.Big"), "itemset_chest.big");
    for (const char* unsafe : {"../x", "a/b", "a\\b", "..", "c:x", "", "a\nb"}) {
        EXPECT_THROW(ItemArchiveName("Currency", unsafe), std::invalid_argument) << unsafe;
        EXPECT_THROW(ItemSetArchiveName(unsafe), std::invalid_argument) << unsafe;
    }
}

TEST(LootPool, TotalWeightAddsItemsAndSetsAndSkipsMissingLists) {
    const LootPoolContentData items("p", {}, std::nullopt,
                                    std::vector<WeightedItemQtyRef>{{GOLD, 1, 5}, {ALLY_A, 1, 15}});
    // The weights are 5 and 15. The quantities, 1 each, are not added.
    EXPECT_EQ(items.TotalWeight(), 20);
    // For a set the weight is the second value, so the total is 7, and the missing item list
    // counts as nothing.
    const LootPoolContentData sets("p", {}, std::vector<WeightedSetQty>{{"other", 7, 1}}, std::nullopt);
    EXPECT_EQ(sets.TotalWeight(), 7);
    EXPECT_EQ(LootPoolContentData().TotalWeight(), 0);
}

TEST(LootPool, ItsDisplayEntryAlwaysShowsOne) {
    const LootPoolDisplayData display(true, "Mystery chest", "Chest");
    // The constructor takes no quantity.
    EXPECT_EQ(display.Quantity(), 1);
    EXPECT_EQ(display.BundleID(), "itemset_chest");
}

}  // namespace
}  // namespace corvel

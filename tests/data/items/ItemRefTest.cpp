#include <gtest/gtest.h>

#include "data/DataFixture.h"
#include "data/items/ItemQtyRef.h"
#include "data/items/LootPool.h"

namespace corvel {
namespace {

const ItemContentRef GOLD(ItemType::Currency, "gold");
const ItemContentRef ALLY_A(ItemType::Ally, "a");

TEST(ItemContentRef, EqualsOnTypeAndExactIdWithMissingIdsEqual) {
    EXPECT_EQ(GOLD, ItemContentRef(ItemType::Currency, "gold"));
    EXPECT_NE(GOLD, ItemContentRef(ItemType::Currency, "Gold"));
    EXPECT_NE(GOLD, ItemContentRef(ItemType::Resource, "gold"));
    EXPECT_EQ(ItemContentRef(ItemType::Seal, std::nullopt), ItemContentRef(ItemType::Seal, std::nullopt));
    EXPECT_NE(ItemContentRef(ItemType::Seal, std::nullopt), ItemContentRef(ItemType::Seal, ""));
    EXPECT_EQ(GOLD.Hash(), ItemContentRef(ItemType::Currency, "gold").Hash());
    EXPECT_EQ(GOLD.ToString(), "[ Currency, gold ]");
}

TEST(ItemQtyRef, CondensingMergesInFirstSeenOrderButNeverAlliesOrFormations) {
    const ItemContentRef formation(ItemType::Formation, "wedge");
    const auto condensed = ItemQtyRef::CondenseItems(
        {{GOLD, 3}, {ALLY_A, 2}, {GOLD, 4}, {ALLY_A, 1}, {formation, 1}, {formation, 1}});
    const std::vector<ItemQtyRef> expected{
        {GOLD, 7}, {ALLY_A, 2}, {ALLY_A, 1}, {formation, 1}, {formation, 1}};
    EXPECT_EQ(condensed, expected);
}

TEST(ItemQtyRef, AWeightedQuantityEqualsAPlainOneWhateverItsWeight) {
    const WeightedItemQtyRef weighted(GOLD, 5, 10);
    EXPECT_EQ(static_cast<const ItemQtyRef&>(weighted), ItemQtyRef(GOLD, 5));
    EXPECT_NE(static_cast<const ItemQtyRef&>(weighted), ItemQtyRef(GOLD, 6));
}

class ItemDisplayTest : public testing::DataTest {};

TEST_F(ItemDisplayTest, TextAndDisplayComeFromTheContentRecord) {
    EXPECT_EQ(ItemQtyRef(GOLD, 5).ToString(), "5 {Currency:gold}");
    auto gold = Record<CurrencyContentData>("gold", "Gold", "Gold");
    gold->itemType = ItemType::Currency;
    Fill(Codex::CurrencyBook(), gold);
    const ItemQtyRef five(GOLD, 5);
    EXPECT_EQ(five.ToString(), "5 Gold");
    EXPECT_EQ(five.Name(), "Gold");
    EXPECT_EQ(five.AssetID(), "Gold");
    EXPECT_EQ(five.BundleID(), "item_currency_gold");
}

TEST(ItemDisplay, ArchiveNamesRefuseAssetIdsThatCouldLeaveTheirFolder) {
    EXPECT_EQ(ItemArchiveName("Equipment", "Iron_Helm"), "item_equipment_iron_helm");
    EXPECT_EQ(ItemSetArchiveName("Chest.Big"), "itemset_chest.big");
    for (const char* unsafe : {"../x", "a/b", "a\\b", "..", "c:x", "", "a\nb"}) {
        EXPECT_THROW(ItemArchiveName("Currency", unsafe), std::invalid_argument) << unsafe;
        EXPECT_THROW(ItemSetArchiveName(unsafe), std::invalid_argument) << unsafe;
    }
}

TEST(LootPool, TotalWeightAddsItemsAndSetsAndSkipsMissingLists) {
    const LootPoolContentData items("p", {}, std::nullopt,
                                    std::vector<WeightedItemQtyRef>{{GOLD, 1, 5}, {ALLY_A, 1, 15}});
    EXPECT_EQ(items.TotalWeight(), 20);
    const LootPoolContentData sets("p", {}, std::vector<WeightedSetQty>{{"other", 7, 1}}, std::nullopt);
    EXPECT_EQ(sets.TotalWeight(), 7);
    EXPECT_EQ(LootPoolContentData().TotalWeight(), 0);
}

TEST(LootPool, ItsDisplayEntryAlwaysShowsOne) {
    const LootPoolDisplayData display(true, "Mystery chest", "Chest");
    EXPECT_EQ(display.Quantity(), 1);
    EXPECT_EQ(display.BundleID(), "itemset_chest");
}

}  // namespace
}  // namespace corvel

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/DataFixture.h"
#include "data/PlayerState.h"
#include "data/inventory/AllyItem.h"
#include "data/inventory/ItemClasses.h"

namespace corvel {
namespace {

// The state is a plain ItemStateData whatever the type, so with ItemType::Ally it gives a state of
// the wrong class, which some tests need.
std::shared_ptr<ItemStateData> State(ItemType type, std::string id, std::int64_t quantity) {
    auto state = std::make_shared<ItemStateData>();
    state->itemRef = ItemContentRef(type, std::move(id));
    state->quantity = quantity;
    return state;
}

std::shared_ptr<ItemStateData> Ally(std::string id, std::int32_t shardRank = 1) {
    auto state = std::make_shared<AllyStateData>();
    state->itemRef = ItemContentRef(ItemType::Ally, std::move(id));
    state->quantity = 1;
    state->shardRank = shardRank;
    return state;
}

// Counts the requests and spends nothing, so experience in the inventory stays there and later
// checks find it again.
struct SpendLog : ExperienceSpender {
    int requests = 0;
    void SpendGainedExperience() override { ++requests; }
};

class InventoryTest : public testing::DataTest {
protected:
    InventoryTest() {
        // Only ids with a record here become items; tests use names such as "unknown" or "nope"
        // for states the factory must drop.
        Fill(Codex::CurrencyBook(), Record<CurrencyContentData>("gold"), Record<CurrencyContentData>("gems"),
             Record<CurrencyContentData>("exp"), Record<CurrencyContentData>("guild_exp"));
        Fill(Codex::AllyBook(), Record<AllyContentData>("a"), Record<AllyContentData>("b"));
        Fill(Codex::InstanceConsumableBook(), Record<InstanceConsumableContentData>("torch"));
        inventory.SetExperienceSpender(spender);
        // Each entry reads like "gold=5", with the quantity at the moment of the announcement, so
        // later changes to the same item do not alter it.
        inventory.OnItemUpdated.Add([this](const std::shared_ptr<Item>& item) {
            updates.push_back(item->ItemRef().itemID.value_or("") + "=" + std::to_string(item->Quantity()));
        });
    }

    Inventory::ItemList Items(const std::vector<std::shared_ptr<ItemStateData>>& states) {
        return Inventory::CreateItemList(states);
    }
    InventorySaveResult Result(std::vector<std::shared_ptr<ItemStateData>> states) {
        return {std::move(states)};
    }

    // A reference to the shared player state, not a copy: items added here are what other code
    // sees through PlayerState::Current().
    Inventory& inventory = PlayerState::Current().inventory;
    std::shared_ptr<SpendLog> spender = std::make_shared<SpendLog>();
    std::vector<std::string> updates;
};

TEST_F(InventoryTest, AFullListKeepsAbsentItemsWithQuantityZeroAndFiltersThemOut) {
    inventory.SetAllItems(
        Items({State(ItemType::Currency, "gold", 100), State(ItemType::Currency, "gems", 5)}));
    const auto heldGold = inventory.GetItem(ItemType::Currency, "gold");
    // The first list has already logged its own two updates, which would spoil the comparison
    // below.
    updates.clear();

    inventory.SetAllItems(Items({State(ItemType::Currency, "gems", 7)}));
    // The items of the list come first, and the absent ones are emptied after them.
    EXPECT_EQ(updates, (std::vector<std::string>{"gems=7", "gold=0"}));
    ASSERT_EQ(inventory.GetItem(ItemType::Currency, "gold"), heldGold);  // the same object, emptied
    EXPECT_EQ(heldGold->Quantity(), 0);
    EXPECT_EQ(inventory.GetAllItems().size(), 1u);
    const ItemType currency[] = {ItemType::Currency};
    EXPECT_EQ(inventory.GetItems(currency).size(), 1u);
    EXPECT_EQ(inventory.GetItems<CurrencyItem>(ItemType::Currency).size(), 1u);
}

TEST_F(InventoryTest, AFullListEmptiesAnAbsentInstanceConsumableEntirely) {
    // The overflow unit expires at the greatest possible date, so it cannot run out by itself: a
    // later count of 0 must come from the full list.
    auto torch = std::make_shared<InstanceConsumableStateData>("torch", DateTime(), 4,
                                                               std::vector<DateTime>{DateTime::MaxValue()});
    inventory.SetAllItems(Items({torch}));
    auto held = inventory.GetItem<InstanceConsumableItem>("torch");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->Quantity(), 4);
    EXPECT_EQ(held->OverflowQuantity(), 1);

    inventory.SetAllItems({});
    // Both counts must drop. Clearing the ordinary quantity alone would leave one overflow unit
    // behind.
    EXPECT_EQ(held->Quantity(), 0);
    EXPECT_EQ(held->OverflowQuantity(), 0);
}

TEST_F(InventoryTest, ADuplicateInAFullListEndsWithTheSecondState) {
    inventory.SetAllItems(
        Items({State(ItemType::Currency, "gold", 1), State(ItemType::Currency, "gold", 2)}));
    EXPECT_EQ(inventory.GetCurrency("gold"), 2);
    // Both states are applied in turn to one item, so a handler also sees the value in between.
    EXPECT_EQ(updates, (std::vector<std::string>{"gold=1", "gold=2"}));
}

TEST_F(InventoryTest, AnUpdateKeepsTheHeldObjectAndDropsTheNewOne) {
    // On an empty inventory this call adds the item; the later UpdateItem only changes what is
    // held.
    inventory.UpdateOrAddItem(ItemFactory::ToItem(State(ItemType::Currency, "gold", 10)));
    const auto held = inventory.GetItem(ItemType::Currency, "gold");
    const auto incoming = ItemFactory::ToItem(State(ItemType::Currency, "gold", 30));
    EXPECT_TRUE(inventory.UpdateItem(incoming));
    EXPECT_EQ(inventory.GetItem(ItemType::Currency, "gold"), held);
    EXPECT_EQ(held->Quantity(), 30);
    // No gems are held, and UpdateItem reports that with false.
    EXPECT_FALSE(inventory.UpdateItem(ItemFactory::ToItem(State(ItemType::Currency, "gems", 1))));
}

TEST_F(InventoryTest, RewardsAreGainsCountedAgainstWhatWasHeldJustBefore) {
    inventory.SetAllItems(
        Items({State(ItemType::Currency, "gold", 100), State(ItemType::Currency, "gems", 9)}));
    // Gold gains 50 and then another 20, because the second state is measured against the 150 just
    // stored; the two gains merge into 70. Gems fall from 9 to 2, which is no reward, although the
    // new quantity is still stored.
    const auto rewards = inventory.UpdateInventoryStateAndReturnRewards(
        Result({State(ItemType::Currency, "gold", 150), State(ItemType::Currency, "gems", 2),
                State(ItemType::Currency, "gold", 170), Ally("a"), Ally("b")}));
    const std::vector<ItemQtyRef> expected{
        {{ItemType::Currency, "gold"}, 70}, {{ItemType::Ally, "a"}, 1}, {{ItemType::Ally, "b"}, 1}};
    EXPECT_EQ(rewards, expected);
    EXPECT_EQ(inventory.GetCurrency("gems"), 2);
}

TEST_F(InventoryTest, AStateThatGivesNoItemStopsTheUpdateWhereItStands) {
    // The second state has no codex record and gives no item, so gems and the null state after it
    // are not reached.
    const auto result = Result({State(ItemType::Currency, "gold", 5), State(ItemType::Currency, "unknown", 1),
                                State(ItemType::Currency, "gems", 5), nullptr});
    try {
        inventory.UpdateInventoryState(result);
        FAIL() << "content missing from the codex";
    } catch (const engine::NullReferenceError& error) {
        EXPECT_STREQ(error.what(), "The item is null.");
    }
    // Nothing is rolled back: gold, which came before the bad state, keeps its new quantity.
    EXPECT_EQ(inventory.GetCurrency("gold"), 5);
    EXPECT_EQ(inventory.GetCurrency("gems"), 0);
    EXPECT_THROW(inventory.UpdateInventoryStateAndReturnRewards(result), engine::NullReferenceError);
}

TEST_F(InventoryTest, TheFactoryDropsStatesWithoutContentAndRefusesMismatchedClasses) {
    EXPECT_EQ(ItemFactory::ToItem(nullptr), nullptr);
    EXPECT_EQ(ItemFactory::ToItem(std::make_shared<ItemStateData>()), nullptr);
    // This state is also of the wrong class for an ally, yet the result is null and not bad_cast:
    // missing content is noticed before the class is checked.
    EXPECT_EQ(ItemFactory::ToItem(State(ItemType::Ally, "nobody", 1)), nullptr);
    EXPECT_THROW(ItemFactory::ToItem(State(ItemType::Ally, "a", 1)), std::bad_cast);
    // All has no book to look the id up in, which is an error and not merely a missing record.
    EXPECT_THROW(ItemFactory::ToItem(State(ItemType::All, "a", 1)), std::invalid_argument);
    EXPECT_NE(std::dynamic_pointer_cast<AllyItem>(ItemFactory::ToItem(Ally("a"))), nullptr);
    EXPECT_EQ(Items({State(ItemType::Currency, "gold", 1), State(ItemType::Currency, "nope", 1)}).size(), 1u);
}

TEST_F(InventoryTest, ACurrencyBelowZeroIsRefusedWhereverItArrivesAndChangesNothing) {
    inventory.SetAllItems(Items({State(ItemType::Currency, "gold", 40)}));
    // INT64_MIN has only zeros in its low 32 bits, so a check made after narrowing to 32 bits
    // would see 0 and let it through. The other two stay negative when narrowed.
    for (const std::int64_t amount : {std::int64_t{-1}, std::int64_t{-2'147'483'648}, INT64_MIN}) {
        const auto below = State(ItemType::Currency, "gold", amount);
        EXPECT_THROW(ItemFactory::ToItem(below), std::out_of_range) << amount;
        // One bad state fails the whole list; the valid gems before it are not returned.
        EXPECT_THROW(Items({State(ItemType::Currency, "gems", 1), below}), std::out_of_range) << amount;
        EXPECT_THROW(inventory.UpdateInventoryStateAndReturnRewards(Result({below})), std::out_of_range)
            << amount;
        EXPECT_EQ(inventory.GetCurrency("gold"), 40) << amount;
    }
    // Zero is the lowest quantity allowed, and it still gives an item.
    EXPECT_EQ(ItemFactory::ToItem(State(ItemType::Currency, "gold", 0))->Quantity(), 0);
}

// A list is made with each look-up started a few states ahead, so gaps and misses shift what is ahead.
TEST_F(InventoryTest, AListGivesTheItemsThatItsStatesGiveOneByOneAndFailsAtTheFirstBadState) {
    auto noRef = std::make_shared<ItemStateData>();
    auto noID = State(ItemType::Currency, "", 1);
    // A missing id differs from the empty one that State() was given, so it has to be reset by
    // hand.
    noID->itemRef->itemID.reset();
    // Five of the ten states give items: gold, a, b, gems and exp. The others have no state, no
    // reference, no id or no record, and stand between the good ones so that a result put in the
    // wrong place would show.
    const std::vector<std::shared_ptr<ItemStateData>> made = {State(ItemType::Currency, "gold", 1),
                                                              nullptr,
                                                              noRef,
                                                              Ally("a"),
                                                              State(ItemType::Currency, "nope", 1),
                                                              noID,
                                                              Ally("nobody"),
                                                              Ally("b"),
                                                              State(ItemType::Currency, "gems", 2),
                                                              State(ItemType::Currency, "exp", 3)};
    std::vector<std::string> oneByOne, listed;
    for (const auto& state : made)
        if (const auto item = ItemFactory::ToItem(state)) oneByOne.push_back(item->ToString());
    for (const auto& item : Items(made)) listed.push_back(item->ToString());
    EXPECT_EQ(listed, oneByOne);
    EXPECT_EQ(listed.size(), 5u);
    EXPECT_TRUE(Items({}).empty());

    const auto gold = State(ItemType::Currency, "gold", 1);
    const auto wrongClass = State(ItemType::Ally, "b", 1);
    const auto noBook = State(ItemType::All, "a", 1);
    // Both bad states would throw, each its own type, so the exception tells which was met first.
    // Here it is the wrong class, and in the next list the type without a book.
    EXPECT_THROW(Items({gold, Ally("a"), wrongClass, noBook}), std::bad_cast);
    try {
        Items({gold, nullptr, noBook, wrongClass});
        FAIL() << "a type without a book";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Unknown item type: All");
    }
}

TEST_F(InventoryTest, LookupsByClassUseTheClassesItemType) {
    inventory.SetAllItems(Items({Ally("a")}));
    EXPECT_NE(inventory.GetItem<AllyItem>("a"), nullptr);
    // The ally has the id "a", but CurrencyItem looks only among currencies.
    EXPECT_EQ(inventory.GetItem<CurrencyItem>("a"), nullptr);
    EXPECT_EQ(inventory.GetItem<Item>("a"), nullptr);  // not an item class: looks in None
    // All is taken as a type of its own that no item has, not as a request for everything.
    const ItemType types[] = {ItemType::All};
    EXPECT_TRUE(inventory.GetItems(types).empty());
    // Types are not made unique: the one ally is listed once for each mention.
    const ItemType twice[] = {ItemType::Ally, ItemType::Ally};
    EXPECT_EQ(inventory.GetItems(twice).size(), 2u);
}

TEST_F(InventoryTest, GainedExperienceIsSpentOnceForEachCheckThatFindsIt) {
    inventory.UpdateInventoryState(Result({State(ItemType::Currency, "guild_exp", 5)}));
    EXPECT_EQ(spender->requests, 1);
    inventory.UpdateInventoryState(Result({State(ItemType::Currency, "gold", 5)}));
    EXPECT_EQ(spender->requests, 2);  // still unspent: the server's answer empties it

    // A full list checks after every item and once at the end.
    spender->requests = 0;
    // All four checks find experience. The 5 guild_exp from before are still held during the first
    // two, and the 3 exp remain after guild_exp drops to 0.
    inventory.SetAllItems(Items({State(ItemType::Currency, "exp", 3), State(ItemType::Currency, "gold", 1),
                                 State(ItemType::Currency, "guild_exp", 0)}));
    EXPECT_EQ(spender->requests, 4);
    spender->requests = 0;
    // With exp at 0 too, neither kind is left and no request is made.
    inventory.UpdateInventoryState(Result({State(ItemType::Currency, "exp", 0)}));
    EXPECT_EQ(spender->requests, 0);
}

TEST_F(InventoryTest, AHandlerThatAddsItemsDuringAFullListDoesNotDisturbIt) {
    inventory.SetAllItems(Items({State(ItemType::Currency, "gold", 1)}));
    bool added = false;
    inventory.OnItemUpdated.Add([&](const std::shared_ptr<Item>&) {
        if (added) return;
        // Set before AddItem, so that a call of this handler from inside AddItem returns at once
        // and does not add gems again.
        added = true;
        inventory.AddItem(ItemFactory::ToItem(State(ItemType::Currency, "gems", 3)));
    });
    inventory.SetAllItems(Items({Ally("a")}));
    EXPECT_EQ(inventory.GetCurrency("gold"), 0);
    // Gems are not in the list, but they arrived while it was being applied, so they must not be
    // emptied like gold, which was held before it.
    EXPECT_EQ(inventory.GetCurrency("gems"), 3);
}

// Hundreds of ids, so that the index grows many times over and its searches meet taken slots.
TEST_F(InventoryTest, AFullListOfHundredsFindsEveryIdAndEmptiesThoseLeftOut) {
    CurrencyBook::Content content;
    std::vector<std::shared_ptr<ItemStateData>> all, evens;
    for (int i = 0; i < 300; ++i) {
        const auto id = "coin" + std::to_string(i);
        content.insert_or_assign(id, Record<CurrencyContentData>(id));
        // Quantities start at 1, because GetCurrency also gives 0 for a currency that is not held
        // and coin0 could not be told from a missing one.
        all.push_back(State(ItemType::Currency, id, i + 1));
        if (i % 2 == 0) evens.push_back(State(ItemType::Currency, id, 1000 + i));
    }
    Codex::CurrencyBook().SetContent(content);
    inventory.SetAllItems(Items(all));
    const auto first = inventory.GetItem(ItemType::Currency, "coin7");
    for (int i = 0; i < 300; ++i) ASSERT_EQ(inventory.GetCurrency("coin" + std::to_string(i)), i + 1) << i;
    // An id that was never made and a known id under another type must both miss, even with an
    // index full of similar names.
    EXPECT_EQ(inventory.GetItem(ItemType::Currency, "coin300"), nullptr);
    EXPECT_EQ(inventory.GetItem(ItemType::Ally, "coin7"), nullptr);

    updates.clear();
    inventory.SetAllItems(Items(evens));
    // This has to stop the test on failure, as the next lines index into the vector.
    ASSERT_EQ(updates.size(), 300u);
    // The 150 even coins take places 0 to 149, and the last of them is i = 298, with 1000 + 298.
    EXPECT_EQ(updates[149], "coin298=1298");
    EXPECT_EQ(updates[150], "coin1=0");  // then the left-out ones, in the order they were held
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(inventory.GetCurrency("coin" + std::to_string(i)), i % 2 ? 0 : 1000 + i) << i;
    EXPECT_EQ(inventory.GetItem(ItemType::Currency, "coin7"), first);
    EXPECT_EQ(inventory.GetAllItems().size(), 150u);

    // A second item of a held id is listed, but look-ups keep finding the first.
    inventory.AddItem(ItemFactory::ToItem(State(ItemType::Currency, "coin7", 50)));
    EXPECT_EQ(inventory.GetItem(ItemType::Currency, "coin7"), first);
    // Only the new coin7 adds to the 150: the first one was emptied by the last list and stays
    // filtered out.
    EXPECT_EQ(inventory.GetAllItems().size(), 151u);
}

TEST_F(InventoryTest, StateReadsAndWritesAreDeepCopies) {
    inventory.SetAllItems(Items({Ally("a", 2)}));
    const auto ally = inventory.GetItem<AllyItem>("a");
    auto copy = std::static_pointer_cast<AllyStateData>(ally->StateData());
    // Changes to the copy must not reach the item until SetStateData is called, and changes made
    // afterwards must not reach it either. That is why the rank is written twice.
    copy->shardRank = 5;
    copy->abilities.push_back("slash");
    EXPECT_EQ(ally->ShardRank(), 2);
    ally->SetStateData(*copy);
    copy->shardRank = 9;
    EXPECT_EQ(ally->ShardRank(), 5);
    EXPECT_EQ(ally->GetData()->abilities, std::vector<std::string>{"slash"});
    // An ally needs its own state class; a plain ItemStateData with a matching reference is
    // refused.
    EXPECT_THROW(ally->SetStateData(ItemStateData(ItemContentRef(ItemType::Ally, "a"), {}, 1)),
                 std::bad_cast);

    // A kind whose state class others derive from keeps a state of a derived class whole.
    auto tagged =
        std::make_shared<EquipmentStateData>(ItemContentRef(ItemType::Currency, "gold"), DateTime(), 3);
    tagged->equippedIDs = std::vector<std::string>{"hero"};
    const auto kept = std::dynamic_pointer_cast<EquipmentStateData>(ItemFactory::ToItem(tagged)->StateData());
    // Had the state been cut down to ItemStateData on the way, this cast would give null and
    // equippedIDs would be lost.
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->equippedIDs, tagged->equippedIDs);
}

}  // namespace
}  // namespace corvel

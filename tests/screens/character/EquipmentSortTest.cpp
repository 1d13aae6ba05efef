/*
 * Checks the order that each EquipmentSort gives, its display name, and the errors for a value
 * outside the enum. The fixture builds four pieces and their codex records from one table, and
 * Sorted runs a chosen comparison over a copy of them and returns the ids. Expected orders can be
 * read off the table's columns. Ties are left out of the expected lists, because std::sort does
 * not keep equal items in place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/codex/Codex.h"
#include "data/inventory/AbstractItem.h"
#include "data/inventory/ItemClasses.h"
#include "screens/character/equipment/EquipmentSort.h"
#include "ui/PackageSupport.h"
#include "ui/assets/AbstractUIAsset.h"

namespace corvel::testing {
namespace {

/// Four pieces of one slot whose orders all differ, in a codex of their own.
class EquipmentOrders : public PackageTest {
protected:
    // The columns feed the base stats in this order: physical attack, physical defense, magic
    // attack, magic defense. The asset becomes assetID, where an empty one means the piece belongs
    // to no set, and addedMs counts milliseconds from the Unix epoch.
    struct Piece {
        const char* id;
        const char* name;
        const char* asset;
        std::int32_t attack, defense, magic, spirit;
        std::int64_t addedMs;
    };

    EquipmentOrders() {
        const Piece pieces[] = {{"kite", "Kite Shield", "set_b", 3, 18, 0, 2, 3000},
                                {"targe", "Targe of the Vale", "set_a", 0, 6, 6, 10, 2000},
                                {"buckler", "Buckler", "", 1, 12, 1, 4, 1000},
                                {"tower", "Tower Shield", "", 2, 30, 0, 0, 4000}};
        EquipmentBook::Content book;
        for (const auto& piece : pieces) {
            auto record = std::make_shared<EquipmentContentData>();
            record->itemType = ItemType::Equipment;
            record->itemID = piece.id;
            record->displayName = piece.name;
            record->assetID = piece.asset;
            record->equipmentSlotType = EquipmentSlotType::OffHand;
            record->baseStats.basePhysicalAttack = piece.attack;
            record->baseStats.basePhysicalDefense = piece.defense;
            record->baseStats.baseMagicAttack = piece.magic;
            record->baseStats.baseMagicDefense = piece.spirit;
            book.insert_or_assign(piece.id, record);
            EquipmentStateData state;
            state.quantity = 1;
            state.itemRef = record->GetItemRef();
            state.dateAdded = DateTime::FromTicks(DateTime::UNIX_EPOCH_TICKS +
                                                  piece.addedMs * DateTime::TICKS_PER_MILLISECOND);
            // Items keep the order of the table, and the set test below picks them by index, so a
            // new piece belongs at the end.
            items.push_back(MakeItem<EquipmentItem>(state));
        }
        // The book is installed whole once the loop is done, before a test compares any items.
        Codex::EquipmentBook().SetContent(std::move(book));
    }

    std::vector<std::string> Sorted(EquipmentSort sort) const {
        // Sorting a copy leaves items in table order for later calls.
        auto sorted = items;
        const auto& compare = EquipmentSortExtensions::GetComparisonForEquipmentItem(sort);
        // The comparison is three-way, with a negative result when a comes first; testing for
        // below zero turns it into the strict ordering std::sort needs.
        std::sort(sorted.begin(), sorted.end(),
                  [&](const auto& a, const auto& b) { return compare(*a, *b) < 0; });
        std::vector<std::string> ids;
        for (const auto& item : sorted) ids.push_back(*item->ItemRef().itemID);
        return ids;
    }

    std::vector<std::shared_ptr<EquipmentItem>> items;
};

// Newest and the stats run from highest to lowest: by physical defense it is tower 30, kite 18,
// buckler 12, targe 6. The display names of the stat orders differ from the enum names, so
// PhysicalAttack reads "Strength".
TEST_F(EquipmentOrders, EachOrderHasItsNameAndPutsThePiecesInItsOwnOrder) {
    const struct {
        EquipmentSort sort;
        const char* name;
        std::vector<std::string> order;
    } cases[] = {
        {EquipmentSort::Alphabetical, "Alphabetical", {"buckler", "kite", "targe", "tower"}},
        {EquipmentSort::Newest, "Newest", {"tower", "kite", "targe", "buckler"}},
        {EquipmentSort::PhysicalAttack, "Strength", {"kite", "tower", "buckler", "targe"}},
        {EquipmentSort::PhysicalDefense, "Toughness", {"tower", "kite", "buckler", "targe"}},
        {EquipmentSort::MagicDefense, "Spirit", {"targe", "buckler", "kite", "tower"}},
    };
    for (const auto& [sort, name, order] : cases) {
        EXPECT_EQ(EquipmentSortExtensions::GetDisplayName(sort), name);
        EXPECT_EQ(Sorted(sort), order) << name;
    }
    EXPECT_EQ(EquipmentSortExtensions::GetDisplayName(EquipmentSort::PowerLevel), "Power Level");
    EXPECT_EQ(EquipmentSortExtensions::GetDisplayName(EquipmentSort::MagicAttack), "Will");
    // Only the first place is checked, because kite and tower both have a magic attack of 0 and
    // may come in either order.
    EXPECT_EQ(Sorted(EquipmentSort::MagicAttack).front(), "targe");
    std::vector<std::int64_t> levels;
    for (const auto& id : Sorted(EquipmentSort::PowerLevel))
        levels.push_back((*std::find_if(items.begin(), items.end(), [&](const auto& item) {
                             return *item->ItemRef().itemID == id;
                         }))->PowerLevel());
    // Reading the levels backwards and asking for ascending order proves that they descend. Four
    // equal levels would pass that too, so the next check asks for a real difference.
    EXPECT_TRUE(std::is_sorted(levels.rbegin(), levels.rend())) << "highest first";
    EXPECT_GT(levels.front(), levels.back());
}

TEST_F(EquipmentOrders, PiecesOfNoSetComeLastAndAreEqualToEachOther) {
    const auto& compare = EquipmentSortExtensions::GetComparisonForEquipmentItem(EquipmentSort::EquipmentSet);
    const auto& kite = *items[0];
    const auto& targe = *items[1];
    const auto& buckler = *items[2];
    const auto& tower = *items[3];
    EXPECT_LT(compare(targe, kite), 0);
    EXPECT_GT(compare(buckler, kite), 0) << "no set, on the left";
    EXPECT_LT(compare(kite, buckler), 0) << "no set, on the right";
    // Both directions must give 0: if each of two pieces without a set came before the other, the
    // ordering would be contradictory and std::sort undefined.
    EXPECT_EQ(compare(buckler, tower), 0);
    EXPECT_EQ(compare(tower, buckler), 0);
    const auto order = Sorted(EquipmentSort::EquipmentSet);
    // Only the two pieces with a set have a fixed place, "set_a" before "set_b". The parentheses
    // matter: braces would make a vector of two iterators instead of copying the range.
    EXPECT_EQ(std::vector(order.begin(), order.begin() + 2), (std::vector<std::string>{"targe", "kite"}));
}

TEST_F(EquipmentOrders, AValueOutsideTheEightIsAProgrammingError) {
    const auto stray = static_cast<EquipmentSort>(8);
    const struct {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[&] { EquipmentSortExtensions::GetDisplayName(stray); }, "No display name exists for this enum: 8"},
        {[&] { EquipmentSortExtensions::GetComparisonForEquipmentItem(stray); },
         "No comparison has been implemented for this enum: 8"},
    };
    for (const auto& [call, message] : cases) {
        try {
            call();
            // Reached only if the call returns normally. An exception of another type is not
            // caught here and fails the test by itself.
            ADD_FAILURE() << message;
        } catch (const NotImplementedException& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

}  // namespace
}  // namespace corvel::testing

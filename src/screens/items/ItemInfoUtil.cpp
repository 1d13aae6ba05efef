/*
 * Picks the info window for an item entry by its runtime type and, for an entry with a quantity,
 * by its item type. Each helper looks up what its window needs and returns whether it opened one.
 * A false result sends ShowItemInfoWindow on to the general window, so a helper must not return
 * false after opening something.
 */
#include "screens/items/ItemInfoUtil.h"

#include "data/codex/Codex.h"
#include "data/codex/ItemBook.h"
#include "data/inventory/AbstractItem.h"
#include "data/inventory/ItemClasses.h"
#include "data/items/ItemContentRecords.h"
#include "data/items/LootPool.h"
#include "data/time/ServerTime.h"
#include "screens/ScreenWindows.h"
#include "screens/items/EquipmentItemInfoWindow.h"
#include "screens/items/ItemInfoWindow.h"
#include "screens/items/LootPoolUtil.h"

namespace corvel {

namespace {

/// True when the pool's own window opened.
bool ShowLootPool(const LootPoolDisplayData& display) {
    // The pool may be unknown or have no display data, and the window may not be on offer. All
    // three are tested before `display->name` is read.
    const auto pool = Codex::LootPoolBook().Lookup(display.setID);
    if (!Windows::IsOffered(ScreenWindows::ITEM_SET_INFO) || !pool || !pool->display) return false;
    Windows::Open(ScreenWindows::ITEM_SET_INFO, LootPoolUtil::GetLootPoolDisplayContents(pool->setID),
                  pool->display->name);
    return true;
}

bool ShowShardAlly(const ItemQtyRef& shard) {
    const auto ally = Codex::AllyBook().Lookup(shard.Item.itemID.value_or(""));
    if (!Windows::IsOffered(ScreenWindows::ALLY_ITEM_INFO) || !ally) return false;
    Windows::Open(ScreenWindows::ALLY_ITEM_INFO, ally);
    return true;
}

bool ShowFormation(const ItemQtyRef& formation) {
    // The cast gives null both when the lookup finds nothing and when it finds content of another
    // kind, so the single test below covers both cases.
    const auto content =
        std::dynamic_pointer_cast<const FormationContentData>(ItemBook::Lookup(formation.Item));
    if (!Windows::IsOffered(ScreenWindows::FORMATION_ITEM_INFO) || !content) return false;
    Windows::Open(ScreenWindows::FORMATION_ITEM_INFO, content);
    return true;
}

// Unlike the other helpers, this one opens its window without asking Windows::IsOffered; the
// content's type is its one condition.
bool ShowEquipment(const ItemQtyRef& equipment) {
    if (!std::dynamic_pointer_cast<const EquipmentContentData>(ItemBook::Lookup(equipment.Item)))
        return false;
    // Unowned: the window's own copy, never added to the inventory.
    EquipmentStateData state;
    state.itemRef = equipment.Item;
    state.dateAdded = ServerTime::Now();
    state.quantity = equipment.quantity;
    EquipmentItemInfoWindowAsset::CreateAndShowInScene(MakeItem<EquipmentItem>(state));
    return true;
}

}  // namespace

void ItemInfoUtil::ShowItemInfoWindow(std::shared_ptr<const IItemDisplay> item) {
    if (!item) return;
    bool shown = false;
    // The casts give raw pointers into the object that `item` owns. They stay valid through the
    // dispatch because `item` is moved from in the last statement, after the helpers have
    // returned.
    if (const auto* pool = dynamic_cast<const LootPoolDisplayData*>(item.get())) {
        shown = ShowLootPool(*pool);
    } else if (const auto* quantity = dynamic_cast<const ItemQtyRef*>(item.get())) {
        // An item type without a case leaves `shown` false, as does a failed helper. For example,
        // a Shard whose ally is not in the book ends up in the general window.
        switch (quantity->Item.itemType) {
            case ItemType::Shard:
                shown = ShowShardAlly(*quantity);
                break;
            case ItemType::Formation:
                shown = ShowFormation(*quantity);
                break;
            case ItemType::Equipment:
                shown = ShowEquipment(*quantity);
                break;
            default:
                break;
        }
    }
    // Any other entry, and one whose own window has nothing to show, gets the general window.
    if (!shown) ItemInfoWindowAsset::CreateAndShowInScene(std::move(item));
}

}  // namespace corvel

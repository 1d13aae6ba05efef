#pragma once

#include <memory>
#include <string>

#include "data/battle/Stats.h"
#include "data/items/ItemType.h"

namespace corvel {

class ItemContentData;
struct ItemContentRef;

/// Finds an item's content record in the codex book of its type.
class ItemBook {
public:
    /// None when the book lacks the id. An item type without a book (None, All, an undeclared number)
    /// fails with "Unknown item type: ".
    static std::shared_ptr<ItemContentData> Lookup(ItemType itemType, const std::string& itemID);
    static std::shared_ptr<ItemContentData> Lookup(const ItemContentRef& ref);
    /// Whether Lookup would find the record, without taking a share of it; fails as Lookup does.
    static bool Contains(const ItemContentRef& ref);
    /// Finds equipment for the equipment slots in the codex's current equipment book.
    static EquipmentLookup Equipment();
};

}  // namespace corvel

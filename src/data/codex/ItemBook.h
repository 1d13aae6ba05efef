#pragma once

#include <memory>
#include <string>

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
};

}  // namespace corvel

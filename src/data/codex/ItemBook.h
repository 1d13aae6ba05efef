#pragma once

#include <cstddef>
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
    /// The hash of the reference's id, for the look-up and the hints below that take one; the same for
    /// every type.
    static std::size_t IdHash(const ItemContentRef& ref);
    /// As Contains, for a reference whose IdHash is given.
    static bool Contains(const ItemContentRef& ref, std::size_t idHash);
    /// The two steps of hinting a look-up ahead, as OrderedMap::PrefetchSlot and PrefetchEntry take them.
    enum class PrefetchStep { Slot, Entry };
    /// Hints that Contains is about to be asked for the reference; changes nothing, and does nothing for a
    /// type without a book.
    static void Prefetch(const ItemContentRef& ref, std::size_t idHash, PrefetchStep step);
    /// Finds equipment for the equipment slots in the codex's current equipment book.
    static EquipmentLookup Equipment();
};

}  // namespace corvel

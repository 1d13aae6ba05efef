/*
 * Carries an item reference together with a quantity, from the server's binary objects to the
 * display. Reading fills the reference and the quantity from the same object, and CondenseItems
 * merges such entries. The display methods go through RequiredContent, which looks the record up
 * on each call and throws when there is none, while ToString falls back to the bare type and id.
 */
#include "data/items/ItemQtyRef.h"

#include <stdexcept>

#include <fmt/format.h>

#include "data/items/ItemContentData.h"
#include "foundation/binary/VarnArray.h"
#include "foundation/binary/VarnCodecError.h"
#include "foundation/binary/VarnObject.h"

namespace corvel {

void ItemQtyRef::Describe(engine::Fields& fields) {
    fields("item", Item);
    fields("quantity", quantity);
}

void ItemQtyRef::FromVarnObject(const VarnObject& object) {
    Item = ItemContentRef(object);
    quantity = object.GetLong(ItemWireKeys::ITEM_QTY);
}

std::vector<ItemQtyRef> ItemQtyRef::GetItemListFromVarnArray(const VarnArray& array) {
    std::vector<ItemQtyRef> items;
    items.reserve(static_cast<std::size_t>(array.Size()));
    for (int i = 0; i < array.Size(); ++i) {
        const auto element = array.GetVarnObject(i);
        // One bad element fails the whole list; the index in the message counts from 0.
        if (!element) throw VarnCastError(fmt::format("item {} of the list is not an object", i));
        items.emplace_back().FromVarnObject(*element);
    }
    return items;
}

// Gold 5, ally A 1, gold 3, ally A 1 becomes gold 8, ally A 1, ally A 1. Each entry is searched
// for among those already kept, so the time grows with the square of the number of distinct
// entries.
std::vector<ItemQtyRef> ItemQtyRef::CondenseItems(const std::vector<ItemQtyRef>& items) {
    std::vector<ItemQtyRef> condensed;
    for (const auto& item : items) {
        auto same = std::find_if(condensed.begin(), condensed.end(),
                                 [&](const ItemQtyRef& entry) { return entry.Item == item.Item; });
        // The end check must come first, since the tests after it dereference the iterator.
        const bool merges = same != condensed.end() && same->Item.itemType != ItemType::Ally &&
                            same->Item.itemType != ItemType::Formation;
        if (merges) {
            // Signed overflow would be undefined, so the sum is made unsigned and wraps.
            same->quantity = static_cast<std::int64_t>(static_cast<std::uint64_t>(same->quantity) +
                                                       static_cast<std::uint64_t>(item.quantity));
        } else {
            condensed.emplace_back(item.Item, item.quantity);
        }
    }
    return condensed;
}

std::shared_ptr<ItemContentData> ItemQtyRef::AsItemContentData() const {
    return Item.GetItemContent();
}

std::int32_t ItemQtyRef::Hash() const {
    const auto idHash = Item.itemID ? TextHash(*Item.itemID) : 0u;
    // Only the low 32 bits of the quantity count, and a quantity of 0 hashes to 0 for any item.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Item.itemType) * idHash *
                                     static_cast<std::uint32_t>(quantity));
}

std::string ItemQtyRef::ToString() const {
    if (const auto content = AsItemContentData()) return fmt::format("{} {}", quantity, content->displayName);
    // Doubled braces print as single ones, which gives the braces around type and id.
    return fmt::format("{} {{{}:{}}}", quantity, engine::EnumName(Item.itemType),
                       Item.itemID.value_or(std::string()));
}

std::shared_ptr<ItemContentData> ItemQtyRef::RequiredContent() const {
    auto content = AsItemContentData();
    if (!content) throw std::runtime_error(fmt::format("No content for the item {}", Item.ToString()));
    return content;
}

std::string ItemQtyRef::Name() const {
    return RequiredContent()->displayName;
}

std::string ItemQtyRef::AssetID() const {
    return RequiredContent()->assetID;
}

std::string ItemQtyRef::BundleID() const {
    const auto content = RequiredContent();
    // The type comes from the content record, not from the reference. ItemArchiveName throws
    // std::invalid_argument when the record's asset id is empty or unfit.
    return ItemArchiveName(engine::EnumName(content->itemType), content->assetID);
}

void WeightedItemQtyRef::Describe(engine::Fields& fields) {
    ItemQtyRef::Describe(fields);
    // Hash leaves the weight out, in step with operator==.
    fields("weight", weight);
}

}  // namespace corvel

/*
 * Reads an item's type and id from a server object, hashes and prints the pair, and looks up its
 * content record in ItemBook.
 */
#include "data/items/ItemContentRef.h"

#include <fmt/format.h>

#include "data/codex/ItemBook.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/util/Enum.h"

namespace corvel {

std::uint32_t TextHash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        // The cast keeps bytes above 0x7f from being sign-extended, which would change the hash
        // where char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

void ItemContentRef::Describe(engine::Fields& fields) {
    fields("itemType", itemType);
    fields("itemID", itemID);
}

void ItemContentRef::FromVarnObject(const VarnObject& object) {
    const auto typeName = object.GetUtfString(ItemWireKeys::ITEM_TYPE);
    itemType = typeName ? Enum<ItemType>::TryParse(*typeName, ItemType::None) : ItemType::None;
    itemID = object.GetUtfString(ItemWireKeys::ITEM_ID);
}

std::shared_ptr<ItemContentData> ItemContentRef::GetItemContent() const {
    // A missing id is looked up as an empty one, although operator== tells the two apart.
    return ItemBook::Lookup(itemType, itemID.value_or(std::string()));
}

std::int32_t ItemContentRef::Hash() const {
    // A missing id makes the whole product 0; equal references still hash alike.
    const auto idHash = itemID ? TextHash(*itemID) : 0u;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(itemType) * idHash);
}

std::string ItemContentRef::ToString() const {
    return fmt::format("[ {}, {} ]", engine::EnumName(itemType), itemID.value_or(std::string()));
}

}  // namespace corvel

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/items/ItemType.h"
#include "engine/scene/Fields.h"

namespace corvel {

class ItemContentData;
class VarnObject;

/// The keys under which the game server's binary objects name an item and a quantity of it.
struct ItemWireKeys {
    static constexpr std::string_view ITEM_ID = "itm00";
    static constexpr std::string_view ITEM_TYPE = "itm01";
    static constexpr std::string_view ITEM_QTY = "itm02";
};

/// How every part of the game names an item: its type and its id in the codex book of that type.
struct ItemContentRef {
    ItemType itemType = ItemType::None;
    /// None when the server sent no id, which is not the same as an empty id.
    std::optional<std::string> itemID;

    ItemContentRef() = default;
    ItemContentRef(ItemType type, std::optional<std::string> id) : itemType(type), itemID(std::move(id)) {}
    explicit ItemContentRef(const VarnObject& object) { FromVarnObject(object); }

    /// The type from the type name under "itm01" in any letter case (None when missing or unknown) and the
    /// id from "itm00" (none when missing).
    void FromVarnObject(const VarnObject& object);

    void Describe(engine::Fields& fields);

    /// The content record in the codex; none when the book lacks the id. Fails for None and All.
    std::shared_ptr<ItemContentData> GetItemContent() const;

    /// Equal type and exactly equal id; two missing ids are equal.
    bool operator==(const ItemContentRef&) const = default;
    /// The type's number times the id's hash, wrapping in 32 bits.
    std::int32_t Hash() const;
    /// "[ Currency, gold ]".
    std::string ToString() const;
};

/// A stable 32-bit hash of a text (FNV-1a), for the hashes that combine item ids.
std::uint32_t TextHash(std::string_view text);

}  // namespace corvel

template <>
struct std::hash<corvel::ItemContentRef> {
    std::size_t operator()(const corvel::ItemContentRef& ref) const {
        return static_cast<std::uint32_t>(ref.Hash());
    }
};

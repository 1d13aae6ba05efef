#include "data/codex/ItemBook.h"

#include <stdexcept>

#include "data/codex/Codex.h"
#include "data/items/ItemContentRef.h"
#include "engine/core/Application.h"

namespace corvel {

namespace {

/// Calls `use` with the codex book of the item type.
template <class Use>
decltype(auto) WithBook(ItemType itemType, Use&& use) {
    switch (itemType) {
        case ItemType::Currency:
            return use(Codex::CurrencyBook());
        case ItemType::Equipment:
            return use(Codex::EquipmentBook());
        case ItemType::Formation:
            return use(Codex::FormationBook());
        case ItemType::Ally:
            return use(Codex::AllyBook());
        case ItemType::Resource:
            return use(Codex::ResourceBook());
        case ItemType::Shard:
            return use(Codex::ShardBook());
        case ItemType::Seal:
            return use(Codex::SealBook());
        case ItemType::InstanceConsumable:
            return use(Codex::InstanceConsumableBook());
        case ItemType::AllyExperience:
            return use(Codex::AllyExperienceBook());
        case ItemType::PlayerConsumable:
            return use(Codex::PlayerConsumableBook());
        default:
            throw std::invalid_argument("Unknown item type: " + engine::EnumName(itemType));
    }
}

/// The id that a look-up of the reference searches for: a reference without one finds the empty id.
const std::string& IdOf(const ItemContentRef& ref) {
    static const std::string NO_ID;
    return ref.itemID ? *ref.itemID : NO_ID;
}

bool HasBook(ItemType itemType) {
    return itemType >= ItemType::Currency && itemType <= ItemType::PlayerConsumable;
}

}  // namespace

std::shared_ptr<ItemContentData> ItemBook::Lookup(ItemType itemType, const std::string& itemID) {
    return WithBook(
        itemType, [&](const auto& book) -> std::shared_ptr<ItemContentData> { return book.Lookup(itemID); });
}

bool ItemBook::Contains(const ItemContentRef& ref) {
    return Contains(ref, IdHash(ref));
}

std::size_t ItemBook::IdHash(const ItemContentRef& ref) {
    // Every book is keyed by the id's text with the same hash, so any book's gives it.
    return corvel::EquipmentBook::IdHash(IdOf(ref));
}

bool ItemBook::Contains(const ItemContentRef& ref, std::size_t idHash) {
    return WithBook(ref.itemType, [&](const auto& book) { return book.Contains(IdOf(ref), idHash); });
}

void ItemBook::Prefetch(const ItemContentRef& ref, std::size_t idHash, PrefetchStep step) {
    // A hint never fails, so that a list's failures stay those of its look-ups, in order.
    if (!HasBook(ref.itemType) || !engine::Application::HasCurrent()) return;
    WithBook(ref.itemType, [&](const auto& book) {
        if (step == PrefetchStep::Slot)
            book.PrefetchSlot(idHash);
        else
            book.PrefetchEntry(idHash);
    });
}

std::shared_ptr<ItemContentData> ItemBook::Lookup(const ItemContentRef& ref) {
    return Lookup(ref.itemType, ref.itemID.value_or(std::string()));
}

EquipmentLookup ItemBook::Equipment() {
    return [](const std::string& itemID) -> std::optional<EquipmentPiece> {
        const auto record = Codex::EquipmentBook().Lookup(itemID);
        if (!record) return std::nullopt;
        return EquipmentPiece{record->itemID, record->equipmentSlotType, record->baseStats};
    };
}

}  // namespace corvel

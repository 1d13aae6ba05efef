#include "data/codex/ItemBook.h"

#include <stdexcept>

#include "data/codex/Codex.h"
#include "data/items/ItemContentRef.h"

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

}  // namespace

std::shared_ptr<ItemContentData> ItemBook::Lookup(ItemType itemType, const std::string& itemID) {
    return WithBook(
        itemType, [&](const auto& book) -> std::shared_ptr<ItemContentData> { return book.Lookup(itemID); });
}

bool ItemBook::Contains(const ItemContentRef& ref) {
    static const std::string NO_ID;
    const std::string& itemID = ref.itemID ? *ref.itemID : NO_ID;
    return WithBook(ref.itemType, [&](const auto& book) { return book.Contains(itemID); });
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

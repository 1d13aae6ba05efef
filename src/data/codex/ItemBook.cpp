#include "data/codex/ItemBook.h"

#include <stdexcept>

#include "data/codex/Codex.h"
#include "data/items/ItemContentRef.h"

namespace corvel {

std::shared_ptr<ItemContentData> ItemBook::Lookup(ItemType itemType, const std::string& itemID) {
    switch (itemType) {
        case ItemType::Currency:
            return Codex::CurrencyBook().Lookup(itemID);
        case ItemType::Equipment:
            return Codex::EquipmentBook().Lookup(itemID);
        case ItemType::Formation:
            return Codex::FormationBook().Lookup(itemID);
        case ItemType::Ally:
            return Codex::AllyBook().Lookup(itemID);
        case ItemType::Resource:
            return Codex::ResourceBook().Lookup(itemID);
        case ItemType::Shard:
            return Codex::ShardBook().Lookup(itemID);
        case ItemType::Seal:
            return Codex::SealBook().Lookup(itemID);
        case ItemType::InstanceConsumable:
            return Codex::InstanceConsumableBook().Lookup(itemID);
        case ItemType::AllyExperience:
            return Codex::AllyExperienceBook().Lookup(itemID);
        case ItemType::PlayerConsumable:
            return Codex::PlayerConsumableBook().Lookup(itemID);
        default:
            throw std::invalid_argument("Unknown item type: " + engine::EnumName(itemType));
    }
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

/*
 * Works out what the figure in the customisation window wears, from the equipment in the player's
 * inventory.
 */
#include "screens/character/customize/CharacterCreateData.h"

#include "client/root/Corvel2.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"

namespace corvel {

EquippableSlots CharacterCreateData::GetEquippableSlots() const {
    EquippableSlots::SlotMap slots;
    if (!showEquipment) return EquippableSlots(std::move(slots));
    for (const auto& item : Corvel2::Instance().inventory().GetItems<EquipmentItem>(ItemType::Equipment)) {
        const auto content = item->ItemContentData();
        // An item without content data names no slot and is skipped; insert_or_assign is what lets
        // the later piece win.
        if (content) slots.insert_or_assign(content->equipmentSlotType, content->itemID);
    }
    return EquippableSlots(std::move(slots));
}

}  // namespace corvel

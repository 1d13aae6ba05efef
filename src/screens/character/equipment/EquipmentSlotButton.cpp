/*
 * Shows what a wearer has in one slot and opens the selection window for it. SetTarget attaches
 * the wearer and draws the slot, and the wearer's success event draws it again after a change. The
 * selection window receives the same wearer object, which is how a change made there reaches this
 * button.
 */
#include "screens/character/equipment/EquipmentSlotButton.h"

#include "assets/icons/ItemAssetUtil.h"
#include "data/inventory/ItemClasses.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "screens/character/equipment/EquipmentSelectionWindow.h"
#include "screens/character/equipment/EquippableTarget.h"

namespace corvel {

void EquipmentSlotButton::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("slot", slot);
}

void EquipmentSlotButton::Awake() {
    equipmentSelectButton->OnClick.Listen(this, &EquipmentSlotButton::OpenSelection);
    titleText->SetText(EquipmentSlotDisplayName(slot));
    if (equippableTarget) SetUpEquipmentSlot();
}

// Null is allowed: it detaches the button and draws the slot as empty.
void EquipmentSlotButton::SetTarget(std::shared_ptr<EquippableTarget> target) {
    // Drops the subscription to the former wearer first; otherwise its changes would keep
    // redrawing a button that now shows someone else.
    targetListening.Renew();
    equippableTarget = std::move(target);
    if (equippableTarget)
        equippableTarget->OnServerEquipmentChangeSuccess.Add(this, &EquipmentSlotButton::SetUpEquipmentSlot,
                                                             targetListening);
    SetUpEquipmentSlot();
}

void EquipmentSlotButton::SetUpEquipmentSlot() {
    equipment = equippableTarget ? equippableTarget->GetEquipmentAtSlot(slot) : nullptr;
    if (equipment) {
        powerLevelText->SetText("PL: " + std::to_string(equipment->PowerLevel()));
        equipmentIcon->Owner().SetActive(true);
        const auto content = equipment->ItemContentData();
        if (content)
            ItemAssetUtil::TryRequestAndDrawIcon(content.get(), equipmentIcon.Get());
        else
            ItemAssetUtil::DrawErrorIcon(equipmentIcon.Get());
        unequippedText->Owner().SetActive(false);
    } else {
        powerLevelText->SetText("");
        equipmentIcon->Owner().SetActive(false);
        unequippedText->Owner().SetActive(true);
    }
}

// Answers from the piece kept at the last draw, without asking the wearer again.
std::optional<std::string> EquipmentSlotButton::EquippedID() const {
    return equipment ? equipment->ItemRef().itemID : std::nullopt;
}

void EquipmentSlotButton::OpenSelection() {
    // Without a wearer a press does nothing, since the selection's constructor throws on null.
    if (equippableTarget) EquipmentSelectionWindowAsset::CreateAndShowInScene(slot, equippableTarget);
}

}  // namespace corvel

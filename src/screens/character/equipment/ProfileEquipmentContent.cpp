/*
 * Shows one wearer's gear in the slot buttons and, for the hero, loads, saves, clears and switches
 * item sets. RequestLoadouts must be answered first: until the list has come there is no active
 * set, and Save and Clear do nothing. Save and Clear both go through RequestSaveLoadout, with the
 * worn gear or an empty map. A switch is made in the selector, whose answer comes back to
 * DisplayActiveLoadoutIndexChanged, where the set is compared with what the hero wears.
 */
#include "screens/character/equipment/ProfileEquipmentContent.h"

#include "client/ClientViews.h"
#include "client/requests/ItemRequests.h"
#include "client/server/Server.h"
#include "data/PlayerState.h"
#include "data/inventory/ItemClasses.h"
#include "engine/scene/Fields.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/InputField.h"
#include "screens/character/equipment/EquipmentSlotButton.h"
#include "screens/character/equipment/EquippableTarget.h"
#include "screens/character/equipment/ItemSetSelector.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

namespace {

/// What the message names for a piece of the set: its name, or its id once the player no longer holds it.
std::string ShownName(const std::string& itemID) {
    const auto item = PlayerState::Current().inventory.GetItem<EquipmentItem>(itemID);
    const auto content = item ? item->ItemContentData() : nullptr;
    // The content is null whenever the item is, so the quantity is read only from an item that
    // exists. A record with quantity 0 counts as no longer held and shows its id.
    return content && item->Quantity() > 0 ? content->displayName : itemID;
}

}  // namespace

// ---- ProfileEquipmentContent ----

void ProfileEquipmentContent::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("tiles", tiles);
}

void ProfileEquipmentContent::SetEquippableTarget(std::shared_ptr<EquippableTarget> target) {
    equippableTarget = std::move(target);
    for (const auto& tile : tiles)
        if (auto* button = tile.Get()) button->SetTarget(equippableTarget);
}

// Asks the wearer and not the tiles, so a slot without a button is included too. Slots with no id
// or an empty one are left out.
OrderedMap<EquipmentSlotType, std::string> ProfileEquipmentContent::TilesAsEquipmentSlots() const {
    OrderedMap<EquipmentSlotType, std::string> slots;
    if (!equippableTarget) return slots;
    for (const auto slot : engine::EnumValues<EquipmentSlotType>()) {
        const auto id = equippableTarget->GetEquippedItemID(slot);
        if (id && !id->empty()) slots.insert_or_assign(slot, *id);
    }
    return slots;
}

// ---- PlayerProfileEquipmentContent ----

void PlayerProfileEquipmentContent::Describe(engine::Fields& fields) {
    ProfileEquipmentContent::Describe(fields);
    fields.Action("SaveItemSet", [this] { OnSaveButtonClick(); });
    fields.Action("ClearItemSet", [this] { OnClearButtonClick(); });
    fields.Action("OpenItemSets", [this] { OnOpenLoadoutButtonClick(); });
}

void PlayerProfileEquipmentContent::RequestLoadouts() {
    auto request = std::make_shared<GetLoadoutsRequest>();
    request->OnLoadouts.Add(this, &PlayerProfileEquipmentContent::DisplayLoadouts);
    SendFromWindow(request, true);
}

void PlayerProfileEquipmentContent::DisplayLoadouts(const std::optional<CharacterLoadoutListData>& list) {
    loadouts = list;
    const auto* active = loadouts ? loadouts->ActiveLoadout() : nullptr;
    setName->SetTextWithoutNotify(active ? active->name : std::string());
}

// An empty map is a valid argument and leaves the set without gear, which is how Clear works. The
// name in the field goes along, so clearing also stores a name edited there.
void PlayerProfileEquipmentContent::RequestSaveLoadout(
    const OrderedMap<EquipmentSlotType, std::string>& equipmentSlots) {
    // Before the sets have come there is no active set to save into.
    const auto* active = loadouts ? loadouts->ActiveLoadout() : nullptr;
    if (!active) return;
    // Starting from a copy keeps the set's index; only the name and the slots are replaced.
    auto changed = *active;
    changed.name = setName->GetText();
    changed.equipmentSlots = equipmentSlots;
    auto request = std::make_shared<UpdateLoadoutRequest>(changed);
    // The page's copy changes only once the server has kept the set.
    request->OnSuccess.Add(this, [this, changed] {
        // The list may have been replaced while the request was under way, so it is tested again,
        // and the set goes in under its own index, whichever set is active by then.
        if (loadouts) loadouts->Set(changed.index, changed);
    });
    SendFromWindow(request, true);
}

void PlayerProfileEquipmentContent::OnSaveButtonClick() {
    RequestSaveLoadout();
}

void PlayerProfileEquipmentContent::OnClearButtonClick() {
    // With no set to clear, no question is asked. RequestSaveLoadout tests again after OK, as the
    // list may have changed behind the box.
    if (!loadouts || !loadouts->ActiveLoadout()) return;
    const auto box = MessageBoxUIAsset::ShowInScene("Clear", "Are you sure you want to clear your item set?",
                                                    "OK", "Cancel");
    box->OnOkayEvent.Add(this, [this] { RequestClearLoadout(); });
}

void PlayerProfileEquipmentContent::OnOpenLoadoutButtonClick() {
    const auto selector = ItemSetSelectorUIAsset::CreateAndShowInScene();
    // The selector gets its own copy of the list, set before UpdateDisplay because that builds
    // nothing without it.
    selector->Loadouts = loadouts;
    selector->UpdateDisplay();
    selector->OnActiveLoadoutIndexChanged.Add(
        this, &PlayerProfileEquipmentContent::DisplayActiveLoadoutIndexChanged);
}

void PlayerProfileEquipmentContent::DisplayActiveLoadoutIndexChanged(std::int32_t index) {
    if (!loadouts) return;
    loadouts->activeLoadoutIndex = index;
    const auto* active = loadouts->ActiveLoadout();
    setName->SetTextWithoutNotify(active ? active->name : std::string());
    if (!active || !equippableTarget) return;

    std::string missing;
    // The slots are read as they stand now, so the player's state must already hold the new gear.
    // An empty slot differs from an id and counts as missing; gear in slots the set doesn't name
    // is ignored. If pieces A and B are missing, the text added is "\nA\nB", one name to a line.
    for (const auto& [slot, id] : active->equipmentSlots) {
        if (equippableTarget->GetEquippedItemID(slot) == id) continue;
        missing += "\n" + engine::RichText::Escape(ShownName(id));
    }
    if (!missing.empty())
        MessageBoxUIAsset::ShowAsError(std::string(MessageBoxUIAsset::ERROR_TITLE),
                                       std::string(COULD_NOT_EQUIP) + missing, "OK");
}

}  // namespace corvel

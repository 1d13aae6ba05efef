/*
 * Sends equip and unequip commands for the hero or an ally and reads which content id sits in a
 * slot. A command fetches the server's response and request sides, starts waiting on its own pair
 * of events and then sends; the answer ends in ChangeSucceeded or ChangeFailed, which stop the
 * wait and raise the target's own event. Slot reads go to PlayerState each time, so no worn piece
 * is cached here.
 */
#include "screens/character/equipment/EquippableTarget.h"

#include "client/server/Server.h"
#include "client/server/ServerRequestHandler.h"
#include "client/server/ServerResponseHandler.h"
#include "data/PlayerState.h"
#include "data/inventory/AllyItem.h"
#include "data/inventory/ItemClasses.h"
#include "data/items/ItemContentRef.h"
#include "engine/core/Log.h"

namespace corvel {

namespace {

ItemContentRef EquipmentRef(const std::string& itemID) {
    return ItemContentRef(ItemType::Equipment, itemID);
}

/// The command table and the sender, or none while the game has no server client.
std::pair<ServerResponseHandler*, ServerRequestHandler*> Table() {
    return {Server::Response(), Server::Request()};
}

}  // namespace

// The id is looked up in the inventory, so a slot can have an id and still give no piece. An empty
// id counts as an empty slot.
std::shared_ptr<EquipmentItem> EquippableTarget::GetEquipmentAtSlot(EquipmentSlotType slot) const {
    const auto id = GetEquippedItemID(slot);
    if (!id || id->empty()) return nullptr;
    return PlayerState::Current().inventory.GetItem<EquipmentItem>(*id);
}

void EquippableTarget::ChangeSucceeded() {
    // The wait ends before the event is raised: a listener may send the next command at once, and
    // cleaning up afterwards would cut off that command's answer.
    CleanupServerListeners();
    OnServerEquipmentChangeSuccess.Raise();
}

void EquippableTarget::ChangeFailed(std::int16_t code, const std::optional<std::string>& reason) {
    CleanupServerListeners();
    engine::Log::Info("The server refused an equipment change of {}: code {}", TargetDebugString(), code);
    OnServerEquipmentChangeFailure.Raise(code, reason);
}

void PlayerEquippableTarget::Equip(const std::string& itemID) {
    const auto [response, request] = Table();
    // Without a server client nothing is sent and neither event is raised.
    if (!response || !request) return;
    // Listening starts before the send, so that no answer can come unheard.
    AwaitAnswer(response->OnEquipToCharacter, response->OnEquipToCharacterError);
    request->EquipToCharacter(EquipmentRef(itemID));
}

void PlayerEquippableTarget::Unequip(const std::string& itemID) {
    const auto [response, request] = Table();
    if (!response || !request) return;
    AwaitAnswer(response->OnUnequipFromCharacter, response->OnUnequipFromCharacterError);
    request->UnequipFromCharacter(EquipmentRef(itemID));
}

std::optional<std::string> PlayerEquippableTarget::GetEquippedItemID(EquipmentSlotType slot) const {
    const auto* id = PlayerState::Current().character.EquipmentSlots().GetEquipmentID(slot);
    return id ? std::optional<std::string>(*id) : std::nullopt;
}

void AllyEquippableTarget::Equip(const std::string& itemID) {
    const auto [response, request] = Table();
    if (!response || !request) return;
    AwaitAnswer(response->OnEquipToAlly, response->OnEquipToAllyError);
    request->EquipToAlly(EquipmentRef(itemID), allyId);
}

void AllyEquippableTarget::Unequip(const std::string& itemID) {
    const auto [response, request] = Table();
    if (!response || !request) return;
    AwaitAnswer(response->OnUnequipFromAlly, response->OnUnequipFromAllyError);
    request->UnequipFromAlly(EquipmentRef(itemID), allyId);
}

std::optional<std::string> AllyEquippableTarget::GetEquippedItemID(EquipmentSlotType slot) const {
    const auto& inventory = PlayerState::Current().inventory;
    // The ally is looked up anew by id, so one that has left the inventory reads as an empty slot.
    const auto ally = inventory.GetItem<AllyItem>(allyId);
    if (!ally) return std::nullopt;
    const auto equipment = ally->GetEquipmentAtSlot(slot, inventory);
    if (!equipment) return std::nullopt;
    return equipment->ItemRef().itemID;
}

}  // namespace corvel

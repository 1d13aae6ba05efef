/*
 * Packs the arguments of each game command into a parameter object and passes it, with the
 * command's name, to the server client given to Init. Everything goes through Send, and nothing is
 * returned or awaited here. Nested values are either objects of their own, as for equipment, or
 * JSON text under one key, as for hashes and stats. The equip commands come in two forms that
 * differ in how the item type is written.
 */
#include "client/server/ServerRequestHandler.h"

#include <stdexcept>

#include <fmt/format.h>

#include "client/requests/ParameterConstants.h"
#include "client/requests/RequestConstants.h"
#include "client/server/Server.h"
#include "data/items/ItemContentRef.h"
#include "engine/core/Enum.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "foundation/json/JsonUtilFacade.h"
#include "foundation/json/JsonValue.h"

namespace corvel {

namespace {

using P = ParameterConstants;

// The item as the equip commands nest it. Neither value is checked here, so an empty id is sent as
// it is.
std::shared_ptr<VarnObject> ItemParameter(const std::string& itemType, const std::string& itemID) {
    auto item = std::make_shared<VarnObject>();
    item->PutUtfString(P::ITEM_TYPE, itemType);
    item->PutUtfString(P::ITEM_ID, itemID);
    return item;
}

// The item sits one level down, under EQUIPMENT, not beside the other parameters.
std::shared_ptr<VarnObject> EquipParameters(const std::string& itemType, const std::string& itemID) {
    auto parameters = std::make_shared<VarnObject>();
    parameters->PutVarnObject(P::EQUIPMENT, ItemParameter(itemType, itemID));
    return parameters;
}

// Adds a second nested object to the equipment: {EQUIPMENT: {ITEM_TYPE, ITEM_ID}, ALLY:
// {ITEM_ID}}. The ally is named by its id alone, without a type.
std::shared_ptr<VarnObject> EquipAllyParameters(const std::string& itemType, const std::string& itemID,
                                                const std::string& allyID) {
    auto parameters = EquipParameters(itemType, itemID);
    auto ally = std::make_shared<VarnObject>();
    ally->PutUtfString(P::ITEM_ID, allyID);
    parameters->PutVarnObject(P::ALLY, std::move(ally));
    return parameters;
}

// The result is JSON text, so it is not interchangeable with the plain type name that GetItemList
// sends.
std::string TypeAsJson(const ItemContentRef& item) {
    return JsonUtilFacade::WriteToJson(item.itemType);
}

std::string Lower(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A reference without an id is sent with an empty string, so the key is present in every equip
// command.
std::string SingleID(const std::optional<std::string>& id) {
    return id.value_or(std::string());
}

}  // namespace

// Commands without parameters still send an empty object rather than a null pointer. While no
// server is set, the command is dropped and the caller gets no sign of it.
void ServerRequestHandler::Send(std::string_view command, std::shared_ptr<VarnObject> parameters) {
    if (!parameters) parameters = std::make_shared<VarnObject>();
    if (server) server->SendRequest(std::string(command), std::move(parameters));
}

void ServerRequestHandler::StartUp() {
    Send(RequestConstants::STARTUP);
}
void ServerRequestHandler::GetProfile() {
    Send(RequestConstants::GET_PROFILE);
}
void ServerRequestHandler::GetContent() {
    Send(RequestConstants::GET_CONTENT);
}

// Sends one JSON object from content name to hash. A name without a hash stays in it as null
// instead of being left out, so the server can tell it from a name the client does not list: "a"
// with hash "1f" and "b" with none give {"a":"1f","b":null}.
void ServerRequestHandler::CheckContent(
    const OrderedMap<std::string, std::optional<std::string>>& contentHashes) {
    boost::json::object hashes;
    for (const auto& [name, hash] : contentHashes) {
        if (hash)
            hashes[name] = *hash;
        else
            hashes[name] = nullptr;
    }
    auto parameters = std::make_shared<VarnObject>();
    // The hashes travel as JSON text under one key, not as a nested parameter object.
    VarnObjectExtensions::PutJsonText(*parameters, P::CONTENT_HASHES, JsonValue::Write(hashes));
    Send(RequestConstants::CHECK_CONTENT, std::move(parameters));
}

// Sends the formation's full state: the favourite mark and the complete list of allies go each
// time, in the order given, not just what changed.
void ServerRequestHandler::SaveFormation(const std::string& formationID, bool favorite,
                                         const std::vector<std::string>& allies) {
    auto parameters = std::make_shared<VarnObject>();
    parameters->PutUtfString(P::FORMATION_ID, formationID);
    parameters->PutBool(P::FORMATION_FAVORITE, favorite);
    parameters->PutUtfStringArray(P::FORMATION_ALLIES, allies);
    Send(RequestConstants::SAVE_FORMATION, std::move(parameters));
}

void ServerRequestHandler::GetCurrentProvinceState(const std::string& provinceID) {
    auto parameters = std::make_shared<VarnObject>();
    parameters->PutUtfString(P::PROVINCE_ID, provinceID);
    Send(RequestConstants::GET_PROVINCE, std::move(parameters));
}

void ServerRequestHandler::GetCurrentTerritoryState(const std::string& territoryID) {
    auto parameters = std::make_shared<VarnObject>();
    parameters->PutUtfString(P::TERRITORY_ID, territoryID);
    Send(RequestConstants::GET_TERRITORY, std::move(parameters));
}

// Uses the same id key as SummonGroupInstance; only the command tells the two apart.
void ServerRequestHandler::GetCurrentSoloInstanceState(const std::string& instanceID) {
    auto parameters = std::make_shared<VarnObject>();
    parameters->PutUtfString(P::INSTANCE_CONTENT_ID, instanceID);
    Send(RequestConstants::GET_SOLO_INSTANCE, std::move(parameters));
}

void ServerRequestHandler::SummonGroupInstance(const std::string& instanceID) {
    auto parameters = std::make_shared<VarnObject>();
    parameters->PutUtfString(P::INSTANCE_CONTENT_ID, instanceID);
    Send(RequestConstants::SUMMON_GROUP_INSTANCE, std::move(parameters));
}

void ServerRequestHandler::GetItemList(ItemType itemType) {
    // Refused before anything is built, so no command is sent for None.
    if (itemType == ItemType::None)
        throw std::invalid_argument("\"None\" is not a valid item type for this operation.");
    auto parameters = std::make_shared<VarnObject>();
    // The type goes as its enum name in lower case, so Ally is sent as "ally".
    parameters->PutUtfString(P::ITEM_TYPE, Lower(engine::EnumName(itemType)));
    Send(RequestConstants::GET_ITEMS, std::move(parameters));
}

void ServerRequestHandler::UnlockAlly(const std::string& allyID) {
    auto parameters = std::make_shared<VarnObject>();
    parameters->PutUtfString(P::ITEM_ID, allyID);
    Send(RequestConstants::UNLOCK_ALLY, std::move(parameters));
}

// The rank is sent exactly as passed: for an ally at rank 2 the command carries 2, not 3.
void ServerRequestHandler::PurchaseNextShardRank(const std::string& allyID, std::int32_t currentShardRank) {
    auto parameters = std::make_shared<VarnObject>();
    parameters->PutUtfString(P::ITEM_ID, allyID);
    parameters->PutInt(P::SHARD_RANK, currentShardRank);
    Send(RequestConstants::PURCHASE_NEXT_SHARD_RANK, std::move(parameters));
}

void ServerRequestHandler::GetShopCalendar() {
    Send(RequestConstants::GET_SHOP_CALENDAR);
}

// Values are sent as given, with no sum or comparison against the cost here. A stat listed twice
// keeps its last value: 3 and then 5 for the same name sends 5.
void ServerRequestHandler::SpendStatPoints(
    const std::vector<std::pair<std::string, std::int64_t>>& newStatValues, std::int64_t expectedCost) {
    boost::json::object stats;
    for (const auto& [stat, value] : newStatValues) stats[stat] = value;
    auto parameters = std::make_shared<VarnObject>();
    VarnObjectExtensions::PutJsonText(*parameters, P::CHAR_STATS, JsonValue::Write(stats));
    // Sent as a 64-bit number, matching the parameter's type; PutInt would narrow it.
    parameters->PutLong(P::CURRENCY_SP, expectedCost);
    Send(RequestConstants::SPEND_STAT_POINTS, std::move(parameters));
}

void ServerRequestHandler::GetConversationState() {
    Send(RequestConstants::GET_CONVERSATION_STATE);
}

void ServerRequestHandler::TrackTalkingToNPC(const std::string& npcID) {
    auto parameters = std::make_shared<VarnObject>();
    parameters->PutUtfString(P::NPC_ID, npcID);
    Send(RequestConstants::TRACK_TALKING_TO_NPC, std::move(parameters));
}

void ServerRequestHandler::GetCharacterQuests() {
    Send(RequestConstants::GET_QUESTS);
}

// Sends the type string untouched, so the caller decides its form; the overload taking a reference
// passes JSON text through here.
void ServerRequestHandler::EquipToCharacter(const std::string& itemType, const std::string& itemID) {
    Send(RequestConstants::EQUIP_TO_CHARACTER, EquipParameters(itemType, itemID));
}
void ServerRequestHandler::UnequipFromCharacter(const std::string& itemType, const std::string& itemID) {
    Send(RequestConstants::UNEQUIP_FROM_CHARACTER, EquipParameters(itemType, itemID));
}
void ServerRequestHandler::EquipToAlly(const std::string& itemType, const std::string& itemID,
                                       const std::string& allyID) {
    Send(RequestConstants::EQUIP_TO_ALLY, EquipAllyParameters(itemType, itemID, allyID));
}
void ServerRequestHandler::UnequipFromAlly(const std::string& itemType, const std::string& itemID,
                                           const std::string& allyID) {
    Send(RequestConstants::UNEQUIP_FROM_ALLY, EquipAllyParameters(itemType, itemID, allyID));
}

// Both arguments are strings by now, so this calls the overload above and not itself. The other
// three overloads for references work the same way.
void ServerRequestHandler::EquipToCharacter(const ItemContentRef& item) {
    EquipToCharacter(TypeAsJson(item), SingleID(item.itemID));
}
void ServerRequestHandler::UnequipFromCharacter(const ItemContentRef& item) {
    UnequipFromCharacter(TypeAsJson(item), SingleID(item.itemID));
}
void ServerRequestHandler::EquipToAlly(const ItemContentRef& item, const std::string& allyID) {
    EquipToAlly(TypeAsJson(item), SingleID(item.itemID), allyID);
}
void ServerRequestHandler::UnequipFromAlly(const ItemContentRef& item, const std::string& allyID) {
    UnequipFromAlly(TypeAsJson(item), SingleID(item.itemID), allyID);
}

}  // namespace corvel

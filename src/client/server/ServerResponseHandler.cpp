/*
 * Receives the server's answers, finds the handler for each command in a table, and turns the
 * answer into changed client state and an event. Handlers check for an error answer first, then
 * read the data, then store it, and raise the success event last, so listeners find the new state
 * in place. The start bundle is one answer holding many: its parts are unpacked in a set order and
 * passed to registered requests or back through the same table. Init fills the table and
 * subscribes to the client; Detach ends that subscription.
 */
#include "client/server/ServerResponseHandler.h"

#include "client/ClientViews.h"
#include "client/requests/ClientRequestWithResponseHandler.h"
#include "client/requests/ParameterConstants.h"
#include "client/requests/RequestConstants.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/tracking/ItemRewardTracking.h"
#include "data/caches/ContentCaches.h"
#include "data/character/Character.h"
#include "data/codex/Codex.h"
#include "data/inventory/AllyItem.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "data/inventory/ItemFactory.h"
#include "data/quests/NPCRecords.h"
#include "data/shop/ShopContent.h"
#include "data/world/MapRecords.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "foundation/binary/VarnArray.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "foundation/json/JsonUtilFacade.h"

namespace corvel {

namespace {

// Keeps the kinds in the order they were registered; a map would lose it.
struct StartRequestKinds {
    std::vector<std::pair<std::string, ServerResponseHandler::StartRequestFactory>> kinds;
};

// The list belongs to the current application and not to a handler object, so registrations
// survive a new Init or a new handler.
StartRequestKinds& Kinds() {
    return engine::Application::Current().Service<StartRequestKinds>();
}

/// The JSON record under the key; none when the key is missing.
template <class T>
std::optional<T> ReadJson(const VarnObject& parameters, std::string_view key) {
    const auto text = VarnObjectExtensions::GetJsonText(parameters, key);
    // None stands only for missing text. An exception from parsing the text is not caught here and
    // passes to the caller.
    if (!text) return std::nullopt;
    return JsonUtilFacade::ReadFromJson<T>(*text);
}

// Gives an empty reason, not an absent one. It returns void so that handlers can raise the error
// and leave in a single return statement.
void RaiseParseError(const ServerResponseHandler::ErrorEvent& event) {
    event.Raise(ServerResponseHandler::CLIENT_PARSE_ERROR, std::string());
}

// A missing name or JSON text becomes an empty string, while the hash is passed on without a
// default. An entry that is not an object throws, which ends the whole load and not just this
// entry.
CodexElement ReadCodexElement(const VarnArray& array, std::size_t index) {
    const auto element = array.GetVarnObject(static_cast<int>(index));
    if (!element) throw CodexLoadError("A content entry is not an object.");
    CodexElement read;
    read.name = element->GetUtfString(ParameterConstants::JSON_NAME).value_or(std::string());
    read.json =
        VarnObjectExtensions::GetJsonText(*element, ParameterConstants::JSON_DATA).value_or(std::string());
    read.hash = element->GetUtfString(ParameterConstants::JSON_HASH);
    return read;
}

}  // namespace

ServerResponseHandler::ServerResponseHandler() = default;

ServerResponseHandler::~ServerResponseHandler() {
    handlers.clear();
    Detach();
}

// The subscription to the client was made under the attached lifetime, so renewing that ends it.
// The handler table is left as it is.
void ServerResponseHandler::Detach() {
    attached.Renew();
    server = nullptr;
}

void ServerResponseHandler::Init(Server* client) {
    // Renewed before subscribing again, so a second Init with the same client does not leave two
    // subscriptions that would handle each answer twice.
    attached.Renew();
    if (!handlers.empty()) ClearHandlers();
    InitHandlers();
    server = client;
    // Without a client the table is still filled, but nothing is listened to.
    if (client)
        client->OnExtensionResponseEvent.Add(this, &ServerResponseHandler::OnServerResponse, attached);
}

void ServerResponseHandler::Add(std::string_view command,
                                void (ServerResponseHandler::*handler)(const VarnObject&)) {
    // Adding a command again replaces its handler. The stored function holds this object's
    // address, so the table is valid only for the object that filled it.
    handlers.insert_or_assign(std::string(command), [this, handler](const VarnObject& parameters) {
        (this->*handler)(parameters);
    });
}

// The keys are the command names that requests are sent with. Parts of the start bundle are looked
// up by the same names, so one entry here serves both an answer of its own and a part of the
// bundle.
void ServerResponseHandler::InitHandlers() {
    Add(RequestConstants::STARTUP, &ServerResponseHandler::HandleStartup);
    Add(RequestConstants::GET_PROFILE, &ServerResponseHandler::HandleGetProfile);
    Add(RequestConstants::GET_CONTENT, &ServerResponseHandler::HandleGetContent);
    Add(RequestConstants::CHECK_CONTENT, &ServerResponseHandler::HandleCheckContent);
    Add(RequestConstants::SAVE_FORMATION, &ServerResponseHandler::HandleSaveFormation);
    Add(RequestConstants::GET_PROVINCE, &ServerResponseHandler::HandleGetOrStartProvince);
    Add(RequestConstants::GET_TERRITORY, &ServerResponseHandler::HandleGetOrStartTerritory);
    Add(RequestConstants::EQUIP_TO_CHARACTER, &ServerResponseHandler::HandleEquipToCharacter);
    Add(RequestConstants::UNEQUIP_FROM_CHARACTER, &ServerResponseHandler::HandleUnequipFromCharacter);
    Add(RequestConstants::EQUIP_TO_ALLY, &ServerResponseHandler::HandleEquipToAlly);
    Add(RequestConstants::UNEQUIP_FROM_ALLY, &ServerResponseHandler::HandleUnequipFromAlly);
    Add(RequestConstants::UNLOCK_ALLY, &ServerResponseHandler::HandleUnlockAlly);
    Add(RequestConstants::PURCHASE_NEXT_SHARD_RANK, &ServerResponseHandler::HandlePurchaseNextShardRank);
    Add(RequestConstants::GET_ITEMS, &ServerResponseHandler::HandleGetItemList);
    Add(RequestConstants::GET_SHOP_CALENDAR, &ServerResponseHandler::HandleShopCalendar);
    Add(RequestConstants::SPEND_STAT_POINTS, &ServerResponseHandler::HandleSpendStatPoints);
    Add(RequestConstants::GET_CONVERSATION_STATE, &ServerResponseHandler::HandleGetConversationState);
    Add(RequestConstants::TRACK_TALKING_TO_NPC, &ServerResponseHandler::HandleTrackTalkingToNPC);
    Add(RequestConstants::GET_QUESTS, &ServerResponseHandler::HandleGetQuests);
}

// Commands without an entry are ignored without an error. Missing parameters are replaced by an
// empty object, so handlers can rely on a valid reference and report the absent data themselves.
void ServerResponseHandler::OnServerResponse(const std::string& command,
                                             const std::shared_ptr<VarnObject>& parameters) {
    const auto handler = handlers.find(command);
    if (handler == handlers.end()) return;
    const auto handle = handler->second;  // A handler may re-initialise the table.
    handle(parameters ? *parameters : VarnObject{});
}

bool ServerResponseHandler::TryGetError(const VarnObject& parameters, std::int16_t& errorCode,
                                        Reason& errorReason) {
    // Uses the same test as the requests that read their own answers, so both agree on what an
    // error answer is.
    return ClientRequestWithResponseHandler::CheckForError(parameters, errorCode, errorReason);
}

// True means that the answer was an error and the event has been raised, so the calling handler
// must stop there.
bool ServerResponseHandler::CheckForError(const VarnObject& parameters, const ErrorEvent& errorEvent) {
    std::int16_t code = 0;
    Reason reason;
    if (!TryGetError(parameters, code, reason)) return false;
    errorEvent.Raise(code, reason);
    return true;
}

template <class T>
std::shared_ptr<T> ServerResponseHandler::ParseItem(const std::shared_ptr<ItemStateData>& itemStateData) {
    // The cast comes before the inventory is touched: an item of another class than T yields null
    // and is not stored.
    auto item = std::dynamic_pointer_cast<T>(ItemFactory::ToItem(itemStateData));
    if (!item) return nullptr;
    // The same object goes to the inventory and back to the caller.
    Corvel2::Instance().inventory().UpdateOrAddItem(item);
    return item;
}

template <class T>
std::shared_ptr<T> ServerResponseHandler::TryParseAndUpdateItem(const VarnObject& parameters,
                                                                std::string_view itemKey) {
    const auto state = ReadJson<std::shared_ptr<ItemStateData>>(parameters, itemKey);
    // Null covers both a missing key and an item of the wrong class; the caller cannot tell which,
    // and reports either as a parse error.
    if (!state) return nullptr;
    return ParseItem<T>(*state);
}

// The template bodies are visible only in this source file, so other files can link only to the
// types instantiated here. A new item class that is parsed elsewhere needs its own line in the
// list.
#define CORVEL_ITEM_PARSERS(T)                                                                              \
    template std::shared_ptr<T> ServerResponseHandler::ParseItem<T>(const std::shared_ptr<ItemStateData>&); \
    template std::shared_ptr<T> ServerResponseHandler::TryParseAndUpdateItem<T>(const VarnObject&,          \
                                                                                std::string_view);
CORVEL_ITEM_PARSERS(Item)
CORVEL_ITEM_PARSERS(CurrencyItem)
CORVEL_ITEM_PARSERS(EquipmentItem)
CORVEL_ITEM_PARSERS(FormationItem)
CORVEL_ITEM_PARSERS(AllyItem)
CORVEL_ITEM_PARSERS(ResourceItem)
CORVEL_ITEM_PARSERS(ShardItem)
CORVEL_ITEM_PARSERS(SealItem)
CORVEL_ITEM_PARSERS(InstanceConsumableItem)
CORVEL_ITEM_PARSERS(AllyExperienceItem)
CORVEL_ITEM_PARSERS(PlayerConsumableItem)
#undef CORVEL_ITEM_PARSERS

bool ServerResponseHandler::TryParseAndUpdateItems(const VarnObject& parameters, std::string_view itemKey,
                                                   std::vector<std::shared_ptr<Item>>& updatedItems) {
    // Cleared first, so on false the caller is left with an empty list and not with its earlier
    // content. Items that cannot be made are skipped: three states of which one fails give two
    // items and true, while an empty list gives false.
    updatedItems.clear();
    const auto states = ReadJson<std::vector<std::shared_ptr<ItemStateData>>>(parameters, itemKey);
    if (!states) return false;
    for (const auto& state : *states)
        if (auto item = ParseItem<Item>(state)) updatedItems.push_back(std::move(item));
    return !updatedItems.empty();
}

// Lets code outside this class raise the event. ServerConnectionFlow listens to it and queues a
// message for the player.
void ServerResponseHandler::CallFoundIncompleteBattle(const InstanceRef& instanceRef,
                                                      const std::string& instanceContentID) {
    OnFoundIncompleteBattle.Raise(instanceRef, instanceContentID);
}

// A key registered again gets the new factory but keeps its place in the list, so there is at most
// one factory for each key.
void ServerResponseHandler::RegisterStartRequest(std::string key, StartRequestFactory factory) {
    auto& kinds = Kinds().kinds;
    for (auto& [existing, made] : kinds) {
        if (existing == key) {
            made = std::move(factory);
            return;
        }
    }
    kinds.emplace_back(std::move(key), std::move(factory));
}

// ---- The start bundle ----

void ServerResponseHandler::HandleStartup(const VarnObject& parameters) {
    try {
        UnpackStartup(parameters);
    } catch (const std::exception& error) {
        // The connection flow waits for this event and not for the exception, so without it a bad
        // bundle would leave the flow waiting. The rethrow still lets the error reach whoever
        // delivered the answer.
        OnStartupFailed.Raise(error.what());
        throw;
    }
}

void ServerResponseHandler::UnpackStartup(const VarnObject& parameters) {
    std::int16_t code = 0;
    Reason reason;
    if (TryGetError(parameters, code, reason)) {
        // Raised before the throw, so listeners get the code and reason first and the general
        // failure from HandleStartup second. The flow depends on that order to keep the refusal as
        // the cause.
        OnStartupRefused.Raise(code, reason);
        throw std::runtime_error("The server could not start the game: " +
                                 reason.value_or(std::to_string(code)));
    }

    std::map<std::string, std::shared_ptr<ClientRequestWithResponseHandler>, std::less<>> requests;
    // Each bundle gets fresh request objects, so none carries state over from an earlier start.
    for (const auto& [key, factory] : Kinds().kinds) requests.emplace(key, factory());

    // Content leads because later parts depend on it: the province and territory handlers, for
    // instance, look up their records in the codex that the content fills.
    static constexpr std::string_view PRIORITY[] = {
        RequestConstants::GET_CONTENT, RequestConstants::GET_PROFILE, RequestConstants::GET_QUESTS,
        RequestConstants::GET_GUILD};
    std::vector<std::string> order(std::begin(PRIORITY), std::end(PRIORITY));
    // The other keys follow in the bundle's own order. A bundle with GET_ITEMS, GET_QUESTS and
    // GET_CONTENT gives GET_CONTENT, GET_PROFILE, GET_QUESTS, GET_GUILD, GET_ITEMS, and the two
    // that are absent are passed over in the loop below.
    for (const auto& key : parameters.GetKeys())
        if (std::find(std::begin(PRIORITY), std::end(PRIORITY), key) == std::end(PRIORITY))
            order.push_back(key);

    for (const auto& key : order) {
        const auto* value = parameters.Find(key);
        // A key that is present but holds a null object counts as absent.
        const bool isObject = value && value->HeldType() == VarnDataType::VarnObject && !value->IsNull();
        if (!isObject) {
            // Without its content the game cannot run; any other part may be absent, and a part that is
            // not an object says nothing.
            if (key == RequestConstants::GET_CONTENT)
                throw std::runtime_error("The start bundle holds no content.");
            continue;
        }
        const auto part = parameters.GetVarnObject(key);
        // Only an error in the content stops the start here. Error answers in other parts go to
        // their own handlers, which raise their own error events.
        if (key == RequestConstants::GET_CONTENT && TryGetError(*part, code, reason)) {
            OnStartupRefused.Raise(code, reason);
            throw std::runtime_error("The server could not send the content: " + reason.value_or(""));
        }
        // A registered request takes the part instead of the table, so a table handler for the
        // same key does not see it. An exception from either ends the unpacking, and the parts
        // already handled stay applied.
        if (const auto request = requests.find(key); request != requests.end())
            request->second->HandleResponse(*part);
        else
            OnServerResponse(key, part);
    }
    // Raised only after every part has been handled, so listeners may use the state that any of
    // them stored.
    OnStartup.Raise();
}

// ---- The handlers ----

void ServerResponseHandler::HandleGetProfile(const VarnObject& parameters) {
    if (CheckForError(parameters, OnGetProfileError)) return;
    const auto record = ReadJson<CharacterData>(parameters, ParameterConstants::CHARACTER);
    if (!record) return RaiseParseError(OnGetProfileError);
    // The character is updated before the event, so a listener may read either the record it is
    // given or the character itself.
    Corvel2::Instance().character().SetData(*record);
    OnGetProfile.Raise(*record);
}

void ServerResponseHandler::HandleGetContent(const VarnObject& parameters) {
    if (CheckForError(parameters, OnGetContentError)) return;
    const auto array = parameters.GetVarnArray(ParameterConstants::JSONS);
    if (!array) return RaiseParseError(OnGetContentError);
    // Entries are read one at a time, as the codex asks for them by index. An unreadable entry
    // throws out of the load, so the success event is not raised.
    Codex::Load(array->Size(), [&](std::size_t index) { return ReadCodexElement(*array, index); });
    OnGetContent.Raise();
}

void ServerResponseHandler::HandleCheckContent(const VarnObject& parameters) {
    if (CheckForError(parameters, OnCheckContentError)) return;
    const auto array = parameters.GetVarnArray(ParameterConstants::JSONS);
    if (!array) return RaiseParseError(OnCheckContentError);
    // Goes through Update where the full content goes through Load. The event carries the number
    // of entries in the answer, which is 0 for an empty array.
    Codex::Update(array->Size(), [&](std::size_t index) { return ReadCodexElement(*array, index); });
    OnCheckContent.Raise(array->Size());
}

void ServerResponseHandler::HandleSaveFormation(const VarnObject& parameters) {
    if (CheckForError(parameters, OnSaveFormationError)) return;
    // The parsed formation is already in the inventory when the event is raised, so the event
    // itself carries nothing.
    if (!TryParseAndUpdateItem<FormationItem>(parameters, ParameterConstants::FORMATION))
        return RaiseParseError(OnSaveFormationError);
    OnSaveFormation.Raise();
}

void ServerResponseHandler::HandleGetOrStartProvince(const VarnObject& parameters) {
    if (CheckForError(parameters, OnGetProvinceError)) return;
    const auto state = ReadJson<ProvinceStateData>(parameters, ParameterConstants::PROVINCE_STATE);
    if (!state) return RaiseParseError(OnGetProvinceError);
    // Looked up before either cache is written: if the lookup throws, the state and content caches
    // both keep their old entries and still match each other.
    auto content = Codex::ProvinceBook().Lookup(state->provinceID);
    StateCaches::Instance().ProvinceCache.StoreData(std::make_shared<ProvinceStateData>(*state));
    ContentCaches::Instance().ProvinceCache.StoreData(std::move(content));
    OnGetProvince.Raise();
}

void ServerResponseHandler::HandleGetOrStartTerritory(const VarnObject& parameters) {
    if (CheckForError(parameters, OnGetTerritoryError)) return;
    const auto state = ReadJson<TerritoryStateData>(parameters, ParameterConstants::TERRITORY_STATE);
    if (!state) return RaiseParseError(OnGetTerritoryError);
    // Same order as for a province: look up first, then store the state and its content together,
    // then tell the listeners.
    auto content = Codex::TerritoryBook().Lookup(state->territoryID);
    StateCaches::Instance().TerritoryCache.StoreData(std::make_shared<TerritoryStateData>(*state));
    ContentCaches::Instance().TerritoryCache.StoreData(std::move(content));
    OnGetTerritory.Raise();
}

// Stores the item in the inventory as well as returning it. With readOld, the item that was
// replaced is updated too, since its state changes with the swap; it may be absent from the
// answer, so its result is not checked.
std::shared_ptr<EquipmentItem> ServerResponseHandler::ReadEquippedItem(const VarnObject& parameters,
                                                                       bool readOld) {
    auto equipped = TryParseAndUpdateItem<EquipmentItem>(parameters, ParameterConstants::EQUIPMENT);
    if (equipped && readOld && parameters.ContainsKey(ParameterConstants::EQUIPMENT_OLD))
        TryParseAndUpdateItem<EquipmentItem>(parameters, ParameterConstants::EQUIPMENT_OLD);
    return equipped;
}

// Callers check that the slots key is present before calling this, as there is no test here.
void ServerResponseHandler::StoreCharacterSlots(const VarnObject& parameters) {
    // The answer carries the hero's whole equipment, which replaces what the character held.
    Corvel2::Instance().character().SetEquipmentSlots(
        VarnObjectExtensions::GetDeserializedObject<EquippableSlots>(parameters,
                                                                     ParameterConstants::EQUIPMENT_SLOTS));
}

void ServerResponseHandler::HandleEquipToCharacter(const VarnObject& parameters) {
    if (CheckForError(parameters, OnEquipToCharacterError)) return;
    const auto equipped = ReadEquippedItem(parameters, true);
    // An answer needs both the item and the slots; lacking either, the character's slots stay
    // unchanged and the error event is raised.
    if (!equipped || !parameters.ContainsKey(ParameterConstants::EQUIPMENT_SLOTS))
        return RaiseParseError(OnEquipToCharacterError);
    StoreCharacterSlots(parameters);
    OnEquipToCharacter.Raise(equipped);
}

void ServerResponseHandler::HandleUnequipFromCharacter(const VarnObject& parameters) {
    if (CheckForError(parameters, OnUnequipFromCharacterError)) return;
    // False because nothing takes the place of the removed item, so no old item is read.
    const auto unequipped = ReadEquippedItem(parameters, false);
    if (!unequipped || !parameters.ContainsKey(ParameterConstants::EQUIPMENT_SLOTS))
        return RaiseParseError(OnUnequipFromCharacterError);
    StoreCharacterSlots(parameters);
    OnUnequipFromCharacter.Raise(unequipped);
}

void ServerResponseHandler::HandleEquipToAlly(const VarnObject& parameters) {
    if (CheckForError(parameters, OnEquipToAllyError)) return;
    const auto equipped = ReadEquippedItem(parameters, true);
    // The ally is read only when the equipment could be, so the one test of ally below covers
    // both, and an answer without equipment leaves the ally as it was.
    const auto ally =
        equipped ? TryParseAndUpdateItem<AllyItem>(parameters, ParameterConstants::ALLY) : nullptr;
    if (!ally) return RaiseParseError(OnEquipToAllyError);
    OnEquipToAlly.Raise(equipped, ally);
}

void ServerResponseHandler::HandleUnequipFromAlly(const VarnObject& parameters) {
    if (CheckForError(parameters, OnUnequipFromAllyError)) return;
    // As for the character, no replaced item is read; the ally in the answer carries the rest of
    // the change.
    const auto unequipped = ReadEquippedItem(parameters, false);
    const auto ally =
        unequipped ? TryParseAndUpdateItem<AllyItem>(parameters, ParameterConstants::ALLY) : nullptr;
    if (!ally) return RaiseParseError(OnUnequipFromAllyError);
    OnUnequipFromAlly.Raise(unequipped, ally);
}

void ServerResponseHandler::HandleUnlockAlly(const VarnObject& parameters) {
    if (CheckForError(parameters, OnUnlockAllyError)) return;
    const auto result = ReadJson<InventorySaveResult>(parameters, ParameterConstants::INVENTORY_SAVE_RESULT);
    if (!result) return RaiseParseError(OnUnlockAllyError);
    auto& inventory = Corvel2::Instance().inventory();
    // The inventory is updated first, because the loop below fetches the ally from it by id.
    const auto gains = InventoryUtil::UpdateInventoryStateAndReturnRewards(inventory, *result,
                                                                           &ItemRewardTracking::ALLY_UNLOCK);
    std::shared_ptr<AllyItem> ally;
    for (const auto& gain : gains) {
        if (gain.Item.itemType == ItemType::Ally) {
            ally = inventory.GetItem<AllyItem>(gain.Item.itemID.value_or(std::string()));
            break;
        }
    }
    // Takes the first ally among the gains. When there is none the event is still raised, with
    // null, so listeners must test for it.
    OnUnlockAlly.Raise(ally);
}

void ServerResponseHandler::HandlePurchaseNextShardRank(const VarnObject& parameters) {
    if (CheckForError(parameters, OnPurchaseNextShardRankError)) return;
    const auto result = ReadJson<InventorySaveResult>(parameters, ParameterConstants::INVENTORY_SAVE_RESULT);
    if (!result) return RaiseParseError(OnPurchaseNextShardRankError);
    // The returned rewards are not used, and null is passed where unlocking an ally names its
    // reward tracking.
    InventoryUtil::UpdateInventoryStateAndReturnRewards(Corvel2::Instance().inventory(), *result, nullptr);
    OnPurchaseNextShardRank.Raise();
}

void ServerResponseHandler::HandleGetItemList(const VarnObject& parameters) {
    if (CheckForError(parameters, OnGetItemListError)) return;
    const auto states =
        ReadJson<std::vector<std::shared_ptr<ItemStateData>>>(parameters, ParameterConstants::ITEMS);
    if (!states) return RaiseParseError(OnGetItemListError);
    auto& root = Corvel2::Instance();
    const auto items = Inventory::CreateItemList(*states);
    // Sets the full list, unlike the handlers that update or add single items. The event hands out
    // the same items that the inventory now holds.
    root.inventory().SetAllItems(items);
    OnGetItemList.Raise(items);
    // Set up at most once for this object, and only after the inventory has been filled and
    // announced. The flag is set before the call, so a list that arrives during Setup does not
    // start it again.
    if (root.collectItemListener && !collectListenerAttached) {
        collectListenerAttached = true;
        root.collectItemListener->Setup(root.inventory());
    }
}

void ServerResponseHandler::HandleShopCalendar(const VarnObject& parameters) {
    if (CheckForError(parameters, OnShopCalendarError)) return;
    const auto entries = ReadJson<std::vector<std::shared_ptr<ShopCalendarEntry>>>(
        parameters, ParameterConstants::SHOP_CALENDAR);
    if (!entries) return RaiseParseError(OnShopCalendarError);
    // The calendar object may not exist; the event is raised all the same.
    if (const auto& calendar = Corvel2::Instance().shopCalendar) calendar->Set(*entries);
    OnShopCalendar.Raise();
}

void ServerResponseHandler::HandleSpendStatPoints(const VarnObject& parameters) {
    if (CheckForError(parameters, OnSpendStatPointsError)) return;
    // Read whole, and the hero taken (which refuses a bad level before it changes anything), before the
    // points change: the window waiting for the answer then hears a refusal of it and may confirm again.
    std::shared_ptr<CurrencyItem> points;
    // Unlike the other handlers, exceptions are caught here and turned into the error event, so
    // the waiting window gets an answer in every case.
    try {
        const auto record = ReadJson<CharacterData>(parameters, ParameterConstants::CHARACTER);
        if (!record) return RaiseParseError(OnSpendStatPointsError);
        // The item is optional, and it is only built here and not yet stored, so a failure in
        // SetData leaves the inventory untouched.
        if (const auto state = ReadJson<std::shared_ptr<ItemStateData>>(parameters, ParameterConstants::ITEM))
            points = std::dynamic_pointer_cast<CurrencyItem>(ItemFactory::ToItem(*state));
        Corvel2::Instance().character().SetData(*record);
    } catch (const std::exception& error) {
        engine::Log::Error("The answer to \"{}\" could not be read: {}", RequestConstants::SPEND_STAT_POINTS,
                           error.what());
        // Carries a text for the player, where a missing record above raises the same code with an
        // empty reason.
        OnSpendStatPointsError.Raise(CLIENT_PARSE_ERROR, std::string(ClientViews::UNREADABLE_ANSWER));
        return;
    }
    // Null when the answer held no item or one that is not a currency; the spending still counts
    // as a success.
    if (points) Corvel2::Instance().inventory().UpdateOrAddItem(points);
    OnSpendStatPoints.Raise();
}

void ServerResponseHandler::HandleGetConversationState(const VarnObject& parameters) {
    if (CheckForError(parameters, OnGetConversationStateError)) return;
    const auto state = ReadJson<ConversationStateData>(parameters, ParameterConstants::CONVERSATION_STATE);
    if (!state) return RaiseParseError(OnGetConversationStateError);
    // Replaces the stored state when there is an object to hold it; the event follows either way.
    if (const auto& conversation = Corvel2::Instance().conversationState) conversation->SetData(*state);
    OnGetConversationState.Raise();
}

void ServerResponseHandler::HandleTrackTalkingToNPC(const VarnObject& parameters) {
    if (CheckForError(parameters, OnUpdateConversationStateError)) return;
    // The id comes from the answer and not from the request, so the NPC is marked as talked to
    // only when the server names it.
    const auto npcID = parameters.GetUtfString(ParameterConstants::NPC_ID);
    if (!npcID) return RaiseParseError(OnUpdateConversationStateError);
    if (const auto& conversation = Corvel2::Instance().conversationState)
        conversation->TrackTalkedToNPC(*npcID);
    OnUpdateConversationState.Raise();
}

void ServerResponseHandler::HandleGetQuests(const VarnObject& parameters) {
    if (CheckForError(parameters, OnGetQuestsError)) return;
    const auto states = ReadJson<std::vector<QuestStateData>>(parameters, ParameterConstants::QUEST_STATES);
    if (!states) return RaiseParseError(OnGetQuestsError);
    // Nothing is stored here: the states reach the rest of the client only through this event, so
    // a listener must be registered before the answer arrives.
    OnGetQuests.Raise(*states);
}

}  // namespace corvel

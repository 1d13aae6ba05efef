/*
 * Builds the item, ally, experience, formation and loadout commands for the game server and turns
 * their successful answers into changes of the player's state. Each constructor hands the base a
 * command name and a payload that is already assembled, so the parameters are fixed before the
 * request is sent. When an answer carries no error code, the base calls HandleSuccessfulResponse,
 * which reads what it needs from the payload and works on the shared Corvel2 root. Handlers that
 * take a save result apply it before they raise their own events, so listeners find the inventory
 * updated. The base's OnSuccess comes after those events.
 */
#include "client/requests/ItemRequests.h"

#include "client/requests/ParameterConstants.h"
#include "client/requests/RequestConstants.h"
#include "client/root/Corvel2.h"
#include "client/server/ServerResponseHandler.h"
#include "client/tracking/ItemRewardTracking.h"
#include "data/battle/Stats.h"
#include "data/character/Character.h"
#include "data/inventory/AllyItem.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "foundation/json/JsonUtilFacade.h"

namespace corvel {

namespace {

// ClientRequest throws on a null payload, so a command without parameters still needs an empty
// object. Each call makes a fresh one, because the request holds on to the pointer and the
// assemblers write into the object.
std::shared_ptr<VarnObject> EmptyPayload() {
    return std::make_shared<VarnObject>();
}

/// Applies the save result when the answer holds one.
void UpdateInventoryState(const VarnObject& payload) {
    // Without a save result the inventory stays as it is, and the callers still go on with the
    // rest of their work.
    if (const auto result = ReadSaveResult(payload))
        Corvel2::Instance().inventory().UpdateInventoryState(*result);
}

}  // namespace

std::optional<InventorySaveResult> ReadSaveResult(const VarnObject& payload) {
    const auto text = VarnObjectExtensions::GetJsonText(payload, ParameterConstants::INVENTORY_SAVE_RESULT);
    // A JSON null shows up here as the four letters null and has to be caught before the parser is
    // asked for an InventorySaveResult. The match is exact: any other text goes on to
    // ReadFromJson.
    if (!text || *text == "null") return std::nullopt;
    return JsonUtilFacade::ReadFromJson<InventorySaveResult>(*text);
}

// ---- Items ----

AddItemsRequest::AddItemsRequest(const std::vector<ItemQtyRef>& items)
    : ClientRequestWithResponseHandler(std::string(RequestConstants::ADD_ITEMS),
                                       AssembleRequestPayloadVarn(items)) {}

std::shared_ptr<VarnObject> AddItemsRequest::AssembleRequestPayloadVarn(
    const std::vector<ItemQtyRef>& items) {
    auto payload = EmptyPayload();
    VarnObjectExtensions::PutSerializedObject(*payload, ParameterConstants::ITEMS, items);
    return payload;
}

void AddItemsRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    const auto result = ReadSaveResult(payload);
    // An answer without a save result ends the handler quietly: OnAdded is not raised, but the
    // base still raises OnSuccess after the return.
    if (!result) return;
    // Granted items are no reward of play, so nothing reaches analytics.
    InventoryUtil::UpdateInventoryStateAndReturnRewards(Corvel2::Instance().inventory(), *result, nullptr);
    if (OnAdded.Count() > 0) OnAdded.Raise();
}

UseAllyExperienceRequest::UseAllyExperienceRequest(const std::string& allyID,
                                                   const std::string& experienceItemID)
    : ClientRequestWithResponseHandler(std::string(RequestConstants::USE_ALLY_EXPERIENCE),
                                       AssembleRequestPayloadVarn(allyID, experienceItemID)) {}

std::shared_ptr<VarnObject> UseAllyExperienceRequest::AssembleRequestPayloadVarn(
    const std::string& allyID, const std::string& experienceItemID) {
    auto payload = EmptyPayload();
    // The key for an ally's id depends on the command: ALLY here, ALLY_ID for levelling up and
    // ITEM_ID for the training rank. The payload assemblers are therefore not interchangeable,
    // although they take the same id.
    payload->PutUtfString(ParameterConstants::ALLY, allyID);
    payload->PutUtfString(ParameterConstants::EXPERIENCE, experienceItemID);
    return payload;
}

void UseAllyExperienceRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    std::vector<std::shared_ptr<Item>> items;
    // A false result leaves without the ally event; the base's OnSuccess follows all the same.
    if (!ServerResponseHandler::TryParseAndUpdateItems(payload, ParameterConstants::ITEM, items)) return;
    for (const auto& item : items) {
        // Entries of other types are passed over and the first one marked Ally ends the search.
        // For a non-ally, ally A and ally B, the event is raised once, with A.
        if (item->ItemRef().itemType != ItemType::Ally) continue;
        // The item type and the C++ class are tested separately: an entry marked Ally that is not
        // an AllyItem raises nothing, and the return below still stops the loop.
        if (auto ally = std::dynamic_pointer_cast<AllyItem>(item)) OnUseExperienceItemOnAlly.Raise(ally);
        return;
    }
}

UsePlayerConsumableRequest::UsePlayerConsumableRequest(const std::string& consumableID)
    : ClientRequestWithResponseHandler(std::string(RequestConstants::USE_PLAYER_CONSUMABLE),
                                       AssembleRequestPayloadVarn(consumableID)) {}

std::shared_ptr<VarnObject> UsePlayerConsumableRequest::AssembleRequestPayloadVarn(
    const std::string& consumableID) {
    auto payload = EmptyPayload();
    payload->PutUtfString(ParameterConstants::CONSUMABLE_ID, consumableID);
    return payload;
}

void UsePlayerConsumableRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    UpdateInventoryState(payload);
    // Raised with or without a save result, so it tells that the server accepted the command, not
    // that the inventory changed.
    OnUse.Raise();
}

// ---- Experience and allies ----

ApplyGainedExperiencePointsRequest::ApplyGainedExperiencePointsRequest()
    : ClientRequestWithResponseHandler(std::string(RequestConstants::APPLY_GAINED_EXPERIENCE),
                                       EmptyPayload()) {}

// Stores the inventory, then the hero, then the guild, and raises both events last, so that a
// listener of either one finds all three up to date.
void ApplyGainedExperiencePointsRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    auto& root = Corvel2::Instance();
    UpdateInventoryState(payload);

    // Stays 0 when the answer has no character record, which keeps OnCharacterLevelUp silent at
    // the end.
    std::int32_t levelsGained = 0;
    if (payload.ContainsKey(ParameterConstants::CHARACTER)) {
        auto record = VarnObjectExtensions::GetDeserializedObject<CharacterData>(
            payload, ParameterConstants::CHARACTER);
        auto& character = root.character();
        // The difference has to be taken before SetData replaces the old record and before the new
        // one is moved away. A hero at level 11 and a record at level 14 give 3.
        levelsGained = record.GetLevel() - character.Level();
        character.SetData(std::move(record));
    }

    // The level is the key that counts: experience sent without it is ignored. The model is a
    // pointer that may be unset, and the guild's values are then skipped.
    if (payload.ContainsKey(ParameterConstants::GUILD_LEVEL) && root.guildProgress) {
        const auto level = payload.GetInt(ParameterConstants::GUILD_LEVEL);
        // A level without experience sets the total to 0 and does not keep the earlier one: an
        // answer with level 5 alone passes 5 and 0.
        const auto experience = payload.ContainsKey(ParameterConstants::GUILD_EXP)
                                    ? payload.GetLong(ParameterConstants::GUILD_EXP)
                                    : std::int64_t{0};
        root.guildProgress->UpdateLevelAndExperience(level, experience);
    }

    OnUseExperiencePoints.Raise();
    // A gain of several levels raises the event once with the whole number, so 3 levels give one
    // call with 3. An equal or lower level raises nothing.
    if (levelsGained > 0) OnCharacterLevelUp.Raise(levelsGained);
}

// The base is built first and only reads the id, so the string is still whole when the member
// takes it over. Inside the initializers the bare name means the parameter, not the member.
LevelUpAllyRequest::LevelUpAllyRequest(std::string allyID)
    : ClientRequestWithResponseHandler(std::string(RequestConstants::LEVEL_UP_ALLY),
                                       AssembleRequestPayloadVarn(allyID)),
      allyID(std::move(allyID)) {}

std::shared_ptr<VarnObject> LevelUpAllyRequest::AssembleRequestPayloadVarn(const std::string& allyID) {
    auto payload = EmptyPayload();
    payload->PutUtfString(ParameterConstants::ALLY_ID, allyID);
    return payload;
}

void LevelUpAllyRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    UpdateInventoryState(payload);
    // The ally is looked up by the id kept since construction, not by anything in the answer. The
    // lookup comes after the save result is applied, so that the event hands out what the
    // inventory holds by then; if no such ally is found, no event is raised.
    if (auto ally = Corvel2::Instance().inventory().GetItem<AllyItem>(allyID)) OnLevelUp.Raise(ally);
}

PurchaseNextTrainingRank::PurchaseNextTrainingRank(const std::string& allyID,
                                                   std::int32_t currentTrainingRank)
    : ClientRequestWithResponseHandler(std::string(RequestConstants::PURCHASE_NEXT_TRAINING_RANK),
                                       AssembleRequestPayloadVarn(allyID, currentTrainingRank)) {}

std::shared_ptr<VarnObject> PurchaseNextTrainingRank::AssembleRequestPayloadVarn(
    const std::string& allyID, std::int32_t currentTrainingRank) {
    auto payload = EmptyPayload();
    payload->PutUtfString(ParameterConstants::ITEM_ID, allyID);
    payload->PutInt(ParameterConstants::TRAINING_RANK, currentTrainingRank);
    return payload;
}

void PurchaseNextTrainingRank::HandleSuccessfulResponse(const VarnObject& payload) {
    // Spent seals and gold are no reward, so nothing reaches analytics.
    if (const auto result = ReadSaveResult(payload))
        InventoryUtil::UpdateInventoryStateAndReturnRewards(Corvel2::Instance().inventory(), *result,
                                                            nullptr);
    OnTrainingRankUp.Raise();
}

FormationUnlockRequest::FormationUnlockRequest(const std::optional<std::string>& formationID)
    : ClientRequestWithResponseHandler(std::string(RequestConstants::UNLOCK_FORMATION),
                                       AssembleRequestPayloadVarn(formationID)) {}

std::shared_ptr<VarnObject> FormationUnlockRequest::AssembleRequestPayloadVarn(
    const std::optional<std::string>& formationID) {
    auto payload = EmptyPayload();
    // Only a missing optional leaves the key out; an optional that holds an empty string is still
    // sent.
    if (formationID) payload->PutUtfString(ParameterConstants::FORMATION_ID, *formationID);
    return payload;
}

SaveFormationRequest::SaveFormationRequest(const std::string& formationID, bool favorite,
                                           const std::vector<std::string>& allies)
    : ClientRequestWithResponseHandler(std::string(RequestConstants::SAVE_FORMATION),
                                       AssembleRequestPayloadVarn(formationID, favorite, allies)) {}

std::shared_ptr<VarnObject> SaveFormationRequest::AssembleRequestPayloadVarn(
    const std::string& formationID, bool favorite, const std::vector<std::string>& allies) {
    auto payload = EmptyPayload();
    payload->PutUtfString(ParameterConstants::FORMATION_ID, formationID);
    payload->PutBool(ParameterConstants::FORMATION_FAVORITE, favorite);
    payload->PutUtfStringArray(ParameterConstants::FORMATION_ALLIES, allies);
    return payload;
}

void SaveFormationRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    // Only the presence of the formation is tested; its text is not parsed here. The failure goes
    // straight to OnSaveError and not through the base's error path, so OnError stays silent and
    // the base still raises OnSuccess and OnAnyResponse afterwards.
    if (!VarnObjectExtensions::GetJsonText(payload, ParameterConstants::FORMATION))
        return OnSaveError.Raise(-400, std::string());
    OnSaved.Raise();
}

// ---- Loadouts ----

GetLoadoutsRequest::GetLoadoutsRequest()
    : ClientRequestWithResponseHandler(std::string(RequestConstants::GET_LOADOUTS), EmptyPayload()) {}

void GetLoadoutsRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    std::optional<CharacterLoadoutListData> loadouts;
    const auto text = VarnObjectExtensions::GetJsonText(payload, ParameterConstants::LOADOUT_LIST);
    if (text && *text != "null") loadouts = JsonUtilFacade::ReadFromJson<CharacterLoadoutListData>(*text);
    // Raised with or without a list, so that a listener waiting for the loadouts hears back from
    // every answer that was parsed.
    OnLoadouts.Raise(loadouts);
}

UpdateActiveLoadoutRequest::UpdateActiveLoadoutRequest(std::int32_t index)
    : ClientRequestWithResponseHandler(std::string(RequestConstants::UPDATE_ACTIVE_LOADOUT),
                                       AssembleRequestPayloadVarn(index)) {}

std::shared_ptr<VarnObject> UpdateActiveLoadoutRequest::AssembleRequestPayloadVarn(std::int32_t index) {
    auto payload = EmptyPayload();
    payload->PutInt(ParameterConstants::LOADOUT_ID, index);
    return payload;
}

// Static, because UpdateLoadoutRequest passes its own answer through here without being an
// UpdateActiveLoadoutRequest. The two parts are independent: an answer may bring the slots, the
// save result, both or neither.
void UpdateActiveLoadoutRequest::ApplyLoadoutAnswer(const VarnObject& payload) {
    auto& root = Corvel2::Instance();
    if (payload.ContainsKey(ParameterConstants::EQUIPMENT_SLOTS))
        root.character().SetEquipmentSlots(VarnObjectExtensions::GetDeserializedObject<EquippableSlots>(
            payload, ParameterConstants::EQUIPMENT_SLOTS));
    UpdateInventoryState(payload);
}

void UpdateActiveLoadoutRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    ApplyLoadoutAnswer(payload);
    // The index in the answer decides, not the one that was requested; an answer without it counts
    // as loadout 0.
    const auto index = payload.ContainsKey(ParameterConstants::LOADOUT_ID)
                           ? payload.GetInt(ParameterConstants::LOADOUT_ID)
                           : 0;
    // Both calls come after the slots and the inventory are stored. This request's listeners hear
    // the index first, then the character is told.
    OnActiveLoadout.Raise(index);
    Corvel2::Instance().character().ActiveLoadoutChanged(index);
}

UpdateLoadoutRequest::UpdateLoadoutRequest(const LoadoutData& loadout)
    : ClientRequestWithResponseHandler(std::string(RequestConstants::UPDATE_LOADOUT),
                                       AssembleRequestPayloadVarn(loadout)) {}

std::shared_ptr<VarnObject> UpdateLoadoutRequest::AssembleRequestPayloadVarn(const LoadoutData& loadout) {
    auto payload = EmptyPayload();
    // The whole loadout travels as one serialized object under LOADOUT, while switching loadouts
    // sends just the number under LOADOUT_ID.
    VarnObjectExtensions::PutSerializedObject(*payload, ParameterConstants::LOADOUT, loadout);
    return payload;
}

}  // namespace corvel

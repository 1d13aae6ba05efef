/*
 * Sends the three quest commands and spreads what their answers bring. The constructors pack the
 * payload, and the success handlers unpack the answer in a fixed order: the quest states go out
 * first, then the other stores such as province caches, unlocked maps or inventory are brought up
 * to date. The event without arguments comes last, so its listeners can rely on everything before
 * it having been handled.
 */
#include "quests/QuestRequests.h"

#include "client/requests/ParameterConstants.h"
#include "client/root/Corvel2.h"
#include "client/tracking/ItemRewardTracking.h"
#include "data/caches/ContentCaches.h"
#include "data/codex/Codex.h"
#include "data/inventory/Inventory.h"
#include "data/world/MapRecords.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "quests/QuestViews.h"

namespace corvel {

namespace {

std::shared_ptr<VarnObject> QuestPayload(const std::string& questID) {
    auto payload = std::make_shared<VarnObject>();
    payload->PutUtfString(ParameterConstants::QUEST_ID, questID);
    return payload;
}

QuestStates ReadStates(const VarnObject& payload) {
    return VarnObjectExtensions::GetDeserializedObject<QuestStates>(payload,
                                                                    ParameterConstants::QUEST_STATES);
}

/// The first state of the shown province replaces the cached one.
void UpdateShownProvince(const VarnObject& payload) {
    // An answer without province states leaves the cache as it is.
    if (!payload.ContainsKey(ParameterConstants::PROVINCE_STATES)) return;
    auto& cache = StateCaches::Instance().ProvinceCache;
    const auto& shown = cache.GetCachedData();
    // With no province shown there is nothing to replace, and the states are not even
    // deserialized.
    if (!shown) return;
    const auto states = VarnObjectExtensions::GetDeserializedObject<std::vector<ProvinceStateData>>(
        payload, ParameterConstants::PROVINCE_STATES);
    for (const auto& state : states) {
        if (state.provinceID != shown->provinceID) continue;
        auto content = Codex::ProvinceBook().Lookup(state.provinceID);
        // State and content are stored together for the same province, so that the two caches do
        // not describe different ones.
        cache.StoreData(std::make_shared<ProvinceStateData>(state));
        ContentCaches::Instance().ProvinceCache.StoreData(std::move(content));
        // Leaving at once also means that shown is not read again after the store has replaced the
        // cached data.
        return;
    }
}

// Territory and province are handled independently: an answer may carry either, both or neither,
// and an absent id leaves that half of the root untouched.
void UpdateUnlockedMaps(const VarnObject& payload) {
    auto& root = Corvel2::Instance();
    if (const auto territory = payload.GetUtfString(ParameterConstants::TERRITORY_ID)) {
        root.SetHighestUnlockedTerritory(*territory);
        // The list replaces the old one whole and is not merged into it. An answer that names a
        // territory but brings no list leaves the root with an empty one.
        root.UnlockedTerritories =
            payload.GetUtfStringArray(ParameterConstants::TERRITORY_IDS).value_or(std::vector<std::string>{});
        QuestViews::Current().ShowTerritoryUnlocked(root.highestUnlockedTerritory());
    }
    if (const auto province = payload.GetUtfString(ParameterConstants::PROVINCE_ID)) {
        // Stored before the highest province is set, because that call raises the unlock event and
        // its listeners should find the new list.
        root.UnlockedProvinces =
            payload.GetUtfStringArray(ParameterConstants::PROVINCE_IDS).value_or(std::vector<std::string>{});
        // The chat joins the new province's room when it hears the root's unlock event.
        root.SetHighestUnlockedProvince(*province);
    }
}

}  // namespace

// The payload is assembled before the base class exists, which works because the assembling method
// is static and touches no member.
UpdateQuestsRequest::UpdateQuestsRequest(const Batch& toUpdate)
    : ClientRequestWithResponseHandler(std::string(QuestCommands::UPDATE_QUESTS),
                                       AssembleRequestPayloadVarn(toUpdate)) {}

std::string UpdateQuestsRequest::BatchJson(const Batch& toUpdate) {
    return JsonUtilFacade::WriteToJson(toUpdate);
}

// The whole batch travels as one JSON text under a single key, not as nested payload objects.
std::shared_ptr<VarnObject> UpdateQuestsRequest::AssembleRequestPayloadVarn(const Batch& toUpdate) {
    auto payload = std::make_shared<VarnObject>();
    VarnObjectExtensions::PutJsonText(*payload, ParameterConstants::QUEST_PROGRESS_UPDATES,
                                      BatchJson(toUpdate));
    return payload;
}

void UpdateQuestsRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    OnQuestUpdatesReceived.Raise(ReadStates(payload));
    UpdateShownProvince(payload);
    UpdateUnlockedMaps(payload);
    OnUpdateQuests.Raise();
}

LootQuestRequest::LootQuestRequest(const std::string& questID)
    : ClientRequestWithResponseHandler(std::string(QuestCommands::LOOT_QUEST), QuestPayload(questID)) {}

// The states are read once and used twice, first for the general update and then for the loot
// event with its rewards.
void LootQuestRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    const auto states = ReadStates(payload);
    OnQuestUpdatesReceived.Raise(states);
    std::vector<ItemQtyRef> rewards;
    // The save result is optional. Without it the inventory is not touched and the rewards stay
    // empty, but the quest is still announced as looted.
    if (const auto text =
            VarnObjectExtensions::GetJsonText(payload, ParameterConstants::INVENTORY_SAVE_RESULT)) {
        const auto result = JsonUtilFacade::ReadFromJson<InventorySaveResult>(*text);
        // The inventory is updated before OnQuestLooted is raised, so a listener that shows the
        // rewards finds them already held.
        rewards = InventoryUtil::UpdateInventoryStateAndReturnRewards(Corvel2::Instance().inventory(), result,
                                                                      &ItemRewardTracking::QUEST_LOOT);
    }
    OnQuestLooted.Raise(states, rewards);
    OnLootQuest.Raise();
}

ViewQuestRequest::ViewQuestRequest(const std::string& questID)
    : ClientRequestWithResponseHandler(std::string(QuestCommands::VIEW_QUEST), QuestPayload(questID)) {}

void ViewQuestRequest::HandleSuccessfulResponse(const VarnObject& payload) {
    OnQuestUpdatesReceived.Raise(ReadStates(payload));
    OnViewQuest.Raise();
}

}  // namespace corvel

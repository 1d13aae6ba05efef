#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "data/quests/QuestRecords.h"
#include "engine/core/Event.h"
#include "foundation/util/OrderedMap.h"

namespace corvel {

struct QuestCommands {
    static constexpr std::string_view UPDATE_QUESTS = "update_quests";
    static constexpr std::string_view LOOT_QUEST = "loot_quest";
    static constexpr std::string_view VIEW_QUEST = "view_quest";
};

using QuestStates = std::vector<QuestStateData>;

/// "update_quests": the batch, one member per quest with its actions in queue order. The answer's
/// unlocked provinces and territories are stored in the root.
class UpdateQuestsRequest final : public ClientRequestWithResponseHandler {
public:
    using Batch = OrderedMap<std::string, std::vector<std::shared_ptr<IQuestActionData>>>;

    explicit UpdateQuestsRequest(const Batch& toUpdate);
    static std::shared_ptr<VarnObject> AssembleRequestPayloadVarn(const Batch& toUpdate);
    /// The batch's JSON: {"questID": [tagged actions...], ...}.
    static std::string BatchJson(const Batch& toUpdate);

    engine::Event<const QuestStates&> OnQuestUpdatesReceived;
    engine::Event<> OnUpdateQuests;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "loot_quest": takes an ended quest's rewards into the inventory.
class LootQuestRequest final : public ClientRequestWithResponseHandler {
public:
    explicit LootQuestRequest(const std::string& questID);

    engine::Event<const QuestStates&> OnQuestUpdatesReceived;
    engine::Event<const QuestStates&, const std::vector<ItemQtyRef>&> OnQuestLooted;
    engine::Event<> OnLootQuest;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "view_quest": marks a quest seen.
class ViewQuestRequest final : public ClientRequestWithResponseHandler {
public:
    explicit ViewQuestRequest(const std::string& questID);

    engine::Event<const QuestStates&> OnQuestUpdatesReceived;
    engine::Event<> OnViewQuest;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

}  // namespace corvel

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "data/quests/QuestRecords.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "foundation/scene/Singleton.h"
#include "foundation/util/DateTime.h"
#include "foundation/util/OrderedMap.h"

namespace corvel {

class CollectItemQuestListener;
class CompleteBattleQuestListener;
class ConversationQuestListener;
class GoToPageQuestListener;
class InstanceCompleteQuestListener;
class KillCompletionQuestListener;
class PurchaseQuestListener;
class Quest;
class QuestStorage;
class StartupQuestListener;
class UnlockOnQuestListener;

/// The quest engine. Listeners queue the game's events as actions; a second after the first of them the
/// actions that some quest's current condition takes leave in one "update_quests", and the server's
/// answer moves the quests. A quest that ends is looted, behind its reward window when it has rewards.
/// No batch leaves while a quest request is unanswered.
class QuestController final : public std::enable_shared_from_this<QuestController> {
public:
    using Actions = std::vector<std::shared_ptr<IQuestActionData>>;
    using Reason = ClientRequestWithResponseHandler::Reason;

    /// Builds the storage and the listeners and listens for the start bundle's quests.
    static std::shared_ptr<QuestController> Create(bool useQuestControllerTimer);
    ~QuestController();

    /// The controller of the root object; none before one is installed.
    static std::shared_ptr<QuestController> Current();

    /// A new start bundle: the counts of the requests of an earlier session are forgotten, since their
    /// answers will never come, and the storage is filled anew.
    void SetupQuestStorage(const std::vector<QuestStateData>& stateDatas);
    void AddPendingQuestActions(Actions actions);
    bool HasQuestActionsPending() const { return !pendingQuestActions.empty(); }
    bool IsWaitingOnServer() const { return _serverRequestsPending > 0; }
    std::int32_t ServerRequestsPending() const { return _serverRequestsPending; }
    /// Matches the pending actions against every quest before Ended and sends what matched.
    void FireOffRequests();
    void LootQuest(const std::string& questID);
    /// Loots an ended quest: behind the reward window when it has rewards, at once otherwise.
    void ShowCompleted(const std::shared_ptr<Quest>& quest, bool storageIsPopulating);

    QuestStorage& questStorage() const { return *storage; }
    const Actions& PendingQuestActions() const { return pendingQuestActions; }

    engine::Event<> OnUpdateQuests;
    engine::Event<std::int16_t, const Reason&> OnUpdateQuestsError;
    engine::Event<const std::vector<QuestStateData>&> OnQuestUpdatesReceived;

    std::shared_ptr<StartupQuestListener> startupQuestListener;
    std::shared_ptr<PurchaseQuestListener> purchaseQuestListener;
    std::shared_ptr<CompleteBattleQuestListener> completeBattleQuestListener;
    std::shared_ptr<KillCompletionQuestListener> killCompletionQuestListener;
    std::shared_ptr<ConversationQuestListener> conversationQuestListener;
    std::shared_ptr<InstanceCompleteQuestListener> instanceCompleteQuestListener;
    std::shared_ptr<UnlockOnQuestListener> unlockOnQuestListener;
    std::shared_ptr<CollectItemQuestListener> collectItemQuestListener;
    std::shared_ptr<GoToPageQuestListener> goToPageQuestListener;

private:
    QuestController() = default;
    void Init(bool useQuestControllerTimer);
    /// Counts a quest request until its answer; an answer of an earlier session is not counted back.
    void Track(ClientRequestWithResponseHandler& request);

    std::shared_ptr<QuestStorage> storage;
    Actions pendingQuestActions;
    OrderedMap<std::string, Actions> toUpdate;
    std::int32_t _serverRequestsPending = 0;
    std::int32_t session = 0;
    engine::Lifetime token;
};

/// Sends the pending quest actions one second of server time after the first of them.
class QuestControllerTimer final : public Singleton<QuestControllerTimer> {
public:
    static constexpr double DELAY_IN_SECONDS = 1.0;

protected:
    void Update() override;

private:
    std::optional<DateTime> delayStartTime;
};

}  // namespace corvel

/*
 * Collects quest actions from the listeners, matches them against the quests' current conditions
 * and sends the matches to the server in one batch. Create wires up the storage, the listeners and
 * the timer; SetupQuestStorage then starts a session with the server's states. The timer calls
 * FireOffRequests after a delay, and Track counts unanswered requests so that batches do not
 * overlap. When the storage reports a quest as Ended, ShowCompleted leads to its loot request.
 */
#include "quests/QuestController.h"

#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/server/ServerResponseHandler.h"
#include "data/codex/Codex.h"
#include "data/time/ServerTime.h"
#include "quests/Quest.h"
#include "quests/QuestListeners.h"
#include "quests/QuestRequests.h"
#include "quests/QuestStorage.h"
#include "quests/QuestViews.h"
#include "quests/dialogue/ConversationState.h"

namespace corvel {

std::shared_ptr<QuestController> QuestController::Create(bool useQuestControllerTimer) {
    // The constructor is private, so make_shared cannot be used. Init runs as a separate step
    // because shared_from_this needs the owning pointer to exist.
    std::shared_ptr<QuestController> controller(new QuestController());
    controller->Init(useQuestControllerTimer);
    return controller;
}

// The command table's handler is bound to the controller's lifetime, so it lapses with the controller.
QuestController::~QuestController() = default;

std::shared_ptr<QuestController> QuestController::Current() {
    return Corvel2::Instance().Part<QuestController>();
}

void QuestController::Init(bool useQuestControllerTimer) {
    // The controller owns the storage and the listeners; strong pointers back to it would form a
    // cycle and keep all of them alive.
    const std::weak_ptr<QuestController> self = shared_from_this();
    storage = std::make_shared<QuestStorage>(self);
    startupQuestListener = std::make_shared<StartupQuestListener>(self);
    purchaseQuestListener = std::make_shared<PurchaseQuestListener>(self);
    completeBattleQuestListener = std::make_shared<CompleteBattleQuestListener>(self);
    killCompletionQuestListener = std::make_shared<KillCompletionQuestListener>(self);
    conversationQuestListener = std::make_shared<ConversationQuestListener>(self);
    instanceCompleteQuestListener = std::make_shared<InstanceCompleteQuestListener>(self);
    unlockOnQuestListener = std::make_shared<UnlockOnQuestListener>(self);
    collectItemQuestListener = std::make_shared<CollectItemQuestListener>(self);
    goToPageQuestListener = std::make_shared<GoToPageQuestListener>(self);

    storage->OnQuestPhaseChanged.Add(this, &QuestController::ShowCompleted);
    if (auto* table = Server::Response())
        table->OnGetQuests.Add(token, [self](const std::vector<QuestStateData>& states) {
            if (const auto controller = self.lock()) controller->SetupQuestStorage(states);
        });
    if (useQuestControllerTimer) QuestControllerTimer::Initialize();
}

void QuestController::SetupQuestStorage(const std::vector<QuestStateData>& stateDatas) {
    // Example: two requests are open in session 3. Now the session is 4 and the count 0; a late
    // answer carries 3 and is ignored, where it would otherwise push the count to -1. Actions
    // still pending are kept for the new session's quests.
    ++session;
    _serverRequestsPending = 0;
    toUpdate.clear();
    unlockOnQuestListener->Cleanup(*storage);
    // Subscribed before Populate, so that phase changes raised during the filling reach the
    // listener too.
    unlockOnQuestListener->Setup(*storage);
    storage->Populate(Codex::QuestBook().GetBookReadOnly(), stateDatas);
}

void QuestController::AddPendingQuestActions(Actions actions) {
    // Null entries are dropped here, which lets FireOffRequests dereference every pending action.
    for (auto& action : actions)
        if (action) pendingQuestActions.push_back(std::move(action));
}

void QuestController::Track(ClientRequestWithResponseHandler& request) {
    ++_serverRequestsPending;
    const std::weak_ptr<QuestController> self = weak_from_this();
    // The session number is captured by value at sending time, to be compared with the current one
    // when the answer arrives.
    request.OnAnyResponse.Add(token, [self, sent = session] {
        const auto controller = self.lock();
        if (controller && controller->session == sent) --controller->_serverRequestsPending;
    });
}

void QuestController::FireOffRequests() {
    // The actions stay queued in this case and go into a later batch.
    if (_serverRequestsPending > 0) return;
    const auto actions = std::move(pendingQuestActions);
    // A moved-from vector has an unspecified content, so it is cleared explicitly. Actions that
    // match no quest below are dropped for good, not put back.
    pendingQuestActions.clear();
    const auto open = storage->ByPhases({QuestProgressionPhase::Locked, QuestProgressionPhase::Unlocked,
                                         QuestProgressionPhase::Started, QuestProgressionPhase::Completed});
    for (const auto& action : actions) {
        for (const auto& quest : open) {
            // There is no early exit after a match, so each current model gets to count the
            // action.
            for (const auto& model : quest->GetCurrentPhaseProgressions()) {
                // Asking may change the model: the counting ones count the action in.
                if (model->ProgressAffectedBy(*action)) toUpdate[quest->QuestID].push_back(action);
            }
        }
    }
    if (toUpdate.empty()) return;

    auto request = std::make_shared<UpdateQuestsRequest>(toUpdate);
    toUpdate.clear();
    // Counted before sending, so the count is already up whenever the answer comes.
    Track(*request);
    // The handlers of this moment hear the answer; later subscribers wait for the next one.
    request->OnQuestUpdatesReceived.AddAll(OnQuestUpdatesReceived);
    request->OnUpdateQuests.AddAll(OnUpdateQuests);
    request->OnError.AddAll(OnUpdateQuestsError);
    if (auto* server = Server::Instance()) server->SendRequest(request);
}

// Does not wait for other requests, but is counted like them and so holds back the next batch
// until it is answered.
void QuestController::LootQuest(const std::string& questID) {
    auto request = std::make_shared<LootQuestRequest>(questID);
    Track(*request);
    request->OnQuestUpdatesReceived.AddAll(OnQuestUpdatesReceived);
    if (auto* server = Server::Instance()) server->SendRequest(request);
}

void QuestController::ShowCompleted(const std::shared_ptr<Quest>& quest, bool) {
    // Tests for exactly Ended, so the later change to Looted does not ask for the loot a second
    // time.
    if (quest->Phase != QuestProgressionPhase::Ended) return;
    if (!quest->getRewards().empty())
        QuestViews::Current().ShowQuestLoot(quest);
    else
        LootQuest(quest->QuestID);
}

// An empty delayStartTime means idle; the first update that sees pending actions starts the delay.
void QuestControllerTimer::Update() {
    const auto controller = Corvel2::InstanceExists() ? Corvel2::Instance().Part<QuestController>() : nullptr;
    if (!controller) return;
    if (delayStartTime) {
        // Both sides of the comparison below are in ticks, so the seconds are converted first.
        const auto delay = static_cast<std::int64_t>(DELAY_IN_SECONDS * DateTime::TICKS_PER_SECOND);
        if ((ServerTime::Now() - *delayStartTime).count() < delay) return;
        if (!controller->IsWaitingOnServer()) controller->FireOffRequests();
        // Reset even when a request was still open: the actions are then still pending, so the
        // next update starts a new delay and tries again.
        delayStartTime.reset();
    } else if (controller->HasQuestActionsPending()) {
        delayStartTime = ServerTime::Now();
    }
}

}  // namespace corvel

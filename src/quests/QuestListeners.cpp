/*
 * Translates events from battles, the inventory, instances, the connection and the quest storage
 * into quest actions and queues them with the controller. The listeners with a Setup subscribe
 * there under their following token, and renewing that token ends the subscription. A handler
 * builds its action and normally leaves the sending to the controller's timer. The controller is
 * held weakly, so an event that arrives after it is gone has no effect.
 */
#include "quests/QuestListeners.h"

#include "battle/core/Battle.h"
#include "client/server/ServerConnectionFlow.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/Item.h"
#include "quests/Quest.h"
#include "quests/QuestController.h"
#include "quests/QuestStorage.h"
#include "quests/dialogue/ConversationState.h"
#include "world/controllers/SoloInstanceController.h"
#include "world/model/InstanceRun.h"

namespace corvel {

namespace {

// Wraps a concrete action in the list of base pointers that the controller takes.
template <class T>
std::vector<std::shared_ptr<IQuestActionData>> One(std::shared_ptr<T> action) {
    return {std::move(action)};
}

}  // namespace

template <class T>
void BaseQuestListener<T>::Send(std::vector<std::shared_ptr<IQuestActionData>> actions) {
    // Locking keeps the controller alive for the length of the call; if it no longer exists, the
    // actions are dropped.
    if (const auto owner = controller.lock()) owner->AddPendingQuestActions(std::move(actions));
}

// Send is defined in this source file, so the template has to be instantiated here for each source
// type. A listener on a new type needs its own line, or linking fails where Send is used from
// elsewhere.
template class BaseQuestListener<ServerConnectionFlow>;
template class BaseQuestListener<Battle>;
template class BaseQuestListener<QuestStorage>;
template class BaseQuestListener<Inventory>;
template class BaseQuestListener<SoloInstanceController>;
template class BaseQuestListener<ConversationState>;

void StartupQuestListener::Setup(ServerConnectionFlow& flow) {
    // Renewed before subscribing, so a repeated Setup replaces the earlier subscription instead of
    // hearing each event twice.
    following.Renew();
    flow.OnServerConnectionComplete.Add(this, &StartupQuestListener::OnServerConnectionComplete, following);
}

void StartupQuestListener::Cleanup(ServerConnectionFlow& flow) {
    // Renewing the token is the whole cleanup; the flow itself is not touched.
    following.Renew();
}

void StartupQuestListener::OnServerConnectionComplete(bool) {
    // Queued whether the flow succeeded or not: the next bundle's quests take it either way.
    Send(One(std::make_shared<StartupQuestActionData>()));
}

void PurchaseQuestListener::OnPurchaseSuccessful(const std::string& packageID) {
    // The package id is the only detail passed on; matching it to a quest is left to the progress
    // models.
    auto action = std::make_shared<PurchaseQuestActionData>();
    action->packageID = packageID;
    if (const auto owner = controller.lock()) owner->AddPendingQuestActions(One(std::move(action)));
}

void BattleWonQuestListener::Setup(Battle& battle) {
    following.Renew();
    battle.OnBattleWon.Add(this, &BattleWonQuestListener::OnBattleWon, following);
}

void BattleWonQuestListener::Cleanup(Battle& battle) {
    following.Renew();
}

// The battle must not be null, as it is dereferenced for Setup. Since Setup renews the token,
// following a new battle also stops listening to the previous one.
void BattleWonQuestListener::Follow(const std::shared_ptr<Battle>& battle) {
    _currentBattle = battle;
    Setup(*battle);
}

void BattleWonQuestListener::OnBattleWon(const std::vector<ItemQtyRef>&, const std::vector<ItemQtyRef>&) {
    // The battle is held weakly, so nothing is sent if it is already gone. ActionFor is where the
    // two battle listeners differ: one reports the battle, the other also its enemies.
    if (const auto battle = _currentBattle.lock()) Send({ActionFor(*battle)});
}

std::shared_ptr<IQuestActionData> CompleteBattleQuestListener::ActionFor(const Battle& battle) const {
    auto action = std::make_shared<CompleteBattleQuestActionData>();
    // A battle without an id still produces an action, with an empty battleID.
    action->battleID = battle.BattleID().value_or(std::string());
    return action;
}

std::shared_ptr<IQuestActionData> KillCompletionQuestListener::ActionFor(const Battle& battle) const {
    auto action = std::make_shared<KillCompletionQuestActionData>();
    action->battleID = battle.BattleID().value_or(std::string());
    // The enemies are recorded now, so that the action can be matched later without the battle.
    action->fighterTemplateIDs = battle.GetEnemyTemplateIDs();
    return action;
}

void InstanceCompleteQuestListener::Setup(SoloInstanceController& instances) {
    following.Renew();
    instances.onInstanceCompleteQuest.Add(this, &InstanceCompleteQuestListener::OnInstanceCompleteQuest,
                                          following);
}

void InstanceCompleteQuestListener::Cleanup(SoloInstanceController& instances) {
    following.Renew();
}

void InstanceCompleteQuestListener::OnInstanceCompleteQuest(const std::string& instanceID,
                                                            const std::shared_ptr<InstanceRun>& run) {
    auto action = std::make_shared<InstanceCompleteQuestActionData>();
    action->instanceID = instanceID;
    // Without a run the action is still sent, just with no completed nodes.
    if (run) {
        const auto& completed = run->GetCompletedNodes();
        // Copied into the action, which may wait in the queue while the run changes or goes away.
        action->completedNodeIDs.assign(completed.begin(), completed.end());
    }
    Send(One(std::move(action)));
}

void UnlockOnQuestListener::Setup(QuestStorage& storage) {
    // The controller calls Cleanup and Setup for every new session on the same storage, so the old
    // subscription has to end here.
    following.Renew();
    storage.OnQuestPhaseChanged.Add(this, &UnlockOnQuestListener::OnQuestPhaseChanged, following);
}

void UnlockOnQuestListener::Cleanup(QuestStorage& storage) {
    following.Renew();
}

void UnlockOnQuestListener::OnQuestPhaseChanged(const std::shared_ptr<Quest>& quest, bool) {
    // Holds for Ended and for the phases after it, so a quest reported first as Ended and later as
    // Looted queues an action each time.
    if (!QuestProgressionPhase_EXT::isOrIsAfter(quest->Phase, QuestProgressionPhase::Ended)) return;
    auto action = std::make_shared<UnlockOnQuestActionData>();
    action->questID = quest->QuestID;
    Send(One(std::move(action)));
}

void CollectItemQuestListener::Setup(Inventory& inventory) {
    following.Renew();
    inventory.OnItemUpdated.Add(this, &CollectItemQuestListener::OnItemUpdated, following);
}

void CollectItemQuestListener::Cleanup(Inventory& inventory) {
    following.Renew();
}

void CollectItemQuestListener::OnItemUpdated(const std::shared_ptr<Item>& item) {
    // An update may come without an item, and then there is nothing to report.
    if (!item) return;
    auto action = std::make_shared<CollectItemQuestActionData>();
    // Takes the quantity the item reports at this moment, not a difference from before the update.
    action->itemQtyRef = ItemQtyRef(item->ItemRef(), item->Quantity());
    Send(One(std::move(action)));
}

void GoToPageQuestListener::OnGoToPageQuest(const std::string& pageID) {
    const auto owner = controller.lock();
    if (!owner) return;
    auto action = std::make_shared<GoToPageQuestActionData>();
    action->pageID = pageID;
    owner->AddPendingQuestActions(One(std::move(action)));
    // Skips the timer's delay: this action and everything queued before it are matched at once.
    // While a request is open the action stays pending, and the timer picks it up later.
    if (!owner->IsWaitingOnServer()) owner->FireOffRequests();
}

}  // namespace corvel

/*
 * Remembers which NPCs the player has talked to and turns talks, accepts and turn-ins into quest
 * actions. ConversationState checks the request and raises an event; ConversationQuestListener,
 * attached by SetData through the quest controller, builds the matching action and passes it to
 * Send. The listener follows one state at a time through a weak pointer, and its three
 * subscriptions share one lifetime.
 */
#include "quests/dialogue/ConversationState.h"

#include <typeinfo>

#include "client/server/Server.h"
#include "client/server/ServerRequestHandler.h"
#include "data/quests/NPCRecords.h"
#include "quests/Quest.h"
#include "quests/QuestController.h"
#include "quests/QuestProgress.h"
#include "quests/QuestStorage.h"

namespace corvel {

namespace {

/// The quest when it is in the phase and its first model there is of the kind.
template <class Model>
bool FirstModelIs(const std::string& questID, QuestProgressionPhase phase) {
    const auto controller = QuestController::Current();
    const auto quest = controller ? controller->questStorage().ByID(questID) : nullptr;
    if (!quest || quest->Phase != phase) return false;
    const auto models = quest->GetCurrentPhaseProgressions();
    if (models.empty() || !models.front()) return false;
    const IQuestProgress& first = *models.front();
    // typeid compares the exact class, so a model of a class derived from Model does not match.
    return typeid(first) == typeid(Model);
}

}  // namespace

void ConversationState::SetData(const ConversationStateData& state) {
    // Replacing the set raises no OnTalkToNPC, so NPCs loaded here produce no quest actions.
    npcsTalkedTo = std::set<std::string>(state.npcsTalkedTo.begin(), state.npcsTalkedTo.end());
    if (const auto controller = QuestController::Current())
        controller->conversationQuestListener->Setup(*this);
}

void ConversationState::TalkToNPC(const std::string& npcID) {
    // A new NPC is not inserted here. Until TrackTalkedToNPC runs for it, another talk asks the
    // server again.
    if (HasTalkedToNPC(npcID)) return TrackTalkedToNPC(npcID);
    if (auto* requests = Server::Request()) requests->TrackTalkingToNPC(npcID);
}

void ConversationState::TrackTalkedToNPC(const std::string& npcID) {
    npcsTalkedTo.insert(npcID);
    OnTalkToNPC.Raise(npcID);
}

bool ConversationState::AcceptQuestFromNPC(const std::string& npcID, const std::string& questID) {
    if (!FirstModelIs<AcceptQuestFromNPCProgress>(questID, QuestProgressionPhase::Unlocked)) return false;
    OnAcceptQuestFromNPC.Raise(npcID, questID);
    return true;
}

bool ConversationState::FinishQuestWithNPC(const std::string& npcID, const std::string& questID) {
    if (!FirstModelIs<EndQuestNPCProgress>(questID, QuestProgressionPhase::Completed)) return false;
    OnFinishQuestWithNPC.Raise(npcID, questID);
    return true;
}

void ConversationQuestListener::Setup(ConversationState& state) {
    const auto followed = _convState.lock();
    // Setup runs with every SetData. Without this return, the same state would be detached and
    // attached again each time.
    if (followed.get() == &state) return;
    if (followed) Cleanup(*followed);
    // The state must be owned by a shared_ptr; otherwise this pointer stays empty and a later
    // Setup cannot recognise the state.
    _convState = state.weak_from_this();
    state.OnTalkToNPC.Add(this, &ConversationQuestListener::OnTalkToNPC, following);
    state.OnAcceptQuestFromNPC.Add(this, &ConversationQuestListener::OnAcceptQuestFromNPC, following);
    state.OnFinishQuestWithNPC.Add(this, &ConversationQuestListener::OnFinishQuestWithNPC, following);
}

void ConversationQuestListener::Cleanup(ConversationState&) {
    // Always the state followed so far.
    const auto followed = _convState.lock();
    // The local shared pointer keeps the state alive until its subscriptions have ended below.
    _convState.reset();
    following.Renew();
}

void ConversationQuestListener::OnTalkToNPC(const std::string& npcID) {
    auto action = std::make_shared<TalkToNPCQuestActionData>();
    action->npcID = npcID;
    Send({std::move(action)});
}

void ConversationQuestListener::OnAcceptQuestFromNPC(const std::string& npcID, const std::string& questID) {
    auto action = std::make_shared<AcceptQuestFromNPCQuestActionData>();
    action->npcID = npcID;
    action->questID = questID;
    // Sent before the trigger, so the requests fired there can carry this action.
    Send({std::move(action)});
    TriggerServerCall();
}

void ConversationQuestListener::OnFinishQuestWithNPC(const std::string& npcID, const std::string& questID) {
    auto action = std::make_shared<EndQuestWithNPCQuestActionData>();
    action->npcID = npcID;
    action->questID = questID;
    Send({std::move(action)});
    TriggerServerCall();
}

void ConversationQuestListener::TriggerServerCall() {
    const auto controller = Controller();
    if (controller && !controller->IsWaitingOnServer()) controller->FireOffRequests();
}

}  // namespace corvel

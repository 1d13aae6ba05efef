/*
 * Keeps the quests in two containers, a map for lookup by id and a list for book order, and
 * applies incoming states to them. Populate rebuilds both, then subscribes to the controller's
 * replies, which from then on reach Update directly. A phase change found there is raised to
 * listeners and, outside the first fill, also tracked.
 */
#include "quests/QuestStorage.h"

#include <algorithm>
#include <stdexcept>

#include "client/tracking/TrackingController.h"
#include "quests/Quest.h"
#include "quests/QuestController.h"

namespace corvel {

void QuestStorage::Populate(const std::vector<std::shared_ptr<QuestContentData>>& questContents,
                            const std::vector<QuestStateData>& questStates) {
    // This also drops the subscription, so no reply reaches a half-built storage.
    Clear();
    for (const auto& content : questContents) {
        if (!content) continue;
        auto quest = Quest::Create(content);
        // The list is extended only after the map has accepted the id, which keeps both holding
        // the same quests.
        if (!quests.emplace(quest->QuestID, quest).second)
            throw std::runtime_error("Two quests share the id " + quest->QuestID + ".");
        ordered.push_back(std::move(quest));
    }
    Subscribe();
    Update(questStates, true);
}

void QuestStorage::Update(const std::vector<QuestStateData>& questStates, bool storageIsPopulating) {
    for (const auto& state : questStates) {
        const auto quest = ByID(state.questID);
        // A state for a quest that the content does not have is skipped.
        if (!quest) continue;
        const auto before = quest->Phase;
        quest->SetState(state);
        // The state has been applied by now. One that changes only progress within a phase raises
        // no event and is not tracked.
        if (quest->Phase == before) continue;
        OnQuestPhaseChanged.Raise(quest, storageIsPopulating);
        if (!storageIsPopulating)
            if (auto* tracking = TrackingController::Instance()) tracking->TrackQuestInteraction(state);
    }
}

void QuestStorage::Clear() {
    Unsubscribe();
    quests.clear();
    ordered.clear();
}

void QuestStorage::Subscribe() {
    const auto owner = controller.lock();
    if (!owner) return;
    // Removing first keeps a repeated call from registering twice, which would apply a reply two
    // times.
    Unsubscribe();
    // The cast picks the one-argument overload, which passes false for populating. Unsubscribe
    // must name the same one.
    owner->OnQuestUpdatesReceived.Add(
        this, static_cast<void (QuestStorage::*)(const std::vector<QuestStateData>&)>(&QuestStorage::Update));
}

void QuestStorage::Unsubscribe() {
    if (const auto owner = controller.lock())
        owner->OnQuestUpdatesReceived.Remove(
            this,
            static_cast<void (QuestStorage::*)(const std::vector<QuestStateData>&)>(&QuestStorage::Update));
}

std::shared_ptr<Quest> QuestStorage::ByID(const std::string& questID) const {
    const auto it = quests.find(questID);
    return it == quests.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Quest>> QuestStorage::ByPhase(QuestProgressionPhase phase) const {
    return ByPhases({phase});
}

std::vector<std::shared_ptr<Quest>> QuestStorage::ByPhases(
    std::initializer_list<QuestProgressionPhase> phases) const {
    std::vector<std::shared_ptr<Quest>> found;
    // A quest appears once even if its phase is listed twice, and the result does not follow later
    // phase changes.
    for (const auto& quest : ordered)
        if (std::ranges::find(phases, quest->Phase) != phases.end()) found.push_back(quest);
    return found;
}

}  // namespace corvel

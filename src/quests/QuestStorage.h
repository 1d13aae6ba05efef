#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/quests/QuestRecords.h"
#include "engine/core/Event.h"

namespace corvel {

class Quest;
class QuestController;

/// Every quest of the content, by id and by phase, in the book's order.
class QuestStorage final : public std::enable_shared_from_this<QuestStorage> {
public:
    explicit QuestStorage(std::weak_ptr<QuestController> controller) : controller(std::move(controller)) {}

    /// Starts over: one Locked quest per content record, then the states applied with the populating
    /// flag. The storage hears the controller's replies before any state is applied, so that a quest
    /// looted during the fill is applied too. Throws std::runtime_error for a second record of one id.
    void Populate(const std::vector<std::shared_ptr<QuestContentData>>& questContents,
                  const std::vector<QuestStateData>& questStates);
    void Update(const std::vector<QuestStateData>& questStates) { Update(questStates, false); }
    void Update(const std::vector<QuestStateData>& questStates, bool storageIsPopulating);
    void Clear();

    std::shared_ptr<Quest> ByID(const std::string& questID) const;
    /// The quests in the phase, in book order.
    std::vector<std::shared_ptr<Quest>> ByPhase(QuestProgressionPhase phase) const;
    /// The quests in any of the phases, in book order.
    std::vector<std::shared_ptr<Quest>> ByPhases(std::initializer_list<QuestProgressionPhase> phases) const;
    const std::vector<std::shared_ptr<Quest>>& All() const { return ordered; }

    engine::Event<const std::shared_ptr<Quest>&, bool> OnQuestPhaseChanged;

private:
    void Subscribe();
    void Unsubscribe();

    std::weak_ptr<QuestController> controller;
    std::unordered_map<std::string, std::shared_ptr<Quest>> quests;
    /// Book order, so that lists and batches come out the same every run.
    std::vector<std::shared_ptr<Quest>> ordered;
};

}  // namespace corvel

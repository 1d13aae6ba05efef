#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ClientFixture.h"
#include "quests/QuestViews.h"
#include "quests/tutorial/TutorialController.h"

namespace corvel::testing {

/// Records what the quest rules show.
class RecordedQuestViews final : public QuestViews {
public:
    void ShowQuestLoot(const std::shared_ptr<Quest>& quest) override;
    void ShowTerritoryUnlocked(const std::string& territoryID) override { toasts.push_back(territoryID); }
    void ShowDailyLogin(const std::vector<std::shared_ptr<DailyLoginRewards>>& calendar,
                        const std::vector<ItemQtyRef>& daily, const std::vector<ItemQtyRef>& events) override;

    std::vector<std::string> lootWindows;
    std::vector<std::string> toasts;
    std::vector<std::string> dailyWindows;
};

/// Records the guided steps started and the pop-ups shown.
class RecordedTutorialViews final : public TutorialViews {
public:
    void StartGuidedStep(GuidedTutorialType step) override { steps.push_back(step); }
    engine::Task<> ShowTriggeredTutorial(TriggeredTutorialType kind) override {
        popups.push_back(kind);
        return {};
    }

    std::vector<GuidedTutorialType> steps;
    std::vector<TriggeredTutorialType> popups;
};

/// A client with the quests registered, logged in to the fake server, with a clock that is known.
class QuestTest : public ClientTest {
protected:
    QuestTest();

    /// Fills the quest book from a JSON array of quest records.
    static void LoadQuests(std::string_view json);
    /// Hands the quest states to the command table as the start bundle's "get_quests" part.
    void StartBundleQuests(std::string_view statesJson);
    /// Answers the request in flight, which must be of the command.
    void Answer(std::string_view command, std::shared_ptr<VarnObject> payload);
    /// The commands posted after the log-in, in order.
    std::vector<std::string> Commands() const;
    /// The payload of the last post.
    VarnObject LastPayload() const;
    /// Steps frames for the seconds of game time.
    void Run(double seconds);

    std::shared_ptr<RecordedQuestViews> questViews = std::make_shared<RecordedQuestViews>();
    std::shared_ptr<RecordedTutorialViews> tutorialViews = std::make_shared<RecordedTutorialViews>();
};

/// A payload with the JSON text under the key.
std::shared_ptr<VarnObject> JsonPayload(std::string_view key, std::string json);
/// One state record: {"questID":..., "phase":...} with optional extra members.
std::string State(std::string_view questID, int phase, std::string_view extra = "");

}  // namespace corvel::testing

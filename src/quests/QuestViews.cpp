/*
 * Keeps the quest views in a service slot of the application and hands them out by reference.
 * Current fills an empty slot with the logging fallback, while Install overwrites whatever is
 * there, so installing null brings the fallback back at the next Current.
 */
#include "quests/QuestViews.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "quests/Quest.h"

namespace corvel {

namespace {

class LoggedQuestViews final : public QuestViews {
public:
    void ShowQuestLoot(const std::shared_ptr<Quest>& quest) override {
        engine::Log::Info("Quest ended: {}", quest ? quest->QuestID : std::string());
    }
    void ShowTerritoryUnlocked(const std::string& territoryID) override {
        engine::Log::Info("Territory unlocked: {}", territoryID);
    }
    void ShowDailyLogin(const std::vector<std::shared_ptr<DailyLoginRewards>>&,
                        const std::vector<ItemQtyRef>&, const std::vector<ItemQtyRef>&) override {
        engine::Log::Info("Daily login rewards received");
    }
};

struct QuestViewsSlot {
    std::shared_ptr<QuestViews> views;
};

}  // namespace

QuestViews& QuestViews::Current() {
    auto& slot = engine::Application::Current().Service<QuestViewsSlot>();
    if (!slot.views) slot.views = std::make_shared<LoggedQuestViews>();
    return *slot.views;
}

void QuestViews::Install(engine::Application& app, std::shared_ptr<QuestViews> views) {
    // The slot may hold the last owner of the old views, so callers fetch Current for each use.
    app.Service<QuestViewsSlot>().views = std::move(views);
}

}  // namespace corvel

/*
 * Turns the quest rules' requests into windows and toasts. Both windows go through the same offer
 * check with their arguments passed on unchanged, while the territory toast goes straight to the
 * toast controller.
 */
#include "app/views/AppQuestViews.h"

#include <memory>

#include "data/items/ItemQtyRef.h"
#include "engine/core/Log.h"
#include "quests/daily/DailyLogin.h"
#include "ui/toasts/ToastController.h"
#include "ui/toasts/ToastData.h"

namespace corvel {

void AppQuestViews::ShowQuestLoot(const std::shared_ptr<Quest>& quest) {
    Windows::OpenIfOffered(QuestWindows::QUEST_LOOT, quest);
}

void AppQuestViews::ShowTerritoryUnlocked(const std::string& territoryID) {
    auto* toasts = ToastController::Instance();
    // Without a controller the announcement is dropped, not kept for later; the warning is its
    // only trace.
    if (!toasts) {
        engine::Log::Warning("No toast controller is up to announce the territory {}", territoryID);
        return;
    }
    toasts->ShowToast(std::make_shared<UnlockTerritoryToastData>(territoryID));
}

void AppQuestViews::ShowDailyLogin(const std::vector<std::shared_ptr<DailyLoginRewards>>& calendar,
                                   const std::vector<ItemQtyRef>& dailyRewards,
                                   const std::vector<ItemQtyRef>& eventRewards) {
    Windows::OpenIfOffered(QuestWindows::DAILY_LOGIN, calendar, dailyRewards, eventRewards);
}

}  // namespace corvel

#include "app/views/AppQuestViews.h"

#include <memory>

#include "engine/core/Log.h"
#include "screens/ScreenLinks.h"
#include "ui/toasts/ToastController.h"
#include "ui/toasts/ToastData.h"

namespace corvel {

void AppQuestViews::ShowQuestLoot(const std::shared_ptr<Quest>&) {
    ScreenLinks::LogUnavailable("quest reward window");
}

void AppQuestViews::ShowTerritoryUnlocked(const std::string& territoryID) {
    auto* toasts = ToastController::Instance();
    if (!toasts) {
        engine::Log::Warning("No toast controller is up to announce the territory {}", territoryID);
        return;
    }
    toasts->ShowToast(std::make_shared<UnlockTerritoryToastData>(territoryID));
}

void AppQuestViews::ShowDailyLogin(const std::vector<std::shared_ptr<DailyLoginRewards>>&,
                                   const std::vector<ItemQtyRef>&, const std::vector<ItemQtyRef>&) {
    ScreenLinks::LogUnavailable("daily login window");
}

}  // namespace corvel

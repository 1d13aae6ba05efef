#pragma once

#include "quests/QuestViews.h"

namespace corvel {

/// Shows what the quest rules ask for: the toast of an unlocked territory, and the quest's reward window
/// and the daily-login window once they are built.
class AppQuestViews final : public QuestViews {
public:
    void ShowQuestLoot(const std::shared_ptr<Quest>& quest) override;
    void ShowTerritoryUnlocked(const std::string& territoryID) override;
    void ShowDailyLogin(const std::vector<std::shared_ptr<DailyLoginRewards>>& calendar,
                        const std::vector<ItemQtyRef>& dailyRewards,
                        const std::vector<ItemQtyRef>& eventRewards) override;
};

}  // namespace corvel

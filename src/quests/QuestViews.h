#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/Windows.h"

namespace corvel {

namespace engine {
class Application;
}

class ItemQtyRef;
class LoginRewards;
class DailyLoginRewards;
class Quest;

/// What the quest rules need shown. The app implements it with its windows; until it does, each call is
/// written to the log.
class QuestViews {
public:
    virtual ~QuestViews() = default;

    /// The reward window of an ended quest; its accept button loots the quest.
    virtual void ShowQuestLoot(const std::shared_ptr<Quest>& quest) = 0;
    /// The toast of a newly unlocked territory.
    virtual void ShowTerritoryUnlocked(const std::string& territoryID) = 0;
    /// The daily-login window: the calendar to show and what was received; an absent list is empty.
    virtual void ShowDailyLogin(const std::vector<std::shared_ptr<DailyLoginRewards>>& calendar,
                                const std::vector<ItemQtyRef>& dailyRewards,
                                const std::vector<ItemQtyRef>& eventRewards) = 0;

    static QuestViews& Current();
    static void Install(engine::Application& app, std::shared_ptr<QuestViews> views);
};

/// The windows that the quest rules open; the game opens them by itself, so until they are built they are
/// only logged.
namespace QuestWindows {
inline constexpr WindowKey<std::shared_ptr<Quest>> QUEST_LOOT{"quest reward window"};
inline constexpr WindowKey<std::vector<std::shared_ptr<DailyLoginRewards>>, std::vector<ItemQtyRef>,
                           std::vector<ItemQtyRef>>
    DAILY_LOGIN{"daily login window"};
}  // namespace QuestWindows

}  // namespace corvel

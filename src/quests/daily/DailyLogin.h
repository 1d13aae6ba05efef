#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "data/items/ItemQtyRef.h"
#include "data/quests/QuestRecords.h"
#include "engine/core/Event.h"
#include "foundation/scene/Singleton.h"
#include "foundation/util/DateTime.h"

namespace corvel {

/// What one day of login rewards gives: items, or the rewards of a loot pool.
class LoginRewards {
public:
    virtual ~LoginRewards() = default;
    virtual void Describe(engine::Fields& fields);

    std::vector<ItemQtyRef> items;
    std::optional<std::string> lootPoolID;
};

/// One day of the reward calendar.
class DailyLoginRewards final : public LoginRewards {
public:
    void Describe(engine::Fields& fields) override;
    /// "DailyLoginRewards [ dayNumber=3 items=[ 5 Gold ] lootPoolID= ] "
    std::string ToString() const;

    std::int32_t dayNumber = 0;
};

using DailyCalendar = std::vector<std::shared_ptr<DailyLoginRewards>>;

/// "lgn_rw_get": today's reward. The answer's items go to the inventory and the character counts the
/// day before the calendar is raised.
class GetDailyLoginRewardRequest final : public ClientRequestWithResponseHandler {
public:
    static constexpr std::string_view COMMAND = "lgn_rw_get";
    GetDailyLoginRewardRequest();

    engine::Event<const DailyCalendar&, const std::vector<ItemQtyRef>&, const std::vector<ItemQtyRef>&>
        OnDailyRewardsReceived;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// "lgn_cnt": sets the count of daily rewards received.
class ChangeDailyLoginCountRequest final : public ClientRequestWithResponseHandler {
public:
    static constexpr std::string_view COMMAND = "lgn_cnt";
    explicit ChangeDailyLoginCountRequest(std::int32_t count);

    engine::Event<> OnChangeDailyLoginCount;

protected:
    void HandleSuccessfulResponse(const VarnObject& payload) override;
};

/// Asks for the day's login reward once per server day and opens its window.
class DailyLoginController final : public Singleton<DailyLoginController> {
public:
    static constexpr std::string_view TUTORIAL_QUEST_ID = "wolves_in_the_woods";
    static constexpr int DAILY_REWARDS_DISPLAY_COUNT = 4;

    /// Sends "lgn_rw_get" unless a reward was received on the server's date today.
    void OpenDailyLoginWindow();
    /// Waits for a quest answer that shows the tutorial's last quest looted.
    void OpenDailyLoginWindowAfterTutorial();
    void OpenIfTutorialLooted(const std::vector<QuestStateData>& quests);
    /// The standard server-error box, except for running out of rewards.
    static void ShowAsError(std::int16_t code, const std::optional<std::string>& reason);
};

/// At each server midnight, plus one to four seconds, asks again for players who have had a reward.
class DailyLoginTimer final : public Singleton<DailyLoginTimer> {
public:
    DateTime NextDailyLoginRefresh;

    static DateTime NextMidnight();

protected:
    void Update() override;

private:
    bool armed = false;
};

}  // namespace corvel

/*
 * Checks when the client asks for a daily reward and what the reply changes, with the server clock
 * set by hand. The last reward's date and the login count go in through the character record; the
 * posted commands, inventory, windows and error boxes show the result. A request can start in
 * three ways: by opening the window, through a gate that waits for the tutorial quest, or from a
 * timer at midnight. Each test sets the record first, because it decides whether a request may go
 * out.
 */
#include <gtest/gtest.h>

#include "QuestFixture.h"
#include "client/root/Corvel2.h"
#include "data/character/Character.h"
#include "data/inventory/Inventory.h"
#include "data/time/ServerTime.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "quests/QuestController.h"
#include "quests/daily/DailyLogin.h"

namespace corvel::testing {
namespace {

class DailyLogin : public QuestTest {
protected:
    DailyLogin() {
        // The clock stands 30 seconds after the midnight that begins day 10, so a small step back
        // already lands on the previous date.
        ServerTime::SetServerTime(DateTime::FromTicks(Day(10) + 30 * DateTime::TICKS_PER_SECOND));
    }

    static std::int64_t Day(int day) { return (738'000 + day) * DateTime::TICKS_PER_DAY; }

    // Changes two fields in a copy of the record and stores it back, which keeps the other
    // character data. A count of 0 makes a player who has never had a reward.
    void LastReward(std::int64_t ticks, int count = 1) {
        auto record = Corvel2::Instance().character().GetData();
        record.lastLoginRewards = DateTime::FromTicks(ticks);
        record.dailyLoginCount = count;
        Corvel2::Instance().character().SetData(record);
    }

    // The calendar has a null in the middle, which still counts as a day in the window's "3 days".
    // The event list is left out on purpose of the window check. Gold appears both as a reward of
    // 5 and as an inventory state of 5, and the tests expect 5 rather than 10: the inventory state
    // sets the amount.
    static std::shared_ptr<VarnObject> Rewards() {
        auto payload =
            JsonPayload("dlyrl", R"([{"dayNumber":1,"items":[]},null,{"dayNumber":3,"lootPoolID":"p"}])");
        VarnObjectExtensions::PutJsonText(*payload, "dlyrr",
                                          R"([{"item":{"itemType":1,"itemID":"gold"},"quantity":5}])");
        VarnObjectExtensions::PutJsonText(*payload, "invsr", R"({"items":[{"__serializedType":"ItemStateData",
            "quantity":5,"itemRef":{"itemType":1,"itemID":"gold"}}]})");
        return payload;
    }

    DailyLoginController& daily = *DailyLoginController::Instance();
};

TEST_F(DailyLogin, ARewardIsAskedForOncePerServerDate) {
    // Only 90 seconds lie between this reward and the clock, but midnight falls between them. The
    // rule compares dates, not elapsed time.
    LastReward(Day(10) - DateTime::TICKS_PER_MINUTE);
    daily.OpenDailyLoginWindow();
    ASSERT_EQ(Commands(), std::vector<std::string>{"lgn_rw_get"});
    Answer("lgn_rw_get", Rewards());
    auto& character = Corvel2::Instance().character();
    EXPECT_EQ(character.DailyLoginCount, 2);
    EXPECT_EQ(character.LastLoginRewards.Date(), ServerTime::Now().Date());
    EXPECT_EQ(Corvel2::Instance().inventory().GetCurrency("gold"), 5);
    EXPECT_EQ(questViews->dailyWindows, std::vector<std::string>{"3 days, 1 daily, 0 event"})
        << "absent event rewards are an empty list";
    daily.OpenDailyLoginWindow();
    EXPECT_EQ(Commands().size(), 1u);
}

TEST_F(DailyLogin, RunningOutOfRewardsIsSilentAndOtherRefusalsShowTheServerErrorBox) {
    LastReward(Day(9));
    // The first refusal leaves the reward date alone, so the second pass can ask again. Code 20
    // shows nothing, and the one box belongs to code 15.
    for (const std::int16_t code : {20, 15}) {
        daily.OpenDailyLoginWindow();
        auto refusal = Payload("err02", "Not today");
        refusal->PutObj("err01", code, VarnDataType::Short);
        Answer("lgn_rw_get", refusal);
    }
    EXPECT_EQ(views->boxes, std::vector<std::string>{"Error: Not today (code: 15)"});
    EXPECT_EQ(Corvel2::Instance().character().DailyLoginCount, 1) << "a refusal counts no day";
}

TEST_F(DailyLogin, TheTutorialGateOpensOnTheFirstReplyShowingTheTutorialQuestLooted) {
    LoadQuests(R"([{"questContentID": "wolves_in_the_woods",
        "completionCriteria": {"__serializedType": "CompleteBattleCriteriaData", "battleID": "b1"}}])");
    StartBundleQuests("[" + State("wolves_in_the_woods", 2) + "]");
    LastReward(Day(9), 0);
    // With the quest not yet looted this call posts nothing. The three commands counted at the end
    // are update_quests, loot_quest and lgn_rw_get.
    daily.OpenDailyLoginWindowAfterTutorial();
    const auto controller = QuestController::Current();
    auto won = std::make_shared<CompleteBattleQuestActionData>();
    won->battleID = "b1";
    controller->AddPendingQuestActions({won});
    // Sends the win directly instead of running frames until the batch is due.
    controller->FireOffRequests();
    Answer("update_quests", JsonPayload("queststates", "[" + State("wolves_in_the_woods", 4) + "]"));
    ASSERT_EQ(Commands().back(), "loot_quest");
    Answer("loot_quest", JsonPayload("queststates", "[" + State("wolves_in_the_woods", 5) + "]"));
    ASSERT_EQ(Commands().back(), "lgn_rw_get");
    Answer("lgn_rw_get", Rewards());
    controller->OnQuestUpdatesReceived.Raise(
        {JsonUtilFacade::ReadFromJson<QuestStateData>(State("wolves_in_the_woods", 5))});
    EXPECT_EQ(Commands().back(), "lgn_rw_get");
    EXPECT_EQ(Commands().size(), 3u) << "the gate removed itself";
}

TEST_F(DailyLogin, MidnightAsksAgainOnlyPlayersWhoHaveHadAReward) {
    LastReward(Day(10), 0);
    auto& timer = *DailyLoginTimer::Instance();
    // The first frame arms the timer, so the refresh time can be read only after it.
    Frame();
    const auto next = timer.NextDailyLoginRefresh;
    EXPECT_GT(next.Ticks(), Day(11));
    EXPECT_LE(next.Ticks(), Day(11) + 4 * DateTime::TICKS_PER_SECOND);
    // Five seconds past midnight lies beyond the latest refresh time accepted above, so the next
    // frame must reach it.
    ServerTime::SetServerTime(DateTime::FromTicks(Day(11) + 5 * DateTime::TICKS_PER_SECOND));
    Frame();
    EXPECT_TRUE(Commands().empty());
    EXPECT_GT(timer.NextDailyLoginRefresh.Ticks(), Day(12)) << "re-armed for the next midnight";

    // This reward falls on day 10 and the clock moves to day 12, so the date rule does not hold
    // the request back. The count of 3 is what separates this player from the silent case above.
    LastReward(Day(11) - DateTime::TICKS_PER_SECOND, 3);
    ServerTime::SetServerTime(DateTime::FromTicks(Day(12) + 5 * DateTime::TICKS_PER_SECOND));
    Frame();
    EXPECT_EQ(Commands(), std::vector<std::string>{"lgn_rw_get"});
}

}  // namespace
}  // namespace corvel::testing

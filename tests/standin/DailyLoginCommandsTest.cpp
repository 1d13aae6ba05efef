#include <gtest/gtest.h>

#include "GameClient.h"
#include "SampleStandIn.h"
#include "StandIn.h"
#include "game/Player.h"

namespace corvel::standin {
namespace {

using testing::FindState;
using testing::GameAnswer;
using testing::GameClient;

// In milliseconds, 86,400,000, which still fits the int in which the product is computed.
constexpr std::int64_t DAY = 24 * 60 * 60 * 1000;
/// 2027-01-01 at noon, server time.
constexpr std::int64_t NOON = 1798804800000;

class DailyLoginServer : public ::testing::Test {
protected:
    DailyLoginServer() { EXPECT_EQ(client.Login("device-daily").status, 200); }

    /// The day numbers of the calendar that the answer shows.
    static std::vector<std::int64_t> DaysShown(const GameAnswer& answer) {
        // The days keep the order of the answer, so a comparison also checks where the window
        // wraps.
        std::vector<std::int64_t> days;
        // Kept in a local because the loop walks an array inside it.
        const auto calendar = answer.Json("dlyrl");
        for (const auto& day : calendar.as_array()) days.push_back(day.at("dayNumber").as_int64());
        return days;
    }
    /// What the list of received items holds, as "type id quantity" lines.
    static std::vector<std::string> Received(const GameAnswer& answer, std::string_view key) {
        std::vector<std::string> lines;
        const auto list = answer.Json(key);
        for (const auto& entry : list.as_array()) {
            const auto& item = entry.at("item").as_object();
            lines.push_back(std::string(item.at("itemType").as_string()) + " " +
                            std::string(item.at("itemID").as_string()) + " " +
                            std::to_string(entry.at("quantity").as_int64()));
        }
        return lines;
    }
    // Asks the server anew each time, so a check sees the count and time as they stand after the
    // last command.
    boost::json::object Hero() { return client.Send("profile").Json("char").as_object(); }

    testing::TemporaryFolder folder{"daily"};
    std::int64_t now = NOON;
    // Built after folder and now, which it uses, and destroyed before the folder. The clock lambda
    // reads now at each call, so a change takes effect with the next request.
    std::unique_ptr<StandIn> standIn =
        std::make_unique<StandIn>(testing::SampleStandInOptions(folder.path, [this] { return now; }));
    GameClient client{[this](const HttpRequest& request) { return standIn->Handle(request); }};
};

TEST_F(DailyLoginServer, GrantsOneDayOfTheCalendarEachServerDayAndRefusesASecondTheSameDay) {
    auto answer = client.Send("lgn_rw_get");
    ASSERT_FALSE(answer.IsError()) << answer.payload->GetUtfString("err02").value_or("");
    EXPECT_EQ(DaysShown(answer), (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(Received(answer, "dlyrr"), std::vector<std::string>{"PlayerConsumable stamina_draught 2"});
    EXPECT_EQ(Received(answer, "evtrr"), std::vector<std::string>{"PlayerConsumable honor_token 1"});
    const auto saved = answer.Json("invsr").at("items");
    const auto* draught = FindState(saved, "PlayerConsumable", "stamina_draught");
    ASSERT_NE(draught, nullptr) << "the day's items are in the save result";
    EXPECT_EQ(draught->at("quantity"), 4) << "the day's two beside the two that a new player holds";
    EXPECT_NE(FindState(saved, "PlayerConsumable", "honor_token"), nullptr);
    EXPECT_EQ(Hero().at("dailyLoginCount"), 1);
    EXPECT_EQ(Hero().at("lastLoginRewards"), now);

    // From noon, 43,199,999 ms lead to the last millisecond of the day.
    now += DAY / 2 - 1;  // 23:59:59.999 of the same server day
    answer = client.Send("lgn_rw_get");
    ASSERT_TRUE(answer.IsError());
    EXPECT_EQ(answer.ErrorCode(), ErrorCodes::OUT_OF_LOGIN_REWARDS);
    EXPECT_EQ(Hero().at("dailyLoginCount"), 1) << "a refusal gives and counts nothing";

    // Only twelve hours have passed since the first reward, so it is the change of server day that
    // counts, not a full day's wait.
    now += 1;  // midnight
    answer = client.Send("lgn_rw_get");
    ASSERT_FALSE(answer.IsError());
    EXPECT_EQ(DaysShown(answer), (std::vector<std::int64_t>{2, 3, 4, 5}));
    EXPECT_EQ(Received(answer, "dlyrr"), std::vector<std::string>{"AllyExperience tattered_primer 2"});

    ASSERT_TRUE(client.Login("device-daily").status == 200);
    EXPECT_EQ(client.Send("lgn_rw_get").ErrorCode(), ErrorCodes::OUT_OF_LOGIN_REWARDS)
        << "a new log-in the same day gets no second reward";
    // Two grants and two refusals leave the count at 2.
    EXPECT_EQ(Hero().at("dailyLoginCount"), 2);
}

TEST_F(DailyLoginServer, ALootPoolDayGivesOneOfThePoolAndTheCalendarBeginsAgainAfterTheLastDay) {
    std::vector<std::vector<std::int64_t>> windows;
    std::vector<std::size_t> receivedCounts;
    // One round more than the calendar's seven days, to see it begin again.
    for (int day = 1; day <= 8; ++day) {
        const auto answer = client.Send("lgn_rw_get");
        ASSERT_FALSE(answer.IsError()) << "day " << day;
        windows.push_back(DaysShown(answer));
        receivedCounts.push_back(Received(answer, "dlyrr").size());
        now += DAY;
    }
    // The index is one less than the day, so this is the window of the third day.
    EXPECT_EQ(windows[2], (std::vector<std::int64_t>{3, 4, 5, 6}));
    EXPECT_EQ(windows[5], (std::vector<std::int64_t>{6, 7, 1, 2})) << "the window wraps round";
    EXPECT_EQ(windows[7], (std::vector<std::int64_t>{1, 2, 3, 4})) << "the eighth day is the first again";
    // Only the number of entries is compared, which leaves open which reward of the pool was
    // drawn.
    EXPECT_EQ(receivedCounts, (std::vector<std::size_t>{1, 1, 1, 1, 1, 1, 2, 1}))
        << "the coffer's day draws one reward from its pool";
    // The count runs on past the calendar's end instead of returning to 1 with it.
    EXPECT_EQ(Hero().at("dailyLoginCount"), 8);
}

}  // namespace
}  // namespace corvel::standin

/*
 * Runs the daily login request through a session inside the test process, which produces the
 * replies itself. Ask sends one request and steps the session until an answer arrives, then
 * returns what the handlers gathered. The test compares inventory amounts before and after, and
 * moves the session's clock to reach the next day.
 */
#include <gtest/gtest.h>

#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/character/Character.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/Item.h"
#include "quests/QuestTypes.h"
#include "quests/daily/DailyLogin.h"
#include "support/InProcessStandIn.h"

namespace corvel::testing {
namespace {

class DailyLoginWithStandIn : public ::testing::Test {
protected:
    // An error of 0 means that the error handler did not run. In days, -1 marks a calendar entry
    // that is null, so the other entries keep their positions.
    struct Reply {
        std::int16_t error = 0;
        std::vector<std::int32_t> days;
        std::vector<std::string> daily;
    };

    /// Sends "lgn_rw_get" and steps frames until it is answered.
    Reply Ask() {
        Reply reply;
        bool answered = false;
        auto request = std::make_shared<GetDailyLoginRewardRequest>();
        auto token = std::make_shared<int>();
        // The handlers write to locals of Ask by reference, so they must not run after it returns.
        // They are added before the request is sent so that no answer can be missed.
        request->OnAnyResponse.Add(token, [&answered] { answered = true; });
        request->OnError.Add(
            token, [&reply](std::int16_t code, const std::optional<std::string>&) { reply.error = code; });
        request->OnDailyRewardsReceived.Add(
            token, [&reply](const DailyCalendar& calendar, const std::vector<ItemQtyRef>& daily,
                            const std::vector<ItemQtyRef>&) {
                for (const auto& day : calendar) reply.days.push_back(day ? day->dayNumber : -1);
                for (const auto& item : daily) reply.daily.push_back(item.ToString());
            });
        Server::Instance()->SendRequest(request);
        EXPECT_TRUE(session.RunUntil([&] { return answered; })) << "lgn_rw_get was never answered";
        return reply;
    }

    // An item that is not held counts as 0, so a difference can be taken even before the first one
    // arrives.
    std::int64_t Held(ItemType type, std::string_view id) {
        const auto item = Corvel2::Instance().inventory().GetItem(type, id);
        return item ? item->Quantity() : 0;
    }

    StandInSession session{[](engine::Application& app) { RegisterQuestTypes(app); }};
};

TEST_F(DailyLoginWithStandIn, TheDaysRewardReachesTheInventoryOnceADayAndTheNextDayBringsTheNext) {
    // The starting amounts are kept because the session may begin with some of these items; the
    // checks then look for a gain of 2.
    const auto draughts = Held(ItemType::PlayerConsumable, "stamina_draught");
    const auto primers = Held(ItemType::AllyExperience, "tattered_primer");
    auto reply = Ask();
    ASSERT_EQ(reply.error, 0);
    EXPECT_EQ(reply.days, (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(reply.daily.size(), 1u);
    EXPECT_EQ(Held(ItemType::PlayerConsumable, "stamina_draught"), draughts + 2);
    EXPECT_EQ(Held(ItemType::PlayerConsumable, "honor_token"), 1) << "the event's reward comes with it";
    EXPECT_EQ(Corvel2::Instance().character().DailyLoginCount, 1);

    EXPECT_EQ(Ask().error, 20) << "the same server day";

    // The session clock counts milliseconds. One full day moves the calendar on by one, from days
    // 1 to 4 to days 2 to 5, and makes a new reward available.
    session.now += 24 * 60 * 60 * 1000;
    reply = Ask();
    ASSERT_EQ(reply.error, 0);
    EXPECT_EQ(reply.days, (std::vector<std::int32_t>{2, 3, 4, 5}));
    EXPECT_EQ(Held(ItemType::AllyExperience, "tattered_primer"), primers + 2);
}

}  // namespace
}  // namespace corvel::testing

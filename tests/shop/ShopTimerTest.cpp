#include <gtest/gtest.h>

#include <algorithm>

#include "data/time/ServerTime.h"
#include "shop/ShopCalendar.h"
#include "shop/ShopTypes.h"
#include "social/guild/GuildTypes.h"
#include "support/InProcessStandIn.h"

namespace corvel::testing {

namespace {

TEST(ShopTimer, AsksForTheCalendarAtOnceAndThenWaitsHoursAfterAnAnswer) {
    StandInSession session([](engine::Application& app) {
        RegisterGuildTypes(app);
        RegisterShopTypes(app);
    });
    const auto asked = [&] { return std::ranges::count(session.transport->commands, "shp_cal"); };
    ShopTimer::Initialize();
    session.RunUntil([&] { return asked() > 0; }, "the calendar to be asked for");
    session.RunUntilAnswered("the calendar");
    EXPECT_EQ(asked(), 1);
    EXPECT_EQ(ShopCalendar::Instance()->Entries().size(), 4u) << "every sample package is on offer";
    const auto* timer = ShopTimer::Instance();
    EXPECT_EQ(timer->state, ShopTimer::State::WaitingToMakeNextRequest);
    const auto wait = timer->nextShopCalendarRequest - ServerTime::Now();
    EXPECT_GT(wait, Duration(11 * DateTime::TICKS_PER_HOUR - DateTime::TICKS_PER_MINUTE));
    EXPECT_LT(wait, Duration(13 * DateTime::TICKS_PER_HOUR));
    const auto start = ServerTime::Now();
    session.RunUntil([&] { return ServerTime::Now() >= start.AddMinutes(2); }, "two minutes");
    EXPECT_EQ(asked(), 1);
}

}  // namespace

}  // namespace corvel::testing

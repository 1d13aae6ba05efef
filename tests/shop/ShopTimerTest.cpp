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
    const auto& entries = ShopCalendar::Instance()->Entries();
    EXPECT_EQ(entries.size(), 15u)
        << "the sample world's twelve dated offers and the three packages it leaves undated";
    // The dates are counted from the server's clock: the new bundle ends in two days whatever the day.
    const auto bundle =
        std::ranges::find_if(entries, [](const auto& entry) { return entry->pkgID == "wayfarer_bundle"; });
    ASSERT_NE(bundle, entries.end());
    EXPECT_EQ((*bundle)->bannerFlag, ShopCalendarBannerFlag::New);
    ASSERT_TRUE((*bundle)->endDate);
    const auto left = *(*bundle)->endDate - ServerTime::Now();
    // The minute of slack covers the time that passes between the server's dating of the offer and
    // this check.
    EXPECT_GT(left, Duration(48 * DateTime::TICKS_PER_HOUR - DateTime::TICKS_PER_MINUTE));
    EXPECT_LE(left, Duration(48 * DateTime::TICKS_PER_HOUR));
    const auto* timer = ShopTimer::Instance();
    EXPECT_EQ(timer->state, ShopTimer::State::WaitingToMakeNextRequest);
    const auto wait = timer->nextShopCalendarRequest - ServerTime::Now();
    // The wait is no fixed figure, so it is held to a span: more than 11 hours, less a minute for
    // the run itself, and under 13.
    EXPECT_GT(wait, Duration(11 * DateTime::TICKS_PER_HOUR - DateTime::TICKS_PER_MINUTE));
    EXPECT_LT(wait, Duration(13 * DateTime::TICKS_PER_HOUR));
    const auto start = ServerTime::Now();
    // Lets two minutes pass on the server clock, long enough to expose a timer that asks again too
    // soon.
    session.RunUntil([&] { return ServerTime::Now() >= start.AddMinutes(2); }, "two minutes");
    EXPECT_EQ(asked(), 1);
}

}  // namespace

}  // namespace corvel::testing

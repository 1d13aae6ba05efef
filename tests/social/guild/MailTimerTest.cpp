#include <gtest/gtest.h>

#include <algorithm>

#include "data/time/ServerTime.h"
#include "social/guild/GuildTypes.h"
#include "social/guild/mail/MailCache.h"
#include "support/InProcessStandIn.h"

namespace corvel::testing {

namespace {

TEST(MailTimer, FetchesAtOnceThenAMinuteAfterEachList) {
    StandInSession session([](engine::Application& app) { RegisterGuildTypes(app); });
    const auto fetches = [&] { return std::ranges::count(session.transport->commands, "mal_gt"); };
    MailTimer::Initialize();
    session.RunUntil([&] { return fetches() > 0; }, "the mail to be asked for");
    session.RunUntilAnswered("the mail");
    EXPECT_EQ(fetches(), 1);
    EXPECT_EQ(MailCache::Current()->CachedMail().size(), 3u) << "the sample world's mail";
    // Taken once the answer is in, so it can lie a little after the moment the timer counts from.
    // Checking at 58 and 61 seconds leaves room for that around the minute.
    const auto listed = ServerTime::Now();
    const auto runUntil = [&](double seconds) {
        session.RunUntil([&] { return ServerTime::Now() >= listed.AddSeconds(seconds); },
                         "the seconds to pass");
    };
    runUntil(58);
    EXPECT_EQ(fetches(), 1);
    runUntil(61);
    EXPECT_EQ(fetches(), 2);
}

}  // namespace

}  // namespace corvel::testing

/*
 * Checks the server clock, which runs on from the last time it was given by adding the real length
 * of each frame. The tests step the app by hand, so every expected time is the set time plus the
 * sum of the steps.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/DataFixture.h"
#include "data/time/ServerTime.h"

namespace corvel {
namespace {

class ServerTimeTest : public testing::DataTest {};

TEST_F(ServerTimeTest, RunsFromTheMinimumDateUntilFirstSet) {
    EXPECT_FALSE(ServerTime::IsKnown());
    app.Step(0.25);
    EXPECT_EQ(ServerTime::Now(), DateTime().AddMilliseconds(250));
}

TEST_F(ServerTimeTest, RunsOnTheUnscaledFrameTimeFromTheLastSet) {
    for (int i = 0; i < 42; ++i) app.Step(0.25);
    const DateTime set(2020, 9, 13, 12, 26, 39, 750);
    // 42 steps of 0.25 s make 10.5 s, counted from the default DateTime because no time has been
    // set yet.
    EXPECT_EQ(ServerTime::Now(), DateTime().AddMilliseconds(42 * 250));
    ServerTime::SetServerTime(DateTime(2001, 1, 1));
    EXPECT_EQ(ServerTime::Now(), DateTime(2001, 1, 1)) << "a set is read in the same frame";
    ServerTime::SetServerTime(set);  // the second set of a frame wins
    EXPECT_EQ(ServerTime::Now(), set);
    EXPECT_TRUE(ServerTime::IsKnown());
    for (int i = 0; i < 4; ++i) app.Step(0.25);
    // Four steps add one second to 39.750. The last known time below stays at the value that was
    // set and does not run on.
    EXPECT_EQ(ServerTime::Now(), DateTime(2020, 9, 13, 12, 26, 40, 750));
    EXPECT_EQ(ServerTime::LastKnownServerTime(), set);
    app.SetTimeScale(0);
    app.Step(0.25);
    EXPECT_EQ(ServerTime::Now(), DateTime(2020, 9, 13, 12, 26, 41, 0)) << "the time scale does not stop it";
}

TEST_F(ServerTimeTest, FollowsLongFramesWholeWhileGameTimeIsCut) {
    ServerTime::SetServerTime(DateTime(2020, 9, 13, 12, 0, 0, 0));
    std::int64_t passedMs = 0;
    // Each of these frames is longer than a third of a second, so deltaTime is cut to 1/3 every
    // time, while the server clock moves on by the full 0.5 s or 2 s and ends 5 s later.
    for (const double seconds : {0.5, 2.0, 2.0, 0.5}) {
        app.Step(seconds);
        passedMs += static_cast<std::int64_t>(seconds * 1000);
        EXPECT_EQ(ServerTime::Now(), DateTime(2020, 9, 13, 12, 0, 0, 0).AddMilliseconds(passedMs)) << seconds;
        EXPECT_FLOAT_EQ(app.Time().deltaTime, static_cast<float>(std::min(seconds, 1.0 / 3.0))) << seconds;
    }
}

}  // namespace
}  // namespace corvel

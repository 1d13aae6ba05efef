#include <gtest/gtest.h>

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
    // Frames are capped at a third of a second, so walk to 10.5 s in small steps.
    for (int i = 0; i < 42; ++i) app.Step(0.25);
    const DateTime set(2020, 9, 13, 12, 26, 39, 750);
    ServerTime::SetServerTime(DateTime(2001, 1, 1));
    ServerTime::SetServerTime(set);  // the second set of a frame wins
    EXPECT_TRUE(ServerTime::IsKnown());
    for (int i = 0; i < 4; ++i) app.Step(0.25);
    EXPECT_EQ(ServerTime::Now(), DateTime(2020, 9, 13, 12, 26, 40, 750));
    EXPECT_EQ(ServerTime::LastKnownServerTime(), set);
    app.SetTimeScale(0);
    app.Step(0.25);
    EXPECT_EQ(ServerTime::Now(), DateTime(2020, 9, 13, 12, 26, 41, 0)) << "the time scale does not stop it";
}

}  // namespace
}  // namespace corvel

/*
 * Checks two timers that the frame loop drives: one runs an action after a delay in game time, the
 * other raises an event when the server clock reaches a new whole second. The fixtures take both
 * from their Instance methods, and nothing fires until the app is stepped.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "data/DataFixture.h"
#include "data/time/DelayedActionTimer.h"
#include "data/time/SecondTimer.h"
#include "data/time/ServerTime.h"

namespace corvel {
namespace {

class DelayedActionTimerTest : public testing::DataTest {
protected:
    // The tests share this timer through Instance, and the first one expects index 0, so the
    // fixture has to start each test with a timer that has handed out nothing.
    DelayedActionTimer& timer = *DelayedActionTimer::Instance();
    std::vector<int> ran;
};

TEST_F(DelayedActionTimerTest, HandsOutRisingIndicesAndNeverReusesACancelledOne) {
    EXPECT_EQ(timer.StartAction([] {}, 1), 0);
    EXPECT_EQ(timer.StartAction([] {}, 1), 1);
    EXPECT_TRUE(timer.StopAction(1));
    EXPECT_FALSE(timer.StopAction(1));
    EXPECT_EQ(timer.StartAction([] {}, 1), 2);
    // The empty function is refused before an index is taken, so the next action gets 3.
    EXPECT_THROW(timer.StartAction({}, 1), std::invalid_argument);
    EXPECT_EQ(timer.StartAction([] {}, 1), 3) << "a refused action uses up no index";
}

TEST_F(DelayedActionTimerTest, RunsALaterFrameEvenWithoutADelayAndThenForgetsTheIndex) {
    const int index = timer.StartAction([this] { ran.push_back(0); }, 0);
    EXPECT_TRUE(ran.empty()) << "never inside StartAction";
    app.Step(0.1);
    EXPECT_EQ(ran, std::vector<int>{0});
    EXPECT_FALSE(timer.StopAction(index)) << "an action that has run is no longer pending";
}

TEST_F(DelayedActionTimerTest, WaitsScaledGameTimeAndSkipsCancelledActions) {
    app.SetTimeScale(0.5f);
    timer.StartAction([this] { ran.push_back(1); }, 2);
    const int cancelled = timer.StartAction([this] { ran.push_back(2); }, 2);
    timer.StopAction(cancelled);
    // At half speed a delay of 2 s takes 4 s of real time, or 40 steps.
    for (int i = 0; i < 39; ++i) app.Step(0.1);
    EXPECT_TRUE(ran.empty()) << "3.9 s of real time is 1.95 s of game time";
    app.Step(0.1);
    // The extra step leaves room for rounding when many steps of 0.1 are added up. It also shows
    // that the action does not run a second time.
    app.Step(0.1);
    EXPECT_EQ(ran, std::vector<int>{1});
}

TEST_F(DelayedActionTimerTest, KeepsTheIndexOfAnActionThatThrew) {
    const int index = timer.StartAction([] { throw std::runtime_error("boom"); }, 0);
    // The exception does not leave Step, and the action stays pending until it is stopped.
    app.Step(0.1);
    EXPECT_TRUE(timer.IsPending(index));
    EXPECT_TRUE(timer.StopAction(index));
}

class SecondTimerTest : public testing::DataTest {
protected:
    SecondTimerTest() {
        // The clock is set before the first frame, to 900 ms past the second, so the check of
        // LastSecond shows that the fraction is dropped. The members declared further down are
        // already initialized when this body runs.
        ServerTime::SetServerTime(DateTime(2026, 3, 1, 12, 0, 0, 900));
        timer.OnEachSecond.Add([this] { ++ticks; });
    }

    /// Sets the server clock and runs a frame.
    void At(DateTime time) {
        ServerTime::SetServerTime(time);
        // A step of zero length runs the frame without moving the clock past the time just set.
        app.Step(0);
    }

    SecondTimer& timer = *SecondTimer::Instance();
    int ticks = 0;
};

TEST_F(SecondTimerTest, TicksOncePerFrameOnTheWholeSecondWhateverHasPassed) {
    app.Step(0);
    EXPECT_EQ(ticks, 1) << "the first frame ticks at once";
    EXPECT_EQ(timer.LastSecond(), DateTime(2026, 3, 1, 12, 0, 0));
    At(DateTime(2026, 3, 1, 12, 0, 3, 200));
    EXPECT_EQ(ticks, 2) << "several seconds in one frame give one tick";
    EXPECT_EQ(timer.LastSecond(), DateTime(2026, 3, 1, 12, 0, 3));
    // 3.999 is still second 3, so there is no tick until the clock reads exactly 4.
    At(DateTime(2026, 3, 1, 12, 0, 3, 999));
    EXPECT_EQ(ticks, 2);
    At(DateTime(2026, 3, 1, 12, 0, 4));
    EXPECT_EQ(ticks, 3);
}

TEST_F(SecondTimerTest, WaitsAfterTheClockIsSetBack) {
    At(DateTime(2026, 3, 1, 12, 0, 5, 100));
    At(DateTime(2026, 3, 1, 12, 0, 4, 600));
    // The first frame ticked for second 5. Going back to 4.6 and returning to 5.9 reaches no later
    // second, so the next tick comes at 6.
    At(DateTime(2026, 3, 1, 12, 0, 5, 900));
    EXPECT_EQ(ticks, 1);
    At(DateTime(2026, 3, 1, 12, 0, 6));
    EXPECT_EQ(ticks, 2);
}

}  // namespace
}  // namespace corvel

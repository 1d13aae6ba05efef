/*
 * Checks the helpers that join tasks, coroutine routines and time-outs, on frames that the tests
 * advance by hand. After and FailAfter supply tasks that finish or fail after a known number of
 * frames, and FramesUntilDone measures how long a wait takes. Most tests compare that count with
 * the one expected, then look at the outcome: a value, a stored exception or a logged line. Tasks
 * begin running when they are created, so one that waits for no frame is already done when it is
 * returned.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/FakeFrames.h"
#include "foundation/async/AsyncUtil.h"

namespace corvel {
namespace {

using engine::NextFrame;
using engine::Routine;
using engine::Task;
using engine::testing::FakeFrames;
using engine::testing::LoggedErrors;

Task<int> After(int frames, int value) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    co_return value;
}

// The co_await makes this a coroutine even when frames is 0, so the exception is stored in the
// task and not thrown at the caller.
Task<int> FailAfter(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    throw std::runtime_error("the server said no");
}

/// Frames until the task is done, or -1 after ten.
template <class T>
int FramesUntilDone(FakeFrames& frames, const Task<T>& task, double delta = 0.1) {
    // Tested before each frame, so a task that is already done gives 0. The delta is the time that
    // each frame adds to the clock.
    for (int frame = 0; frame <= 10; ++frame) {
        if (task.IsDone()) return frame;
        frames.Frame(delta);
    }
    return -1;
}

TEST(AsyncUtil, WhenTrueTestsAtOnceThenOnceAFrameAndCancellingCompletesIt) {
    FakeFrames frames;
    EXPECT_TRUE(AsyncUtil::WhenTrue([] { return true; }).IsSucceeded());

    int tests = 0;
    bool ready = false;
    // Counts each call and returns ready. One test at the call and one in each of two frames make
    // three.
    auto wait = AsyncUtil::WhenTrue([&] { return ++tests, ready; });
    EXPECT_EQ(tests, 1);
    frames.Frames(2);  // The condition is asked once a frame.
    EXPECT_EQ(tests, 3);
    ready = true;
    EXPECT_EQ(FramesUntilDone(frames, wait), 1);

    engine::CancellationSource source;
    auto cancelled = AsyncUtil::WhenTrue([] { return false; }, source.Token());
    source.Cancel();
    EXPECT_FALSE(cancelled.IsDone()) << "cancellation is noticed at the next poll";
    EXPECT_EQ(FramesUntilDone(frames, cancelled), 1);
    // A cancelled wait ends as a success, so the caller cannot tell from the task whether the
    // condition came true.
    EXPECT_TRUE(cancelled.IsSucceeded());
}

TEST(AsyncUtil, DelayCountsOnTheGivenClock) {
    FakeFrames frames;
    auto clock = [&frames] { return static_cast<float>(frames.clocks.scaledTime); };
    EXPECT_TRUE(AsyncUtil::Delay(0, clock).IsDone());
    EXPECT_TRUE(AsyncUtil::Delay(-1, clock).IsDone());
    // Two frames of 0.4 s reach 0.8 and the third reaches 1.2, so a delay of one second ends in
    // the third.
    EXPECT_EQ(FramesUntilDone(frames, AsyncUtil::Delay(1, clock), 0.4), 3);

    engine::CancellationSource source;
    auto cancelled = AsyncUtil::Delay(100, clock, source.Token());
    source.Cancel();
    EXPECT_EQ(FramesUntilDone(frames, cancelled), 1);
    EXPECT_TRUE(cancelled.IsSucceeded());
}

// With times at 0 it is still a coroutine, one that ends without yielding.
Routine YieldNothing(int times) {
    for (int i = 0; i < times; ++i) co_yield {};
}

Routine NestsWithoutWaiting(int* steps) {
    co_yield YieldNothing(0);
    ++*steps;
    // The pointer is a parameter and not a capture: parameters are copied into the coroutine's
    // frame, while captures live in the closure, which is a temporary here.
    co_yield [](int* steps) -> Routine {
        ++*steps;
        co_yield YieldNothing(0);
    }(steps);
    ++*steps;
}

TEST(AsyncUtil, ARoutineRunAsATaskWaitsAFrameForEachPlainYieldAndNoneForNestedWork) {
    FakeFrames frames;
    // Three plain yields cost three frames.
    EXPECT_EQ(FramesUntilDone(frames, AsyncUtil::AsAsyncRoutineTask(YieldNothing(3))), 3);
    int steps = 0;
    EXPECT_TRUE(AsyncUtil::AsAsyncRoutineTask(NestsWithoutWaiting(&steps)).IsDone());
    // One step after the first empty routine, one inside the nested routine and one after it, all
    // before the call returned.
    EXPECT_EQ(steps, 3);

    auto pending = After(2, 0);
    // The closure is gone after this statement, so the task is passed as a parameter, which the
    // routine keeps.
    auto waitsForTask = [](Task<int> task) -> Routine { co_yield AsyncUtil::AsWaitCondition(task); }(pending);
    EXPECT_EQ(FramesUntilDone(frames, AsyncUtil::AsAsyncRoutineTask(std::move(waitsForTask))), 2);
}

TEST(AsyncUtil, ARoutineRunAsATaskFailsOnATimedWaitOrAnError) {
    FakeFrames frames;
    const struct {
        const char* name;
        // A plain function pointer suffices because the lambdas capture nothing; each call makes a
        // fresh routine.
        Routine (*routine)();
        std::string message;
    } cases[] = {
        {"seconds", []() -> Routine { co_yield engine::WaitForSeconds{1}; },
         "AsAsyncRoutineTask cannot wait for WaitForSeconds: only the frame's scheduler can"},
        {"real seconds", []() -> Routine { co_yield engine::WaitForSecondsRealtime{1}; },
         "AsAsyncRoutineTask cannot wait for WaitForSecondsRealtime: only the frame's scheduler can"},
        {"end of frame", []() -> Routine { co_yield engine::WaitForEndOfFrame{}; },
         "AsAsyncRoutineTask cannot wait for WaitForEndOfFrame: only the frame's scheduler can"},
        {"failed task",
         []() -> Routine {
             // The failing task is created only after this yield, so the error arises while the
             // routine is already being resumed by frames.
             co_yield {};
             co_yield AsyncUtil::AsWaitCondition(FailAfter(1));
         },
         "the server said no"},
    };
    for (const auto& c : cases) {
        auto task = AsyncUtil::AsAsyncRoutineTask(c.routine());
        // The count is of no interest here; the call only drives the task to its end.
        FramesUntilDone(frames, task);
        ASSERT_TRUE(task.IsFaulted()) << c.name;
        try {
            // Rethrows the stored exception, whose text is compared below.
            task.Result();
        } catch (const std::exception& error) {
            EXPECT_EQ(error.what(), c.message) << c.name;
        }
    }
}

TEST(AsyncUtil, AYieldOnTasksStartedTogetherEndsWithTheLastAndThenThrowsTheFirstFailure) {
    FakeFrames frames;
    const auto both = [](Task<int> first, Task<int> second) -> Routine {
        co_yield AsyncUtil::AsYieldInstruction(std::move(first), std::move(second));
    };
    const auto framesOf = [&](Task<int> first, Task<int> second) {
        return FramesUntilDone(frames,
                               AsyncUtil::AsAsyncRoutineTask(both(std::move(first), std::move(second))));
    };
    // The exact count is left open and only bounded from below. It serves as the measure for the
    // calls that follow.
    const int longer = framesOf(After(1, 0), After(3, 0));
    EXPECT_GE(longer, 3);
    // Swapping the two tasks must not matter, which rules out a wait that ends with the first or
    // the last argument.
    EXPECT_EQ(framesOf(After(3, 0), After(1, 0)), longer) << "in either order";
    EXPECT_GT(framesOf(After(1, 0), After(5, 0)), longer);

    // The failure comes early, but the wait holds for the other task before it throws.
    auto failed = AsyncUtil::AsAsyncRoutineTask(both(FailAfter(1), After(3, 0)));
    // The same count as for the pair without a failure, although the first task failed after one
    // frame.
    EXPECT_EQ(FramesUntilDone(frames, failed), longer);
    ASSERT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.Result(), std::runtime_error);
}

TEST(AsyncUtil, AFailedTaskEndsTheHostedRoutineThatWaitsForIt) {
    FakeFrames frames;
    LoggedErrors errors;
    // Held by the test for as long as the routine runs, since the routine belongs to it.
    auto host = std::make_shared<engine::testing::TestObject>();
    std::vector<std::string> trace;
    auto handle = frames.scheduler.Start(engine::RoutineHost::Of(*host, "Town/Gate"),
                                         [](std::vector<std::string>* trace) -> Routine {
                                             co_yield AsyncUtil::AsWaitCondition(FailAfter(1));
                                             // Reached only if the wait swallowed the task's
                                             // failure.
                                             trace->push_back("never");
                                         }(&trace));
    frames.Frames(2);  // The frame in which the task fails, and one more.
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(trace.empty());
    // The scheduler logs the error's type, the host's name as given to Start, and the message.
    EXPECT_EQ(errors.lines,
              (std::vector<std::string>{"std::runtime_error in a routine of Town/Gate: the server said no"}));
}

TEST(AsyncUtil, ThrowOnTimeoutLetsAFinishedTaskWinAndFailsASlowOne) {
    FakeFrames frames;
    // The task is looked at before the clock, so a finished one succeeds even with no time
    // allowed.
    EXPECT_TRUE(AsyncUtil::ThrowOnTimeout(After(0, 1), 0).IsSucceeded());

    auto slow = After(5, 1);
    auto timed = AsyncUtil::ThrowOnTimeout(slow, 0.25f);
    // Frames of 0.1 s pass 0.25 s in the third.
    EXPECT_EQ(FramesUntilDone(frames, timed), 3);
    ASSERT_TRUE(timed.IsFaulted());
    EXPECT_THROW(timed.Result(), TimeoutError);
    // The time-out ends only the wait and does not cancel the task: five frames less the three
    // already run leave two.
    EXPECT_EQ(FramesUntilDone(frames, slow), 2) << "the slow task runs on";

    // The task fails long before the ten seconds are over, and its own error comes through in
    // place of a time-out.
    auto failing = AsyncUtil::ThrowOnTimeout(FailAfter(1), 10);
    EXPECT_EQ(FramesUntilDone(frames, failing), 1);
    EXPECT_THROW(failing.Result(), std::runtime_error);
    try {
        AsyncUtil::ThrowOnTimeout(After(9, 1), 0).Result();
    } catch (const TimeoutError& error) {
        EXPECT_STREQ(error.what(), "The operation has timed out.");
    } catch (const engine::TaskNotFinishedError&) {
        // Result on an unfinished task throws this error, so getting here means the time-out was
        // still pending after the call.
        ADD_FAILURE() << "a zero time-out fails at once";
    }
}

TEST(AsyncUtil, FireAndForgetDropsFailuresWithoutAWord) {
    FakeFrames frames;
    LoggedErrors errors;
    auto same = AsyncUtil::RunAsynchronously(FailAfter(1));
    // This task has already failed when it is handed over, while the one above fails a frame
    // later. Both must stay silent.
    AsyncUtil::RunAsync(FailAfter(0));
    frames.Frames(2);  // The frame in which the tasks fail, and one more.
    // The returned task still carries the failure for a caller who wants to look.
    EXPECT_TRUE(same.IsFaulted());
    EXPECT_TRUE(errors.lines.empty());
}

TEST(AsyncUtil, AResultThatIsNotThereIsReportedAndThrownNeverWaitedFor) {
    FakeFrames frames;
    LoggedErrors errors;
    EXPECT_EQ(AsyncUtil::ImmediateResult(After(0, 4), "made at once"), 4);
    EXPECT_EQ(AsyncUtil::WaitUntilResult(After(0, 5), "made at once"), 5);
    // A task that failed counts as finished, so its own error is thrown and not the one about a
    // missing result.
    EXPECT_THROW(AsyncUtil::ImmediateResult(FailAfter(0), "failed at once"), std::runtime_error);

    const std::string message =
        "Task was not able to return the result immediately.\n Premise for assuming it would return "
        "immediately: the icons were preloaded";
    // Needs one frame, and none is run in this test, so it stays unfinished for both calls below.
    auto pending = After(1, 6);
    try {
        AsyncUtil::ImmediateResult(pending, "the icons were preloaded");
        ADD_FAILURE() << "expected an error";
    } catch (const AsyncUtil::TaskDidNotProvideImmediateResultException& error) {
        EXPECT_EQ(error.what(), message);
    }
    EXPECT_TRUE(errors.lines.empty()) << "ImmediateResult reports nothing";
    // Despite its name it does not wait. It logs the message with a prefix and throws the same
    // exception as ImmediateResult.
    EXPECT_THROW(AsyncUtil::WaitUntilResult(pending, "the icons were preloaded"),
                 AsyncUtil::TaskDidNotProvideImmediateResultException);
    EXPECT_EQ(errors.lines, (std::vector<std::string>{"Temporary Game Freeze waiting on Task: " + message}));
}

TEST(AsyncUtil, WhenDoneWaitsForAnOperationWhateverItsOutcome) {
    // A bare type with nothing but IsDone, which shows that WhenDone needs no particular base
    // class.
    struct Request {
        bool done = false;
        bool IsDone() const { return done; }
    };
    FakeFrames frames;
    auto request = std::make_shared<Request>();
    auto wait = AsyncUtil::WhenDone(request);
    frames.Frame();
    EXPECT_FALSE(wait.IsDone());
    // Set between frames, so the wait notices it in the next one.
    request->done = true;
    EXPECT_EQ(FramesUntilDone(frames, wait), 1);
}

}  // namespace
}  // namespace corvel

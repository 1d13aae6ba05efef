/*
 * Runs Task coroutines against FakeFrames and checks in which frame an awaiting task resumes, what
 * result or failure reaches it, and how long the coroutine frames live. A task runs inside the
 * call that makes it up to its first unfinished await, and NextFrame leaves the rest to the
 * scheduler's routine point. Tasks are not handed a scheduler: they rely on a FakeFrames being
 * alive, so a test that waits declares it before its tasks. Copies of a Task refer to the same
 * running work, which lets it be awaited in several places.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeFrames.h"
#include "engine/async/Task.h"

namespace corvel::engine {
namespace {

using testing::FakeFrames;
using testing::FrameProbe;
using testing::TestObject;

Task<int> Immediate(int value) {
    co_return value;
}

/// A task that finishes after so many frames: these tests are about the frame in which what awaits it
/// resumes, so the number of frames is the point.
Task<int> AfterFrames(int frames, int value, std::vector<std::string>* trace) {
    trace->push_back("start " + std::to_string(value));
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    trace->push_back("end " + std::to_string(value));
    co_return value;
}

// Both arguments are already running when Sum starts, so it awaits them in turn but their waits
// overlap.
Task<int> Sum(Task<int> first, Task<int> second, std::vector<std::string>* trace) {
    const int a = co_await first;
    trace->push_back("got " + std::to_string(a));
    const int b = co_await second;
    co_return a + b;
}

// The message carries the frame count, so a test can tell which failure reached it; with 0 the
// task has already failed when the call returns.
Task<> Fail(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    throw std::runtime_error("broken " + std::to_string(frames));
}

TEST(Task, StartsInsideTheCallAndAFinishedAwaitCostsNoFrame) {
    FakeFrames frames;
    std::vector<std::string> trace;
    auto sum = Sum(Immediate(2), Immediate(3), &trace);
    EXPECT_TRUE(sum.IsDone());
    EXPECT_EQ(sum.Result(), 5);
    EXPECT_EQ(trace, (std::vector<std::string>{"got 2"}));

    auto waiting = AfterFrames(1, 7, &trace);
    EXPECT_EQ(trace.back(), "start 7");
    EXPECT_FALSE(waiting.IsDone());
    EXPECT_THROW(waiting.Result(), TaskNotFinishedError);
}

TEST(Task, AYieldResumesAtTheRoutinePointOfTheNextFrameNeverTheSame) {
    FakeFrames frames;
    frames.Begin();
    std::vector<std::string> trace;
    auto task = AfterFrames(2, 1, &trace);  // Started in this frame's Update.
    frames.scheduler.RunRoutines();
    frames.scheduler.RunEndOfFrame();
    EXPECT_FALSE(task.IsDone());
    frames.Frame();
    EXPECT_FALSE(task.IsDone());
    frames.Begin();
    EXPECT_FALSE(task.IsDone()) << "continuations run at the routine point, not at the start of the frame";
    frames.scheduler.RunRoutines();
    EXPECT_TRUE(task.IsDone());
}

TEST(Task, AnAwaitingChainResumesInTheFrameItsInnermostTaskFinishes) {
    FakeFrames frames;
    std::vector<std::string> trace;
    auto inner = AfterFrames(1, 4, &trace);
    auto outer = Sum(inner, AfterFrames(1, 5, &trace), &trace);
    auto outermost = Sum(outer, Immediate(1), &trace);
    frames.Frame();
    ASSERT_TRUE(outermost.IsDone());
    EXPECT_EQ(outermost.Result(), 10);
    // "got 4" comes after "end 5": an awaiting task resumes after the steps already due, not
    // inside the one that finished, yet in the same frame. The sums are 4 + 5 = 9 and 9 + 1 = 10.
    EXPECT_EQ(trace, (std::vector<std::string>{"start 4", "start 5", "end 4", "end 5", "got 4", "got 9"}));
}

TEST(Task, AFailurePassesThroughAwaitsAndAnUnobservedOneGoesNowhere) {
    FakeFrames frames;
    auto failed = Fail(0);
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.Result(), std::runtime_error);

    std::vector<std::string> trace;
    auto sum = Sum(
        AfterFrames(1, 1, &trace),
        [](Task<> failing) -> Task<int> {
            // The await throws the failure again here, so this task fails in turn and Sum gets the
            // error in place of a value.
            co_await failing;
            co_return 1;
        }(Fail(1)),
        &trace);
    {
        auto dropped = Fail(1);
    }  // Nobody holds it: its failure must not surface anywhere.
    frames.Frame();
    ASSERT_TRUE(sum.IsFaulted());
    try {
        sum.Result();
        FAIL() << "expected the failure";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "broken 1");
    }
}

TEST(Task, WhenAnyTakesTheFirstArgumentOnATieAndTheLoserRunsOnSafely) {
    FakeFrames frames;
    std::vector<std::string> trace;
    EXPECT_EQ(WhenAny(Immediate(1), Immediate(2)).Result(), 0u);

    auto slow = AfterFrames(3, 30, &trace);
    {
        // The result is the argument's index, not its value. The tasks for 20 and 21 both end in
        // the second frame, and index 0 wins over 2.
        auto any = WhenAny(AfterFrames(2, 20, &trace), slow, AfterFrames(2, 21, &trace));
        frames.Frame();
        EXPECT_FALSE(any.IsDone());
        frames.Frame();
        ASSERT_TRUE(any.IsDone());
        EXPECT_EQ(any.Result(), 0u);
    }
    frames.Frame();  // The loser finishes after WhenAny and its frame are gone.
    EXPECT_EQ(slow.Result(), 30);
    EXPECT_EQ(trace.back(), "end 30");
}

TEST(Task, WhenAllWaitsForEveryTaskThenFailsWithTheFirstFailure) {
    FakeFrames frames;
    std::vector<std::string> trace;
    auto longest = AfterFrames(3, 3, &trace);
    auto all = WhenAll(Fail(1), AfterFrames(1, 1, &trace), longest, Fail(2));
    frames.Frames(2);  // Two frames: the shorter tasks are done, the longest not yet.
    EXPECT_FALSE(all.IsDone()) << "a failure does not end the wait early";
    frames.Frame();
    ASSERT_TRUE(all.IsDone());
    try {
        all.Result();
        FAIL() << "expected the failure";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "broken 1");
    }
    // An empty Task<> counts as finished and successful.
    EXPECT_TRUE(WhenAll(Immediate(1), Task<>()).IsSucceeded());
}

class Loader : public TestObject {
public:
    Task<int> Load() {
        co_await NextFrame{};
        // The suspended frame keeps the object in memory, but the object may have been destroyed
        // in the meantime, so its state has to be asked again after the await.
        if (IsDestroyed()) co_return -1;
        co_return ++touched;
    }
};

TEST(Task, AMemberTaskPinsItsOwnerAndMayFindItDestroyedAfterAnAwait) {
    FakeFrames frames;
    auto loader = std::make_shared<Loader>();
    std::weak_ptr<Loader> watch = loader;
    auto task = loader->Load();
    loader->MarkGone();
    loader.reset();  // The scene let go of it; only the suspended frame holds it now.
    EXPECT_FALSE(watch.expired());
    frames.Frame();
    EXPECT_EQ(task.Result(), -1);
    EXPECT_TRUE(watch.expired()) << "the finished frame let go of its owner";
}

Task<> HoldProbe(int* live, Task<> awaited) {
    FrameProbe probe(*live);
    co_await awaited;
}

Task<> WaitForever(int* live) {
    FrameProbe probe(*live);
    while (true) co_await NextFrame{};
}

TEST(Task, DestroyingTheSchedulerDestroysEverySuspendedFrame) {
    // The counter sits outside the block because the probes still write to it while the scheduler
    // is being destroyed.
    int live = 0;
    {
        FakeFrames frames;
        // Locals go in reverse order, so the Task handles are gone before the scheduler. The three
        // probes are in forever, chained and the unnamed HoldProbe.
        auto forever = WaitForever(&live);
        auto chained = HoldProbe(&live, forever);
        auto any = WhenAny(forever, HoldProbe(&live, chained));
        frames.Frames(2);  // Frames in which nothing of them may finish.
        EXPECT_EQ(live, 3);
    }
    EXPECT_EQ(live, 0);
}

TEST(Task, WaitingWithoutASchedulerFailsTheTaskWithAClearError) {
    std::vector<std::string> trace;
    // AfterFrames runs to its first await inside this call, where the wait fails; the error is
    // kept in the task and not thrown at the caller.
    auto task = AfterFrames(1, 1, &trace);
    ASSERT_TRUE(task.IsFaulted());
    try {
        task.Result();
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("no scheduler"), std::string::npos);
    }
}

}  // namespace
}  // namespace corvel::engine

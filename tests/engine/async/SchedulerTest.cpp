/*
 * Drives a scheduler through hand-made frames and checks in which frame, and at which point of it,
 * a routine takes its next step. Start runs the first step at once; afterwards RunRoutines and
 * then RunEndOfFrame resume what is due, and Frame() and Frames() take the scheduler through whole
 * frames. The fixture owns one host object, and the RoutineHost built from it ties a routine to
 * that object's life. Routines report through a Trace or a counter in the test body, while handles
 * tell whether they still run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeFrames.h"
#include "engine/async/Scheduler.h"

namespace corvel::engine {
namespace {

using testing::FakeFrames;
using testing::FrameProbe;
using testing::LoggedErrors;
using testing::TestObject;
using Trace = std::vector<std::string>;

struct SchedulerTest : ::testing::Test {
    FakeFrames frames;
    std::shared_ptr<TestObject> host = std::make_shared<TestObject>();
    // The failing-step test expects this path in the logged line.
    RoutineHost Host() const { return RoutineHost::Of(*host, "Scene/Host"); }
};

Routine Steps(Trace* trace, YieldInstruction wait, int steps) {
    for (int i = 1; i <= steps; ++i) {
        trace->push_back("step " + std::to_string(i));
        co_yield std::move(wait);
        // The wait asked for serves the first step alone; this gives the moved-from object a plain
        // next-frame wait for the later steps.
        wait = {};
    }
    trace->push_back("done");
}

/// Frames of 0.4 s; answers the frame whose routine point or end of frame took the step after the wait.
int FrameOfSecondStep(FakeFrames& frames, RoutineHost host, YieldInstruction wait, float timeScale) {
    frames.clocks.timeScale = timeScale;
    Trace trace;
    // Frame 0 is begun here, before Start, so the loop must not begin it again. Start already
    // records "step 1", so a second entry means the wait is over.
    frames.Begin(0.4);
    frames.scheduler.Start(host, Steps(&trace, std::move(wait), 1));
    for (int frame = 0; frame < 10; ++frame) {
        if (frame > 0) frames.Begin(0.4);
        frames.scheduler.RunRoutines();
        if (trace.size() > 1) return frame;
        frames.scheduler.RunEndOfFrame();
        if (trace.size() > 1) return frame;
    }
    return -1;
}

TEST_F(SchedulerTest, EachWaitResumesInItsFrameAndTimedWaitsNeverInTheSameOne) {
    // With frames of 0.4 s, one second has passed in frame 3 (1.2 s). At half speed a frame adds
    // 0.2 s, so it takes until frame 5, while the real-time wait ignores the scale and stays at 3.
    // Each case holds a function because the wait it makes is moved into the routine.
    const struct {
        const char* name;
        YieldInstruction (*wait)();
        float timeScale;
        int frame;  // 0 is the frame that started the routine.
    } cases[] = {
        {"nothing", [] { return YieldInstruction(); }, 1, 1},
        {"zero seconds", [] { return YieldInstruction(WaitForSeconds{0}); }, 1, 1},
        {"one second", [] { return YieldInstruction(WaitForSeconds{1}); }, 1, 3},
        {"one second at half speed", [] { return YieldInstruction(WaitForSeconds{1}); }, 0.5f, 5},
        {"one second of real time at half speed", [] { return YieldInstruction(WaitForSecondsRealtime{1}); },
         0.5f, 3},
        {"zero seconds of real time", [] { return YieldInstruction(WaitForSecondsRealtime{0}); }, 1, 1},
        {"the end of the frame", [] { return YieldInstruction(WaitForEndOfFrame{}); }, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FrameOfSecondStep(frames, Host(), c.wait(), c.timeScale), c.frame) << c.name;
    }
}

TEST_F(SchedulerTest, TheFirstStepRunsInsideStartAndAnEndOfFrameWaitInsideOneWaitsAFrame) {
    Trace trace;
    frames.Begin();
    auto handle = frames.scheduler.Start(Host(), Steps(&trace, WaitForEndOfFrame{}, 1));
    EXPECT_EQ(trace, (Trace{"step 1"}));
    EXPECT_TRUE(handle.IsRunning());

    auto again = [](Trace* trace) -> Routine {
        co_yield WaitForEndOfFrame{};
        trace->push_back("first end of frame");
        co_yield WaitForEndOfFrame{};
        trace->push_back("second end of frame");
    }(&trace);
    frames.scheduler.Start(Host(), std::move(again));
    frames.scheduler.RunRoutines();
    frames.scheduler.RunEndOfFrame();
    // The second wait was yielded during the end-of-frame pass itself, so that pass must leave it
    // for the next frame; otherwise a loop of such waits would keep the pass from ending.
    EXPECT_EQ(trace, (Trace{"step 1", "done", "first end of frame"}));
    EXPECT_FALSE(handle.IsRunning());
    frames.Frame();
    EXPECT_EQ(trace.back(), "second end of frame");
}

TEST_F(SchedulerTest, AWaitConditionIsTestedOnceAFrameAndAnOperationIsPolled) {
    // Operation derives from nothing; IsDone() is all it offers to be waited for through a
    // shared_ptr.
    struct Operation {
        bool done = false;
        bool IsDone() const { return done; }
    };
    auto operation = std::make_shared<Operation>();
    int tests = 0;
    bool ready = false;
    Trace trace;
    auto routine = [](Trace* trace, int* tests, bool* ready,
                      std::shared_ptr<Operation> operation) -> Routine {
        // The comma counts the test before answering, so the one test in Start and those of three
        // frames give 4.
        co_yield WaitUntil([=] { return ++*tests, *ready; });
        trace->push_back("condition met");
        co_yield operation;
        trace->push_back("operation done");
    }(&trace, &tests, &ready, operation);
    frames.scheduler.Start(Host(), std::move(routine));
    EXPECT_EQ(tests, 1);
    frames.Frames(3);  // The condition is asked once a frame.
    EXPECT_EQ(tests, 4);
    ready = true;
    frames.Frame();
    EXPECT_EQ(trace, (Trace{"condition met"}));
    frames.Frame();
    operation->done = true;
    frames.Frame();
    EXPECT_EQ(trace.back(), "operation done");
}

TEST_F(SchedulerTest, ARoutineStopsWithItsHostAndItsFrameIsReleased) {
    int live = 0;
    auto routine = [](int* live) -> Routine {
        // The probe lives in the coroutine frame, so the count falls back to 0 only when that
        // frame is destroyed; a routine merely left suspended would still count 1.
        FrameProbe probe(*live);
        while (true) co_yield WaitForSeconds{100};
    }(&live);
    auto handle = frames.scheduler.Start(Host(), std::move(routine));
    EXPECT_EQ(live, 1);
    host->MarkGone();
    frames.Frame();
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(handle.IsRunning());
    // The first step would write through the null trace, so this also relies on the routine not
    // being run at all.
    EXPECT_FALSE(frames.scheduler.Start(Host(), Steps(nullptr, {}, 0)).IsRunning())
        << "a destroyed host starts nothing";
}

TEST_F(SchedulerTest, StopByHandleAllOfAHostOrFromInsideFinishingThePendingStep) {
    Trace trace;
    auto other = std::make_shared<TestObject>();
    auto first = frames.scheduler.Start(Host(), Steps(&trace, {}, 5));
    auto second = frames.scheduler.Start(Host(), Steps(&trace, {}, 5));
    auto elsewhere = frames.scheduler.Start(RoutineHost::Of(*other, "Other"), Steps(&trace, {}, 5));
    first.Stop();
    EXPECT_FALSE(first.IsRunning());
    frames.scheduler.StopAll(*host);
    EXPECT_FALSE(second.IsRunning());
    EXPECT_TRUE(elsewhere.IsRunning());
    EXPECT_EQ(frames.scheduler.RoutineCount(), 1u);

    Trace own;
    // Start returns the handle only after the first step has run, so the routine gets a shared box
    // that is filled afterwards and reads it no sooner than its second step.
    auto self = std::make_shared<RoutineHandle>();
    *self = frames.scheduler.Start(Host(), [](Trace* trace, std::shared_ptr<RoutineHandle> self) -> Routine {
        co_yield {};
        self->Stop();
        trace->push_back("after stopping itself");
        co_yield {};
        trace->push_back("never");
    }(&own, self));
    frames.Frames(2);  // Frames in which a stopped routine must not go on.
    EXPECT_EQ(own, (Trace{"after stopping itself"}));
    EXPECT_FALSE(self->IsRunning());
}

TEST_F(SchedulerTest, AFailingStepEndsOnlyThatRoutineAndIsLoggedWithItsHost) {
    LoggedErrors errors;
    Trace trace;
    auto healthy = frames.scheduler.Start(Host(), Steps(&trace, {}, 3));
    auto failing = frames.scheduler.Start(Host(), [](Trace* trace) -> Routine {
        co_yield {};
        throw std::runtime_error("out of arrows");
    }(&trace));
    frames.Frame();
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_TRUE(healthy.IsRunning());
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_EQ(errors.lines[0], "std::runtime_error in a routine of Scene/Host: out of arrows");
    frames.Frames(3);  // The healthy one goes on for its three frames.
    EXPECT_EQ(trace.back(), "done");
}

TEST_F(SchedulerTest, ARoutineThatDestroysItsHostFinishesItsStepSafely) {
    // The scene is the host's only owner; the routine destroys the host and the scene lets go of it.
    std::vector<std::shared_ptr<TestObject>> scene{std::make_shared<TestObject>()};
    std::weak_ptr<TestObject> watch = scene[0];
    Trace trace;
    // The routine gets a raw pointer, since a shared_ptr in its frame would itself keep the host
    // alive. After clear() the test owns nothing, so the object lasts through the step only if the
    // scheduler holds it, and watch then shows that this hold is given up.
    auto routine = [](TestObject* host, std::vector<std::shared_ptr<TestObject>>* scene,
                      Trace* trace) -> Routine {
        co_yield {};
        host->MarkGone();
        scene->clear();
        ++host->touched;  // Still in the step: the host must still be there.
        trace->push_back("still in the step");
        co_yield {};
        trace->push_back("never");
    }(scene[0].get(), &scene, &trace);
    auto handle = frames.scheduler.Start(RoutineHost::Of(*scene[0], "Doomed"), std::move(routine));
    frames.Frames(2);  // Frames in which a routine of a destroyed host must not go on.
    EXPECT_EQ(trace, (Trace{"still in the step"}));
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(handle.IsRunning());
}

}  // namespace
}  // namespace corvel::engine

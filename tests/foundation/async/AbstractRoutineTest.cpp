/*
 * Drives a small job by hand, one Update at a time, and checks its state, its events and its
 * error. Start resets the job and makes it ready, and each Update then runs the coroutine to its
 * next yield. The job's fields choose the step at which it throws or restarts itself, and they
 * record what happened.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/FakeFrames.h"
#include "foundation/async/AbstractRoutine.h"

namespace corvel {
namespace {

using engine::Routine;
using engine::testing::LoggedErrors;

/// A job of three steps that may fail at one of them or restart itself from inside a step.
class Job final : public AbstractRoutine {
public:
    // Steps count from 1, so 0 here and in restartAt means that it does not happen.
    int failAt = 0;
    int restartAt = 0;
    int steps = 0;
    int resets = 0;
    std::vector<std::string> events;

    Job() {
        OnFinish.Add([this](bool success) { events.push_back(success ? "finish true" : "finish false"); });
        OnSuccess.Add([this] { events.push_back("success"); });
        OnError.Add([this] { events.push_back("error"); });
    }

protected:
    engine::Routine Routine() override {
        for (int step = 1; step <= 3; ++step) {
            // Counted before the failure check, so the step that throws is included.
            ++steps;
            if (step == failAt) throw std::runtime_error("step " + std::to_string(step) + " broke");
            if (step == restartAt) {
                // Cleared before the restart, or the new run would restart itself again at the
                // same step.
                restartAt = 0;
                Start();
                // Start has just set the count to 0 through OnReset, so -1 can only come from the
                // old run going on after it.
                steps = -1;  // This frame is still running: it must still be there.
            }
            co_yield engine::WaitForSeconds{60};  // Ignored: each Update takes one step.
        }
    }
    void OnReset() override {
        ++resets;
        steps = 0;
    }
};

TEST(AbstractRoutine, RunsStepByStepToSuccess) {
    Job job;
    job.Update();
    EXPECT_EQ(job.State(), AbstractRoutine::RunState::Unrun);
    job.Start();
    EXPECT_TRUE(job.Running());
    for (int i = 0; i < 3; ++i) job.Update();
    EXPECT_EQ(job.steps, 3);
    EXPECT_TRUE(job.Running());
    // The third Update stops at the third yield. It takes a fourth to leave the loop and reach the
    // end.
    job.Update();
    EXPECT_TRUE(job.Successful());
    EXPECT_TRUE(job.Finished());
    EXPECT_EQ(job.events, (std::vector<std::string>{"finish true", "success"}));
    job.Reset();
    EXPECT_EQ(job.State(), AbstractRoutine::RunState::Unrun);
    EXPECT_EQ(job.resets, 2) << "Start resets too";
}

TEST(AbstractRoutine, AFailingStepIsLoggedAndEndsTheRunWithItsError) {
    LoggedErrors errors;
    Job job;
    job.failAt = 2;
    job.Start();
    job.Update();
    // The second step throws in here. The general finish event comes before the specific error
    // event.
    job.Update();
    EXPECT_TRUE(job.Failure());
    EXPECT_EQ(job.events, (std::vector<std::string>{"finish false", "error"}));
    EXPECT_EQ(errors.lines, (std::vector<std::string>{"step 2 broke"}));
    EXPECT_THROW(std::rethrow_exception(job.Error()), std::runtime_error);
    job.Update();
    EXPECT_EQ(job.steps, 2) << "a failed run is not stepped again";
}

TEST(AbstractRoutine, ErrorOutWithoutAnErrorIsForced) {
    Job job;
    job.Start();
    job.ErrorOut();
    try {
        std::rethrow_exception(job.Error());
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Forced to error out");
    }
    // A new start also clears the error of the last run.
    job.Start();
    EXPECT_EQ(job.Error(), nullptr);
}

TEST(AbstractRoutine, ARunThatRestartsItselfInsideAStepFinishesThatStepSafely) {
    Job job;
    job.restartAt = 1;
    job.Start();
    // The old run finishes its step and is then dropped; the new run takes its first step in the
    // next Update.
    job.Update();
    EXPECT_EQ(job.steps, -1);
    EXPECT_TRUE(job.Running());
    // Three steps and one more Update to reach the end, as in a plain run.
    for (int i = 0; i < 4; ++i) job.Update();
    EXPECT_TRUE(job.Successful());
    EXPECT_EQ(job.steps, 2) << "the new run's three steps, counted from -1";
}

}  // namespace
}  // namespace corvel

/*
 * Coroutines that test a condition, suspend until the next frame and test again. A cancelled token
 * ends the loop by a plain return, not an exception. AsAsyncRoutineTask has the same shape, with
 * the routine's own step as its condition.
 */
#include "foundation/async/AsyncUtil.h"

#include <fmt/format.h>

#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace corvel {

using engine::NextFrame;
using engine::Task;

AsyncUtil::TaskDidNotProvideImmediateResultException::TaskDidNotProvideImmediateResultException(
    std::string_view premise)
    : std::logic_error(fmt::format(
          "Task was not able to return the result immediately.\n Premise for assuming it would return "
          "immediately: {}",
          premise)) {}

Task<> AsyncUtil::WhenTrue(std::function<bool()> predicate, engine::CancellationToken token) {
    while (!predicate() && !token.IsCancelled()) {
        co_await NextFrame{};
        // Tested before the loop comes round, so the predicate is not called again once
        // cancellation is seen here.
        if (token.IsCancelled()) co_return;
    }
}

Task<> AsyncUtil::Delay(float seconds, std::function<float()> timeSource, engine::CancellationToken token) {
    // With the clock at 10 and a duration of 0.5, end is 10.5: a poll at 10.4 waits again, one at
    // 10.6 finishes. A token cancelled beforehand is noticed only after the first frame.
    const float end = timeSource() + seconds;
    while (timeSource() < end) {
        co_await NextFrame{};
        if (token.IsCancelled()) co_return;
    }
}

Task<> AsyncUtil::AsAsyncRoutineTask(engine::Routine routine) {
    while (routine.Update()) {
        const auto& value = routine.Current();
        switch (value.GetKind()) {
            case engine::YieldInstruction::Kind::Seconds:
            case engine::YieldInstruction::Kind::RealSeconds:
            case engine::YieldInstruction::Kind::EndOfFrame:
                // Falling through to the one-frame wait would resume the routine at the wrong
                // moment, so the task fails instead.
                throw UnsupportedWaitError(
                    fmt::format("AsAsyncRoutineTask cannot wait for {}: only the frame's scheduler can",
                                value.TypeName()));
            default:
                co_await NextFrame{};
        }
    }
}

float AsyncUtil::RealTime() {
    return static_cast<float>(engine::Scheduler::Current().Time().realTime);
}

void AsyncUtil::ReportFreeze(const TaskDidNotProvideImmediateResultException& error) {
    // Only logs; WaitUntilResult rethrows the error afterwards, and nothing blocks here.
    engine::Log::Error("Temporary Game Freeze waiting on Task: {}", error.what());
}

}  // namespace corvel

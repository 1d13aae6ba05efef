#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/async/Cancellation.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "foundation/async/IAwaitable.h"

namespace corvel {

/// Thrown when a wait runs out of time.
class TimeoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Thrown when a routine run as a task yields a wait that only the frame's scheduler can honour.
class UnsupportedWaitError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// Waits built on the frame, and the bridges between routines and tasks. Every wait polls once a
/// frame, at the routine point; a cancelled wait finishes as a success, indistinguishable from the
/// condition coming true.
class AsyncUtil {
public:
    class TaskDidNotProvideImmediateResultException : public std::logic_error {
    public:
        explicit TaskDidNotProvideImmediateResultException(std::string_view premise);
    };

    /// Finishes once the predicate answers true, testing it during the call and then once a frame.
    static engine::Task<> WhenTrue(std::function<bool()> predicate, engine::CancellationToken token = {});
    /// Finishes once the clock has advanced by the duration; 0 or less finishes during the call.
    static engine::Task<> Delay(float seconds, std::function<float()> timeSource,
                                engine::CancellationToken token = {});
    /// Finishes as the task does, or fails with "The operation has timed out." when the duration of real
    /// time passes first. A task that finishes in the same frame as the time-out wins.
    template <class T>
    static engine::Task<> ThrowOnTimeout(engine::Task<T> task, float seconds);

    /// Runs the routine to its end. Nested routines and wait conditions cost no frame when they need
    /// no wait; anything else yielded waits one frame; timed and end-of-frame waits fail the task.
    static engine::Task<> AsAsyncRoutineTask(engine::Routine routine);
    /// A wait condition for a routine: true once the task has finished; a failed task's error is thrown
    /// into the routine, which it ends.
    template <class T>
    static engine::WaitCondition AsWaitCondition(engine::Task<T> task);
    /// A wait condition for a routine on tasks started together: true once every one has finished; then the
    /// first failure among them, in argument order, is thrown into the routine, which it ends.
    template <class... T>
    static engine::WaitCondition AsYieldInstruction(engine::Task<T>... tasks) {
        return AsWaitCondition(engine::WhenAll(std::move(tasks)...));
    }

    /// Lets the task run on unobserved; its failure is dropped without a word, which is what callers of
    /// these want. Await the task instead to learn of a failure.
    template <class T>
    static void RunAsync(engine::Task<T> task) {}
    template <class T>
    static void RunAsynchronously(std::shared_ptr<IAwaitable<T>> awaitable) {
        RunAsync(awaitable->GetAwaiter());
    }
    /// The same task, for chaining behind the call that made it.
    template <class T>
    static engine::Task<T> RunAsynchronously(engine::Task<T> task) {
        RunAsync(task);
        return task;
    }

    template <class T>
    static engine::Task<T> AsTask(std::shared_ptr<IAwaitable<T>> awaitable);

    /// The result of a task that has finished (rethrowing its failure); a TaskDidNotProvideImmediateResult-
    /// Exception naming the premise when it has not.
    template <class T>
    static T ImmediateResult(const engine::Task<T>& task, std::string_view premise);
    /// As ImmediateResult, but a task that has not finished is first reported as a freeze. The main
    /// thread cannot wait for it (the task would only go on in a later frame), so it then throws.
    template <class T>
    static T WaitUntilResult(const engine::Task<T>& task, std::string_view premise);

    /// Finishes once the operation (a web request, a scene load) reports done, whatever its outcome.
    template <engine::PolledOperation Operation>
    static engine::Task<> WhenDone(std::shared_ptr<Operation> operation) {
        return WhenTrue([operation = std::move(operation)] { return operation->IsDone(); });
    }

    /// The engine's real time since start, in seconds.
    static float RealTime();

private:
    static void ReportFreeze(const TaskDidNotProvideImmediateResultException& error);
};

template <class T>
engine::Task<> AsyncUtil::ThrowOnTimeout(engine::Task<T> task, float seconds) {
    engine::CancellationSource source;
    const auto first = co_await engine::WhenAny(task, Delay(seconds, &AsyncUtil::RealTime, source.Token()));
    if (first != 0) throw TimeoutError("The operation has timed out.");
    source.Cancel();
    co_await task;
}

template <class T>
engine::WaitCondition AsyncUtil::AsWaitCondition(engine::Task<T> task) {
    return engine::WaitCondition([task = RunAsynchronously(std::move(task))] {
        if (!task.IsDone()) return false;
        if (task.IsFaulted()) std::rethrow_exception(task.Error());
        return true;
    });
}

template <class T>
engine::Task<T> AsyncUtil::AsTask(std::shared_ptr<IAwaitable<T>> awaitable) {
    if constexpr (std::is_void_v<T>) {
        co_await *awaitable;
    } else {
        co_return co_await *awaitable;
    }
}

template <class T>
T AsyncUtil::ImmediateResult(const engine::Task<T>& task, std::string_view premise) {
    RunAsynchronously(task);
    if (!task.IsDone()) throw TaskDidNotProvideImmediateResultException(premise);
    return task.Result();
}

template <class T>
T AsyncUtil::WaitUntilResult(const engine::Task<T>& task, std::string_view premise) {
    try {
        return ImmediateResult(task, premise);
    } catch (const TaskDidNotProvideImmediateResultException& error) {
        ReportFreeze(error);
        throw;
    }
}

}  // namespace corvel

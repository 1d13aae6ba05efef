#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/CoroutineRules.h"

namespace corvel::engine {

template <class T>
class Task;

namespace detail {

/// Owns a suspended coroutine frame until something resumes it; destroys the frame if nothing does.
/// Every suspended frame has exactly one such owner: the scheduler's queue, or the task it waits for.
class Suspended {
public:
    explicit Suspended(std::coroutine_handle<> handle) : handle(handle) {}
    ~Suspended() {
        if (handle) handle.destroy();
    }
    Suspended(const Suspended&) = delete;
    Suspended& operator=(const Suspended&) = delete;

    /// Gives up ownership; the caller resumes the frame.
    std::coroutine_handle<> Take() { return std::exchange(handle, {}); }
    bool Empty() const { return !handle; }

private:
    std::coroutine_handle<> handle;
};

// Implemented by the Scheduler, which runs continuations at the routine point of the frame.
void ResumeNextFrame(std::coroutine_handle<> handle);
void ResumeSoon(std::shared_ptr<Suspended> waiter);

/// What a task has come to: running, finished with a value, or failed. Tasks, their awaiters and
/// WhenAny share it, so any of them may outlive the others.
class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    ~TaskStateBase() = default;

    bool IsDone() const { return done; }
    bool IsFaulted() const { return done && error != nullptr; }
    const std::exception_ptr& Error() const { return error; }

    /// Resumes the waiter once the task is done (at once when it already is).
    void AddWaiter(std::shared_ptr<Suspended> waiter);
    void Fail(std::exception_ptr failure) { error = std::move(failure); }
    /// Marks the task done and hands its waiters to the scheduler.
    void Finish();
    /// The task's frame was destroyed before it finished (the program is stopping): it never will, so
    /// whatever waits for it is destroyed too.
    void Abandon();
    void ThrowIfFaulted() const {
        if (error) std::rethrow_exception(error);
    }

private:
    bool done = false;
    std::exception_ptr error;
    std::vector<std::shared_ptr<Suspended>> waiters;
};

template <class T>
class TaskState : public TaskStateBase {
public:
    std::optional<T> value;
};

template <>
class TaskState<void> : public TaskStateBase {};

/// The parts of a task's promise that do not depend on its result type.
template <class T>
class TaskPromiseBase {
public:
    TaskPromiseBase() = default;
    template <class Self, class... Rest>
        requires Pinned<Self>
    explicit TaskPromiseBase(Self& self, Rest&...) : pinned(Pin(self)) {}
    ~TaskPromiseBase() {
        if (!state->IsDone()) state->Abandon();
    }

    Task<T> get_return_object() { return Task<T>(state); }
    // Tasks start inside the call that makes them.
    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        TaskState<T>* state;
        bool await_ready() noexcept {
            state->Finish();
            return true;
        }
        void await_suspend(std::coroutine_handle<>) noexcept {}
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {state.get()}; }
    void unhandled_exception() { state->Fail(std::current_exception()); }

protected:
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

private:
    std::shared_ptr<const void> pinned;
};

template <class T>
class TaskPromise : public TaskPromiseBase<T> {
public:
    using TaskPromiseBase<T>::TaskPromiseBase;
    template <class U>
        requires std::is_convertible_v<U&&, T>
    void return_value(U&& value) {
        this->state->value.emplace(std::forward<U>(value));
    }
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void> {
public:
    using TaskPromiseBase<void>::TaskPromiseBase;
    void return_void() {}
};

/// Suspends the awaiting coroutine until one of the states is done.
struct AnyDoneAwaiter {
    std::vector<std::shared_ptr<TaskStateBase>> states;
    bool await_ready() const {
        for (const auto& state : states)
            if (state->IsDone()) return true;
        return false;
    }
    void await_suspend(std::coroutine_handle<> handle) const {
        // One owner for the frame, shared by every state: the first to finish takes it.
        auto waiter = std::make_shared<Suspended>(handle);
        for (const auto& state : states) state->AddWaiter(waiter);
    }
    void await_resume() const {}
};

}  // namespace detail

/// Thrown when a task's result is read before it has one.
class TaskNotFinishedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// Awaited inside a task, gives up the rest of the frame: the task resumes at the routine point of the
/// next frame. Yielded from a Routine, waits one frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const { detail::ResumeNextFrame(handle); }
    void await_resume() const noexcept {}
};

/// An asynchronous operation written as a coroutine. It starts inside the call that makes it and runs
/// until it first waits; its continuations run on the main thread at the routine point of a later frame.
/// Awaiting a task that has finished goes on at once. A task is a handle to shared state: copies see
/// the same result, and dropping every copy lets the operation run on unobserved (its failure is then
/// lost, which is what fire-and-forget callers want).
///
/// The frame of a member coroutine keeps its object alive (the object must be shared-owned), so code
/// after an await may test whether the object was destroyed meanwhile. Parameters are taken by value.
template <class T = void>
class Task {
public:
    using promise_type = detail::TaskPromise<T>;

    /// A task that has already finished.
    Task()
        requires std::is_void_v<T>
        : state(std::make_shared<detail::TaskState<void>>()) {
        state->Finish();
    }

    bool IsDone() const { return state->IsDone(); }
    bool IsFaulted() const { return state->IsFaulted(); }
    bool IsSucceeded() const { return state->IsDone() && !state->IsFaulted(); }
    const std::exception_ptr& Error() const { return state->Error(); }

    /// The result of a finished task; rethrows the failure of a failed one.
    decltype(auto) Result() const {
        if (!state->IsDone()) throw TaskNotFinishedError("the task has not finished");
        state->ThrowIfFaulted();
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*state->value);
    }

    auto operator co_await() const {
        struct Awaiter {
            std::shared_ptr<detail::TaskState<T>> state;
            bool await_ready() const { return state->IsDone(); }
            void await_suspend(std::coroutine_handle<> handle) const {
                state->AddWaiter(std::make_shared<detail::Suspended>(handle));
            }
            T await_resume() const {
                state->ThrowIfFaulted();
                if constexpr (!std::is_void_v<T>) return *state->value;
            }
        };
        return Awaiter{state};
    }

    /// For combinators: the state without its result type.
    std::shared_ptr<detail::TaskStateBase> State() const { return state; }

private:
    friend class detail::TaskPromiseBase<T>;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state(std::move(state)) {}

    std::shared_ptr<detail::TaskState<T>> state;
};

/// Finishes when the first of the tasks finishes, with that task's position; when several have finished,
/// the first of them in argument order wins. A failure of the winner is not rethrown: await the winner
/// for that. The others run on undisturbed.
template <class... Results>
Task<std::size_t> WhenAny(Task<Results>... tasks) {
    static_assert(sizeof...(Results) > 0, "WhenAny needs a task");
    const std::vector<std::shared_ptr<detail::TaskStateBase>> states{tasks.State()...};
    co_await detail::AnyDoneAwaiter{states};
    std::size_t index = 0;
    while (!states[index]->IsDone()) ++index;
    co_return index;
}

/// Finishes when every task has finished; then fails with the first failure in argument order.
template <class... Results>
Task<> WhenAll(Task<Results>... tasks) {
    const std::vector<std::shared_ptr<detail::TaskStateBase>> states{tasks.State()...};
    for (const auto& state : states) {
        if (!state->IsDone()) co_await detail::AnyDoneAwaiter{{state}};
    }
    for (const auto& state : states) state->ThrowIfFaulted();
}

}  // namespace corvel::engine

// Enforces the parameter rules of CoroutineRules.h on every coroutine that returns a Task.
template <class T, class First, class... Rest>
struct std::coroutine_traits<corvel::engine::Task<T>, First, Rest...> {
    static_assert(corvel::engine::detail::SAFE_COROUTINE_PARAMETERS<First, Rest...>,
                  "a task coroutine takes its parameters by value; only a member coroutine of a "
                  "shared-owned object, or a lambda without captures, may be called through a reference");
    using promise_type = typename corvel::engine::Task<T>::promise_type;
};

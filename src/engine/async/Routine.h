#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/async/CoroutineRules.h"
#include "engine/async/Task.h"

namespace corvel::engine {

class Routine;

/// Waits this many seconds of scaled game time; always at least until the next frame, even for 0.
struct WaitForSeconds {
    float seconds = 0;
};

/// Waits this many seconds of real time, whatever the time scale; at least until the next frame.
struct WaitForSecondsRealtime {
    float seconds = 0;
};

/// Waits for the end of the frame, after drawing.
struct WaitForEndOfFrame {};

/// A wait that is tested at once when yielded and then once a frame until it answers true. A routine
/// steps it like a nested routine: when it is already true, the routine goes on in the same step.
class WaitCondition {
public:
    explicit WaitCondition(std::function<bool()> isDone) : isDone(std::move(isDone)) {}
    bool IsDone() const { return isDone(); }

private:
    std::function<bool()> isDone;
};

/// Waits until the predicate answers true.
inline WaitCondition WaitUntil(std::function<bool()> predicate) {
    return WaitCondition(std::move(predicate));
}

/// Waits while the predicate answers true.
inline WaitCondition WaitWhile(std::function<bool()> predicate) {
    return WaitCondition([predicate = std::move(predicate)] { return !predicate(); });
}

/// An engine operation that reports when it is done (a scene load, a web request).
template <class T>
concept PolledOperation = requires(const T& operation) {
    { operation.IsDone() } -> std::convertible_to<bool>;
};

/// What a routine step yields: nothing (wait one frame), a nested routine, a wait condition or engine
/// operation (tested each frame), or a timed or end-of-frame wait. A task is waited for through a wait
/// condition made from it.
class YieldInstruction {
public:
    enum class Kind { NextFrame, Nested, Condition, Seconds, RealSeconds, EndOfFrame };

    YieldInstruction() = default;
    YieldInstruction(NextFrame) {}
    YieldInstruction(Routine nested);
    YieldInstruction(WaitCondition condition) : value(std::move(condition)) {}
    YieldInstruction(WaitForSeconds wait) : value(wait) {}
    YieldInstruction(WaitForSecondsRealtime wait) : value(wait) {}
    YieldInstruction(WaitForEndOfFrame wait) : value(wait) {}
    /// Waits until the operation reports done; the instruction keeps it alive meanwhile.
    template <PolledOperation Operation>
    YieldInstruction(std::shared_ptr<Operation> operation)
        : value(WaitCondition([operation = std::move(operation)] { return operation->IsDone(); })) {}

    template <class T>
    YieldInstruction(const Task<T>&) {
        static_assert(!std::is_same_v<T, T>, "a routine waits for a task through AsyncUtil::AsWaitCondition");
    }

    YieldInstruction(YieldInstruction&&) noexcept;
    YieldInstruction& operator=(YieldInstruction&&) noexcept;
    ~YieldInstruction();

    Kind GetKind() const { return static_cast<Kind>(value.index()); }
    /// The name of the instruction's type, for messages.
    std::string_view TypeName() const;
    float Seconds() const;

private:
    friend class Routine;
    std::variant<std::monostate, std::unique_ptr<Routine>, WaitCondition, WaitForSeconds,
                 WaitForSecondsRealtime, WaitForEndOfFrame>
        value;
};

/// A stepwise routine written as a coroutine that yields what it waits for:
///
///     Routine Door::Open() {
///         co_yield WaitForSeconds{0.5f};
///         co_yield Slide();              // a nested routine; runs now, and this one goes on when it ends
///         co_yield WaitUntil([this] { return locked == false; });
///     }
///
/// A Routine is also a stack of the routines that it has nested: Update advances the routine on top
/// by one step, runs a nested routine that the step yields in the same call, and when a nested routine
/// ends it goes on with its parent in the same call, so only real waits end a step. Wait conditions
/// are stepped the same way. A Routine is stepped by a Scheduler (which honours the waits), or by
/// its owner directly (which may ignore them).
///
/// Routines yield and never await; a routine waits for a task with a wait condition made from it.
/// The frame of a member routine keeps its shared-owned object alive, like a task's; an object that
/// keeps its own routines to step them declares OwnsItsCoroutineFrames (see CoroutineRules.h).
class Routine {
public:
    class promise_type {
    public:
        promise_type() = default;
        template <class Self, class... Rest>
            requires detail::Pinned<Self>
        explicit promise_type(Self& self, Rest&...) : pinned(detail::Pin(self)) {}

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        // A routine takes its first step when it is first updated.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(YieldInstruction instruction) {
            yielded = std::move(instruction);
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        template <class Awaited>
        void await_transform(Awaited&&) = delete;  // Routines yield their waits; see the class comment.

    private:
        friend class Routine;
        YieldInstruction yielded;
        std::exception_ptr error;
        std::shared_ptr<const void> pinned;
    };
    using Handle = std::coroutine_handle<promise_type>;

    /// A routine with nothing to do: it has already ended.
    Routine() = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    virtual ~Routine();

    /// Advances the routine by one step. Answers true when the step yielded a wait (see Current), false
    /// when the routine has ended; a routine that has ended answers false again. An exception from the
    /// step leaves the call, and the routine that threw stays on the stack as ended.
    bool Update();
    /// What the last step yielded.
    const YieldInstruction& Current() const { return current; }
    bool HasEnded() const { return stack.empty(); }
    /// How many routines and wait conditions are nested, this one included.
    std::size_t Depth() const { return stack.size(); }

protected:
    /// Sees each value that a step yields before it is examined, and may replace it.
    virtual void HandleCurrent(YieldInstruction& value) {}

private:
    struct Frame {
        Handle handle;
        std::unique_ptr<WaitCondition> condition;
    };

    explicit Routine(Handle handle);
    void Push(Frame frame);
    void Pop();
    void Clear();

    std::vector<Frame> stack;
    YieldInstruction current;
};

}  // namespace corvel::engine

// Enforces the parameter rules of CoroutineRules.h on every coroutine that returns a Routine.
template <class First, class... Rest>
struct std::coroutine_traits<corvel::engine::Routine, First, Rest...> {
    static_assert(corvel::engine::detail::SAFE_COROUTINE_PARAMETERS<First, Rest...>,
                  "a routine takes its parameters by value; only a member routine of a shared-owned "
                  "object, or a lambda without captures, may be called through a reference");
    using promise_type = corvel::engine::Routine::promise_type;
};

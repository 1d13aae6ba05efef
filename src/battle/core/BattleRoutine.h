#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace corvel {

class AbstractBattlePhase;

/// Yielded by a battle routine to wait for the next frame.
struct Pause {};
/// A timed wait inside the battle: the battle's stepper treats it as a pause of one frame.
struct WaitSeconds {
    float seconds = 0;
};

/// A step of the battle's rules: a coroutine that, each time it is stepped, runs until it yields a phase
/// (pushed on the battle's phase stack and run at once), a nested routine (run at once) or a pause.
/// Copies share one coroutine. A member coroutine of an object held by a shared_ptr keeps that object
/// alive for as long as the routine lives, so a phase popped while its body runs is not freed under it.
class BattleRoutine {
public:
    enum class Yielded { Nothing, Pause, Phase, Routine };

    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct Frame {
        explicit Frame(Handle handle) : handle(handle) {}
        ~Frame() {
            if (handle) handle.destroy();
        }
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;
        Handle handle;
    };

    struct promise_type {
        promise_type() = default;
        /// Member coroutines see the object first; pin it when a shared_ptr owns it.
        template <class Self, class... Args>
        explicit promise_type(Self& self, Args&...) {
            if constexpr (requires { self.shared_from_this(); }) {
                owner = self.shared_from_this();
            }
        }

        BattleRoutine get_return_object() {
            return BattleRoutine(std::make_shared<Frame>(Handle::from_promise(*this)));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always yield_value(Pause) {
            Set(Yielded::Pause);
            return {};
        }
        std::suspend_always yield_value(WaitSeconds) {
            Set(Yielded::Pause);
            return {};
        }
        template <class Phase>
            requires std::is_convertible_v<Phase*, AbstractBattlePhase*>
        std::suspend_always yield_value(std::shared_ptr<Phase> yieldedPhase) {
            Set(Yielded::Phase);
            phase = std::move(yieldedPhase);
            return {};
        }
        std::suspend_always yield_value(BattleRoutine routine) {
            Set(Yielded::Routine);
            nested = std::move(routine.frame);
            return {};
        }

        void Set(Yielded value) {
            yielded = value;
            phase.reset();
            nested.reset();
        }

        std::shared_ptr<const void> owner;
        Yielded yielded = Yielded::Nothing;
        std::shared_ptr<AbstractBattlePhase> phase;
        std::shared_ptr<Frame> nested;
        std::exception_ptr error;
    };

    BattleRoutine() = default;

    explicit operator bool() const { return frame != nullptr; }
    bool Done() const { return !frame || frame->handle.done(); }

    /// Runs to the next yield: true when something was yielded, false when the routine has finished (also
    /// for a routine stepped again after finishing). An exception inside the routine comes out here.
    bool Step();

    Yielded LastYield() const { return frame ? frame->handle.promise().yielded : Yielded::Nothing; }
    /// What the last step yielded, taken out of the routine.
    std::shared_ptr<AbstractBattlePhase> TakePhase();
    BattleRoutine TakeRoutine();

    bool operator==(const BattleRoutine& other) const { return frame == other.frame; }

private:
    explicit BattleRoutine(std::shared_ptr<Frame> frame) : frame(std::move(frame)) {}
    std::shared_ptr<Frame> frame;
};

}  // namespace corvel

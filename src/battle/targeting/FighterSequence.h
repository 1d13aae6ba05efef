#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace corvel {

class AbstractFighter;

/// A lazily produced sequence of targets: each is chosen only when the previous one has been dealt with,
/// so that effects on one target are seen when the next is chosen.
class FighterSequence {
public:
    struct promise_type {
        AbstractFighter* current = nullptr;
        std::exception_ptr error;
        FighterSequence get_return_object() { return FighterSequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(AbstractFighter* fighter) {
            current = fighter;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    FighterSequence() = default;
    explicit FighterSequence(Handle handle) : handle(handle) {}
    FighterSequence(FighterSequence&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    FighterSequence& operator=(FighterSequence&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    ~FighterSequence() { Reset(); }

    /// The next target, or false at the end.
    bool Next(AbstractFighter*& fighter) {
        if (!handle || handle.done()) return false;
        handle.resume();
        if (handle.promise().error) std::rethrow_exception(std::exchange(handle.promise().error, nullptr));
        if (handle.done()) return false;
        fighter = handle.promise().current;
        return true;
    }

private:
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

}  // namespace corvel

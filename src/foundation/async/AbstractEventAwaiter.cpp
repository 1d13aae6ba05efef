/*
 * Ends an awaiter through Complete or Dispose; whichever comes first takes the actions out of the
 * shared state, so the other finds none to run.
 */
#include "foundation/async/AbstractEventAwaiter.h"

#include "foundation/async/AsyncUtil.h"

namespace corvel {

AbstractEventAwaiter::~AbstractEventAwaiter() {
    // By now the subclass part is gone and OnDispose is the base's empty one, so a subclass that
    // overrides it must call Dispose in its own destructor.
    Dispose();
}

engine::Task<> AbstractEventAwaiter::WaitUntilComplete() const {
    if (state->complete) return engine::Task<>();
    return AsyncUtil::WhenTrue([state = state] { return state->complete; }, canceller.Token());
}

void AbstractEventAwaiter::Dispose() {
    if (disposedValue) return;
    OnDispose();
    if (auto actions = std::exchange(state->unSub, std::nullopt)) {
        for (const auto& action : *actions) action();
    }
    canceller.Cancel();
    disposedValue = true;
}

void AbstractEventAwaiter::Sub(const std::function<void()>& sub, std::function<void()> unsub) {
    sub();
    if (state->unSub) {
        state->unSub->push_back(std::move(unsub));
    } else {
        unsub();  // The event fired during sub, or the awaiter was disposed meanwhile.
    }
}

void AbstractEventAwaiter::Complete(State& state) {
    state.complete = true;
    if (auto actions = std::exchange(state.unSub, std::nullopt)) {
        for (const auto& action : *actions) action();
    }
}

}  // namespace corvel

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace corvel {

/// A handler with an identity, so that the action that removes it can name it: events take it with
/// Add(handler.token, handler.function) and give it up with RemoveOwner(handler.token.get()).
template <class... Args>
struct EventHandler {
    std::shared_ptr<const void> token = std::make_shared<char>();
    std::function<void(Args...)> function;
};

/// Turns the next raising of an event into something to await. An awaiter subscribes when it is made,
/// and on the first raising it completes and unsubscribes at once; the awaiting code resumes at the
/// next frame's poll, never inside the raise. Dispose gives up the wait: the handler is removed and
/// pending waits finish (as successes) at their next poll.
///
/// What the handler and the waits use is shared state, so a wait may poll after the awaiter was
/// disposed or destroyed, and a raise that is under way when the awaiter goes may still call it.
class AbstractEventAwaiter {
public:
    AbstractEventAwaiter(const AbstractEventAwaiter&) = delete;
    AbstractEventAwaiter& operator=(const AbstractEventAwaiter&) = delete;
    virtual ~AbstractEventAwaiter();

    /// True once the event has fired.
    bool IsComplete() const { return state->complete; }
    /// Finishes once the awaiter is complete or disposed; at once when it already is complete. Each call
    /// makes a new wait.
    engine::Task<> WaitUntilComplete() const;
    /// Gives up the wait. A second call does nothing.
    void Dispose();

protected:
    struct State {
        bool complete = false;
        // The unsubscribing actions still to run; none once they have run.
        std::optional<std::vector<std::function<void()>>> unSub{std::in_place};
    };

    explicit AbstractEventAwaiter(std::shared_ptr<State> state) : state(std::move(state)) {}

    /// Runs sub at once and keeps unsub for completion or disposal.
    void Sub(const std::function<void()>& sub, std::function<void()> unsub);
    /// Marks the awaiter complete and runs the unsubscribing actions. A raise of the event calls this
    /// through the handler, with the shared state.
    static void Complete(State& state);
    /// Called first by Dispose; a subclass clears what it holds.
    virtual void OnDispose() {}

    std::shared_ptr<State> state;

private:
    engine::CancellationSource canceller;
    bool disposedValue = false;
};

}  // namespace corvel

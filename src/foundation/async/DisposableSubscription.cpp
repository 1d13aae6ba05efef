/*
 * Holds the unsubscribing action; an empty one means there is nothing left to undo.
 */
#include "foundation/async/DisposableSubscription.h"

#include <utility>

namespace corvel {

DisposableSubscription::DisposableSubscription(const std::function<void()>& sub,
                                               std::function<void()> unsub) {
    sub();
    this->unsub = std::move(unsub);
}

// A moved-from function need not be empty, so the exchange with null ensures the source's
// destructor runs nothing.
DisposableSubscription::DisposableSubscription(DisposableSubscription&& other) noexcept
    : unsub(std::exchange(other.unsub, nullptr)) {}

DisposableSubscription& DisposableSubscription::operator=(DisposableSubscription&& other) noexcept {
    if (this != &other) {
        Dispose();
        unsub = std::exchange(other.unsub, nullptr);
    }
    return *this;
}

void DisposableSubscription::Dispose() {
    // Emptied before the call, so a Dispose from within the action does nothing.
    if (auto action = std::exchange(unsub, nullptr)) action();
}

}  // namespace corvel

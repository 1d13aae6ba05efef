#pragma once

#include <functional>

namespace corvel {

/// Keeps a handler attached for as long as it lives, or until Dispose: the constructor runs the
/// subscribing action, Dispose (or destruction) runs the unsubscribing one, once.
class DisposableSubscription {
public:
    DisposableSubscription(const std::function<void()>& sub, std::function<void()> unsub);
    ~DisposableSubscription() { Dispose(); }
    DisposableSubscription(DisposableSubscription&& other) noexcept;
    DisposableSubscription& operator=(DisposableSubscription&& other) noexcept;
    DisposableSubscription(const DisposableSubscription&) = delete;
    DisposableSubscription& operator=(const DisposableSubscription&) = delete;

    void Dispose();

private:
    std::function<void()> unsub;
};

}  // namespace corvel

#pragma once

#include <memory>

namespace corvel::engine {

/// A span of time that event handlers can be bound to: they end when the span is renewed or the holder goes.
/// A window binds what it hears in its set-up to one, so that a set-up that runs again replaces the handlers
/// of the last one instead of adding a second set. A copy starts a span of its own.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) {}
    Lifetime& operator=(const Lifetime&) { return *this; }

    /// Ends every handler bound so far; what is bound from now on belongs to the new span.
    void Renew() { token.reset(); }
    /// What a handler watches to know whether its span is still running.
    std::weak_ptr<const void> Watch() const {
        if (!token) token = std::make_shared<char>();
        return token;
    }

private:
    mutable std::shared_ptr<const void> token;
};

}  // namespace corvel::engine

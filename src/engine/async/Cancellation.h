#pragma once

#include <memory>

namespace corvel::engine {

/// Tells a wait that it may stop. Waits look at it when they poll, once a frame; a default token is
/// never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;

    bool IsCancelled() const { return flag && *flag; }

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<const bool> flag) : flag(std::move(flag)) {}

    std::shared_ptr<const bool> flag;
};

/// Hands out tokens and cancels them all at once. Tokens stay valid after the source is gone.
class CancellationSource {
public:
    CancellationToken Token() const { return CancellationToken(flag); }
    void Cancel() { *flag = true; }
    bool IsCancelled() const { return *flag; }

private:
    std::shared_ptr<bool> flag = std::make_shared<bool>(false);
};

}  // namespace corvel::engine

#pragma once

#include "engine/async/Task.h"

namespace corvel {

/// Something that can be awaited like a task: awaiting it awaits the task that GetAwaiter gives.
template <class TResult = void>
class IAwaitable {
public:
    virtual ~IAwaitable() = default;
    virtual engine::Task<TResult> GetAwaiter() = 0;
};

template <class TResult>
auto operator co_await(IAwaitable<TResult>& awaitable) {
    return awaitable.GetAwaiter().operator co_await();
}

}  // namespace corvel

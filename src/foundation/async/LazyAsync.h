#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/async/Task.h"
#include "foundation/async/AsyncUtil.h"
#include "foundation/async/IAwaitable.h"

namespace corvel {

/// A value made by a task that starts on first use. Every use, first or later, shares that one task;
/// the factory never runs again.
template <class T>
class LazyAsync : public IAwaitable<T> {
public:
    explicit LazyAsync(std::function<engine::Task<T>()> factory) : factory(std::move(factory)) {}

    engine::Task<T> GetAwaiter() override { return Value(); }
    /// The value, which must already be there; see AsyncUtil::WaitUntilResult.
    T WaitForValue(std::string_view premise) { return AsyncUtil::WaitUntilResult(Value(), premise); }
    bool HasStarted() const { return task.has_value(); }

private:
    const engine::Task<T>& Value() {
        if (!task) task = AsyncUtil::RunAsynchronously(factory());
        return *task;
    }

    std::function<engine::Task<T>()> factory;
    std::optional<engine::Task<T>> task;
};

}  // namespace corvel

#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace corvel {

/// The last-in-first-out store under a state stack.
template <class T>
class IStack {
public:
    virtual ~IStack() = default;
    /// The top element; fails on an empty store.
    virtual const std::shared_ptr<T>& Peek() const = 0;
    virtual void Push(std::shared_ptr<T> element) = 0;
    /// Removes and returns the top element; fails on an empty store.
    virtual std::shared_ptr<T> Pop() = 0;
    virtual std::size_t Count() const = 0;
    /// The elements, top first.
    virtual std::vector<std::shared_ptr<T>> Elements() const = 0;
};

}  // namespace corvel

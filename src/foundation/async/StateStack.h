#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include "foundation/async/AbstractStateStack.h"

namespace corvel {

/// Thrown by an operation that the object's state does not allow, such as a pop from an empty stack.
class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// The state stack over a plain last-in-first-out store.
template <class T>
class StateStack : public AbstractStateStack<T> {
public:
    StateStack() : AbstractStateStack<T>(std::make_unique<StackAdapter>()) {}

protected:
    class StackAdapter final : public IStack<T> {
    public:
        const std::shared_ptr<T>& Peek() const override {
            if (elements.empty()) throw InvalidOperationError("Stack empty.");
            return elements.back();
        }
        void Push(std::shared_ptr<T> element) override { elements.push_back(std::move(element)); }
        std::shared_ptr<T> Pop() override {
            if (elements.empty()) throw InvalidOperationError("Stack empty.");
            auto top = std::move(elements.back());
            elements.pop_back();
            return top;
        }
        std::size_t Count() const override { return elements.size(); }
        std::vector<std::shared_ptr<T>> Elements() const override {
            return {elements.rbegin(), elements.rend()};
        }

    private:
        std::vector<std::shared_ptr<T>> elements;
    };
};

}  // namespace corvel

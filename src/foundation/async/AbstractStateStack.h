#pragma once

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "foundation/async/IStack.h"
#include "foundation/async/IStackState.h"

namespace corvel {

/// A stack of states of something that nests: the newest state is on top and is the current one.
/// Four events surround every push and pop; states that are IStackStates are told too. Every removal,
/// however many states it takes, goes through the plain Pop, so each state's events are raised, top
/// first. Handlers run synchronously inside the call that causes them.
template <class T>
class AbstractStateStack {
public:
    using State = std::shared_ptr<T>;

    virtual ~AbstractStateStack() = default;

    /// The top state, or none on an empty stack.
    State Current() const { return stack->Count() == 0 ? nullptr : stack->Peek(); }
    /// The states, top first.
    std::vector<State> Stack() const { return stack->Elements(); }
    std::size_t Count() const { return stack->Count(); }

    virtual void Push(State state) {
        if (!state) throw std::invalid_argument("a state stack takes no empty state");
        OnWillPush.Raise(state);
        stack->Push(state);
        if (auto* told = dynamic_cast<IStackState*>(state.get())) told->OnPushed();
        OnPushed.Raise(state);
    }

    /// Removes the top state; an empty stack fails before any event.
    State Pop() {
        State state = stack->Peek();
        OnWillPop.Raise(state);
        stack->Pop();
        if (auto* told = dynamic_cast<IStackState*>(state.get())) told->OnPopped();
        OnPopped.Raise(state);
        return state;
    }

    /// Pops down to and including the state. With onlyIfInStack and the state absent, answers false and
    /// changes nothing; without, an absent state empties the stack and then fails.
    bool Pop(const State& state, bool onlyIfInStack) {
        return PopThrough([&](const State& current) { return current == state; }, onlyIfInStack);
    }
    /// Pops down to and including the topmost state of type U.
    template <class U>
    bool Pop(bool onlyIfInStack) {
        return PopThrough(IsA<U>, onlyIfInStack);
    }

    /// Pops until the state is on top; the state itself stays.
    void PopDownTo(const State& state, bool onlyIfInStack) {
        PopUntil([&](const State& current) { return current == state; }, onlyIfInStack);
    }
    /// Pops until a state of type U is on top.
    template <class U>
    void PopDownTo(bool onlyIfInStack) {
        PopUntil(IsA<U>, onlyIfInStack);
    }

    bool IsInStack(const State& state) const {
        return Find([&](const State& s) { return s == state; }) != nullptr;
    }
    template <class U>
    bool IsInStack() const {
        return Find(IsA<U>) != nullptr;
    }
    /// The state nearest the top that is a U, or none.
    template <class U>
    std::shared_ptr<U> GetTopmostFromStack() const {
        return std::dynamic_pointer_cast<U>(Find(IsA<U>));
    }

    engine::Event<const State&> OnWillPush;
    engine::Event<const State&> OnPushed;
    engine::Event<const State&> OnWillPop;
    engine::Event<const State&> OnPopped;

protected:
    explicit AbstractStateStack(std::unique_ptr<IStack<T>> stack) : stack(std::move(stack)) {}

private:
    template <class U>
    static bool IsA(const State& state) {
        return dynamic_cast<const U*>(state.get()) != nullptr;
    }

    template <class Matches>
    State Find(const Matches& matches) const {
        for (const auto& state : stack->Elements())
            if (matches(state)) return state;
        return nullptr;
    }

    template <class Matches>
    void PopUntil(const Matches& matches, bool onlyIfInStack) {
        if (onlyIfInStack && !Find(matches)) return;
        // A state that is not stored empties the stack, and then the empty store fails.
        while (stack->Count() == 0 || !matches(stack->Peek())) Pop();
    }

    template <class Matches>
    bool PopThrough(const Matches& matches, bool onlyIfInStack) {
        if (onlyIfInStack && !Find(matches)) return false;
        PopUntil(matches, false);
        Pop();
        return true;
    }

    std::unique_ptr<IStack<T>> stack;
};

}  // namespace corvel

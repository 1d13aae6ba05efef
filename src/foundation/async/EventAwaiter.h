#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "foundation/async/AbstractEventAwaiter.h"
#include "foundation/async/IAwaitable.h"

namespace corvel {

/// An event awaiter for an event whose handler takes no argument (T = void) or one argument of type T,
/// which the awaiter keeps as Args.
///
///     auto started = EventAwaiter<>::Create(*Server::Instance(), &Server::OnStartup);
///     co_await *started;
template <class T = void>
class EventAwaiter final : public AbstractEventAwaiter, public IAwaitable<T> {
    static_assert(!std::is_reference_v<T>, "an event awaiter keeps a copy of the argument");
    struct TypedState;

public:
    using Value = std::conditional_t<std::is_void_v<T>, void, std::decay_t<T>>;
    using Handler = std::conditional_t<std::is_void_v<T>, EventHandler<>, EventHandler<T>>;

    /// Subscribes through sub, which adds the handler to the event; unsub removes it again.
    static std::shared_ptr<EventAwaiter> Create(std::function<void(const Handler&)> sub,
                                                std::function<void(const Handler&)> unsub) {
        return Create<Handler>([](Handler handler) { return handler; }, std::move(sub), std::move(unsub));
    }

    /// For an event of another handler type U: the adapter turns the awaiter's handler into a U, which
    /// sub adds and unsub removes.
    template <class U>
    static std::shared_ptr<EventAwaiter> Create(const std::function<U(Handler)>& handlerAdapter,
                                                std::function<void(const U&)> sub,
                                                std::function<void(const U&)> unsub) {
        auto state = std::make_shared<TypedState>();
        std::shared_ptr<EventAwaiter> awaiter(new EventAwaiter(state));
        auto handler = std::make_shared<const U>(handlerAdapter(MakeHandler(state)));
        awaiter->Sub([&sub, handler] { sub(*handler); },
                     [unsub = std::move(unsub), handler] { unsub(*handler); });
        return awaiter;
    }

    /// For an event that is a member of a shared-owned object. The awaiter does not keep the object
    /// alive; once it is gone there is nothing to unsubscribe from.
    template <class Owner, class... EventArgs>
        requires engine::detail::SharedOwned<Owner>
    static std::shared_ptr<EventAwaiter> Create(Owner& owner, engine::Event<EventArgs...> Owner::* event) {
        std::weak_ptr<const void> life = owner.weak_from_this();
        Owner* raw = &owner;
        return Create(
            [raw, event](const Handler& handler) {
                (raw->*event).Add(handler.token, [function = handler.function](EventArgs... args) {
                    function(std::forward<EventArgs>(args)...);
                });
            },
            [life, raw, event](const Handler& handler) {
                if (!life.expired()) (raw->*event).RemoveOwner(handler.token.get());
            });
    }

    ~EventAwaiter() override { Dispose(); }

    /// The argument of the raising that completed the awaiter; the default value before and after Dispose.
    const auto& Args() const
        requires(!std::is_void_v<T>)
    {
        return Typed().args;
    }

    /// Finishes once the awaiter is complete or disposed, with Args at that moment.
    engine::Task<T> WaitUntilComplete() const {
        if constexpr (std::is_void_v<T>) {
            return AbstractEventAwaiter::WaitUntilComplete();
        } else {
            return ValueAfter(AbstractEventAwaiter::WaitUntilComplete(),
                              std::static_pointer_cast<TypedState>(state));
        }
    }
    engine::Task<T> GetAwaiter() override { return WaitUntilComplete(); }

private:
    struct Empty {};
    struct TypedState : State {
        std::conditional_t<std::is_void_v<T>, Empty, Value> args{};
    };

    explicit EventAwaiter(std::shared_ptr<TypedState> state) : AbstractEventAwaiter(std::move(state)) {}

    static Handler MakeHandler(const std::shared_ptr<TypedState>& state) {
        // The handler holds the state weakly: an event that outlives the awaiter holds nothing of it.
        // A raise that was under way when the awaiter completed or was disposed changes nothing, so
        // Args keeps the first raising's argument, and the default after Dispose.
        std::weak_ptr<TypedState> weak = state;
        Handler handler;
        if constexpr (std::is_void_v<T>) {
            handler.function = [weak] {
                const auto locked = weak.lock();
                if (locked && locked->unSub) Complete(*locked);
            };
        } else {
            handler.function = [weak](T value) {
                const auto locked = weak.lock();
                if (!locked || !locked->unSub) return;
                locked->args = std::forward<T>(value);
                Complete(*locked);
            };
        }
        return handler;
    }

    static engine::Task<T> ValueAfter(engine::Task<> wait, std::shared_ptr<TypedState> state) {
        co_await wait;
        co_return state->args;
    }

    const TypedState& Typed() const { return static_cast<const TypedState&>(*state); }

    void OnDispose() override {
        if constexpr (!std::is_void_v<T>) static_cast<TypedState&>(*state).args = Value{};
    }
};

}  // namespace corvel

#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/Object.h"

namespace corvel::engine {

/// A list of handlers raised in the order they were added; duplicates count. Raising runs over a snapshot:
/// a handler removed during the raise still runs, one added during it does not. A handler added with an
/// owner ends with it: once the owner is destroyed or released it is never run again and is dropped from
/// the list, so nobody unsubscribes by hand. A handler bound to a Lifetime also ends when that is renewed.
/// Copying an event copies its handlers. The list is shared by the raises in progress and by the copies,
/// and copied only when one of them changes it, so a raise takes its snapshot without copying anything.
template <class... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    /// Adds owner->method. The owner must be held by a shared_ptr (anything with enable_shared_from_this)
    /// or be kept alive by the caller until it removes the handler.
    template <class Owner, class Method>
        requires std::is_member_function_pointer_v<Method>
    void Add(Owner* owner, Method method) {
        auto handler = std::make_shared<Handler>();
        handler->owner = owner;
        handler->life = LifeOf(owner);
        handler->tracked = !handler->life.expired();
        if constexpr (std::is_base_of_v<Object, Owner>) handler->object = owner;
        handler->method = Key(method);
        handler->function = [owner, method](Args... args) { (owner->*method)(std::forward<Args>(args)...); };
        Append(std::move(handler));
    }

    /// Lets owner->method hear the event once, however often it is called: a set-up or refresh that runs
    /// again does not subscribe twice. The handler ends with the owner, as with Add.
    template <class Owner, class Method>
        requires std::is_member_function_pointer_v<Method>
    void Listen(Owner* owner, Method method) {
        const auto key = Key(method);
        DropEnded();
        if (handlers)
            for (const auto& handler : *handlers)
                if (handler->owner == static_cast<const void*>(owner) && handler->method == key &&
                    !handler->scoped)
                    return;
        Add(owner, method);
    }

    /// Adds owner->method for as long as the lifetime's present span lasts, and the owner.
    template <class Owner, class Method>
        requires std::is_member_function_pointer_v<Method>
    void Add(Owner* owner, Method method, const Lifetime& lifetime) {
        Add(owner, method);
        handlers->back()->scope = lifetime.Watch();
        handlers->back()->scoped = true;
    }

    /// Adds a function that lives as long as the owner: an object of the scene, or anything held by a
    /// shared_ptr that it can reach itself from.
    template <class Owner>
        requires(!std::is_pointer_v<Owner>) && requires(Owner* owner) { owner->weak_from_this(); }
    void Add(Owner* owner, Function function) {
        auto handler = std::make_shared<Handler>();
        handler->owner = owner;
        handler->life = LifeOf(owner);
        handler->tracked = !handler->life.expired();
        if constexpr (std::is_base_of_v<Object, Owner>) handler->object = owner;
        handler->function = std::move(function);
        Append(std::move(handler));
    }

    /// Adds a function that lives as long as the lifetime's present span.
    void Add(const Lifetime& lifetime, Function function) {
        auto handler = std::make_shared<Handler>();
        handler->owner = &lifetime;
        handler->scope = lifetime.Watch();
        handler->scoped = true;
        handler->function = std::move(function);
        Append(std::move(handler));
    }

    /// Adds a function that runs at the next raise only, and then ends.
    void AddOnce(Function function) {
        auto handler = std::make_shared<Handler>();
        handler->once = true;
        handler->function = std::move(function);
        Append(std::move(handler));
    }

    /// Adds a function, identified by the owner token for removal and liveness.
    template <class Owner>
    void Add(const std::shared_ptr<Owner>& owner, Function function) {
        auto handler = std::make_shared<Handler>();
        handler->owner = owner.get();
        handler->life = owner;
        handler->tracked = true;
        if constexpr (std::is_base_of_v<Object, Owner>) handler->object = owner.get();
        handler->function = std::move(function);
        Append(std::move(handler));
    }

    /// Adds a free-standing function; the returned number removes it.
    int Add(Function function) {
        auto handler = std::make_shared<Handler>();
        handler->id = ++lastId;
        handler->function = std::move(function);
        Append(std::move(handler));
        return lastId;
    }

    /// Removes the last handler added with this owner and method.
    template <class Owner, class Method>
        requires std::is_member_function_pointer_v<Method>
    void Remove(Owner* owner, Method method) {
        if (!handlers) return;
        const auto key = Key(method);
        for (auto index = handlers->size(); index-- > 0;) {
            const auto& handler = (*handlers)[index];
            if (handler->owner == static_cast<const void*>(owner) && handler->method == key) {
                auto& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
                return;
            }
        }
    }

    /// Removes every handler of this owner.
    void RemoveOwner(const void* owner) {
        EraseIf([owner](const Handler& handler) { return handler.owner == owner; });
    }

    void Remove(int id) {
        EraseIf([id](const Handler& handler) { return handler.id == id; });
    }

    void Clear() { handlers.reset(); }
    /// Whether no live handler is left.
    bool Empty() const { return Count() == 0; }
    /// The live handlers.
    std::size_t Count() const {
        DropEnded();
        return handlers ? handlers->size() : 0;
    }

    /// Raises the event. An exception from a handler leaves the raise, as with any call. The ended handlers
    /// are dropped first: a handler may destroy the event itself, so nothing here touches it afterwards.
    void Raise(Args... args) const {
        if (!handlers || handlers->empty()) return;
        DropEnded();
        // The snapshot holds the list as it is now: a handler that changes the event changes a copy.
        const std::shared_ptr<const List> snapshot = handlers;
        for (const auto& handler : *snapshot) {
            if (handler->once) {
                if (handler->ran) continue;
                handler->ran = true;
                handler->function(args...);
                continue;
            }
            if (!handler->tracked && !handler->scoped) {
                handler->function(args...);
                continue;
            }
            // Held for the call, so that the owner cannot go while its handler runs.
            const auto alive = handler->life.lock();
            if (handler->tracked && (!alive || (handler->object && handler->object->IsDestroyed()))) continue;
            if (handler->scoped && handler->scope.expired()) continue;
            handler->function(args...);
        }
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    /// Appends another event's handlers to this one.
    void AddAll(const Event& other) {
        if (!other.handlers || other.handlers->empty()) return;
        const std::shared_ptr<const List> theirs = other.handlers;  // The same list when other is this.
        auto& list = Writable();
        list.insert(list.end(), theirs->begin(), theirs->end());
    }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;

    struct Handler {
        const void* owner = nullptr;
        std::weak_ptr<const void> life;
        std::weak_ptr<const void> scope;
        bool tracked = false;
        bool scoped = false;
        bool once = false;
        bool ran = false;
        const Object* object = nullptr;
        MethodKey method{};
        int id = 0;
        Function function;

        bool Live() const {
            if (once) return !ran;
            if (scoped && scope.expired()) return false;
            if (!tracked) return true;
            return !life.expired() && !(object && object->IsDestroyed());
        }
    };

    using List = std::vector<std::shared_ptr<Handler>>;

    /// Adds a handler, first dropping the ended ones so that a list heard by short-lived owners stays short.
    void Append(std::shared_ptr<Handler> handler) {
        DropEnded();
        Writable().push_back(std::move(handler));
    }
    void DropEnded() const {
        EraseIf([](const Handler& handler) { return !handler.Live(); });
    }
    /// Removes the handlers that match, copying the list first only when it holds one and is shared.
    template <class Match>
    void EraseIf(const Match& match) const {
        if (!handlers) return;
        const auto matches = [&match](const std::shared_ptr<Handler>& handler) { return match(*handler); };
        if (std::none_of(handlers->begin(), handlers->end(), matches)) return;
        std::erase_if(Writable(), matches);
    }
    /// The list, to be changed: a raise in progress or a copy of the event that shares it keeps the old one.
    List& Writable() const {
        if (!handlers)
            handlers = std::make_shared<List>();
        else if (handlers.use_count() > 1)
            handlers = std::make_shared<List>(*handlers);
        return *handlers;
    }

    template <class Method>
    static MethodKey Key(Method method) {
        static_assert(sizeof(Method) <= sizeof(MethodKey));
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(Method));
        return key;
    }

    template <class Owner>
    static std::weak_ptr<const void> LifeOf(Owner* owner) {
        if constexpr (requires { owner->weak_from_this(); }) {
            return std::weak_ptr<const void>(owner->weak_from_this());
        } else {
            return {};
        }
    }

    mutable std::shared_ptr<List> handlers;  // Null until the first handler.
    int lastId = 0;
};

}  // namespace corvel::engine

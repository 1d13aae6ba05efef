#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace corvel::engine {

/// A non-owning handle to an object, or to an interface of one. It reads as null once the target is
/// destroyed, and following a null Ref throws NullReferenceError.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    /// From an object that a shared_ptr owns (T may be an interface the object implements).
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const std::shared_ptr<U>& object) {
        Assign(object.get());
    }

    /// From a raw pointer to an object that a shared_ptr already owns.
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(U* object) {
        Assign(object);
    }

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : owner(other.Owner()), target(other.Raw()) {}

    /// The target, or nullptr when it is gone.
    T* Get() const { return Alive() ? target : nullptr; }
    explicit operator bool() const { return Alive(); }

    T* operator->() const { return &Follow(); }
    T& operator*() const { return Follow(); }

    /// Keeps the target alive for as long as the result is held; empty when the target is gone.
    std::shared_ptr<T> Lock() const {
        auto locked = owner.lock();
        if (!locked || locked->IsDestroyed()) return nullptr;
        return std::shared_ptr<T>(locked, target);
    }

    /// Compares targets; two null Refs are equal, whatever they once pointed at.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(std::nullptr_t) const { return !Alive(); }

    // For the engine's own plumbing (cloning, field visitors): the stored parts, alive or not.
    const std::weak_ptr<Object>& Owner() const { return owner; }
    T* Raw() const { return target; }
    void Reset() {
        owner.reset();
        target = nullptr;
    }

private:
    bool Alive() const {
        if (!target) return false;
        auto locked = owner.lock();
        return locked && !locked->IsDestroyed();
    }

    T& Follow() const {
        if (!Alive()) throw NullReferenceError("followed a reference to an object that is gone");
        return *target;
    }

    template <class U>
    void Assign(U* object) {
        if (!object) return;
        const Object* base = nullptr;
        if constexpr (std::is_base_of_v<Object, U>) {
            base = object;
        } else {
            base = dynamic_cast<const Object*>(object);
        }
        if (!base) return;
        owner = const_cast<Object*>(base)->weak_from_this();
        target = object;
    }

    std::weak_ptr<Object> owner;
    T* target = nullptr;
};

}  // namespace corvel::engine

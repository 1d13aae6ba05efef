#pragma once

#include <memory>
#include <type_traits>

// Rules shared by Task and Routine coroutines, whose frames outlive the call that starts them:
// parameters are copied into the frame, and the object of a member coroutine is kept alive by it.

namespace corvel::engine::detail {

/// An object that is owned by a shared_ptr and can hand out another.
template <class T>
concept SharedOwned = requires(T& object) { object.weak_from_this(); };

/// A class whose coroutine frames never outlive it, because it owns them and destroys them itself,
/// says so with `using OwnsItsCoroutineFrames = void;`. Its frames do not pin it: that would be a cycle.
template <class T>
concept OwnsItsCoroutineFrames = requires { typename T::OwnsItsCoroutineFrames; };

/// The object of a member coroutine that its frame keeps alive.
template <class T>
concept Pinned = SharedOwned<T> && !OwnsItsCoroutineFrames<std::remove_const_t<T>>;

/// A shared_ptr to the object, or none when no shared_ptr owns it at the moment.
template <SharedOwned T>
std::shared_ptr<const void> Pin(T& object) {
    return std::shared_ptr<const void>(object.weak_from_this().lock());
}

/// Whether the type is complete where this is asked. Inside a lambda's body its closure type is not.
template <class T>
concept Complete = requires { sizeof(T); };

/// The first parameter may be a reference to a shared-owned object (the object of a member coroutine,
/// which the frame pins), to an object that owns its frames, or to a lambda's closure (whose captures the
/// compiler cannot see from here, so a lambda that is a coroutine must capture nothing). Every other
/// parameter is taken by value, since the caller's references may be gone by the time the frame resumes.
template <class First, class... Rest>
inline constexpr bool SAFE_COROUTINE_PARAMETERS =
    (!std::is_reference_v<First> || !Complete<std::remove_cvref_t<First>> ||
     SharedOwned<std::remove_reference_t<First>> || OwnsItsCoroutineFrames<std::remove_cvref_t<First>>) &&
    (!std::is_reference_v<Rest> && ...);

}  // namespace corvel::engine::detail

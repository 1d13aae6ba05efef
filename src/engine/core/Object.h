#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/SceneChanges.h"

namespace corvel::engine {

/// Thrown when code follows a reference whose target is gone. It is an error in the caller, never a crash.
class NullReferenceError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// The base of everything a scene owns: nodes, components and loaded assets. Objects are always held by
/// shared_ptr; once destroyed they read as none through every Ref, even while a frame still holds them.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    /// True once destruction has taken effect; the object is then inert.
    bool IsDestroyed() const { return destroyed; }

protected:
    void MarkDestroyed() {
        destroyed = true;
        SceneChanges::Structure();
    }

private:
    std::string name;
    bool destroyed = false;
};

/// True when the object exists and has not been destroyed.
inline bool Exists(const Object* object) {
    return object && !object->IsDestroyed();
}

}  // namespace corvel::engine

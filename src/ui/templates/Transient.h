#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel {

/// Marks what its creator made at run time: a spawner's clone, a layer moved out of it, a sound's object.
/// The marked thing disappears by itself in the first frame in which its creator is gone or no longer
/// wants it, and a copy of it never survives its own wake.
class AbstractTransient : public engine::Component {
public:
    using DisposalTest = std::function<bool()>;

    engine::Object* CreatedBy() const { return createdBy.Get(); }
    void SetCreatedBy(engine::Object* creator) { createdBy = engine::Ref<engine::Object>(creator); }
    void SetShouldDisposeIf(DisposalTest test) { shouldDisposeIf = std::move(test); }
    /// Ends the transient thing now.
    void ForceDispose() { Dispose(); }

protected:
    virtual void Dispose() = 0;
    void Update() override;

private:
    engine::Ref<engine::Object> createdBy;
    DisposalTest shouldDisposeIf;
};

/// The marker on a whole scene object; disposing of it destroys the object at once.
class TransientSceneObject final : public AbstractTransient {
public:
    /// Tells a copy apart from the object that was marked: marking adds it after the marker, so the marked
    /// object is already awake when it arrives, while a copy wakes with both and destroys itself.
    class DontClone final : public engine::Component {};

    static constexpr std::string_view NAME_PREFIX = "<Transient will not be saved>";

    /// Marks an object that the creator has just made or moved. No object: nothing happens.
    static void MarkAsTransient(engine::Object* spawner, engine::Node* sceneObject,
                                DisposalTest shouldDisposeIf = {});
    /// Whether the object was made at run time by someone else and so is no part of its scene.
    static bool IsTransient(const engine::Node& node);

protected:
    void Awake() override;
    void Dispose() override;
};

/// The base of a transient component that marks only itself; disposing of it removes just the component.
class AbstractTransientBehaviour : public AbstractTransient {
protected:
    void Dispose() override;
};

}  // namespace corvel

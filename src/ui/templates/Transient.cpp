/*
 * Ties what was made at run time to the life of its creator: a per-frame check calls the virtual
 * Dispose, which destroys the whole node for a scene object marker and just the component for a
 * behaviour.
 */
#include "ui/templates/Transient.h"

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/scene/Node.h"

namespace corvel {

void AbstractTransient::Update() {
    if (IsDestroyed()) return;
    if (!createdBy.Get() || !shouldDisposeIf || shouldDisposeIf()) Dispose();
}

void TransientSceneObject::MarkAsTransient(engine::Object* spawner, engine::Node* sceneObject,
                                           DisposalTest shouldDisposeIf) {
    if (!spawner) throw std::invalid_argument("spawner: spawner may not be null");
    if (!sceneObject) return;
    auto& marker = sceneObject->AddComponent<TransientSceneObject>();
    sceneObject->AddComponent<DontClone>();
    marker.SetCreatedBy(spawner);
    // Update takes an empty test as a reason to dispose, so an omitted one becomes a test that
    // answers no and leaves the creator's life to decide.
    marker.SetShouldDisposeIf(shouldDisposeIf ? std::move(shouldDisposeIf)
                                              : DisposalTest([] { return false; }));
    sceneObject->SetName(std::string(NAME_PREFIX) + sceneObject->Name());
}

bool TransientSceneObject::IsTransient(const engine::Node& node) {
    return node.GetComponent<TransientSceneObject>() != nullptr;
}

void TransientSceneObject::Awake() {
    if (GetComponent<DontClone>()) Dispose();
}

void TransientSceneObject::Dispose() {
    if (IsDestroyed() || !OwnerOrNull() || Owner().IsDestroyed()) return;
    engine::Application::Current().DestroyImmediate(Owner());
}

void AbstractTransientBehaviour::Dispose() {
    if (IsDestroyed()) return;
    engine::Application::Current().DestroyImmediate(*this);
}

}  // namespace corvel

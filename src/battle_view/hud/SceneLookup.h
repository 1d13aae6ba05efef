#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "foundation/scene/SceneExtensions.h"

namespace corvel {

/// The first T in the scene that holds the component, inactive nodes included, else in the loaded
/// scenes. A control made from a template finds the views of its scene this way; its scene may still
/// be loading, and so not among the loaded ones.
template <class T>
T* FindInOwnScene(const engine::Component& component) {
    if (const auto* scene = component.Owner().OwnerScene())
        for (const auto& root : scene->Roots())
            if (T* found = root->GetComponentInChildren<T>(engine::Search::IncludeInactive)) return found;
    return BehaviourExtensions::FindObjectOfType<T>(true);
}

}  // namespace corvel

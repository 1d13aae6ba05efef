#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Application.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"

namespace corvel {

/// Destroying scene objects the one way the client does.
struct SceneObjectExtensions {
    /// Destroys the node at the end of the frame.
    static void Dispose(engine::Node& node);
};

/// Operations that screens run on behalf of a component.
struct BehaviourExtensions {
    /// Disposes the node of every direct child of the component's node, last child first.
    static void DisposeChildren(const engine::Component& behaviour);

    /// The T components on active descendants whose parent is the component's own node.
    template <class T>
    static std::vector<T*> GetComponentsInDirectChildren(const engine::Component& behaviour) {
        std::vector<T*> found;
        const engine::Node* self = &behaviour.Owner();
        for (T* component : self->GetComponentsInChildren<T>(engine::Search::ActiveOnly))
            if (component->Owner().Parent() == self) found.push_back(component);
        return found;
    }

    /// The first T in the loaded scenes, in scene order, then each scene's roots and their hierarchies.
    template <class T>
    static T* FindObjectOfType(bool includeInactive) {
        for (auto* scene : AllScenes()) {
            for (const auto& root : scene->Roots())
                if (T* found = root->GetComponentInChildren<T>(
                        includeInactive ? engine::Search::IncludeInactive : engine::Search::ActiveOnly))
                    return found;
        }
        return nullptr;
    }

    static std::vector<engine::Scene*> AllScenes();
};

/// Cloning a template component once per model and setting each clone up.
struct BehaviourUtil {
    template <class T, class Model>
    static T& SpawnAndSetupBehaviourFromTemplate(const T& templateComponent, engine::Node& parent,
                                                 const Model& model,
                                                 const std::function<void(T&, const Model&)>& setup,
                                                 bool hideTemplate, bool setActive) {
        T& clone = engine::Instantiate(templateComponent, &parent);
        clone.Owner().SetActive(setActive);
        setup(clone, model);
        if (hideTemplate) templateComponent.Owner().SetActive(false);
        return clone;
    }

    /// On an error from a setup, the clones made so far stay and the template is not hidden.
    template <class T, class Model>
    static std::vector<T*> SpawnAndSetupBehavioursFromTemplate(
        const T& templateComponent, engine::Node& parent, const std::vector<Model>& models,
        const std::function<void(T&, const Model&)>& setup, bool hideTemplate, bool setActive) {
        std::vector<T*> clones;
        for (const auto& model : models)
            clones.push_back(&SpawnAndSetupBehaviourFromTemplate(templateComponent, parent, model, setup,
                                                                 false, setActive));
        if (hideTemplate) templateComponent.Owner().SetActive(false);
        return clones;
    }
};

struct TransformExtensions {
    /// The direct children in sibling order.
    static std::vector<engine::Node*> GetChildren(const engine::Node& node);
};

struct UIRectExtensions {
    static engine::WorldCorners GetWorldCorners(const engine::RectTransform& rect);
    /// Whether the two rectangles turn alike (within half a degree) and have the same corners.
    static bool MatchesInWorldSpace(const engine::RectTransform& self, const engine::RectTransform& other);
    /// Makes this rectangle cover the other: scale, rotation, pivot, size and position.
    static void SizeAndPositionToMatch(engine::RectTransform* self, const engine::RectTransform* other);
};

struct Utility {
    /// Loads the scene "Startup" in place of all loaded scenes.
    static void Startup();
    /// The address followed by "?v=" and a random whole number below 9,999,999, past caches.
    static std::string CacheBreak(std::string_view url);
    /// The first character in upper case, the rest unchanged. Throws std::invalid_argument "Null input." for
    /// none.
    static std::string FirstCharToUpper(std::string_view text);
};

/// Approximate float equality: closer than a millionth of the larger magnitude, or than 8 of the
/// smallest positive floats.
bool Approximately(float a, float b);

}  // namespace corvel

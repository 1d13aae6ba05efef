#pragma once

#include <mutex>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace corvel {

/// The base of a service that exists once per run: a component on a node of its own, found or made on
/// first use and kept across scene loads. Once the instance is destroyed while the program runs, no new
/// one is made for the rest of the run. Its state lives in the Application, so a new Application starts
/// with none.
template <class T>
class Singleton : public engine::Component {
public:
    /// The instance, found or made on first use; null once the program is quitting.
    static T* Instance() {
        auto& app = engine::Application::Current();
        if (State().applicationIsQuitting && app.IsPlaying()) return nullptr;
        Initialize();
        return State().instance.Get();
    }

    /// Whether a live instance is registered; never makes one.
    static bool InstanceExists() {
        if (!engine::Application::HasCurrent()) return false;
        auto* state = engine::Application::Current().template FindService<SingletonState>();
        return state && state->instance;
    }

    static void Initialize() {
        auto& state = State();
        if (state.instance) return;
        // Re-entrant: making the component runs its wake, which may ask for the instance again.
        std::lock_guard lock(state.lock);
        if (state.instance) return;
        auto& app = engine::Application::Current();
        T* found = app.template FindObjectOfType<T>();
        state.instance = engine::Ref<T>(found);
        if (app.template CountActiveObjectsOfType<T>() >= 2) return;
        if (!found) {
            engine::Node& node = app.CreateNode(SingletonName());
            found = &node.AddComponent<T>();
            // The wake may have registered it already, through a nested Initialize.
            state.instance = engine::Ref<T>(found);
        }
        Adopt(*found);
    }

    /// Forgets the instance and destroys its node at once, so that the next Instance makes a new one.
    static void ClearInstance() {
        if (!engine::Application::HasCurrent()) return;
        auto& state = State();
        std::lock_guard lock(state.lock);
        T* instance = state.instance.Get();
        state.instance.Reset();
        // With no instance there is nothing to destroy.
        if (instance) engine::Application::Current().DestroyImmediate(instance->Owner());
    }

protected:
    /// Run when the component is destroyed. Subclasses that override OnDestroy call the base.
    virtual void HandleDestroyed() {
        auto& state = State();
        if (state.instance.Raw() == static_cast<T*>(this) && engine::Application::Current().IsPlaying())
            state.applicationIsQuitting = true;
    }
    void OnDestroy() override { HandleDestroyed(); }

private:
    struct SingletonState {
        engine::Ref<T> instance;
        std::recursive_mutex lock;
        bool applicationIsQuitting = false;
    };

    static SingletonState& State() {
        return engine::Application::Current().template Service<SingletonState>();
    }

    static std::string SingletonName() {
        return "(singleton) " + engine::TypeRegistry::Demangle(typeid(T).name());
    }

    static void Adopt(T& instance) {
        auto& app = engine::Application::Current();
        engine::Node& node = instance.Owner();
        node.SetName(SingletonName());
        if (app.IsPlaying()) app.KeepAcrossLoads(node);
    }
};

}  // namespace corvel

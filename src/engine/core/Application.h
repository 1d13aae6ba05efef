#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"

namespace corvel::engine {

class Component;
class Scene;
class TypeRegistry;
class ResourceStore;
class SceneLoadOperation;

/// An engine part that runs in fixed places of the frame (input, layout, drawing). Parts run in the
/// order they were added.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    /// First in the frame: read input and network, before scene loads complete.
    virtual void Poll() {}
    /// After Start of newly active components: deliver pointer and key events.
    virtual void DeliverInput() {}
    /// After Update: step routines and resume task continuations.
    virtual void Routines() {}
    /// After LateUpdate: lay out what is dirty.
    virtual void Layout() {}
    /// Build and rasterise the picture.
    virtual void Draw() {}
    /// After drawing, before deferred destruction: end-of-frame waits.
    virtual void EndOfFrame() {}
    /// Between frames, in place of sleeping until the next one is due: a system that waits on outside
    /// work, such as transfers in flight, advances it as it comes in, and returns whether it waited.
    virtual bool WaitUntil(std::chrono::steady_clock::time_point /*deadline*/) { return false; }
    /// Whether the next Poll has work that waits for nothing but the frame, such as a file to read; the
    /// next frame then comes at once.
    virtual bool HasWorkDue() const { return false; }
    /// The program is about to stop.
    virtual void Shutdown() {}
};

/// What a frame knows of time, in seconds. Scaled time follows the time scale, by MAX_GAME_DELTA at most a
/// frame; unscaled time does neither; real time is the wall clock since start (the virtual clock in tests).
struct Clocks {
    double scaledTime = 0;
    double unscaledTime = 0;
    double realTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    std::uint64_t frame = 0;
};

/// The program: its scenes, clocks, random generator and services, and the frame loop. Everything
/// process-wide belongs to it, so destroying it resets the program and a second one starts clean.
/// Only one exists at a time; engine code reaches it through Application::Current().
class Application {
public:
    /// The most that game time moves on in one frame; the unscaled clock is not cut.
    static constexpr double MAX_GAME_DELTA = 1.0 / 3.0;

    struct Options {
        /// Folders searched in order for scenes, templates and text resources.
        std::vector<std::filesystem::path> resourceRoots;
        std::uint64_t seed = 20261228;
        /// When set, time advances only by Step's argument (tests, benchmarks).
        bool virtualClock = false;
    };

    explicit Application(Options options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application& Current();
    static bool HasCurrent();

    // ---- The frame ----
    /// Runs one frame. With the virtual clock, time advances by deltaSeconds; otherwise by the wall clock.
    void Step(double deltaSeconds = 1.0 / 60);
    /// Runs frames until Quit, sleeping when the picture has not changed.
    void Run();
    void Quit();
    /// Has the next frame start at most this many seconds after the present one started, though its tick
    /// comes later: for something that ends between ticks, such as a fade, to show its end when it is due
    /// rather than up to a frame after. The virtual clock keeps its steps.
    void StartNextFrameWithin(double seconds);
    bool IsQuitting() const { return quitting; }
    bool IsPlaying() const { return !shuttingDown; }
    void SetPaused(bool paused);
    void SetFocused(bool focused);

    const Clocks& Time() const { return clocks; }
    void SetTimeScale(float scale) { clocks.timeScale = scale; }
    Random& Rng() { return random; }

    void AddSystem(std::shared_ptr<FrameSystem> system);
    template <class T>
    T* System() const {
        for (const auto& system : systems)
            if (auto* typed = dynamic_cast<T*>(system.get())) return typed;
        return nullptr;
    }

    /// Holds one object of any type for the life of the application: the place of every service that
    /// would otherwise be a static (HTTP client, preferences, per-type singleton state). Each type has a
    /// slot of its own, so finding a service, which the frame does many times, is an index, not a search.
    template <class T, class... Args>
    T& Service(Args&&... args) {
        const std::size_t slot = TypeSlot<T>();
        if (slot < services.size() && services[slot]) return *static_cast<T*>(services[slot].get());
        // Made before it is stored: its constructor may ask for other services, which may add slots.
        auto made = std::make_shared<T>(std::forward<Args>(args)...);
        T& service = *made;
        SetService<T>(std::move(made));
        return service;
    }
    template <class T>
    T* FindService() const {
        const std::size_t slot = TypeSlot<T>();
        return slot < services.size() ? static_cast<T*>(services[slot].get()) : nullptr;
    }
    template <class T>
    void SetService(std::shared_ptr<T> service) {
        const std::size_t slot = TypeSlot<T>();
        if (slot >= services.size()) services.resize(slot + 1);
        services[slot] = std::move(service);
    }

    TypeRegistry& Types() { return *types; }
    ResourceStore& Resources() { return *resources; }

    // ---- Scenes ----
    enum class LoadMode { Single, Additive };
    /// Starts loading the scene of that name; it completes in a later frame. Single replaces every loaded
    /// scene, the loading one included.
    std::shared_ptr<SceneLoadOperation> LoadScene(std::string name, LoadMode mode = LoadMode::Additive);
    /// Unloads a scene at the next frame; the returned operation is done then.
    std::shared_ptr<SceneLoadOperation> UnloadScene(Scene& scene);
    /// Loaded scenes in load order, without the scene of objects kept across loads.
    std::vector<Scene*> LoadedScenes() const;
    int SceneCount() const;
    Scene* SceneAt(int index) const;
    Scene* FindScene(std::string_view name) const;
    Scene& ActiveScene();
    /// The scene that holds what is kept across loads.
    Scene& PersistentScene() { return *persistent; }
    /// Moves a root node into the persistent scene.
    void KeepAcrossLoads(Node& node);
    /// Makes a new root node in the active scene.
    Node& CreateNode(std::string name);
    Event<Scene&> OnSceneLoaded;

    // ---- Finding ----
    /// Every scene in order, the persistent one last.
    std::vector<Scene*> AllScenes() const;
    template <class T>
    T* FindObjectOfType(Search search = Search::ActiveOnly) const {
        T* found = nullptr;
        VisitAllNodes(search, [&](const Node& node) {
            found = node.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(Search search = Search::ActiveOnly) const {
        std::vector<T*> found;
        VisitAllNodes(search, [&](const Node& node) {
            for (auto* component : node.GetComponents<T>()) found.push_back(component);
            return true;
        });
        return found;
    }
    /// Only enabled components on active nodes.
    template <class T>
    int CountActiveObjectsOfType() const {
        int count = 0;
        VisitAllNodes(Search::ActiveOnly, [&](const Node& node) {
            for (auto* component : node.GetComponents<T>())
                if (component->Enabled()) ++count;
            return true;
        });
        return count;
    }
    void VisitAllNodes(Search search, const std::function<bool(const Node&)>& visit) const;

    // ---- Destruction ----
    /// Destroys a node or component at the end of this frame, or after the delay in scaled seconds.
    void Destroy(Object& object, float delaySeconds = 0);
    /// Destroys at once.
    void DestroyImmediate(Object& object);

    // ---- Life cycle of components, for nodes and components ----
    void QueueStart(Component& component);
    /// Runs a hook, logging an exception with the component's path instead of passing it on.
    void Guard(const Component& component, const char* hook, const std::function<void()>& call) const;

    /// A small number of the type's own, the same in every application: types are numbered as first asked
    /// for. What holds one object per type keeps it at that index.
    template <class T>
    static std::size_t TypeSlot() {
        static const std::size_t slot = NextTypeSlot();
        return slot;
    }

private:
    static std::size_t NextTypeSlot();
    template <class T>
    static std::vector<T> Snapshot(const std::vector<T>& list) {
        return list;
    }
    void RunStarts();
    void RunUpdates(bool late);
    void RunSceneOperations();
    void RunDestructions();
    void DestroyNodeNow(Node& node);
    void DestroyComponentNow(Component& component);
    void EndComponent(Component& component);
    void CollectComponents(std::vector<std::shared_ptr<Component>>& out, bool activeOnly) const;
    void AdvanceClocks(double deltaSeconds);
    void LoadSceneNow(SceneLoadOperation& operation);
    void UnloadSceneNow(SceneLoadOperation& operation);
    void UnloadNow(Scene& scene);
    void NotifyQuit();
    void WaitForNextFrame(std::chrono::steady_clock::time_point deadline);

    Options options;
    Clocks clocks;
    Random random;
    std::chrono::steady_clock::time_point startedAt;
    std::chrono::steady_clock::time_point lastFrameAt;
    std::optional<std::chrono::steady_clock::time_point> nextFrameBy;
    std::vector<std::shared_ptr<FrameSystem>> systems;
    std::vector<std::shared_ptr<void>> services;  // By service slot; empty where a type has none.
    std::unique_ptr<TypeRegistry> types;
    std::unique_ptr<ResourceStore> resources;
    std::vector<std::shared_ptr<Scene>> scenes;
    std::shared_ptr<Scene> persistent;
    std::vector<std::shared_ptr<SceneLoadOperation>> sceneOperations;
    std::vector<std::weak_ptr<Component>> pendingStarts;
    struct PendingDestroy {
        std::weak_ptr<Object> object;
        double at;
    };
    std::vector<PendingDestroy> pendingDestroys;
    std::vector<std::shared_ptr<Component>> frameComponents;
    std::uint64_t frameComponentsRevision = 0;  // The structure they were gathered at.
    /// Components destroyed while an update pass runs, kept alive until it ends.
    std::vector<std::shared_ptr<Component>> endedDuringUpdates;
    int updatePasses = 0;
    int nextSceneHandle = 1;
    bool quitting = false;
    bool shuttingDown = false;
};

/// A scene load or unload in progress; done in a later frame than the one that asked for it.
class SceneLoadOperation {
public:
    enum class Kind { Load, Unload };
    SceneLoadOperation(Kind kind, std::string name, Application::LoadMode mode)
        : kind(kind), name(std::move(name)), mode(mode) {}

    bool IsDone() const { return done; }
    /// Empty on success, else what went wrong (the scene file's name and line for a broken file).
    const std::string& Error() const { return error; }
    Scene* Result() const { return scene.get(); }
    const std::string& Name() const { return name; }
    Event<> OnCompleted;

private:
    friend class Application;
    Kind kind;
    std::string name;
    Application::LoadMode mode;
    std::shared_ptr<Scene> scene;
    std::string error;
    std::uint64_t requestedFrame = 0;
    bool done = false;
};

}  // namespace corvel::engine

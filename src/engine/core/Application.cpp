#include "engine/core/Application.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>

#include "engine/EngineTypes.h"
#include "engine/core/FramePace.h"
#include "engine/core/Log.h"
#include "engine/core/SceneChanges.h"
#include "engine/platform/Allocator.h"
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/TypeRegistry.h"

namespace corvel::engine {

namespace {
Application* current = nullptr;
}

Application::Application(Options options)
    : options(std::move(options)),
      random(this->options.seed),
      types(std::make_unique<TypeRegistry>()),
      resources(std::make_unique<ResourceStore>(this->options.resourceRoots)),
      persistent(std::make_shared<Scene>("KeptAcrossLoads", true)) {
    if (current) throw std::logic_error("only one Application may exist at a time");
    current = this;
    Allocator::KeepLargeBlocksApart();
    startedAt = lastFrameAt = std::chrono::steady_clock::now();
    RegisterEngineTypes(*this);
}

Application::~Application() {
    shuttingDown = true;
    quitting = true;
    for (const auto& system : systems) system->Shutdown();
    // Destroy what the scenes hold while the services they may call still exist.
    for (auto* scene : AllScenes()) {
        auto roots = scene->Roots();
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyNodeNow(**it);
    }
    scenes.clear();
    persistent.reset();
    frameComponents.clear();
    pendingDestroys.clear();
    pendingStarts.clear();
    sceneOperations.clear();
    systems.clear();
    // The latest kind of service first, as it may use those made before it. A service that its
    // destructor asks for again is made anew and dropped with the rest.
    for (auto slot = services.size(); slot-- > 0;) services[slot].reset();
    services.clear();
    resources.reset();
    types.reset();
    current = nullptr;
}

Application& Application::Current() {
    if (!current) throw std::logic_error("there is no Application");
    return *current;
}

bool Application::HasCurrent() {
    return current != nullptr;
}

std::size_t Application::NextTypeSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

// ---- The frame ----

namespace {

/// Runs one hook of each system in order. Systems are only ever added, and one that a hook adds waits
/// for the next step of the frame, as it would over a copy of the list; no copy is made in every step.
void RunSystems(const std::vector<std::shared_ptr<FrameSystem>>& systems, void (FrameSystem::*hook)()) {
    for (std::size_t index = 0, count = systems.size(); index < count; ++index)
        (systems[index].get()->*hook)();
}

}  // namespace

void Application::Step(double deltaSeconds) {
    AdvanceClocks(deltaSeconds);
    RunSystems(systems, &FrameSystem::Poll);
    RunSceneOperations();
    RunStarts();
    RunSystems(systems, &FrameSystem::DeliverInput);
    RunUpdates(false);
    RunSystems(systems, &FrameSystem::Routines);
    RunUpdates(true);
    RunSystems(systems, &FrameSystem::Layout);
    RunSystems(systems, &FrameSystem::Draw);
    RunSystems(systems, &FrameSystem::EndOfFrame);
    RunDestructions();
}

void Application::Run() {
    // The virtual clock runs its frames one after the other, so only the real one keeps a pace.
    FramePace* pace = options.virtualClock ? nullptr : &Service<FramePace>();
    while (!quitting) {
        if (pace) pace->BeginFrame();
        Step();
        if (!pace) continue;
        // The frame started when its clocks were read.
        auto deadline = lastFrameAt + pace->NextFrameWithin();
        if (nextFrameBy) deadline = std::min(deadline, *std::exchange(nextFrameBy, std::nullopt));
        WaitForNextFrame(deadline);
    }
    NotifyQuit();
}

void Application::StartNextFrameWithin(double seconds) {
    if (options.virtualClock || !(seconds >= 0)) return;
    const auto by = lastFrameAt + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(std::min(seconds, 1.0)));
    if (!nextFrameBy || by < *nextFrameBy) nextFrameBy = by;
}

void Application::WaitForNextFrame(std::chrono::steady_clock::time_point deadline) {
    if (std::chrono::steady_clock::now() >= deadline) return;
    // A scene asked for is loaded by the next frame, whenever it comes: it need not wait for its time.
    if (!sceneOperations.empty()) return;
    for (const auto& system : systems)
        if (system->HasWorkDue()) return;
    // One system at most can wait in the frame's place; the others have nothing to do between frames.
    for (const auto& system : Snapshot(systems))
        if (system->WaitUntil(deadline)) return;
    // A still screen's longer wait ends when input comes, so that a press is seen at once, though never
    // sooner than a tick after the last frame began: the pointer's moves come far more often than that.
    const auto tick = lastFrameAt + FramePace::FRAME;
    if (const auto* pace = FindService<FramePace>();
        pace && deadline > tick && pace->WaitForInputUntil(deadline)) {
        std::this_thread::sleep_until(std::min(tick, deadline));
        return;
    }
    std::this_thread::sleep_until(deadline);
}

void Application::Quit() {
    if (quitting) return;
    quitting = true;
}

void Application::NotifyQuit() {
    std::vector<std::shared_ptr<Component>> all;
    CollectComponents(all, false);
    for (const auto& component : all)
        if (!component->IsDestroyed())
            Guard(*component, "OnApplicationQuit", [&] { component->OnApplicationQuit(); });
}

void Application::SetPaused(bool paused) {
    std::vector<std::shared_ptr<Component>> all;
    CollectComponents(all, true);
    for (const auto& component : all)
        Guard(*component, "OnApplicationPause", [&] { component->OnApplicationPause(paused); });
}

void Application::SetFocused(bool focused) {
    std::vector<std::shared_ptr<Component>> all;
    CollectComponents(all, true);
    for (const auto& component : all)
        Guard(*component, "OnApplicationFocus", [&] { component->OnApplicationFocus(focused); });
}

void Application::AdvanceClocks(double deltaSeconds) {
    double delta = deltaSeconds;
    if (!options.virtualClock) {
        const auto now = std::chrono::steady_clock::now();
        delta = clocks.frame == 0 ? 0.0 : std::chrono::duration<double>(now - lastFrameAt).count();
        lastFrameAt = now;
        clocks.realTime = std::chrono::duration<double>(now - startedAt).count();
    } else {
        clocks.realTime += delta;
    }
    // After a long stall (a debugger, a slow load) the game's time moves on by at most a third of a
    // second, so that no animation or battle jumps. The unscaled clock is the one that the server's time
    // and the time-outs run on: it follows the real one whole.
    const double capped = std::min(delta, MAX_GAME_DELTA);
    ++clocks.frame;
    clocks.unscaledDeltaTime = static_cast<float>(delta);
    clocks.unscaledTime += delta;
    clocks.deltaTime = static_cast<float>(capped * clocks.timeScale);
    clocks.scaledTime += capped * clocks.timeScale;
}

void Application::AddSystem(std::shared_ptr<FrameSystem> system) {
    systems.push_back(std::move(system));
}

void Application::QueueStart(Component& component) {
    pendingStarts.push_back(std::static_pointer_cast<Component>(component.shared_from_this()));
}

namespace {

void LogHookFailure(const Component& component, const char* hook, const std::exception& error) {
    const Node* node = component.OwnerOrNull();
    Log::Error("{} in {} of {}: {}", TypeRegistry::Demangle(typeid(error).name()), hook,
               node ? node->Path() + " (" + component.TypeName() + ")" : component.TypeName(), error.what());
}

}  // namespace

void Application::Guard(const Component& component, const char* hook,
                        const std::function<void()>& call) const {
    try {
        call();
    } catch (const std::exception& error) {
        LogHookFailure(component, hook, error);
    }
}

void Application::RunStarts() {
    // Start may make more components active; they start in the same pass.
    while (!pendingStarts.empty()) {
        auto batch = std::move(pendingStarts);
        pendingStarts.clear();
        for (const auto& weak : batch) {
            auto component = weak.lock();
            if (!component || component->started || !component->IsActiveAndEnabled()) continue;
            component->started = true;
            Guard(*component, "Start", [&] { component->Start(); });
        }
    }
}

namespace {

/// Gathers the components of a subtree in order. It only reads the tree, so unlike a general visit it needs
/// no copy of each node's children: it runs several times a frame over every node.
template <class Out, class Keep>
void CollectSubtree(const Node& node, bool activeOnly, std::vector<Out>& out, const Keep& keep) {
    if (node.IsDestroyed() || (activeOnly && !node.ActiveSelf())) return;
    // A node reached from a live root through active nodes is live and active in the hierarchy, so only
    // the component's own state is left to ask; the whole question climbs to the root for each component.
    for (const auto& component : node.Components()) {
        if (activeOnly && !(component->Enabled() && component->HasAwoken() && !component->IsDestroyed()))
            continue;
        if (!keep(*component)) continue;
        if constexpr (std::is_pointer_v<Out>)
            out.push_back(component.get());
        else
            out.push_back(component);
    }
    for (const auto& child : node.Children()) CollectSubtree(*child, activeOnly, out, keep);
}

}  // namespace

void Application::CollectComponents(std::vector<std::shared_ptr<Component>>& out, bool activeOnly) const {
    for (auto* scene : AllScenes())
        for (const auto& root : scene->Roots())
            if (!activeOnly || root->IsLive())
                CollectSubtree(*root, activeOnly, out, [](const Component&) { return true; });
}

void Application::RunUpdates(bool late) {
    // The components are gathered again only when the structure of the scenes changed since they were
    // last: a still screen walks no tree and shares nothing anew. The list shares what it holds, so nothing
    // in it dangles between frames; what is destroyed during the pass is also kept, as ended, until the
    // pass is over (see EndComponent). Nothing can be added, switched off or destroyed without changing the
    // structure, so until it changes during the pass, everything gathered is alive, active and enabled.
    std::vector<std::shared_ptr<Component>> snapshot = std::move(frameComponents);
    std::uint64_t gatheredAt = frameComponentsRevision;
    frameComponentsRevision = 0;  // A pass run from inside this one gathers its own.
    if (gatheredAt != SceneChanges::StructureRevision()) {
        snapshot.clear();
        gatheredAt = SceneChanges::StructureRevision();
        // Only what has something to do in a pass: most components leave both hooks empty.
        const auto updates = [](const Component& component) {
            return component.runsUpdate || component.runsLateUpdate;
        };
        for (auto* scene : AllScenes())
            for (const auto& root : scene->Roots())
                if (root->IsLive()) CollectSubtree(*root, true, snapshot, updates);
    }
    ++updatePasses;
    for (const auto& component : snapshot) {
        if (!component->started || !(late ? component->runsLateUpdate : component->runsUpdate)) continue;
        if (SceneChanges::StructureRevision() != gatheredAt && !component->IsActiveAndEnabled()) continue;
        // Guarded as Guard does, without wrapping each call of every frame in a function object.
        try {
            if (late)
                component->LateUpdate();
            else
                component->Update();
        } catch (const std::exception& error) {
            LogHookFailure(*component, late ? "LateUpdate" : "Update", error);
        }
    }
    if (--updatePasses == 0) endedDuringUpdates.clear();
    frameComponents = std::move(snapshot);
    frameComponentsRevision = gatheredAt;
}

// ---- Destruction ----

void Application::Destroy(Object& object, float delaySeconds) {
    if (object.IsDestroyed()) return;
    if (auto* node = dynamic_cast<Node*>(&object)) node->MarkDestroyPending();
    if (auto* component = dynamic_cast<Component*>(&object)) component->destroyPending = true;
    pendingDestroys.push_back({object.weak_from_this(), clocks.scaledTime + std::max(0.0f, delaySeconds)});
}

void Application::DestroyImmediate(Object& object) {
    if (object.IsDestroyed()) return;
    if (auto* node = dynamic_cast<Node*>(&object))
        DestroyNodeNow(*node);
    else if (auto* component = dynamic_cast<Component*>(&object))
        DestroyComponentNow(*component);
    else
        throw std::invalid_argument("only nodes and components are destroyed through the Application");
}

void Application::RunDestructions() {
    // OnDestroy may destroy more; what is due now goes in the same pass.
    for (int pass = 0; pass < 64; ++pass) {
        std::vector<std::shared_ptr<Object>> due;
        std::vector<PendingDestroy> later;
        for (auto& pending : pendingDestroys) {
            auto object = pending.object.lock();
            if (!object || object->IsDestroyed()) continue;
            if (pending.at <= clocks.scaledTime)
                due.push_back(std::move(object));
            else
                later.push_back(std::move(pending));
        }
        pendingDestroys = std::move(later);
        if (due.empty()) return;
        for (const auto& object : due) DestroyImmediate(*object);
    }
}

void Application::DestroyNodeNow(Node& node) {
    if (node.IsDestroyed()) return;
    auto keep = node.shared_from_this();
    if (node.IsLive() && node.ActiveInHierarchy()) node.Deactivate();
    const auto children = node.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) DestroyNodeNow(**it);
    const auto components = node.Components();
    for (const auto& component : components) EndComponent(*component);
    node.Detach();
    node.FinishDestroy();
    node.children.clear();
    node.components.clear();
    node.rectangle = nullptr;
}

void Application::DestroyComponentNow(Component& component) {
    if (component.IsDestroyed()) return;
    auto keep = component.shared_from_this();
    component.BecameInactive();
    EndComponent(component);
    if (component.node) component.node->RemoveComponent(component);
}

void Application::EndComponent(Component& component) {
    if (component.IsDestroyed()) return;
    if (updatePasses > 0)
        if (auto self = std::static_pointer_cast<Component>(component.weak_from_this().lock()))
            endedDuringUpdates.push_back(std::move(self));
    component.BecameInactive();
    component.MarkDestroyed();
    if (component.awoken) Guard(component, "OnDestroy", [&] { component.OnDestroy(); });
}

// ---- Scenes ----

std::shared_ptr<SceneLoadOperation> Application::LoadScene(std::string name, LoadMode mode) {
    auto operation =
        std::make_shared<SceneLoadOperation>(SceneLoadOperation::Kind::Load, std::move(name), mode);
    operation->requestedFrame = clocks.frame;
    sceneOperations.push_back(operation);
    return operation;
}

std::shared_ptr<SceneLoadOperation> Application::UnloadScene(Scene& scene) {
    auto operation = std::make_shared<SceneLoadOperation>(SceneLoadOperation::Kind::Unload, scene.Name(),
                                                          LoadMode::Additive);
    operation->scene = std::static_pointer_cast<Scene>(scene.shared_from_this());
    operation->requestedFrame = clocks.frame;
    sceneOperations.push_back(operation);
    return operation;
}

void Application::RunSceneOperations() {
    // Only operations asked for in an earlier frame: an answer never comes in the frame that asked.
    std::vector<std::shared_ptr<SceneLoadOperation>> due, later;
    for (auto& operation : sceneOperations)
        (operation->requestedFrame < clocks.frame ? due : later).push_back(std::move(operation));
    sceneOperations = std::move(later);
    for (const auto& operation : due) {
        if (operation->kind == SceneLoadOperation::Kind::Load)
            LoadSceneNow(*operation);
        else
            UnloadSceneNow(*operation);
        operation->done = true;
        operation->OnCompleted.Raise();
    }
    // What the last scene held and the new one's loading threw away.
    if (!due.empty()) Allocator::ReturnFreePages();
}

void Application::LoadSceneNow(SceneLoadOperation& operation) {
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::shared_ptr<Node>> roots;
    try {
        auto file = resources->Locate("Scenes/" + operation.name, {".xml"});
        if (!file) throw std::runtime_error("there is no scene named \"" + operation.name + "\"");
        roots = SceneLoader(*resources).LoadScene(*file);
    } catch (const std::exception& error) {
        operation.error = error.what();
        Log::Error("Cannot load the scene {}: {}", operation.name, operation.error);
        return;
    }
    if (operation.mode == LoadMode::Single) {
        for (auto* scene : LoadedScenes()) UnloadNow(*scene);
    }
    auto scene = std::make_shared<Scene>(operation.name);
    scene->handle = nextSceneHandle++;
    scenes.push_back(scene);
    for (auto& root : roots) scene->AddRoot(root);
    operation.scene = scene;
    Log::Info("Showing the scene {}", operation.name);
    Log::Debug("Loaded the scene {} in {:.1f} ms", operation.name,
               std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    OnSceneLoaded.Raise(*scene);
}

void Application::UnloadSceneNow(SceneLoadOperation& operation) {
    if (!operation.scene || !operation.scene->loaded) {
        operation.error = "the scene " + operation.name + " is not loaded";
        return;
    }
    UnloadNow(*operation.scene);
}

void Application::UnloadNow(Scene& scene) {
    auto keep = scene.shared_from_this();
    const auto roots = scene.Roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyNodeNow(**it);
    scene.loaded = false;
    SceneChanges::Structure();
    scenes.erase(
        std::remove_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.get() == &scene; }),
        scenes.end());
    scene.MarkDestroyed();
}

std::vector<Scene*> Application::LoadedScenes() const {
    std::vector<Scene*> loaded;
    for (const auto& scene : scenes) loaded.push_back(scene.get());
    return loaded;
}

int Application::SceneCount() const {
    return static_cast<int>(scenes.size());
}

Scene* Application::SceneAt(int index) const {
    return index >= 0 && index < SceneCount() ? scenes[static_cast<std::size_t>(index)].get() : nullptr;
}

Scene* Application::FindScene(std::string_view name) const {
    for (const auto& scene : scenes)
        if (scene->Name() == name) return scene.get();
    return nullptr;
}

Scene& Application::ActiveScene() {
    if (scenes.empty()) {
        auto scene = std::make_shared<Scene>("Untitled");
        scene->handle = nextSceneHandle++;
        scenes.push_back(scene);
    }
    return *scenes.front();
}

void Application::KeepAcrossLoads(Node& node) {
    Node& root = *node.Root();
    root.SetKeepAcrossLoads(true);
    persistent->AddRoot(std::static_pointer_cast<Node>(root.shared_from_this()));
}

Node& Application::CreateNode(std::string name) {
    auto node = Node::Create(std::move(name));
    ActiveScene().AddRoot(node);
    return *node;
}

std::vector<Scene*> Application::AllScenes() const {
    auto all = LoadedScenes();
    if (persistent) all.push_back(persistent.get());
    return all;
}

void Application::VisitAllNodes(Search search, const std::function<bool(const Node&)>& visit) const {
    for (auto* scene : AllScenes()) {
        const auto roots = scene->Roots();
        for (const auto& root : roots)
            if (!root->VisitSubtree(search, visit)) return;
    }
}

}  // namespace corvel::engine

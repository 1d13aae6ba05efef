#include "ui/assets/SceneTransitionHandler.h"

#include <deque>
#include <map>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "ui/assets/AbstractUIAsset.h"
#include "ui/assets/UIAssetRoot.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel {

using engine::Application;
using engine::Routine;

struct SceneTransitionHandler::Queues {
    std::map<std::string, std::deque<std::weak_ptr<SceneTransitionHandler>>, std::less<>> byName;
    /// Loads of each name still on their way whose handler stopped waiting for them.
    std::map<std::string, int, std::less<>> unclaimed;
    bool subscribed = false;
};

SceneTransitionHandler::Queues& SceneTransitionHandler::SceneQueues() {
    auto& queues = Application::Current().Service<Queues>();
    if (!queues.subscribed) {
        queues.subscribed = true;
        Application::Current().OnSceneLoaded.Add([](engine::Scene& scene) { OnSceneLoaded(scene); });
    }
    return queues;
}

void SceneTransitionHandler::OnSceneLoaded(engine::Scene& loaded) {
    auto& queues = SceneQueues();
    bool claimed = false;
    if (auto found = queues.byName.find(loaded.Name()); found != queues.byName.end()) {
        while (!found->second.empty() && !claimed) {
            auto waiting = found->second.front().lock();
            found->second.pop_front();
            if (!waiting) continue;  // A handler whose asset is gone no longer waits.
            waiting->scene = std::static_pointer_cast<engine::Scene>(loaded.shared_from_this());
            claimed = true;
        }
        std::erase_if(queues.byName, [](const auto& entry) { return entry.second.empty(); });
    }
    if (claimed) return;
    // Content that its window no longer waits for would stay on the screen with nothing to close it.
    auto unclaimed = queues.unclaimed.find(loaded.Name());
    if (unclaimed == queues.unclaimed.end()) return;
    if (--unclaimed->second == 0) queues.unclaimed.erase(unclaimed);
    Application::Current().UnloadScene(loaded);
}

void SceneTransitionHandler::StopWaiting(bool loadOnItsWay) {
    auto& queues = SceneQueues();
    if (auto found = queues.byName.find(sceneName); found != queues.byName.end()) {
        const auto mine = std::erase_if(found->second, [this](const auto& waiting) {
            auto handler = waiting.lock();
            return handler.get() == this;
        });
        if (mine > 0 && loadOnItsWay) ++queues.unclaimed[sceneName];
        if (found->second.empty()) queues.byName.erase(found);
    }
    if (auto held = scene.lock(); held && held->IsLoaded()) Application::Current().UnloadScene(*held);
    scene.reset();
    sceneLoader.reset();
}

bool SceneTransitionHandler::HoldsLoadedScene() const {
    auto held = scene.lock();
    return held && held->IsLoaded();
}

std::vector<engine::Node*> SceneTransitionHandler::SceneRoots() const {
    std::vector<engine::Node*> roots;
    if (auto held = scene.lock(); held && held->IsLoaded())
        for (const auto& root : held->Roots()) roots.push_back(root.get());
    return roots;
}

Routine SceneTransitionHandler::Load(std::shared_ptr<AbstractUIAsset> asset, IUIStack*) {
    return LoadScene(asset);
}

Routine SceneTransitionHandler::LoadScene(std::shared_ptr<AbstractUIAsset> asset) {
    // The asset's way down can begin before its content is in (Escape while a window opens), which ends
    // this routine where it waits: the content then goes, now or as soon as it arrives.
    auto keep = shared_from_this();
    struct Abandoned {
        SceneTransitionHandler* handler;
        bool done = false;
        ~Abandoned() {
            if (!done && Application::HasCurrent() && Application::Current().IsPlaying())
                handler->StopWaiting(handler->sceneLoader && !handler->sceneLoader->IsDone());
        }
    } abandoned{this};
    sceneLoader.reset();
    while (!HoldsLoadedScene()) {
        SceneQueues().byName[sceneName].push_back(
            std::static_pointer_cast<SceneTransitionHandler>(shared_from_this()));
        auto operation = Application::Current().LoadScene(sceneName, Application::LoadMode::Additive);
        sceneLoader = operation;
        co_yield engine::WaitUntil([operation] { return operation->IsDone(); });
        if (!operation->Error().empty() && !HoldsLoadedScene())
            throw std::runtime_error("the scene \"" + sceneName +
                                     "\" cannot be loaded: " + operation->Error());
    }
    sceneLoader.reset();
    engine::Node& placeholder = asset->Placeholder().Owner();
    // Interface content keeps its anchoring in the placeholder; world content keeps its place.
    for (engine::Node* root : SceneRoots()) root->SetParent(&placeholder, root->Rect() == nullptr);
    abandoned.done = true;
    UIAssetRoot<>::Setup(placeholder, asset, false);
    if (auto held = scene.lock()) Application::Current().UnloadScene(*held);
}

Routine LoadingScreenTransitionHandlerWrapper::Load(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) {
    // A way down that begins before the content is in ends this routine where it waits: the hold goes with
    // it.
    auto keep = shared_from_this();
    struct Abandoned {
        LoadingScreenTransitionHandlerWrapper* wrapper;
        bool done = false;
        ~Abandoned() {
            if (!done && Application::HasCurrent() && Application::Current().IsPlaying()) wrapper->Release();
        }
    } abandoned{this};
    while (true) {
        LoadingScreen::Show(shared_from_this());
        if (LoadingScreen::Instance().BGTime() >= 1) break;
        co_yield engine::NextFrame{};
    }
    // Stepped here rather than nested, so that a failed load can let go of the loading screen first.
    Routine inner = innerTransitioner->Load(asset, stack);
    while (true) {
        bool running = false;
        try {
            running = inner.Update();
        } catch (...) {
            Release();
            throw;
        }
        if (!running) break;
        co_yield engine::NextFrame{};
    }
    abandoned.done = true;
}

Routine LoadingScreenTransitionHandlerWrapper::TurnOn(std::shared_ptr<AbstractUIAsset> asset,
                                                      IUIStack* stack) {
    co_yield innerTransitioner->TurnOn(asset, stack);
    Release();
}

Routine LoadingScreenTransitionHandlerWrapper::TurnOff(std::shared_ptr<AbstractUIAsset> asset,
                                                       IUIStack* stack) {
    return innerTransitioner->TurnOff(std::move(asset), stack);
}

Routine LoadingScreenTransitionHandlerWrapper::Unload(std::shared_ptr<AbstractUIAsset> asset,
                                                      IUIStack* stack) {
    Release();
    co_yield innerTransitioner->Unload(asset, stack);
}

void LoadingScreenTransitionHandlerWrapper::Release() {
    // Only a hold of its own: releasing an empty set would hide a screen that others showed without one.
    if (LoadingScreen::InstanceExists() && LoadingScreen::IsHeldBy(shared_from_this()))
        LoadingScreen::Release(shared_from_this());
}

}  // namespace corvel

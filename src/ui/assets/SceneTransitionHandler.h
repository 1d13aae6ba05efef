#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "ui/assets/TransitionHandlers.h"

namespace corvel {

namespace engine {
class Scene;
class SceneLoadOperation;
class Node;
}  // namespace engine

/// Loads a screen's content from the engine scene of that name, added to the loaded scenes, then moves
/// its root objects under the asset's placeholder, sets them up with the asset and lets the emptied
/// scene go. Loaded scenes of a name are handed to the handlers in the order in which they asked.
class SceneTransitionHandler final : public AbstractUIAssetStateTransitionHandler {
public:
    explicit SceneTransitionHandler(std::string sceneName) : sceneName(std::move(sceneName)) {}

    std::string Name() const override { return sceneName + " Scene"; }
    engine::Routine Load(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) override;

    const std::string& SceneName() const { return sceneName; }
    /// The root objects of the handed scene while it is loaded.
    std::vector<engine::Node*> SceneRoots() const;

private:
    struct Queues;
    static Queues& SceneQueues();
    static void OnSceneLoaded(engine::Scene& scene);
    bool HoldsLoadedScene() const;
    /// Leaves the queue and lets go of a scene handed but not yet taken in; a load still on its way that
    /// no one else takes is unloaded when it arrives.
    void StopWaiting(bool loadOnItsWay);
    engine::Routine LoadScene(std::shared_ptr<AbstractUIAsset> asset);

    std::string sceneName;
    std::weak_ptr<engine::Scene> scene;
    std::shared_ptr<engine::SceneLoadOperation> sceneLoader;
};

/// Loads another handler's content only behind a solid-black loading screen, and holds the screen until
/// the content is on. It lets go of its hold also when the content is unloaded or fails to load, so that
/// a screen that never came up cannot keep the cover for good.
class LoadingScreenTransitionHandlerWrapper final
    : public IUIAssetStateTransitionHandler,
      public std::enable_shared_from_this<LoadingScreenTransitionHandlerWrapper> {
public:
    explicit LoadingScreenTransitionHandlerWrapper(std::shared_ptr<IUIAssetStateTransitionHandler> inner)
        : innerTransitioner(std::move(inner)) {}

    std::string Name() const override { return innerTransitioner->Name() + " loaded with Loading Screen"; }
    engine::Routine Load(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) override;
    engine::Routine TurnOn(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) override;
    engine::Routine TurnOff(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) override;
    engine::Routine Unload(std::shared_ptr<AbstractUIAsset> asset, IUIStack* stack) override;

    IUIAssetStateTransitionHandler& Inner() const { return *innerTransitioner; }

private:
    void Release();
    std::shared_ptr<IUIAssetStateTransitionHandler> innerTransitioner;
};

}  // namespace corvel

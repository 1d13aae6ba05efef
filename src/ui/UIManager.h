#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "foundation/scene/Singleton.h"
#include "ui/assets/GameScene.h"
#include "ui/stacks/UIStack.h"

namespace corvel {

class ClickBlocker;
class ToastController;
class MessageBoxUIAsset;

/// The single owner of what the player sees: the stack of game scenes with one window stack each, the
/// error windows above everything, a layer for overlays, and the change of scene behind the loading
/// screen. It hosts the stepping routines of every UI asset and keeps one click blocker active, below
/// the topmost window that asks for one.
class UIManager final : public Singleton<UIManager> {
public:
    /// The scene change under way; also the requestor under which it holds the loading screen.
    class SceneTransitioner : public std::enable_shared_from_this<SceneTransitioner> {
    public:
        explicit SceneTransitioner(std::shared_ptr<GameScene> goalScene) : goalScene(std::move(goalScene)) {}
        const std::shared_ptr<GameScene>& GoalScene() const { return goalScene; }
        engine::Routine Run(engine::Ref<UIManager> manager);

    private:
        friend class UIManager;
        engine::Routine WaitUntilGameSceneIsLoaded();
        bool Failed() const { return failed; }

        std::shared_ptr<GameScene> goalScene;
        bool failed = false;
    };

    UIManager();
    ~UIManager() override;
    void Describe(engine::Fields& fields) override;

    /// Starts a routine hosted by the manager, which makes the manager when there is none.
    static engine::RoutineHandle StartRoutine(engine::Routine routine);
    /// UpdateClickBlocker when a manager exists.
    static void UpdateClickBlockerIfAny();

    const std::shared_ptr<GameScene>& CurrentScene() const { return currentScene; }
    /// The goal of the scene change under way, else null.
    std::shared_ptr<GameScene> GoalScene() const {
        return sceneTransitioner ? sceneTransitioner->GoalScene() : nullptr;
    }
    /// Starts a change of scene; ignored while another runs (callers rely on that).
    void LoadGameScene(std::shared_ptr<GameScene> goalScene);

    UIStack<IWindowedUIAsset>& ErrorStack() { return errorStack; }
    UIStack<GameScene>& SceneStack() { return sceneStack; }
    engine::Node& WindowStack();
    engine::Node* SceneOverlay() const { return sceneOverlay.Get(); }
    /// The template of the blockers made inside window canvases.
    ClickBlocker* ClickBlockerTemplate() const { return clickBlocker.Get(); }
    ToastController* Toasts() const { return toastController.Get(); }

    /// The shown assets from the top: error windows, the current scene's windows, the current scene.
    std::vector<std::shared_ptr<IUIAsset>> FlattenedStack() const;

    void UpdateClickBlocker();
    void CallOnChanged() { OnChanged.Raise(); }

    std::shared_ptr<MessageBoxUIAsset> ShowMessageBoxAsError(std::string title, std::string message,
                                                             std::optional<std::string> ok);
    std::shared_ptr<MessageBoxUIAsset> ShowMessageBoxInScene(std::string title, std::string message,
                                                             std::optional<std::string> ok,
                                                             std::optional<std::string> cancel);

    /// Tells the HUD bars that the asset no longer uses them.
    static void OnPoppedUIAsset(IUIAsset& asset);

    engine::Event<std::shared_ptr<GameScene>, std::shared_ptr<GameScene>> OnSceneChanged;
    engine::Event<> OnChanged;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetCurrentScene(std::shared_ptr<GameScene> value);
    void HandleSceneChanged(std::shared_ptr<GameScene> previous, std::shared_ptr<GameScene> next);
    void EndFailedChange(SceneTransitioner& transitioner);
    void OnSceneRemoved(const std::shared_ptr<GameScene>& scene);
    void OnWindowRemoved(const std::shared_ptr<IWindowedUIAsset>& window);
    void HookWindowStack(GameScene& scene);
    void UnhookWindowStack(GameScene& scene);

    engine::Ref<engine::Node> sceneOverlay;
    engine::Ref<ClickBlocker> clickBlocker;
    engine::Ref<ToastController> toastController;
    engine::Ref<engine::Node> windowStack;
    UIStack<GameScene> sceneStack{"Scenes"};
    UIStack<IWindowedUIAsset> errorStack{"Non-Scene Windows"};
    std::shared_ptr<GameScene> currentScene;
    std::shared_ptr<SceneTransitioner> sceneTransitioner;
    bool registered = false;
};

}  // namespace corvel

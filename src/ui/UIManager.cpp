/*
 * Keeps scenes, windows and overlays in layers and changes scenes behind the loading screen.
 * LoadGameScene puts the goal into the scene stack and starts a SceneTransitioner, whose routine
 * waits for black and for the goal, then goes through SetCurrentScene or EndFailedChange. Both
 * ways clear sceneTransitioner, which blocks further changes while it is set. Changes in the error
 * stack and in hooked window stacks meet in OnChanged, which has UpdateClickBlocker choose again.
 */
#include "ui/UIManager.h"

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "ui/ClickBlocker.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/hud/HUDBars.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/toasts/ToastController.h"

namespace corvel {

using engine::Routine;

UIManager::UIManager() = default;
UIManager::~UIManager() = default;

void UIManager::Describe(engine::Fields& fields) {
    Singleton::Describe(fields);
    fields.Optional("clickBlocker", clickBlocker);
    fields.Optional("toastController", toastController);
}

engine::RoutineHandle UIManager::StartRoutine(Routine routine) {
    UIManager* manager = Instance();
    if (!manager) return {};
    return engine::Scheduler::Of(engine::Application::Current()).Start(*manager, std::move(routine));
}

void UIManager::UpdateClickBlockerIfAny() {
    // Instance() can make a manager, so existence is tested first and a mere refresh creates none.
    if (InstanceExists()) Instance()->UpdateClickBlocker();
}

void UIManager::Awake() {
    // A second manager destroys its own object and leaves registered false, so its Start does
    // nothing should it still run.
    if (Instance() != this) {
        engine::Application::Current().Destroy(Owner());
        return;
    }
    registered = true;
    sceneStack.OnRemoval.Add(this, &UIManager::OnSceneRemoved);
    OnSceneChanged.Add(this, &UIManager::HandleSceneChanged);
    errorStack.OnRemoval.Add(this, &UIManager::OnWindowRemoved);
    errorStack.LinkedHashedStack::OnChanged.Add(this, &UIManager::CallOnChanged);
    OnChanged.Add(this, &UIManager::UpdateClickBlocker);
}

void UIManager::Start() {
    if (!registered) return;
    engine::Node& self = Owner();
    // Each node becomes the last sibling in turn, so the order of these calls is the order from
    // back to front: scenes, overlay, scene windows, loading screen, toasts, errors. Moving a call
    // moves its layer.
    sceneStack.SetParent(&self);
    sceneStack.Transform().SetAsLastSibling();

    engine::Node& overlay = engine::Application::Current().CreateNode("SceneOverlay");
    StretchOverParent(overlay.AddComponent<engine::RectTransform>());
    overlay.SetParent(&self, true);
    overlay.SetAsLastSibling();
    sceneOverlay = engine::Ref<engine::Node>(&overlay);

    WindowStack().SetParent(&self, false);
    WindowStack().SetAsLastSibling();
    engine::Node& loading = LoadingScreen::Instance().Owner();
    loading.SetParent(&self, false);
    loading.SetAsLastSibling();
    // Toasts show over the loading screen and under error boxes.
    if (auto* toasts = toastController.Get()) toasts->Owner().SetAsLastSibling();
    errorStack.SetName("Errors");
    errorStack.SetParent(&self);
    errorStack.Transform().SetAsLastSibling();
}

void UIManager::OnDestroy() {
    // The stacks' objects go with the manager's; the assets they hold stop with their routines.
    Singleton::OnDestroy();
}

engine::Node& UIManager::WindowStack() {
    // Made on first use, which may come before Start; a node made here has no parent until Start
    // attaches it.
    if (auto* node = windowStack.Get()) return *node;
    engine::Node& node = engine::Application::Current().CreateNode("Scene Windows");
    StretchOverParent(node.AddComponent<engine::RectTransform>());
    windowStack = engine::Ref<engine::Node>(&node);
    return node;
}

void UIManager::LoadGameScene(std::shared_ptr<GameScene> goalScene) {
    if (!goalScene) throw std::invalid_argument("goalScene");
    // Tested before the goal is hooked or stacked, so an ignored call changes nothing.
    if (sceneTransitioner) return;
    HookWindowStack(*goalScene);
    // At the bottom, the goal stays under the scene still in use; SetCurrentScene later pops what
    // lies above it.
    sceneStack.InsertAtBottom(goalScene);
    sceneTransitioner = std::make_shared<SceneTransitioner>(goalScene);
    StartRoutine(sceneTransitioner->Run(engine::Ref<UIManager>(this)));
}

Routine UIManager::SceneTransitioner::Run(engine::Ref<UIManager> manager) {
    // Holds the transitioner for the whole routine: the reset at the end drops the manager's
    // reference, which may be the last other one.
    auto self = shared_from_this();
    LoadingScreen::Show(self);
    while (!LoadingScreen::Instance().IsSolidBlack()) {
        LoadingScreen::Show(self);
        co_yield engine::NextFrame{};
    }
    // Waits for solid black, so the player does not see the old scene go. It is unloaded rather
    // than disposed because a failed change brings it back.
    if (manager->currentScene) manager->currentScene->SetGoalState(UIAssetState::Unloaded);
    co_yield WaitUntilGameSceneIsLoaded();
    if (failed) {
        manager->EndFailedChange(*this);
        co_return;
    }
    manager->SetCurrentScene(goalScene);
    LoadingScreen::Release(self);
    manager->sceneTransitioner.reset();
}

// The goal must be Ready or already in transition on the first pass; one that is neither counts as
// failed at once. The outcome reaches Run through the failed member.
Routine UIManager::SceneTransitioner::WaitUntilGameSceneIsLoaded() {
    while (goalScene->CurrentState() != UIAssetState::Ready) {
        // A scene whose content failed to load never gets there; the change gives up rather than wait.
        if (!goalScene->IsTransitioning()) {
            failed = true;
            co_return;
        }
        goalScene->SetGoalState(UIAssetState::Ready);
        co_yield engine::NextFrame{};
    }
}

void UIManager::EndFailedChange(SceneTransitioner& transitioner) {
    // Keeps the transitioner alive past the reset below, since the loading screen is released with
    // it as the requestor.
    auto keep = transitioner.shared_from_this();
    const auto goal = transitioner.GoalScene();
    engine::Log::Warning("The scene {} could not be loaded; staying on the previous one", goal->SceneName());
    UnhookWindowStack(*goal);
    sceneStack.Remove(*goal);
    // Reverses the Unloaded goal set by Run; when the very first change fails there is no scene to
    // bring back.
    if (currentScene) currentScene->SetGoalState(UIAssetState::Ready);
    sceneTransitioner.reset();
    LoadingScreen::Release(keep);
    MessageBoxUIAsset::ShowAsError(std::string(MessageBoxUIAsset::ERROR_TITLE),
                                   "This screen could not be opened. Please try again.", "OK");
}

void UIManager::SetCurrentScene(std::shared_ptr<GameScene> value) {
    sceneStack.PopDownTo(value.get(), true);
    auto previous = currentScene;
    // Assigned before the event is raised: HandleSceneChanged leads to FlattenedStack, which reads
    // currentScene and must find the new one.
    currentScene = value;
    OnSceneChanged.Raise(previous, value);
    if (previous) previous->SetGoalState(UIAssetState::Disposed);
}

void UIManager::HandleSceneChanged(std::shared_ptr<GameScene> previous, std::shared_ptr<GameScene> next) {
    if (previous) {
        UnhookWindowStack(*previous);
        previous->SetGoalState(UIAssetState::Disposed);
    }
    if (next) {
        // LoadGameScene has already hooked this scene; taking the hooks off first keeps one change
        // from being reported twice.
        UnhookWindowStack(*next);
        HookWindowStack(*next);
    }
    CallOnChanged();
}

void UIManager::HookWindowStack(GameScene& scene) {
    auto& windows = scene.WindowStack();
    windows.LinkedHashedStack::OnChanged.Listen(this, &UIManager::CallOnChanged);
    windows.OnRemoval.Listen(this, &UIManager::OnWindowRemoved);
}

void UIManager::UnhookWindowStack(GameScene& scene) {
    // The manager outlives the scenes: a scene that leaves stops reporting to it now, not at its end.
    auto& windows = scene.WindowStack();
    windows.OnRemoval.Remove(this, &UIManager::OnWindowRemoved);
    windows.LinkedHashedStack::OnChanged.Remove(this, &UIManager::CallOnChanged);
}

void UIManager::OnSceneRemoved(const std::shared_ptr<GameScene>& scene) {
    OnPoppedUIAsset(*scene);
}
void UIManager::OnWindowRemoved(const std::shared_ptr<IWindowedUIAsset>& window) {
    // A click that closed a window is not delivered again, as a double click, to what lay beneath it.
    engine::EventSystem::Of(engine::Application::Current()).DropRepeatOfLastClick();
    OnPoppedUIAsset(*window);
}

void UIManager::OnPoppedUIAsset(IUIAsset& asset) {
    HUDBars::HideAll(asset);
}

std::vector<std::shared_ptr<IUIAsset>> UIManager::FlattenedStack() const {
    std::vector<std::shared_ptr<IUIAsset>> flattened;
    for (const auto& window : errorStack) flattened.push_back(window);
    if (currentScene) {
        for (const auto& window : currentScene->WindowStack()) flattened.push_back(window);
        flattened.push_back(currentScene);
    }
    return flattened;
}

// Walks from the top and activates the first blocker whose window asks for one, switching off the
// rest. With windows A, B and C from the top, each with a blocker, where only B and C ask: A gets
// false, B gets true and sets blocked, C gets false. A window without a blocker is passed over and
// does not set blocked, so a lower one can still be chosen.
void UIManager::UpdateClickBlocker() {
    bool blocked = false;
    for (const auto& asset : FlattenedStack()) {
        auto window = std::dynamic_pointer_cast<IWindowedUIAsset>(asset);
        if (!window) continue;
        // The cast to a reference throws std::bad_cast on failure, so a windowed asset in these
        // stacks must also be an AbstractUIAsset.
        auto* placeholder = dynamic_cast<AbstractUIAsset&>(*window).PlaceholderIfMade();
        ClickBlocker* blocker = placeholder ? placeholder->GetClickBlocker() : nullptr;
        if (!blocker) continue;
        const bool activate = !blocked && window->NeedsClickBlocker();
        blocker->SetActive(activate);
        blocked = blocked || activate;
    }
}

std::shared_ptr<MessageBoxUIAsset> UIManager::ShowMessageBoxAsError(std::string title, std::string message,
                                                                    std::optional<std::string> ok) {
    return MessageBoxUIAsset::ShowAsError(std::move(title), std::move(message), std::move(ok));
}

std::shared_ptr<MessageBoxUIAsset> UIManager::ShowMessageBoxInScene(std::string title, std::string message,
                                                                    std::optional<std::string> ok,
                                                                    std::optional<std::string> cancel) {
    return MessageBoxUIAsset::ShowInScene(std::move(title), std::move(message), std::move(ok),
                                          std::move(cancel));
}

}  // namespace corvel

#include "app/views/AppClientViews.h"

#include <memory>
#include <utility>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "engine/text/RichText.h"
#include "ui/UIManager.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/messages/MessageBoxUIAsset.h"

namespace corvel {

void AppClientViews::ShowMessageBoxAsError(const std::string& title, const std::string& message,
                                           const std::string& button, std::function<void()> onButton) {
    auto box = MessageBoxUIAsset::ShowAsError(title, engine::RichText::Escape(message), button);
    if (!onButton) return;
    // The button also closes the box, so whichever comes first answers and the other finds it done.
    auto once = std::make_shared<std::function<void()>>(std::move(onButton));
    auto answer = [once] {
        if (auto call = std::exchange(*once, nullptr)) call();
    };
    box->OnOkayEvent.Add(answer);
    box->OnClose.Add(answer);
}

void AppClientViews::ShowMessageBoxInScene(const std::string& title, const std::string& message,
                                           const std::string& button) {
    MessageBoxUIAsset::ShowInScene(title, engine::RichText::Escape(message), button, std::nullopt);
}

void AppClientViews::ShowChoiceBoxInScene(const std::string& title, const std::string& message,
                                          const std::string& okButton, const std::string& cancelButton,
                                          std::function<void()> onOk, std::function<void()> onCancel,
                                          Closing closing) {
    // The message may name another player, whose name is never read as mark-up.
    auto box =
        MessageBoxUIAsset::ShowInScene(title, engine::RichText::Escape(message), okButton,
                                       cancelButton.empty() ? std::nullopt : std::optional(cancelButton));
    // At most one of the two runs, whichever of the box's ways out comes first.
    auto pending = std::make_shared<std::pair<std::function<void()>, std::function<void()>>>(
        std::move(onOk), std::move(onCancel));
    box->OnOkayEvent.Add([pending] {
        auto run = std::exchange(pending->first, nullptr);
        pending->second = nullptr;
        if (run) run();
    });
    const auto cancelled = [pending] {
        auto run = std::exchange(pending->second, nullptr);
        pending->first = nullptr;
        if (run) run();
    };
    box->OnCancelEvent.Add(cancelled);
    if (closing == Closing::Cancels) box->OnCloseEvent.Add(cancelled);
}

void AppClientViews::ShowSevereError(const std::string& message) {
    MessageBoxUIAsset::ShowAsSupportPromptError(message);
}

void AppClientViews::ShowLoadingScreen() {
    LoadingScreen::Show(hold);
}

void AppClientViews::HideLoadingScreen() {
    LoadingScreen::Release(hold);
}

void AppClientViews::HoldLoadingScreen(const std::shared_ptr<ClientRequestWithResponseHandler>& request) {
    LoadingScreen::Show(request);
}

void AppClientViews::ReleaseLoadingScreen(const std::shared_ptr<ClientRequestWithResponseHandler>& request) {
    if (LoadingScreen::InstanceExists()) LoadingScreen::Release(request);
}

void AppClientViews::LiftLoadingScreen() {
    LoadingScreen::Hide();
}

void AppClientViews::ShowLevelUpWindow(std::int32_t levelsGained) {
    levelUps->Gained(levelsGained);
}

// ---- The levels gained, until read ----

void LevelUpNotices::Gained(std::int32_t levelsGained) {
    unread.push_back({levelsGained, {}});
    ShowUnread();
}

std::vector<std::int32_t> LevelUpNotices::Unread() const {
    std::vector<std::int32_t> levels;
    for (const auto& notice : unread) levels.push_back(notice.levelsGained);
    return levels;
}

void LevelUpNotices::ShowUnread() {
    auto* manager = UIManager::Instance();
    if (!manager) return;
    WatchScenesOf(*manager);
    const auto scene = manager->CurrentScene();
    // A window opened now would go with the scene being left, or wait unseen behind the loading screen.
    if (!scene || (manager->GoalScene() && manager->GoalScene() != scene)) return;
    auto& windows = scene->WindowStack();
    for (auto& notice : unread) {
        if (const auto shown = notice.window.lock(); shown && windows.Contains(*shown)) continue;
        const auto top = windows.Count() > 0 ? windows.Topmost() : nullptr;
        Windows::OpenIfOffered(ClientWindows::LEVEL_UP, notice.levelsGained);
        const auto opened = windows.Count() > 0 ? windows.Topmost() : nullptr;
        auto window = opened != top ? std::dynamic_pointer_cast<AbstractWindowedUIAsset>(opened) : nullptr;
        if (!window) {
            // No level-up window is built: the opener has logged it, and there is nothing to wait for.
            notice.levelsGained = 0;
            continue;
        }
        notice.window = window;
        window->OnClose.Add(shared_from_this(), [this, closed = window.get()] { Closed(closed); });
    }
    std::erase_if(unread, [](const Notice& notice) { return notice.levelsGained == 0; });
}

void LevelUpNotices::WatchScenesOf(UIManager& manager) {
    if (watched.Get() == &manager) return;
    watched = engine::Ref<UIManager>(&manager);
    manager.OnSceneChanged.Add(shared_from_this(),
                               [this](const std::shared_ptr<GameScene>&, const std::shared_ptr<GameScene>&) {
                                   if (!unread.empty()) ShowUnread();
                               });
}

void LevelUpNotices::Closed(const AbstractWindowedUIAsset* window) {
    // A window shown again in a later scene leaves its first one behind, whose close counts for nothing.
    std::erase_if(unread, [window](const Notice& notice) { return notice.window.lock().get() == window; });
}

}  // namespace corvel

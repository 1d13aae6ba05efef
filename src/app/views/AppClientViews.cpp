#include "app/views/AppClientViews.h"

#include <memory>
#include <utility>

#include "client/requests/ClientRequestWithResponseHandler.h"
#include "engine/core/Log.h"
#include "engine/text/RichText.h"
#include "ui/UIManager.h"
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
    // The congratulation only shows what the server has already granted: with no screen up to show it on
    // (a client driven without its screens), it is left out.
    const auto* ui = UIManager::Instance();
    if (!ui || (!ui->CurrentScene() && !ui->GoalScene())) {
        engine::Log::Info("{} levels gained, with no screen up to show them on", levelsGained);
        return;
    }
    Windows::OpenIfOffered(ClientWindows::LEVEL_UP, levelsGained);
}

}  // namespace corvel

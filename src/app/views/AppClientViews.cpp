#include "app/views/AppClientViews.h"

#include <memory>
#include <utility>

#include "engine/text/RichText.h"
#include "screens/ScreenLinks.h"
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

void AppClientViews::ShowSevereError(const std::string& message) {
    MessageBoxUIAsset::ShowAsSupportPromptError(message);
}

void AppClientViews::ShowLoadingScreen() {
    LoadingScreen::Show(hold);
}

void AppClientViews::HideLoadingScreen() {
    LoadingScreen::Release(hold);
}

void AppClientViews::LiftLoadingScreen() {
    LoadingScreen::Hide();
}

void AppClientViews::ShowLevelUpWindow(std::int32_t) {
    ScreenLinks::LogUnavailable("level-up window");
}

}  // namespace corvel

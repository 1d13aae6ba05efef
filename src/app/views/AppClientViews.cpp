#include "app/views/AppClientViews.h"

#include "engine/text/RichText.h"
#include "ui/messages/MessageBoxUIAsset.h"

namespace corvel {

void AppClientViews::ShowMessageBoxAsError(const std::string& title, const std::string& message,
                                           const std::string& button, std::function<void()> onButton) {
    auto box = MessageBoxUIAsset::ShowAsError(title, engine::RichText::Escape(message), button);
    if (onButton) box->OnOkayEvent.Add([onButton] { onButton(); });
}

void AppClientViews::ShowMessageBoxInScene(const std::string& title, const std::string& message,
                                           const std::string& button) {
    MessageBoxUIAsset::ShowInScene(title, engine::RichText::Escape(message), button, std::nullopt);
}

void AppClientViews::ShowLoadingScreen() {
    LoadingScreen::Show(hold);
}

void AppClientViews::HideLoadingScreen() {
    LoadingScreen::Release(hold);
}

}  // namespace corvel

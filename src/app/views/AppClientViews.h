#pragma once

#include <memory>

#include "client/ClientViews.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel {

/// The client core's boxes and loading screen, shown with the UI framework's windows. The texts may
/// carry the server's words, so they are shown as written, never read as mark-up.
class AppClientViews final : public ClientViews {
public:
    void ShowMessageBoxAsError(const std::string& title, const std::string& message,
                               const std::string& button, std::function<void()> onButton) override;
    void ShowMessageBoxInScene(const std::string& title, const std::string& message,
                               const std::string& button) override;
    void ShowChoiceBoxInScene(const std::string& title, const std::string& message,
                              const std::string& okButton, const std::string& cancelButton,
                              std::function<void()> onOk, std::function<void()> onCancel,
                              Closing closing) override;
    void ShowSevereError(const std::string& message) override;
    void ShowLoadingScreen() override;
    void HideLoadingScreen() override;
    void HoldLoadingScreen(const std::shared_ptr<ClientRequestWithResponseHandler>& request) override;
    void ReleaseLoadingScreen(const std::shared_ptr<ClientRequestWithResponseHandler>& request) override;
    void LiftLoadingScreen() override;
    void ShowLevelUpWindow(std::int32_t levelsGained) override;

private:
    std::shared_ptr<LoadingScreen::Token> hold = LoadingScreen::Token::CreateNew("the game server");
};

}  // namespace corvel

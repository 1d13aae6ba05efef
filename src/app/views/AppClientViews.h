#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/ClientViews.h"
#include "engine/core/Ref.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel {

class AbstractWindowedUIAsset;
class UIManager;

/// The levels gained that the player has not read yet, each in its own window. A window waits until a
/// scene is up and no change of scene is under way; one that leaves with its scene before it was closed
/// shows again in the next scene, so that a level is never lost on the way from a battle to the map.
class LevelUpNotices final : public std::enable_shared_from_this<LevelUpNotices> {
public:
    void Gained(std::int32_t levelsGained);
    /// The levels gained whose window the player has not closed yet, oldest first.
    std::vector<std::int32_t> Unread() const;

private:
    struct Notice {
        std::int32_t levelsGained;
        std::weak_ptr<AbstractWindowedUIAsset> window;
    };
    void ShowUnread();
    void WatchScenesOf(UIManager& manager);
    void Closed(const AbstractWindowedUIAsset* window);

    std::vector<Notice> unread;
    engine::Ref<UIManager> watched;
};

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

    const LevelUpNotices& LevelUps() const { return *levelUps; }

private:
    std::shared_ptr<LevelUpNotices> levelUps = std::make_shared<LevelUpNotices>();
    std::shared_ptr<LoadingScreen::Token> hold = LoadingScreen::Token::CreateNew("the game server");
};

}  // namespace corvel

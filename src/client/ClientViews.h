#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace corvel {

namespace engine {
class Application;
}

/// What the client core needs shown: error boxes, start-up messages and the loading screen. The app
/// implements it with its windows; until it does, the boxes are written to the log.
class ClientViews {
public:
    virtual ~ClientViews() = default;

    /// An error box above every window, with one button. onButton runs once when the box goes: by its
    /// button, or by Back, which must not leave the player where the error stopped them.
    virtual void ShowMessageBoxAsError(const std::string& title, const std::string& message,
                                       const std::string& button, std::function<void()> onButton) = 0;
    /// A message box in the current scene, with one button and no cancel.
    virtual void ShowMessageBoxInScene(const std::string& title, const std::string& message,
                                       const std::string& button) = 0;
    /// The box of a severe error in what the server sent, with the way to the support form.
    virtual void ShowSevereError(const std::string& message);
    virtual void ShowLoadingScreen() = 0;
    virtual void HideLoadingScreen() = 0;
    /// Lifts the loading screen whoever holds it: when the connection is lost, every request that held it
    /// was dropped unanswered and will never let go.
    virtual void LiftLoadingScreen() { HideLoadingScreen(); }
    /// The window of the rewards of the character levels just gained.
    virtual void ShowLevelUpWindow(std::int32_t levelsGained) = 0;

    static ClientViews& Current();
    static void Install(engine::Application& app, std::shared_ptr<ClientViews> views);
};

}  // namespace corvel

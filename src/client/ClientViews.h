#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "client/Windows.h"

namespace corvel {

namespace engine {
class Application;
}

class ClientRequestWithResponseHandler;

/// The message boxes and the loading screen, for every rule folder, and what the client core needs shown.
/// The app implements it with its windows; until it does, the boxes are written to the log.
class ClientViews {
public:
    /// What the player reads when the game could not handle an answer of the server.
    static constexpr std::string_view UNREADABLE_ANSWER = "The game could not read the server's answer.";

    virtual ~ClientViews() = default;

    /// An error box above every window, with one button. onButton runs once when the box goes: by its
    /// button, or by Back, which must not leave the player where the error stopped them.
    virtual void ShowMessageBoxAsError(const std::string& title, const std::string& message,
                                       const std::string& button, std::function<void()> onButton) = 0;
    /// A message box in the current scene, with one button and no cancel.
    virtual void ShowMessageBoxInScene(const std::string& title, const std::string& message,
                                       const std::string& button) = 0;
    /// What closing a two-button box by neither button means.
    enum class Closing { DoesNothing, Cancels };
    /// A box in the current scene with a main and a second button (none when its text is empty); at most
    /// one of the two actions runs, once, and either may be empty.
    virtual void ShowChoiceBoxInScene(const std::string& title, const std::string& message,
                                      const std::string& okButton, const std::string& cancelButton,
                                      std::function<void()> onOk, std::function<void()> onCancel,
                                      Closing closing = Closing::DoesNothing) = 0;
    /// The loading screen without a requestor: shown until hidden, or lifted with every other hold.
    /// The box of a severe error in what the server sent, with the way to the support form.
    virtual void ShowSevereError(const std::string& message);
    /// The standard error box: "Error" with the reason and the code, and OK.
    void ShowAsError(std::int16_t code, const std::string& reason);
    virtual void ShowLoadingScreen() = 0;
    virtual void HideLoadingScreen() = 0;
    /// The loading screen with the request as its requestor, until that request lets go; holding twice
    /// counts once. Requests hold it through HoldLoadingScreenUntilAnswered.
    virtual void HoldLoadingScreen(const std::shared_ptr<ClientRequestWithResponseHandler>& request) = 0;
    virtual void ReleaseLoadingScreen(const std::shared_ptr<ClientRequestWithResponseHandler>& request) = 0;
    /// Lifts the loading screen whoever holds it: when the connection is lost, every request that held it
    /// was dropped unanswered and will never let go.
    virtual void LiftLoadingScreen() { HideLoadingScreen(); }
    /// The window of the rewards of the character levels just gained.
    virtual void ShowLevelUpWindow(std::int32_t levelsGained) = 0;

    static ClientViews& Current();
    static void Install(engine::Application& app, std::shared_ptr<ClientViews> views);
};

/// The windows that the client core opens.
namespace ClientWindows {
/// The rewards of the character levels just gained.
inline constexpr WindowKey<std::int32_t> LEVEL_UP{"level-up window"};
}  // namespace ClientWindows

/// Holds the loading screen from now until the request is answered, whether it succeeds or fails; an
/// answer that cannot be handled lets it go too, and shows the standard error box. A request dropped
/// unanswered, with a lost connection, goes with the lift of the loading screen that the connection-lost
/// box makes. Call it before sending; the request must not be sent yet.
void HoldLoadingScreenUntilAnswered(const std::shared_ptr<ClientRequestWithResponseHandler>& request);

}  // namespace corvel

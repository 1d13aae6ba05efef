#pragma once

#include <functional>
#include <memory>
#include <string>

#include "client/Windows.h"

namespace corvel {

namespace engine {
class Application;
}

/// What the chat rules need shown beyond the message boxes and the loading screen of ClientViews. The app
/// implements it with its windows; until it does, each call is written to the log and answered as closed.
class ChatViews {
public:
    virtual ~ChatViews() = default;

    /// Whether the battle scene is the one shown, where no friend request interrupts the player.
    virtual bool IsInBattle() const = 0;
    /// An agreement window with the text; onAgreed runs only when the player agrees.
    virtual void ShowAgreement(const std::string& title, const std::string& text,
                               std::function<void()> onAgreed) = 0;

    static ChatViews& Current();
    static void Install(engine::Application& app, std::shared_ptr<ChatViews> views);
};

namespace ChatWindows {
inline constexpr WindowKey<> CHAT{"chat window"};
/// What may be done with another player met in chat: the character's id and name.
inline constexpr WindowKey<std::string, std::string> PLAYER_OPTIONS{"player options window"};
/// The players the player ignores, from the chat window's settings.
inline constexpr WindowKey<> IGNORE_LIST{"ignore list window"};
}  // namespace ChatWindows

}  // namespace corvel

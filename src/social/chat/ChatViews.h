#pragma once

#include <functional>
#include <memory>
#include <string>

#include "client/Windows.h"

namespace corvel {

namespace engine {
class Application;
}

/// What the chat rules need shown beyond the client's message boxes. The app implements it with its
/// windows; until it does, each call is written to the log and answered as closed.
class ChatViews {
public:
    virtual ~ChatViews() = default;

    /// A box in the current scene with two buttons; exactly one of the two actions runs.
    virtual void ShowChoiceInScene(const std::string& title, const std::string& message,
                                   const std::string& ok, const std::string& cancel,
                                   std::function<void()> onOk, std::function<void()> onCancel) = 0;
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
}  // namespace ChatWindows

}  // namespace corvel

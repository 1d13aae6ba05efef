#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "social/chat/ChatServerResponseHandler.h"

namespace corvel {

/// Waits for the chat server's reply to one request that a window, line or row sends. The reply events are
/// shared by every sender of a request, so the first success or refusal of its kind settles the wait; so
/// does the loss of the connection, which no reply follows. Settling removes both handlers and hides the
/// loading screen. A refusal or a lost connection shows the error box.
class ChatReply {
public:
    /// What the player reads when the chat is down as a request is sent, or goes down before its reply.
    static constexpr const char* NOT_CONNECTED = "You are not connected to the chat.";

    /// Whether a request may be sent now; if not, the player is told and the loading screen hidden.
    static bool CanSend();

    /// Waits for one reply of the kind. onSuccess runs with its arguments whatever became of the sender, so
    /// that what the server did is kept: it touches the sender only through a reference it checks.
    /// onFailed, when given, runs after the error box while the sender exists.
    template <class... Args>
    static void Await(engine::Component& owner, engine::Event<Args...>& success,
                      ChatServerResponseHandler::Error& error,
                      std::type_identity_t<std::function<void(Args...)>> onSuccess,
                      std::function<void()> onFailed = nullptr) {
        auto wait = Start(owner, std::move(onFailed));
        success.Add(wait->span, [wait, onSuccess = std::move(onSuccess)](Args... args) {
            if (wait->Settle() && onSuccess) onSuccess(args...);
        });
        error.Add(wait->span, [wait](const std::string& reason) { wait->Fail(reason); });
    }

private:
    struct Wait {
        engine::Ref<engine::Component> owner;
        std::function<void()> onFailed;
        engine::Lifetime span;
        bool settled = false;

        /// Ends the wait; false when it had already ended.
        bool Settle();
        void Fail(const std::string& reason);
    };

    static std::shared_ptr<Wait> Start(engine::Component& owner, std::function<void()> onFailed);
};

}  // namespace corvel

/*
 * Keeps the state of one wait for a chat reply. Start creates it, the handlers share it, and the
 * first to reach Settle ends it for all of them.
 */
#include "screens/chat/ChatReply.h"

#include "engine/text/RichText.h"
#include "social/chat/ChatController.h"
#include "social/chat/ChatServer.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBoxUIAsset.h"

namespace corvel {

namespace {

void ShowError(const std::string& message) {
    MessageBoxUIAsset::ShowAsError("Error", message, "OK");
}

}  // namespace

bool ChatReply::CanSend() {
    const auto* server = ChatServer::Instance();
    if (server && server->Connected() && ChatController::Instance().IsConnected()) return true;
    LoadingScreen::Hide();
    ShowError(NOT_CONNECTED);
    return false;
}

// Returns true once: if a refusal arrives and the connection then drops, the second call gets
// false and no second box appears.
bool ChatReply::Wait::Settle() {
    if (settled) return false;
    settled = true;
    span.Renew();
    LoadingScreen::Hide();
    return true;
}

void ChatReply::Wait::Fail(const std::string& reason) {
    if (!Settle()) return;
    // The server's reason is shown as written.
    ShowError(engine::RichText::Escape(reason));
    // The owner may have closed before the failure came, so it is checked first.
    if (owner && onFailed) onFailed();
}

std::shared_ptr<ChatReply::Wait> ChatReply::Start(engine::Component& owner, std::function<void()> onFailed) {
    auto wait = std::make_shared<Wait>();
    wait->owner = engine::Ref<engine::Component>(&owner);
    wait->onFailed = std::move(onFailed);
    // Without a server there is no disconnection to listen for.
    if (auto* server = ChatServer::Instance())
        server->OnDisconnect.Add(wait->span, [wait] { wait->Fail(NOT_CONNECTED); });
    return wait;
}

}  // namespace corvel

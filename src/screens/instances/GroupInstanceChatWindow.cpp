/*
 * Runs the chat panel of an instance lobby on top of the shared chat server and the shared message
 * store. Setup saves the room's key and sends a join if the chat is connected; if not, the panel
 * stays disabled until a successful log-in sends it. The join's answer replaces the room's stored
 * history and redraws the list, after which OnPublicMessage adds new messages one by one. A
 * disconnect disables the send box, and the next log-in takes the same join path again.
 */
#include "screens/instances/GroupInstanceChatWindow.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "client/ClientViews.h"
#include "data/time/ServerTime.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/TimeUtil.h"
#include "screens/chat/ChatMessageList.h"
#include "screens/instances/GroupInstanceLobby.h"
#include "social/chat/ChatController.h"
#include "social/chat/ChatServer.h"
#include "social/chat/ChatServerRequestHandler.h"
#include "social/chat/ChatServerResponseHandler.h"
#include "social/chat/ChatStores.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBoxUIAsset.h"

namespace corvel {

void GroupInstanceChatWindow::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void GroupInstanceChatWindow::CreateMessagePool() {
    // Start and Setup both call this, and either may come first. The first call builds the pool
    // and later calls stop here, so the list keeps the same pool.
    if (chatMessageObjectPool) return;
    chatMessageObjectPool = ChatListItemPool<ChatMessageListItem>::FromTemplate(
        *messageTileTemplate, static_cast<int>(ChatController::MAX_MESSAGES),
        static_cast<int>(ChatController::MAX_MESSAGES), Owner());
    chatMessageObjectPool->ReleaseAll();
    publicMessages->Setup(chatMessageObjectPool);
}

void GroupInstanceChatWindow::Start() {
    CreateMessagePool();
    // Keeps a repeated Start from adding the handlers a second time.
    if (subscribed) return;
    subscribed = true;
    if (auto* server = ChatServer::Instance()) {
        // The chat server takes a room's join only from a logged-in player: the panel joins at each log-in,
        // which follows every reconnection.
        server->OnLogin.Add(this, [this](const ChatLoginResult& result) { OnChatConnected(result.success); });
        server->OnDisconnect.Add(this, &GroupInstanceChatWindow::OnChatDisconnet);
    }
    auto& messages = ChatController::Instance().PublicMessages();
    messages.OnMessage.Add(this, &GroupInstanceChatWindow::OnPublicMessage);
    messages.OnMessageError.Add(this, &GroupInstanceChatWindow::OnMessageError);
}

void GroupInstanceChatWindow::Setup(GroupInstanceLobby& lobby, InstanceType type) {
    CreateMessagePool();
    const auto asset = lobby.TypedAsset();
    // Kept as a member because the first join, each rejoin and the leave must all name the same
    // room.
    mongoID = asset ? asset->GetInstanceRef().mongoID.value_or("") : "";
    instanceType = type;
    // With the chat already up there may be no log-in event to wait for, so the join is sent from
    // here. Otherwise the OnLogin handler added in Start sends it later.
    if (ChatController::Instance().IsConnected()) {
        OnChatConnected(true);
        sendButton->SetInputFocus();
        SetStatus("");
    } else {
        DisableChat();
    }
    sendButton->Setup(asset);
    sendButton->SetChatMessageList(publicMessages.Get());
    sendButton->SetCurrentChatRoom(ChatRooms::GroupInstance);
}

void GroupInstanceChatWindow::OnChatConnected(bool connected) {
    if (!connected) return;
    auto* server = ChatServer::Instance();
    if (!server) return;
    // Bound to the join: a reply after the panel's end reaches nothing.
    joining.Renew();
    // Both handlers are in place before the request goes out, so the answer always finds a
    // listener.
    server->Response().OnJoinGroupInstanceRoom.Add(
        joining, [this](const std::vector<std::shared_ptr<ChatPublicMessageData>>& messages) {
            OnJoinGroupInstanceRoom(messages);
        });
    server->Response().OnJoinGroupInstanceRoomError.Add(
        joining, [this](const std::string& error) { OnJoinGroupInstanceRoomError(error); });
    server->Request().JoinGroupInstanceRoom(mongoID, instanceType);
}

void GroupInstanceChatWindow::JoinGroupInstanceRoomCleanup() {
    // Renewing the lifetime drops the reply's and the error's handlers together, so whichever
    // answer comes first also ends the wait for the other.
    joining.Renew();
}

void GroupInstanceChatWindow::OnJoinGroupInstanceRoom(
    const std::vector<std::shared_ptr<ChatPublicMessageData>>& messages) {
    JoinGroupInstanceRoomCleanup();
    LoadingScreen::Hide();
    auto& store = ChatController::Instance().PublicMessages();
    // A rejoin brings the whole history again: it replaces what the room held.
    store.ClearMessagesForRoom(ChatRooms::GroupInstance);
    // The store takes the base record type, so a new vector is built; it copies the shared
    // pointers, not the messages.
    store.SetMessages(ChatRooms::GroupInstance,
                      std::vector<std::shared_ptr<AbstractChatData>>(messages.begin(), messages.end()));
    sendButton->SetInputFocus();
    publicMessages->Refresh();
    SetStatus("");
    // Joined again after an outage, the player may write at once.
    sendButton->SetInteractable(true);
}

void GroupInstanceChatWindow::OnJoinGroupInstanceRoomError(const std::string& error) {
    JoinGroupInstanceRoomCleanup();
    // The chat server's text may carry what a player typed.
    if (!error.empty())
        ClientViews::Current().ShowMessageBoxAsError("Error", engine::RichText::Escape(error), "OK", nullptr);
    LoadingScreen::Hide();
}

void GroupInstanceChatWindow::OnChatDisconnet() {
    DisableChat();
}

void GroupInstanceChatWindow::DisableChat() {
    // Only the tiles go back to the pool. The messages stay in the store until a join's reply
    // replaces them.
    if (chatMessageObjectPool) chatMessageObjectPool->ReleaseAll();
    sendButton->SetInteractable(false);
    SetStatus(RECONNECTING);
}

void GroupInstanceChatWindow::OnPublicMessage(const std::shared_ptr<AbstractChatData>& record) {
    sendButton->SetInteractable(true);
    const auto* publicChat = dynamic_cast<const IPublicChat*>(record.get());
    if (publicChat && publicChat->Room() == publicMessages->ChatRoom()) publicMessages->AddMessage(record);
    sendButton->SetInputFocus();
}

std::string GroupInstanceChatWindow::MutedText(const ChatMessageError& error) {
    std::int64_t seconds = 0;
    try {
        // The time left is measured on the server's clock: a mute that ends 90 seconds from now
        // gives 90.
        const auto left = TimeUtil::UnixTimeStampToDateTime(error.muteTime) - ServerTime::Now();
        seconds = std::chrono::duration_cast<std::chrono::seconds>(left).count();
    } catch (const std::out_of_range&) {
        // A mute's end outside the calendar says nothing of its length; the reason still shows.
    }
    // FormatTime is handed 32 bits, so a longer span is held at the limit instead of being changed
    // by the cast.
    return "Muted for: " +
           TimeUtil::FormatTime(
               static_cast<std::int32_t>(std::clamp<std::int64_t>(seconds, INT32_MIN, INT32_MAX)),
               TimeUtil::DetailLevel::Seconds) +
           "\nreason: " + engine::RichText::Escape(error.muteReason);
}

void GroupInstanceChatWindow::OnMessageError(const ChatMessageError& error) {
    MessageBoxUIAsset::ShowAsError("Error", MutedText(error), "OK");
}

void GroupInstanceChatWindow::SetStatus(const std::string& message) {
    statusText->SetText(message);
    // An empty message hides the whole status node, which is how the other methods clear the
    // status.
    statusText->Owner().SetActive(!message.empty());
}

void GroupInstanceChatWindow::LeaveChat() {
    if (auto* server = ChatServer::Instance())
        server->Request().LeaveGroupInstanceRoom(mongoID, instanceType);
}

// The message store is shared and outlives this panel, so the room has to be emptied here.
void GroupInstanceChatWindow::OnDestroy() {
    // The next lobby starts with an empty room.
    ChatController::Instance().PublicMessages().ClearMessagesForRoom(ChatRooms::GroupInstance);
}

}  // namespace corvel

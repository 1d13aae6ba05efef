#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/social/ChatRecords.h"
#include "data/world/InstanceRef.h"
#include "engine/core/Lifetime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Widget.h"
#include "screens/chat/ChatListItems.h"

namespace corvel {

namespace engine {
class InputField;
class Text;
}  // namespace engine

class ChatMessageSendButton;
class ChatPublicMessages;
class GroupInstanceLobby;

/// The lobby's chat: the room that the chat server keeps for the one instance, its history and new
/// messages, the send box, and "Reconnecting to chat server" while the connection is down. It joins the
/// room again after every reconnection and leaves it when the lobby closes.
class GroupInstanceChatWindow final : public engine::Component {
public:
    static constexpr const char* RECONNECTING = "Reconnecting to chat server";

    void Describe(engine::Fields& fields) override;

    void Setup(GroupInstanceLobby& groupInstanceLobby, InstanceType instanceType);
    void LeaveChat();

    void OnChatConnected(bool connected);
    void OnChatDisconnet();
    void OnPublicMessage(const std::shared_ptr<AbstractChatData>& chatMessageData);
    void OnMessageError(const ChatMessageError& messageError);
    void OnJoinGroupInstanceRoom(const std::vector<std::shared_ptr<ChatPublicMessageData>>& messages);
    void OnJoinGroupInstanceRoomError(const std::string& error);

    /// "Muted for: <time>\nreason: <reason>", the reason shown as written.
    static std::string MutedText(const ChatMessageError& messageError);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void CreateMessagePool();
    void SetStatus(const std::string& message);
    void DisableChat();
    void JoinGroupInstanceRoomCleanup();

    engine::Widget<ChatMessageListItem> messageTileTemplate{this, "Pool/MessageTile"};
    engine::Widget<engine::InputField> chatMessageText{this, "SendBox/Input"};
    engine::Widget<engine::Text> statusText{this, "Status"};
    engine::Widget<ChatMessageSendButton> sendButton{this, "SendBox"};
    engine::Widget<ChatPublicMessages> publicMessages{this, "Messages"};
    std::string mongoID;
    InstanceType instanceType = InstanceType::None;
    std::shared_ptr<ChatListItemPool<ChatMessageListItem>> chatMessageObjectPool;
    bool subscribed = false;
    /// The join's reply and error handlers, from the join's request to its answer.
    engine::Lifetime joining;
};

}  // namespace corvel

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/json/object.hpp>

#include "data/social/ChatRecords.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"

namespace corvel {

class ChatServer;
struct GroupInstanceInviteData;

/// Room histories as a join reports them, in the order the server named the rooms.
using ChatRoomHistories = std::vector<std::pair<ChatRooms, std::vector<std::shared_ptr<AbstractChatData>>>>;
using ChatPrivateMessageHistory = std::vector<std::shared_ptr<ChatPrivateMessageData>>;

/// Dispatches the chat server's replies, which all arrive in the event "request", by request name: each
/// request has a success event and an error event. A reply that cannot be read raises the error event
/// too, so that nobody is left waiting for it.
class ChatServerResponseHandler {
public:
    using Error = engine::Event<const std::string&>;

    ChatServerResponseHandler();
    ~ChatServerResponseHandler();
    ChatServerResponseHandler(const ChatServerResponseHandler&) = delete;
    ChatServerResponseHandler& operator=(const ChatServerResponseHandler&) = delete;

    /// Binds to the server once: subscribes to its replies and fills the dispatch table.
    void Init(ChatServer* server);
    void HandleRequest(const std::string& request, const boost::json::object& data);
    /// Whether the reply is a refusal, and its reason (empty for a null reason).
    static bool TryGetError(const boost::json::object& data, std::string& errorReason);
    /// Stops dispatching: unsubscribes and empties the table.
    void CleanUp();

    engine::Event<const ChatRoomHistories&> OnJoinPublicRooms;
    Error OnJoinPublicRoomsError;
    engine::Event<> OnLeavePublicRooms;
    Error OnLeavePublicRoomsError;
    engine::Event<> OnMutePlayer;
    Error OnMutePlayerError;
    engine::Event<> OnUnmutePlayer;
    Error OnUnmutePlayerError;
    engine::Event<const std::vector<ChatMuteData>&> OnMutePlayerList;
    Error OnMutePlayerListError;
    engine::Event<const ChatIgnoreData&> OnIgnorePlayer;
    Error OnIgnorePlayerError;
    engine::Event<const std::string&> OnUnignorePlayer;
    Error OnUnignorePlayerError;
    engine::Event<const std::string&, const ChatPrivateMessageHistory&> OnPrivateMessageHistory;
    Error OnPrivateMessageHistoryError;
    engine::Event<> OnSendFriendInvite;
    Error OnSendFriendInviteError;
    engine::Event<> OnRemoveMissedMessage;
    Error OnRemoveMissedMessageError;
    engine::Event<> OnAcceptFriendInvite;
    Error OnAcceptFriendInviteError;
    engine::Event<> OnDeclineFriendInvite;
    Error OnDeclineFriendInviteError;
    engine::Event<const std::string&> OnRemoveFriend;
    Error OnRemoveFriendError;
    engine::Event<const GroupInstanceInviteData&> OnSendGroupInstancePublicInvite;
    Error OnSendGroupInstancePublicInviteError;
    engine::Event<> OnLeaveGroupInstanceRoom;
    Error OnLeaveGroupInstanceRoomError;
    engine::Event<const std::vector<std::shared_ptr<ChatPublicMessageData>>&> OnJoinGroupInstanceRoom;
    Error OnJoinGroupInstanceRoomError;
    engine::Event<> OnKickUserFromGroupInstanceRoom;
    Error OnKickUserFromGroupInstanceRoomError;
    engine::Event<const GroupInstanceInviteData&> OnSendGroupInstanceFriendInvites;
    Error OnSendGroupInstanceFriendInvitesError;
    Error OnJoinGuildRoomError;
    engine::Event<> OnLeaveGuildRoom;
    Error OnLeaveGuildRoomError;
    engine::Event<bool> OnSendGuildPublicInvite;
    Error OnSendGuildPublicInviteError;
    engine::Event<> OnKickUserFromGuildRoom;
    Error OnKickUserFromGuildRoomError;
    Error OnJoinHighestUnlockedProvinceRoomError;

private:
    using Handler = std::function<void(const boost::json::object&)>;
    void InitHandlers();
    void ClearHandlers();
    /// A handler that raises the error event on a refusal or an unreadable reply, else runs success.
    void Add(std::string_view request, Error& error, Handler success);

    ChatServer* server = nullptr;
    engine::Lifetime life;
    std::map<std::string, Handler, std::less<>> handlers;
};

}  // namespace corvel

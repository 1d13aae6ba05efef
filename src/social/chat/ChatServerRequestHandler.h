#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/object.hpp>

#include "data/social/ChatRecords.h"
#include "data/world/InstanceRef.h"

namespace corvel {

class ChatServer;

/// Builds and sends everything the client asks of the chat server besides the log-in: the named requests,
/// which travel in the event "request", and the two message sends. Nothing here waits for a reply or
/// checks the connection; callers that need the answer subscribe to the reply dispatcher first.
class ChatServerRequestHandler {
public:
    /// Binds to the server; only the first call counts.
    void Init(ChatServer* server);

    /// {"request": name, "payload": payload}.
    static boost::json::object CreateRequest(std::string_view request, boost::json::object payload = {});

    void JoinPublicRooms();
    void LeavePublicRooms();
    void MutePlayer(const std::string& charID, ChatStatus status, std::int64_t durationSeconds,
                    const std::string& reason);
    void UnmutePlayer(const std::string& charID);
    void MutePlayerList();
    void IgnorePlayer(const std::string& charID);
    void UnignorePlayer(const std::string& charID);
    void PrivateMessageHistory(const std::string& charID);
    void SendFriendInvite(const std::string& charID);
    void RemoveMissedMessage(const std::string& charID);
    void AcceptFriendInvite(const std::string& charID);
    void DeclineFriendInvite(const std::string& charID);
    void RemoveFriend(const std::string& charID);
    void SendPublicGroupInstanceInvite(ChatRooms room, const InstanceRef& instanceRef);
    void LeaveGroupInstanceRoom(const std::string& groupInstanceMongoID, InstanceType instanceType);
    void JoinGroupInstanceRoom(const std::string& groupInstanceMongoID, InstanceType instanceType);
    void KickUsersFromGroupInstanceRoom(const std::string& groupInstanceMongoID,
                                        const std::vector<std::string>& kickedCharIDs);
    void SendGroupInstanceFriendInvites(const std::vector<std::string>& charIDs,
                                        const InstanceRef& instanceRef);
    void JoinGuildRoom(const std::string& guildMongoID);
    void LeaveGuildRoom();
    void SendPublicGuildInstanceInvite(ChatRooms room);
    void KickUserFromGuildRoom(const std::string& kickedCharID);
    void JoinHighestUnlockedProvinceRoom();

    void SendPublicMessage(ChatRooms room, const std::string& message);
    void SendPrivateMessage(const std::string& recipientCharID, const std::string& message);

private:
    void Send(std::string_view request, boost::json::object payload = {});

    ChatServer* server = nullptr;
};

}  // namespace corvel

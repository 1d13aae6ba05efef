/*
 * Turns each chat action into one JSON message for the bound ChatServer. Named requests share a
 * path: the method builds a payload, Send wraps it with the request's name, and the result leaves
 * in a single common event. Public and private messages skip the wrapper and go out under events
 * of their own. Enum values are written through EnumName, so changing what it yields for an
 * enumerator changes what the server receives.
 */
#include "social/chat/ChatServerRequestHandler.h"

#include <boost/json/array.hpp>

#include "social/chat/ChatConstants.h"
#include "social/chat/ChatServer.h"

namespace corvel {

namespace {

// The "mongoID" key is present in either case: a reference without an ID carries null instead of
// leaving the key out.
boost::json::object InstanceRefJson(const InstanceRef& instanceRef) {
    boost::json::object object;
    object["instanceType"] = engine::EnumName(instanceRef.instanceType);
    if (instanceRef.mongoID) {
        object["mongoID"] = *instanceRef.mongoID;
    } else {
        object["mongoID"] = nullptr;
    }
    return object;
}

// Order and duplicates are kept, and an empty list becomes [].
boost::json::array Texts(const std::vector<std::string>& texts) {
    boost::json::array array;
    for (const auto& text : texts) array.emplace_back(text);
    return array;
}

}  // namespace

// The pointer is not owned. ChatServer owns this handler and passes itself in, so the handler goes
// no later than the server it points to.
void ChatServerRequestHandler::Init(ChatServer* chatServer) {
    if (!server) server = chatServer;
}

// The payload key is written even when there is nothing to say: a request such as
// JOIN_PUBLIC_ROOMS carries "payload": {}.
boost::json::object ChatServerRequestHandler::CreateRequest(std::string_view request,
                                                            boost::json::object payload) {
    return boost::json::object{{"request", request}, {"payload", std::move(payload)}};
}

// Before Init the request is dropped, and ChatServer drops it too while it has no socket. Nothing
// is queued or reported, so a request made too early has to be made again by the caller.
void ChatServerRequestHandler::Send(std::string_view request, boost::json::object payload) {
    if (server) server->SendRequest(ChatEventsConstants::REQUEST, CreateRequest(request, std::move(payload)));
}

void ChatServerRequestHandler::JoinPublicRooms() {
    Send(ChatRequestConstants::JOIN_PUBLIC_ROOMS);
}

void ChatServerRequestHandler::LeavePublicRooms() {
    Send(ChatRequestConstants::LEAVE_PUBLIC_ROOMS);
}

// The duration is a length of time, not an end time, and travels as a JSON number: 300 mutes for
// five minutes. Neither its range nor the player's role is checked here.
void ChatServerRequestHandler::MutePlayer(const std::string& charID, ChatStatus status,
                                          std::int64_t durationSeconds, const std::string& reason) {
    Send(ChatRequestConstants::MUTE_PLAYER, {{"charID", charID},
                                             {"status", engine::EnumName(status)},
                                             {"durationSeconds", durationSeconds},
                                             {"reason", reason}});
}

void ChatServerRequestHandler::UnmutePlayer(const std::string& charID) {
    Send(ChatRequestConstants::UNMUTE_PLAYER, {{"charID", charID}});
}

void ChatServerRequestHandler::MutePlayerList() {
    Send(ChatRequestConstants::MUTE_PLAYER_LIST);
}

void ChatServerRequestHandler::IgnorePlayer(const std::string& charID) {
    Send(ChatRequestConstants::IGNORE_PLAYER, {{"charID", charID}});
}

void ChatServerRequestHandler::UnignorePlayer(const std::string& charID) {
    Send(ChatRequestConstants::UNIGNORE_PLAYER, {{"charID", charID}});
}

void ChatServerRequestHandler::PrivateMessageHistory(const std::string& charID) {
    Send(ChatRequestConstants::PRIVATE_MESSAGE_HISTORY, {{"charID", charID}});
}

void ChatServerRequestHandler::SendFriendInvite(const std::string& charID) {
    Send(ChatRequestConstants::SEND_FRIEND_INVITE, {{"charID", charID}});
}

void ChatServerRequestHandler::RemoveMissedMessage(const std::string& charID) {
    Send(ChatRequestConstants::REMOVED_MISSED_MESSAGE, {{"charID", charID}});
}

void ChatServerRequestHandler::AcceptFriendInvite(const std::string& charID) {
    Send(ChatRequestConstants::ACCEPT_FRIEND_INVITE, {{"charID", charID}});
}

void ChatServerRequestHandler::DeclineFriendInvite(const std::string& charID) {
    Send(ChatRequestConstants::DECLINE_FRIEND_INVITE, {{"charID", charID}});
}

void ChatServerRequestHandler::RemoveFriend(const std::string& charID) {
    Send(ChatRequestConstants::REMOVE_FRIEND, {{"charID", charID}});
}

// The instance travels as a nested object under "instanceRef", unlike in the join and leave
// requests below, which put its two fields directly into the payload.
void ChatServerRequestHandler::SendPublicGroupInstanceInvite(ChatRooms room, const InstanceRef& instanceRef) {
    Send(ChatRequestConstants::SEND_GROUP_INSTANCE_PUBLIC_INVITE,
         {{"room", engine::EnumName(room)}, {"instanceRef", InstanceRefJson(instanceRef)}});
}

// The ID is a plain string here, so it cannot be sent as null; an empty one goes out as empty
// text.
void ChatServerRequestHandler::LeaveGroupInstanceRoom(const std::string& groupInstanceMongoID,
                                                      InstanceType instanceType) {
    Send(ChatRequestConstants::LEAVE_GROUP_INSTANCE_ROOM,
         {{"mongoID", groupInstanceMongoID}, {"instanceType", engine::EnumName(instanceType)}});
}

void ChatServerRequestHandler::JoinGroupInstanceRoom(const std::string& groupInstanceMongoID,
                                                     InstanceType instanceType) {
    Send(ChatRequestConstants::JOIN_GROUP_INSTANCE_ROOM,
         {{"mongoID", groupInstanceMongoID}, {"instanceType", engine::EnumName(instanceType)}});
}

// The room is named by its ID alone, without the instance type that joining and leaving send.
void ChatServerRequestHandler::KickUsersFromGroupInstanceRoom(const std::string& groupInstanceMongoID,
                                                              const std::vector<std::string>& kickedCharIDs) {
    Send(ChatRequestConstants::KICK_USERS_FROM_GROUP_INSTANCE_ROOM,
         {{"charIDs", Texts(kickedCharIDs)}, {"mongoID", groupInstanceMongoID}});
}

// One request covers the whole list. An empty list is still sent, with "charIDs": [].
void ChatServerRequestHandler::SendGroupInstanceFriendInvites(const std::vector<std::string>& charIDs,
                                                              const InstanceRef& instanceRef) {
    Send(ChatRequestConstants::SEND_GROUP_INSTANCE_FRIEND_INVITES,
         {{"charIDs", Texts(charIDs)}, {"instanceRef", InstanceRefJson(instanceRef)}});
}

void ChatServerRequestHandler::JoinGuildRoom(const std::string& guildMongoID) {
    Send(ChatRequestConstants::JOIN_GUILD_ROOM, {{"mongoID", guildMongoID}});
}

// Carries no guild ID, although joining does, so the request itself does not say which guild is
// meant.
void ChatServerRequestHandler::LeaveGuildRoom() {
    Send(ChatRequestConstants::LEAVE_GUILD_ROOM);
}

void ChatServerRequestHandler::SendPublicGuildInstanceInvite(ChatRooms room) {
    Send(ChatRequestConstants::SEND_GUILD_PUBLIC_INVITE, {{"room", engine::EnumName(room)}});
}

// Takes one character per request, under "charID"; the group version above takes a list under
// "charIDs".
void ChatServerRequestHandler::KickUserFromGuildRoom(const std::string& kickedCharID) {
    Send(ChatRequestConstants::KICK_USER_FROM_GUILD_ROOM, {{"charID", kickedCharID}});
}

// The client names no room and sends no progress, which leaves the choice to the server.
void ChatServerRequestHandler::JoinHighestUnlockedProvinceRoom() {
    Send(ChatRequestConstants::JOIN_HIGHEST_UNLOCKED_PROVINCE_ROOM);
}

// Calls the server directly, so it needs its own null test in place of the one in Send. The text
// goes out as given: the word filter in ChatMessageFormat is not applied here.
void ChatServerRequestHandler::SendPublicMessage(ChatRooms room, const std::string& message) {
    if (server)
        server->SendRequest(ChatEventsConstants::PUBLIC_MESSAGE,
                            {{"room", engine::EnumName(room)}, {"message", message}});
}

// The receiver goes under "recipientCharID", not the "charID" that the named requests use. As with
// public messages, the event name is also the one under which ChatServer relays incoming messages.
void ChatServerRequestHandler::SendPrivateMessage(const std::string& recipientCharID,
                                                  const std::string& message) {
    if (server)
        server->SendRequest(ChatEventsConstants::PRIVATE_MESSAGE,
                            {{"recipientCharID", recipientCharID}, {"message", message}});
}

}  // namespace corvel

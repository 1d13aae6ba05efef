/*
 * Turns the chat server's replies into typed events. Init subscribes to the server and fills a
 * table from request name to handler, and HandleRequest runs the handler found there. The handlers
 * are built by Add, which checks for a refusal first, then lets the request's own function decode
 * the payload and raise the success event. The decoding helpers accept records sent as plain JSON
 * or as JSON text inside a string, and throw when the form is wrong; Add turns that into the
 * request's error event.
 */
#include "social/chat/ChatServerResponseHandler.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "foundation/json/JsonUtilFacade.h"
#include "foundation/json/JsonValue.h"
#include "social/chat/ChatConstants.h"
#include "social/chat/ChatServer.h"
#include "world/records/InstanceTileData.h"

namespace corvel {

namespace {

using Requests = ChatRequestConstants;

/// A reply that does not have the form its request promises.
class UnreadableReply : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Use this for members a reply must have, and only inside a function given to Add, which catches
// the throw. The reference points into data and is valid no longer than it.
const boost::json::value& Member(const boost::json::object& data, std::string_view key) {
    const auto* value = data.if_contains(key);
    if (!value) throw UnreadableReply(fmt::format("the reply has no \"{}\"", key));
    return *value;
}

/// The text of a value that stands for a record or a list: a string's content, else its JSON text.
std::string ValueText(const boost::json::value& value) {
    // The content is taken without its quotes and escapes, so a record sent as the object {"a":1}
    // and one sent as a string holding {"a":1} give the same text to the reader.
    if (value.is_string()) return std::string(value.get_string());
    return JsonValue::Write(value);
}

// A JsonError from the reader is let through, because Add reports it as an unreadable reply.
template <class T>
T ReadAs(const std::string& text) {
    return JsonUtilFacade::ReadFromJson<T>(text);
}

// The records come as pointers to their common base; OfType narrows them where an event promises
// one kind.
std::vector<std::shared_ptr<AbstractChatData>> ReadRecords(const std::string& text) {
    return ReadAs<std::vector<std::shared_ptr<AbstractChatData>>>(text);
}

/// The records of a history sent as a JSON string literal of the list's text, held in a JSON string.
std::vector<std::shared_ptr<AbstractChatData>> ReadEncodedHistory(const boost::json::value& value) {
    // Two layers are undone here. If the JSON string's content is "[]" with its quotes, Parse
    // gives the text [] and ReadRecords then reads an empty list. A list sent with only one layer
    // parses to an array, not a string, and is refused on the next line.
    const auto literal = JsonValue::Parse(ValueText(value));
    if (!literal.is_string()) throw UnreadableReply("the history is not an encoded list");
    return ReadRecords(std::string(literal.get_string()));
}

template <class T>
std::vector<std::shared_ptr<T>> OfType(const std::vector<std::shared_ptr<AbstractChatData>>& records) {
    std::vector<std::shared_ptr<T>> typed;
    typed.reserve(records.size());
    // A record of another kind gives a null pointer in its place, so the result keeps the length
    // and order of the input.
    for (const auto& record : records) typed.push_back(std::dynamic_pointer_cast<T>(record));
    return typed;
}

ChatRoomHistories OneRoom(ChatRooms room, const boost::json::object& data) {
    ChatRoomHistories histories;
    // The history is optional here, unlike in the other joins: without it the result is empty, and
    // the join still counts as a success that changes no room's records.
    if (const auto* history = data.if_contains("messageHistory"))
        histories.emplace_back(room, ReadEncodedHistory(*history));
    return histories;
}

}  // namespace

ChatServerResponseHandler::ChatServerResponseHandler() = default;

ChatServerResponseHandler::~ChatServerResponseHandler() {
    // The subscription holds this object's address, so it has to end before the object does.
    CleanUp();
}

void ChatServerResponseHandler::Init(ChatServer* chatServer) {
    // A second call must not subscribe again, or each reply would be handled twice. A null server
    // leaves the object unbound, so a later call can still bind it.
    if (server || !chatServer) return;
    server = chatServer;
    server->OnRequest.Add(life, [this](const std::string& request, const boost::json::object& data) {
        HandleRequest(request, data);
    });
    InitHandlers();
}

void ChatServerResponseHandler::CleanUp() {
    // Renewing the lifetime ends the subscription made in Init.
    life.Renew();
    ClearHandlers();
}

// With an empty table, HandleRequest takes every request for an unknown one: it logs a warning and
// raises no event.
void ChatServerResponseHandler::ClearHandlers() {
    handlers.clear();
}

bool ChatServerResponseHandler::TryGetError(const boost::json::object& data, std::string& errorReason) {
    // The presence of the member alone makes the reply a refusal, even when its value is null.
    // When it is absent, errorReason is left as it was.
    const auto* error = data.if_contains("error");
    if (!error) return false;
    if (error->is_string()) {
        errorReason = std::string(error->get_string());
    } else if (error->is_null()) {
        errorReason.clear();
    } else {
        // A structured reason is passed on as its JSON text: {"error":{"code":5}} gives
        // {"code":5}.
        errorReason = JsonValue::Write(*error);
    }
    return true;
}

void ChatServerResponseHandler::HandleRequest(const std::string& request, const boost::json::object& data) {
    const auto it = handlers.find(request);
    if (it == handlers.end()) {
        engine::Log::Warning("Missing handler for server request: {}", request);
        return;
    }
    // The handler is copied because an event it raises may lead to CleanUp, which empties the
    // table and would destroy the function while it runs.
    const auto handler = it->second;
    handler(data);
}

void ChatServerResponseHandler::Add(std::string_view request, Error& error, Handler success) {
    // The handler keeps its own copy of the name, as the view may not outlive this call, but holds
    // the error event by reference. That event must live as long as the table entry; here it is a
    // member of this class, which cannot be copied. Adding a name again replaces its handler.
    handlers[std::string(request)] = [request = std::string(request), &error,
                                      success = std::move(success)](const boost::json::object& data) {
        std::string reason;
        // The refusal is checked before success runs, since a refused reply need not carry the
        // members that success asks for.
        if (TryGetError(data, reason)) {
            error.Raise(reason);
            return;
        }
        try {
            success(data);
        } catch (const UnreadableReply& fault) {
            engine::Log::Warning("Unreadable chat reply to {}: {}", request, fault.what());
            // The details go to the log only; listeners get a fixed text. Exceptions of other
            // types are not caught here and reach the caller of HandleRequest.
            error.Raise("The chat server sent an unreadable reply.");
        } catch (const JsonError& fault) {
            engine::Log::Warning("Unreadable chat reply to {}: {}", request, fault.what());
            error.Raise("The chat server sent an unreadable reply.");
        }
    };
}

void ChatServerResponseHandler::InitHandlers() {
    Add(Requests::JOIN_PUBLIC_ROOMS, OnJoinPublicRoomsError, [this](const boost::json::object& data) {
        const auto& history = Member(data, "messageHistory");
        if (!history.is_object()) throw UnreadableReply("the history is not an object");
        ChatRoomHistories histories;
        for (const auto& [name, records] : history.get_object()) {
            // A room name this client does not know is skipped, so it does not spoil the histories
            // of the other rooms.
            const auto room = engine::ParseEnum<ChatRooms>(std::string_view(name));
            if (!room || *room == ChatRooms::None) continue;
            const auto text = ValueText(records);
            // Here the records come as a bare sequence without list brackets: the text {..},{..}
            // becomes [{..},{..}], and an empty text becomes [], a room with no records.
            histories.emplace_back(*room, ReadRecords("[" + text + "]"));
        }
        OnJoinPublicRooms.Raise(histories);
    });
    Add(Requests::LEAVE_PUBLIC_ROOMS, OnLeavePublicRoomsError,
        [this](const boost::json::object&) { OnLeavePublicRooms.Raise(); });
    Add(Requests::MUTE_PLAYER, OnMutePlayerError,
        [this](const boost::json::object&) { OnMutePlayer.Raise(); });
    Add(Requests::UNMUTE_PLAYER, OnUnmutePlayerError,
        [this](const boost::json::object&) { OnUnmutePlayer.Raise(); });
    Add(Requests::MUTE_PLAYER_LIST, OnMutePlayerListError, [this](const boost::json::object& data) {
        const auto list = ReadAs<std::vector<ChatMuteData>>(ValueText(Member(data, "muteList")));
        OnMutePlayerList.Raise(list);
    });
    Add(Requests::IGNORE_PLAYER, OnIgnorePlayerError, [this](const boost::json::object& data) {
        const auto ignored = ReadAs<ChatIgnoreData>(ValueText(Member(data, "ignored")));
        OnIgnorePlayer.Raise(ignored);
    });
    Add(Requests::UNIGNORE_PLAYER, OnUnignorePlayerError, [this](const boost::json::object& data) {
        // The value is passed on as text without being read as a record; a value that is not a
        // string arrives as its JSON.
        OnUnignorePlayer.Raise(ValueText(Member(data, "unignored")));
    });
    Add(Requests::PRIVATE_MESSAGE_HISTORY, OnPrivateMessageHistoryError,
        [this](const boost::json::object& data) {
            const auto& charID = Member(data, "charID");
            // PrivateMessages uses this id as the key to find the callers waiting for the history,
            // so it has to be the plain id and not some JSON text.
            if (!charID.is_string()) throw UnreadableReply("the partner's id is not a text");
            const auto messages =
                OfType<ChatPrivateMessageData>(ReadRecords(ValueText(Member(data, "messages"))));
            OnPrivateMessageHistory.Raise(std::string(charID.get_string()), messages);
        });
    Add(Requests::SEND_FRIEND_INVITE, OnSendFriendInviteError,
        [this](const boost::json::object&) { OnSendFriendInvite.Raise(); });
    Add(Requests::REMOVED_MISSED_MESSAGE, OnRemoveMissedMessageError,
        [this](const boost::json::object&) { OnRemoveMissedMessage.Raise(); });
    Add(Requests::ACCEPT_FRIEND_INVITE, OnAcceptFriendInviteError,
        [this](const boost::json::object&) { OnAcceptFriendInvite.Raise(); });
    Add(Requests::DECLINE_FRIEND_INVITE, OnDeclineFriendInviteError,
        [this](const boost::json::object&) { OnDeclineFriendInvite.Raise(); });
    Add(Requests::REMOVE_FRIEND, OnRemoveFriendError, [this](const boost::json::object& data) {
        OnRemoveFriend.Raise(ValueText(Member(data, "removed")));
    });
    // Both group invitation requests share this reader. They capture it by value because their
    // handlers outlive this function.
    const auto readInvite = [](const boost::json::object& data) {
        JsonReadOptions options;
        options.ignoreNulls = true;
        return JsonUtilFacade::ReadFromJson<GroupInstanceInviteData>(ValueText(Member(data, "inviteData")),
                                                                     options);
    };
    Add(Requests::SEND_GROUP_INSTANCE_PUBLIC_INVITE, OnSendGroupInstancePublicInviteError,
        [this, readInvite](const boost::json::object& data) {
            OnSendGroupInstancePublicInvite.Raise(readInvite(data));
        });
    Add(Requests::LEAVE_GROUP_INSTANCE_ROOM, OnLeaveGroupInstanceRoomError,
        [this](const boost::json::object&) { OnLeaveGroupInstanceRoom.Raise(); });
    Add(Requests::JOIN_GROUP_INSTANCE_ROOM, OnJoinGroupInstanceRoomError,
        [this](const boost::json::object& data) {
            // This history is encoded twice, like those read by OneRoom, but it is required: a
            // reply without it raises the error event.
            const auto messages =
                OfType<ChatPublicMessageData>(ReadEncodedHistory(Member(data, "messageHistory")));
            OnJoinGroupInstanceRoom.Raise(messages);
        });
    Add(Requests::KICK_USERS_FROM_GROUP_INSTANCE_ROOM, OnKickUserFromGroupInstanceRoomError,
        [this](const boost::json::object&) { OnKickUserFromGroupInstanceRoom.Raise(); });
    Add(Requests::SEND_GROUP_INSTANCE_FRIEND_INVITES, OnSendGroupInstanceFriendInvitesError,
        [this, readInvite](const boost::json::object& data) {
            OnSendGroupInstanceFriendInvites.Raise(readInvite(data));
        });
    Add(Requests::JOIN_GUILD_ROOM, OnJoinGuildRoomError, [this](const boost::json::object& data) {
        // Joining the guild room has no success event of its own. It uses the one for public
        // rooms, so PublicMessages stores the history like any other room's; only the error event
        // is separate.
        OnJoinPublicRooms.Raise(OneRoom(ChatRooms::Guild, data));
    });
    Add(Requests::LEAVE_GUILD_ROOM, OnLeaveGuildRoomError,
        [this](const boost::json::object&) { OnLeaveGuildRoom.Raise(); });
    Add(Requests::SEND_GUILD_PUBLIC_INVITE, OnSendGuildPublicInviteError,
        [this](const boost::json::object& data) {
            // A false value is still a readable answer: it raises the success event with false,
            // not the error event.
            const auto& success = Member(data, "success");
            if (!success.is_bool()) throw UnreadableReply("\"success\" is not a Boolean");
            OnSendGuildPublicInvite.Raise(success.get_bool());
        });
    Add(Requests::KICK_USER_FROM_GUILD_ROOM, OnKickUserFromGuildRoomError,
        [this](const boost::json::object&) { OnKickUserFromGuildRoom.Raise(); });
    Add(Requests::JOIN_HIGHEST_UNLOCKED_PROVINCE_ROOM, OnJoinHighestUnlockedProvinceRoomError,
        [this](const boost::json::object& data) {
            // As with the guild room, success goes out through OnJoinPublicRooms, with at most one
            // room in the list.
            OnJoinPublicRooms.Raise(OneRoom(ChatRooms::Province, data));
        });
}

}  // namespace corvel

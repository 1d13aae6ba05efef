/*
 * Answers the chat client's events: log-in by token, public and private messages, and named
 * requests for rooms, mutes, ignores, friends, guilds and group instances. The constructor
 * installs three handlers on the hub; a log-in creates a session, later events look it up, and a
 * request's refusal is thrown and turned into an error reply. Sessions, room histories and group
 * leaders live in memory, while mutes, friends, ignores and conversations are kept in the player's
 * saved state. That state is read as a copy, changed and saved again, so a change without the save
 * is lost. One mutex is held for the whole of each handler.
 */
#include "chat/ChatService.h"

#include <fmt/format.h>
#include <boost/json.hpp>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>

#include "PlayerStore.h"
#include "game/Accounts.h"
#include "game/GroupInvites.h"

namespace corvel::standin {

namespace json = boost::json;

namespace {

// Room numbers and status names as the client reads them.
constexpr int WORLD_ROOM = 1;
constexpr int PROVINCE_ROOM = 2;
constexpr int GUILD_ROOM = 3;
constexpr int GROUP_INSTANCE_ROOM = 4;

// 3650 days of 86,400 seconds. The bound also keeps the end of a mute, reckoned in milliseconds,
// far from overflow.
constexpr std::int64_t MAX_MUTE_SECONDS = 315'360'000;

/// A refusal that goes back to the sender as the reply's "error".
class ChatRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The client gets a status as an object, such as {"_itemName":"Mute"}, while the saved chat state
// holds the bare name.
json::object Status(std::string_view name) {
    return json::object{{"_itemName", name}};
}

std::string Text(const json::value& value) {
    return json::serialize(value);
}

/// A member that may be a JSON value or a JSON string holding one.
json::value Unwrap(const json::value& value) {
    // Takes off one layer of text at most. A string that is not JSON comes back as it was, so
    // callers still check the type they need.
    if (!value.is_string()) return value;
    boost::system::error_code error;
    auto inner = json::parse(value.as_string(), error);
    if (error) return value;
    return inner;
}

std::string TextMember(const json::object& object, std::string_view key) {
    const auto* value = object.if_contains(key);
    // A missing member and one of another type get the same refusal; an empty text passes.
    if (!value || !value->is_string()) throw ChatRefusal(fmt::format("\"{}\" must be a text", key));
    return std::string(value->as_string());
}

bool Contains(const json::array& list, std::string_view id) {
    // Entries that are not strings are passed over, since the lists come from saved state and need
    // not be well formed.
    for (const auto& entry : list)
        if (entry.is_string() && entry.as_string() == id) return true;
    return false;
}

// Returns whether the list changed, which lets a caller skip the save when it did not.
bool AddUnique(json::array& list, std::string_view id) {
    if (Contains(list, id)) return false;
    list.emplace_back(id);
    return true;
}

bool Remove(json::array& list, std::string_view id) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->is_string() && it->as_string() == id) {
            // Erasing invalidates the iterator, so the walk ends here; AddUnique keeps a second
            // copy from arising.
            list.erase(it);
            return true;
        }
    }
    return false;
}

json::array& ArrayOf(json::object& object, std::string_view key) {
    // Indexing adds a missing key as null, and the next line turns null or any other type into an
    // empty array. Callers can therefore read a list that was never saved.
    auto& value = object[key];
    if (!value.is_array()) value = json::array();
    return value.as_array();
}

json::object& ObjectOf(json::object& object, std::string_view key) {
    auto& value = object[key];
    if (!value.is_object()) value = json::object();
    return value.as_object();
}

std::string RoomName(int room) {
    switch (room) {
        case WORLD_ROOM:
            return "World";
        case PROVINCE_ROOM:
            return "Province";
        case GUILD_ROOM:
            return "Guild";
        case GROUP_INSTANCE_ROOM:
            return "GroupInstance";
        default:
            // The empty name marks an unknown number; RoomKeyOf relies on it to find no room.
            return {};
    }
}

int RoomNumber(std::string_view name) {
    for (int room : {WORLD_ROOM, PROVINCE_ROOM, GUILD_ROOM, GROUP_INSTANCE_ROOM})
        if (RoomName(room) == name) return room;
    // 0 is no room's number, so an unknown name ends as "not in that room" in the callers.
    return 0;
}

}  // namespace

// Owned through a shared_ptr by the service; the hub's handlers hold weak pointers to it.
struct ChatService::State : std::enable_shared_from_this<ChatService::State> {
    // One per logged-in connection, not per player: a player connected twice has two sessions,
    // each with its own rooms.
    struct Session {
        std::string charID;
        std::string userName;
        /// Room keys: "World", "Province:<id>", "Guild:<id>", "GroupInstance:<id>".
        std::set<std::string> rooms;
    };
    using ClientId = ChatHub::ClientId;

    State(ChatHub& hub, PlayerStore& players, std::set<std::string, std::less<>> moderators, Clock clock)
        : hub(hub), players(players), moderators(std::move(moderators)), clock(std::move(clock)) {}

    // The hub and the player store are referred to, not owned, so both must outlive the service.
    ChatHub& hub;
    PlayerStore& players;
    std::set<std::string, std::less<>> moderators;
    // Counts in milliseconds, as the mute times and the message timestamps do.
    Clock clock;
    GuildLookup guildLookup;
    // Not owned, and null until it is set; without it, group invitations have no waiting times.
    GroupInvites* groupInvites = nullptr;
    GroupInstanceLookup groupInstanceLookup;

    // Held throughout a log-in, an event or a leave, so these run one at a time. The thread
    // holding it may lock it again.
    std::recursive_mutex mutex;
    // A map keeps its entries in place, which SessionClient needs, as it tells sessions apart by
    // address.
    std::map<ClientId, Session> sessions;
    // Keyed by the same room keys as the sessions' rooms, and kept in memory only.
    std::map<std::string, std::deque<json::object>> roomHistory;
    /// The first player to join a group-instance room leads it and alone may dismiss others.
    std::map<std::string, std::string> groupInstanceLeaders;

    // ---- Accounts ----

    std::optional<PlayerRecord> Record(std::string_view charID) const { return players.FindById(charID); }

    static json::object StateOf(const PlayerRecord& record) {
        boost::system::error_code error;
        auto parsed = json::parse(record.state, error);
        // State text that is not a JSON object counts as empty, so callers need not deal with
        // parse errors.
        if (error || !parsed.is_object()) return {};
        return std::move(parsed.as_object());
    }

    /// The player's saved chat state: {"chatStatus", "muteTime", "muteReason", "friends", "invites",
    /// "ignored", "missed", "conversations"}.
    json::object Chat(std::string_view charID) const {
        // Returns a copy, and refuses an unknown player by throwing: a request turns that into an
        // error reply, and elsewhere the hub's handlers catch it.
        const auto record = Record(charID);
        if (!record) throw ChatRefusal("Unknown player");
        auto state = StateOf(*record);
        if (auto* chat = state.if_contains("chat"); chat && chat->is_object()) return chat->as_object();
        // The start for a player with no chat state yet. The lists are left out because ArrayOf
        // creates them on first use.
        return json::object{{"chatStatus", "Normal"}, {"muteTime", 0}, {"muteReason", ""}};
    }

    void SaveChat(std::string_view charID, json::object chat) {
        auto record = Record(charID);
        if (!record) return;
        // Reads the record again and replaces the "chat" member alone, so the rest of the player's
        // state is kept as it stands now.
        auto state = StateOf(*record);
        state["chat"] = std::move(chat);
        record->state = Text(state);
        players.Save(*record);
    }

    std::string NameOf(std::string_view charID) const {
        const auto record = Record(charID);
        if (!record) return {};
        const auto state = StateOf(*record);
        // The character's name comes first; the account's name serves when there is no character
        // or it has no name.
        if (const auto* character = state.if_contains("character"); character && character->is_object()) {
            if (const auto* name = character->as_object().if_contains("name"); name && name->is_string())
                return std::string(name->as_string());
        }
        return record->name;
    }

    std::string UserStatusOf(const Session& session) const {
        // Moderators are listed by account name, so the name of a character makes no difference
        // here.
        return moderators.contains(session.userName) ? "Mod" : "Normal";
    }

    bool IsOnline(std::string_view charID) const {
        // Any one connection is enough to count as online.
        for (const auto& [client, session] : sessions)
            if (session.charID == charID) return true;
        return false;
    }

    json::object Friend(std::string_view charID) const {
        return json::object{{"_id", charID}, {"name", NameOf(charID)}, {"online", IsOnline(charID)}};
    }

    json::array Friends(const json::array& ids) const {
        json::array list;
        for (const auto& id : ids)
            if (id.is_string()) list.push_back(Friend(id.as_string()));
        return list;
    }

    /// The chat status after any mute that has run out.
    std::string CurrentStatus(json::object& chat) const {
        // Changes the caller's copy but does not save it, so the saved status can still say "Mute"
        // after the time has passed. A status that is missing or not a text counts as "Normal".
        const auto* status = chat.if_contains("chatStatus");
        std::string name = status && status->is_string() ? std::string(status->as_string()) : "Normal";
        const auto* until = chat.if_contains("muteTime");
        // The end itself counts as over: with muteTime 5000, a clock of 4999 leaves the mute and
        // 5000 lifts it. A time that is not a whole number does not run out.
        if (name != "Normal" && until && until->is_int64() && until->as_int64() <= clock()) {
            chat["chatStatus"] = "Normal";
            name = "Normal";
        }
        return name;
    }

    // ---- Sending ----

    void SendTo(std::string_view charID, std::string_view event, const json::object& argument) {
        // Reaches each connection of the player and does nothing for one who is offline.
        const auto text = Text(argument);
        for (const auto& [client, session] : sessions)
            if (session.charID == charID) hub.Send(client, event, {text});
    }

    void SendToRoom(const std::string& room, std::string_view event, const json::object& argument) {
        const auto text = Text(argument);
        for (const auto& [client, session] : sessions)
            if (session.rooms.contains(room)) hub.Send(client, event, {text});
    }

    // The data is sent as JSON text inside JSON, with the request's name beside it so that the
    // client can match the two: leave_rooms gives {"request":"leave_rooms","data":"{}"}.
    void Reply(ClientId client, std::string_view request, const json::object& data) {
        hub.Send(client, "request", {Text(json::object{{"request", request}, {"data", Text(data)}})});
    }

    // Wraps a value as text: {"online":true} becomes {"data":"{\"online\":true}"}.
    static json::object Data(const json::value& data) { return json::object{{"data", Text(data)}}; }

    // ---- Log-in ----

    bool Login(ClientId client, const engine::SocketArguments& arguments) {
        std::lock_guard lock(mutex);
        json::object answer;
        // A true result means that CheckLogin has stored the session, which is what makes the at()
        // below succeed.
        const auto admitted = CheckLogin(client, arguments, answer);
        // Sent on success and on refusal alike, since the hub itself answers nothing.
        hub.Send(client, "login", {Text(answer)});
        if (admitted) AnnounceOnline(sessions.at(client).charID, true);
        return admitted;
    }

    // Fills the answer on each path, and stores the session as its last step, so a refused log-in
    // leaves none behind.
    bool CheckLogin(ClientId client, const engine::SocketArguments& arguments, json::object& answer) {
        const auto refuse = [&](std::string_view reason) {
            answer = json::object{{"success", false}, {"error", reason}};
            return false;
        };
        if (arguments.empty()) return refuse("Missing log-in");
        boost::system::error_code error;
        // A failed parse yields null, which Unwrap passes through unchanged, so the error can be
        // checked afterwards.
        const auto parsed = Unwrap(json::parse(arguments[0], error));
        if (error || !parsed.is_object()) return refuse("Missing log-in");
        const auto& login = parsed.as_object();
        const auto* userID = login.if_contains("userID");
        const auto* token = login.if_contains("authToken");
        if (!userID || !userID->is_string() || !token || !token->is_string()) return refuse("Missing log-in");
        const auto record = Record(userID->as_string());
        // A record without a token admits nobody; without that test an empty token would be
        // compared with an empty one. An unknown player and a wrong token get the same answer.
        if (!record || record->token.empty() || !Accounts::SameSecret(token->as_string(), record->token))
            return refuse("Invalid token");

        // Starts in no rooms; the client joins them by later requests.
        Session session{record->id, record->name, {}};
        auto chat = Chat(record->id);
        const auto chatStatus = CurrentStatus(chat);
        json::object user{{"userStatus", Status(UserStatusOf(session))},
                          {"chatStatus", Status(chatStatus)},
                          {"muteTime", chat["muteTime"]},
                          {"friends", Friends(ArrayOf(chat, "friends"))},
                          {"invites", Friends(ArrayOf(chat, "invites"))},
                          {"ignored", Friends(ArrayOf(chat, "ignored"))}};
        // Friends() adds the online mark to each entry; it is taken off here, so a player is not
        // told when those they ignore are online.
        for (auto& ignored : user["ignored"].as_array()) ignored.as_object().erase("online");
        // The list is sent but not cleared: its entries stay saved until the client asks for their
        // removal.
        answer =
            json::object{{"success", true}, {"user", Text(user)}, {"notifications", ArrayOf(chat, "missed")}};
        sessions[client] = std::move(session);
        return true;
    }

    void Left(ClientId client) {
        std::lock_guard lock(mutex);
        const auto it = sessions.find(client);
        // A client that connected but did not log in has no session, and nobody needs to hear of
        // it.
        if (it == sessions.end()) return;
        // Copied because the erase destroys the session that holds it.
        const auto charID = it->second.charID;
        sessions.erase(it);
        // Asked after the erase, so it looks at the player's other connections. With two open,
        // closing the first tells friends nothing and closing the second tells them.
        if (!IsOnline(charID)) AnnounceOnline(charID, false);
    }

    // Uses the player's own friends list, which Befriend keeps the same on both sides.
    void AnnounceOnline(const std::string& charID, bool online) {
        auto chat = Chat(charID);
        const auto status = Data(json::object{{"charID", charID}, {"online", online}});
        for (const auto& id : ArrayOf(chat, "friends"))
            if (id.is_string()) SendTo(id.as_string(), "online_status", status);
    }

    // ---- Events ----

    void Event(ClientId client, const engine::SocketIoEvent& event) {
        std::lock_guard lock(mutex);
        const auto it = sessions.find(client);
        // Only the first argument is read, so an event without one has nothing to act on.
        if (it == sessions.end() || event.arguments.empty()) return;
        boost::system::error_code error;
        const auto parsed = Unwrap(json::parse(event.arguments[0], error));
        // Malformed events are dropped without an answer, as there is no request name to reply to.
        if (error || !parsed.is_object()) return;
        const auto& argument = parsed.as_object();
        if (event.name == "public_message") return PublicMessage(it->second, argument);
        if (event.name == "private_message") return PrivateMessage(it->second, argument);
        if (event.name == "request") return Request(client, it->second, argument);
    }

    /// Why the sender may not speak now, or none.
    std::optional<json::object> MuteOf(const Session& session) {
        auto chat = Chat(session.charID);
        const auto status = CurrentStatus(chat);
        // A shadow mute gives no reason here; IsShadowMuted handles it apart, so that the sender
        // is not told.
        if (status != "Mute") return std::nullopt;
        return json::object{{"muteTime", chat["muteTime"]}, {"muteReason", chat["muteReason"]}};
    }

    bool IsShadowMuted(const Session& session) {
        auto chat = Chat(session.charID);
        return CurrentStatus(chat) == "ShadowMute";
    }

    // The limit counts bytes, not characters: in UTF-8 an accented letter takes two or more. An
    // empty text counts as no message.
    static std::optional<std::string> MessageText(const json::object& argument) {
        const auto* message = argument.if_contains("message");
        if (!message || !message->is_string() || message->as_string().empty() ||
            message->as_string().size() > MAX_MESSAGE_BYTES)
            return std::nullopt;
        return std::string(message->as_string());
    }

    void PublicMessage(Session& session, const json::object& argument) {
        const auto* roomValue = argument.if_contains("room");
        // A missing or unknown room becomes 0, for which RoomKeyOf finds no key, and the message
        // is dropped without an answer.
        const int room = roomValue && roomValue->is_string() ? RoomNumber(roomValue->as_string()) : 0;
        const auto key = RoomKeyOf(session, room);
        const auto message = MessageText(argument);
        if (!key || !message) return;
        // Checked for each message, so a mute bites at once and one that has run out lets the next
        // message through.
        if (const auto mute = MuteOf(session)) {
            hub.Send(SessionClient(session), "public_message",
                     {Text(json::object{{"success", false}, {"data", Text(*mute)}})});
            return;
        }
        json::object record{{"__serializedType", "ChatPublicMessageData"},
                            {"timestamp", clock()},
                            {"name", NameOf(session.charID)},
                            {"message", *message},
                            {"charID", session.charID},
                            {"room", room},
                            {"userStatus", Status(UserStatusOf(session))}};
        // Built before the record is moved into the history below, as it needs the record's text.
        const auto answer = json::object{{"success", true}, {"data", Text(record)}};
        // A shadow-muted player sees their own messages; nobody else does.
        if (IsShadowMuted(session)) {
            // Goes back to the sending connection alone and stays out of the history, so those who
            // join later do not see it either.
            hub.Send(SessionClient(session), "public_message", {Text(answer)});
            return;
        }
        Remember(*key, std::move(record));
        SendToRoom(*key, "public_message", answer);
    }

    // Compares addresses, so the argument must be the entry in the map itself; a copy would give
    // 0, which the hub does not hand out.
    ClientId SessionClient(const Session& session) const {
        for (const auto& [client, each] : sessions)
            if (&each == &session) return client;
        return 0;
    }

    /// The key of the room of that number that the session has joined, or none.
    std::optional<std::string> RoomKeyOf(const Session& session, int room) const {
        // World is a key by itself, and the others carry an id: number 2 gives "Province", which
        // matches "Province:p1". Join keeps one room of a kind per session, so the first match is
        // the one.
        const auto prefix = RoomName(room);
        if (prefix.empty()) return std::nullopt;
        for (const auto& key : session.rooms)
            if (key == prefix || key.starts_with(prefix + ":")) return key;
        return std::nullopt;
    }

    void Remember(const std::string& room, json::object record) {
        // Oldest first; past the limit the oldest record goes.
        auto& history = roomHistory[room];
        history.push_back(std::move(record));
        while (history.size() > MAX_HISTORY) history.pop_front();
    }

    void PrivateMessage(Session& session, const json::object& argument) {
        const auto* recipient = argument.if_contains("recipientCharID");
        const auto message = MessageText(argument);
        const auto sender = SessionClient(session);
        if (!recipient || !recipient->is_string() || !message) return;
        const std::string partner(recipient->as_string());
        const auto refuse = [&](json::object error) {
            hub.Send(sender, "private_message",
                     {Text(json::object{{"success", false}, {"data", Text(error)}})});
        };
        if (const auto mute = MuteOf(session)) return refuse(*mute);
        // Uses the same shape as a mute, with time 0 and the cause in muteReason, so both refusals
        // look alike to the client.
        if (partner == session.charID || !Record(partner))
            return refuse(json::object{{"muteTime", 0}, {"muteReason", "Unknown player"}});
        json::object record{{"__serializedType", "ChatPrivateMessageData"},
                            {"timestamp", clock()},
                            {"name", NameOf(session.charID)},
                            {"message", *message},
                            {"senderCharID", session.charID},
                            {"recipientCharID", partner}};
        const auto answer = json::object{{"success", true}, {"data", Text(record)}};
        auto theirs = Chat(partner);
        // The sender is not told about either case: they get the same success, and their own copy
        // of the conversation is stored.
        const bool delivered =
            !IsShadowMuted(session) && !Contains(ArrayOf(theirs, "ignored"), session.charID);
        // Each player keeps a separate copy, so an undelivered message shows in the sender's
        // history alone.
        StoreConversation(session.charID, partner, record);
        if (delivered) {
            StoreConversation(partner, session.charID, record);
            // Read again because StoreConversation has just saved a newer state; saving the
            // earlier copy would wipe out the message.
            theirs = Chat(partner);
            // Holds the sender once, however many messages wait, and is filled even when the
            // recipient is online. The client clears it with remove_missed_message.
            AddUnique(ArrayOf(theirs, "missed"), session.charID);
            SaveChat(partner, theirs);
            SendTo(partner, "private_message", answer);
        }
        // Goes to all of the sender's connections, so their other devices show the message too.
        SendTo(session.charID, "private_message", answer);
    }

    void StoreConversation(const std::string& owner, const std::string& partner, const json::object& record) {
        auto chat = Chat(owner);
        // Conversations are filed under the partner's id, and the first message creates the list.
        auto& list = ArrayOf(ObjectOf(chat, "conversations"), partner);
        list.push_back(record);
        while (list.size() > MAX_HISTORY) list.erase(list.begin());
        SaveChat(owner, std::move(chat));
    }

    // ---- Requests ----

    void Request(ClientId client, Session& session, const json::object& argument) {
        const auto* name = argument.if_contains("request");
        if (!name || !name->is_string()) return;
        const std::string request(name->as_string());
        json::object payload;
        if (const auto* value = argument.if_contains("payload")) {
            // The payload may be an object or its text. Anything else leaves it empty, and the
            // request then refuses for whatever member it needs.
            const auto unwrapped = Unwrap(*value);
            if (unwrapped.is_object()) payload = unwrapped.as_object();
        }
        json::object reply;
        // Only refusals become error replies. Other exceptions pass up to the hub's handler, which
        // drops the event without a reply.
        try {
            reply = Handle(session, request, payload);
        } catch (const ChatRefusal& refusal) {
            reply = json::object{{"error", refusal.what()}};
        }
        Reply(client, request, reply);
    }

    // Maps a request's name to its handler, whose returned object is the reply's data; an empty
    // object means success with nothing to tell. Names match exactly, and a new request needs a
    // line here.
    json::object Handle(Session& session, const std::string& request, const json::object& payload) {
        if (request == "join_rooms") return JoinRooms(session);
        if (request == "leave_rooms") return LeaveRooms(session);
        if (request == "join_highest_unlocked_province_room") return JoinProvince(session);
        if (request == "mute_player") return MutePlayer(session, payload);
        if (request == "unmute_player") return UnmutePlayer(session, payload);
        if (request == "mute_player_list") return MuteList(session);
        if (request == "ignore_player") return Ignore(session, payload);
        if (request == "unignore_player") return Unignore(session, payload);
        if (request == "private_message_history") return History(session, payload);
        if (request == "remove_missed_message") return RemoveMissed(session, payload);
        if (request == "send_friend_invite") return SendFriendInvite(session, payload);
        if (request == "accept_friend_invite") return AnswerFriendInvite(session, payload, true);
        if (request == "decline_friend_invite") return AnswerFriendInvite(session, payload, false);
        if (request == "remove_friend") return RemoveFriend(session, payload);
        if (request == "join_guild_room") return JoinGuildRoom(session, payload);
        if (request == "leave_guild_room") return LeaveRoomsOf(session, GUILD_ROOM);
        if (request == "send_public_guild_invite") return GuildAdvert(session, payload);
        if (request == "kick_user_from_guild_room") return KickFromGuildRoom(session, payload);
        if (request == "join_group_instance_room") return JoinGroupRoom(session, payload);
        if (request == "leave_group_instance_room") return LeaveGroupRoom(session, payload);
        if (request == "kick_users_from_group_instance_room") return KickFromGroupRoom(session, payload);
        if (request == "send_public_group_instance_invite") return GroupAdvert(session, payload);
        if (request == "send_group_instance_friend_invites") return GroupFriendInvites(session, payload);
        throw ChatRefusal("Unknown request");
    }

    /// The room's recent records as the joins send them: comma-joined, without brackets.
    std::string JoinedHistory(const std::string& room) const {
        std::string text;
        const auto it = roomHistory.find(room);
        if (it == roomHistory.end()) return text;
        // Two records give {"a":1},{"b":2}, and a room without history gives an empty text; a
        // reader has to add the brackets.
        for (const auto& record : it->second) {
            if (!text.empty()) text += ',';
            text += Text(record);
        }
        return text;
    }

    /// A history as the guild, province and group-instance joins send it: the array's text, written once
    /// more as a string.
    json::value EncodedHistory(const std::string& room) const {
        // The text is serialised twice: a history of {"a":1} becomes the string [{"a":1}], then
        // that string again with quotes and escapes around it. An empty room gives a quoted [] and
        // not null.
        return json::value(Text(json::value("[" + JoinedHistory(room) + "]")));
    }

    std::string ProvinceOf(const Session& session) const {
        const auto record = Record(session.charID);
        if (!record) return {};
        const auto state = StateOf(*record);
        if (const auto* map = state.if_contains("map"); map && map->is_object()) {
            if (const auto* id = map->as_object().if_contains("highestProvince"); id && id->is_string())
                return std::string(id->as_string());
        }
        // Without a province the room's key is "Province:", which such players share.
        return {};
    }

    void Join(Session& session, int room, const std::string& key) {
        // Leaving first keeps a session in one room of each kind: on joining "Province:b",
        // "Province:a" goes, while the guild room stays.
        LeaveRoomsOfSession(session, room);
        session.rooms.insert(key);
    }

    void LeaveRoomsOfSession(Session& session, int room) {
        const auto prefix = RoomName(room);
        // Matches the bare name as well as name and id, so one rule clears World and the rooms
        // that carry an id.
        std::erase_if(session.rooms,
                      [&](const std::string& key) { return key == prefix || key.starts_with(prefix + ":"); });
    }

    json::object LeaveRoomsOf(Session& session, int room) {
        // The empty object lets Handle return this directly as the reply.
        LeaveRoomsOfSession(session, room);
        return {};
    }

    json::object JoinRooms(Session& session) {
        Join(session, WORLD_ROOM, "World");
        // World and province histories go out here as bare comma-joined text, unlike the other
        // joins, which use EncodedHistory.
        json::object history{{"World", JoinedHistory("World")}};
        const auto province = "Province:" + ProvinceOf(session);
        Join(session, PROVINCE_ROOM, province);
        history["Province"] = JoinedHistory(province);
        return json::object{{"messageHistory", std::move(history)}};
    }

    json::object LeaveRooms(Session& session) {
        // Guild and group-instance rooms are left alone; they have requests of their own.
        LeaveRoomsOfSession(session, WORLD_ROOM);
        LeaveRoomsOfSession(session, PROVINCE_ROOM);
        return {};
    }

    json::object JoinProvince(Session& session) {
        // Reads the saved state afresh, so a province unlocked since the last join moves the
        // player to the new room.
        const auto province = "Province:" + ProvinceOf(session);
        Join(session, PROVINCE_ROOM, province);
        return json::object{{"messageHistory", EncodedHistory(province)}};
    }

    // ---- Moderation ----

    void RequireModerator(const Session& session) const {
        // Called before the payload is read, so others are refused whatever they send.
        if (!moderators.contains(session.userName)) throw ChatRefusal("Permission denied");
    }

    std::string TargetOf(const json::object& payload) const {
        // For requests that need an existing player. Those that only take an id off a list use
        // TextMember, so that they still work when the player's record is gone.
        auto target = TextMember(payload, "charID");
        if (!Record(target)) throw ChatRefusal("Unknown player");
        return target;
    }

    void SendStatus(const std::string& charID, json::object& chat) {
        // Takes the chat by reference because CurrentStatus may set a mute that has run out back
        // to "Normal" in it.
        const json::object update{{"muteTime", chat["muteTime"]},
                                  {"muteReason", chat["muteReason"]},
                                  {"chatStatus", Status(CurrentStatus(chat))}};
        SendTo(charID, "chat_status", Data(update));
    }

    json::object MutePlayer(Session& session, const json::object& payload) {
        RequireModerator(session);
        const auto target = TargetOf(payload);
        const auto status = TextMember(payload, "status");
        if (status != "Mute" && status != "ShadowMute") throw ChatRefusal("Unknown mute status");
        const auto* duration = payload.if_contains("durationSeconds");
        // Must be a whole number from 1 up to the limit; a fraction or a number in quotes is
        // refused.
        if (!duration || !duration->is_int64() || duration->as_int64() <= 0 ||
            duration->as_int64() > MAX_MUTE_SECONDS)
            throw ChatRefusal("Unknown mute duration");
        auto chat = Chat(target);
        chat["chatStatus"] = status;
        // Seconds to milliseconds on the server's clock: 60 seconds from 1,000,000 ends at
        // 1,060,000. A new mute replaces the old end and does not add to it.
        chat["muteTime"] = clock() + duration->as_int64() * 1000;
        // May still refuse, which does no harm: the changes so far are in the local copy, and the
        // save comes after.
        chat["muteReason"] = TextMember(payload, "reason");
        chat["mutedName"] = NameOf(target);
        SaveChat(target, chat);
        // A shadow mute is not told to the player it silences.
        if (status == "Mute") SendStatus(target, chat);
        return {};
    }

    json::object UnmutePlayer(Session& session, const json::object& payload) {
        RequireModerator(session);
        const auto target = TargetOf(payload);
        // Clears either kind of mute, and does no harm to a player who has none.
        auto chat = Chat(target);
        chat["chatStatus"] = "Normal";
        chat["muteTime"] = 0;
        chat["muteReason"] = "";
        SaveChat(target, chat);
        SendStatus(target, chat);
        return {};
    }

    json::object MuteList(Session& session) {
        RequireModerator(session);
        json::array list;
        // Muted players are those whose saved chat state says so; the stand-in has few players.
        for (const auto& id : MutedPlayers()) {
            auto chat = Chat(id);
            // MutedPlayers goes by the saved status, which can outlast the mute, so those whose
            // time has passed are left out here.
            if (CurrentStatus(chat) == "Normal") continue;
            list.push_back(json::object{{"muteTime", chat["muteTime"]},
                                        {"muteReason", chat["muteReason"]},
                                        {"charID", id},
                                        {"name", NameOf(id)}});
        }
        return json::object{{"muteList", Text(list)}};
    }

    std::vector<std::string> MutedPlayers() const {
        std::vector<std::string> ids;
        // Reads and parses each player's saved state, so the cost grows with the number of
        // players, online or not.
        for (const auto& id : players.Ids()) {
            auto chat = Chat(id);
            if (const auto* status = chat.if_contains("chatStatus");
                status && status->is_string() && status->as_string() != "Normal")
                ids.push_back(id);
        }
        return ids;
    }

    // ---- Ignores and history ----

    json::object Ignore(Session& session, const json::object& payload) {
        const auto target = TargetOf(payload);
        if (target == session.charID) throw ChatRefusal("You cannot ignore yourself");
        // The friends list is not touched. An ignore takes effect where PrivateMessage and
        // SendFriendInvite look for it in the recipient's state.
        auto chat = Chat(session.charID);
        // Ignoring a player twice is no error and leaves a single entry.
        AddUnique(ArrayOf(chat, "ignored"), target);
        SaveChat(session.charID, std::move(chat));
        return json::object{{"ignored", Text(json::object{{"_id", target}, {"name", NameOf(target)}})}};
    }

    json::object Unignore(Session& session, const json::object& payload) {
        // No check that the player exists, so an id whose record is gone can still be taken off
        // the list.
        const auto target = TextMember(payload, "charID");
        auto chat = Chat(session.charID);
        if (!Remove(ArrayOf(chat, "ignored"), target)) throw ChatRefusal("Player is not ignored");
        SaveChat(session.charID, std::move(chat));
        return json::object{{"unignored", target}};
    }

    json::object History(Session& session, const json::object& payload) {
        const auto partner = TextMember(payload, "charID");
        auto chat = Chat(session.charID);
        // For a partner without messages this makes an empty list in the local copy, which is not
        // saved, and the reply holds [].
        const auto& list = ArrayOf(ObjectOf(chat, "conversations"), partner);
        return json::object{{"charID", partner}, {"messages", Text(list)}};
    }

    json::object RemoveMissed(Session& session, const json::object& payload) {
        const auto partner = TextMember(payload, "charID");
        auto chat = Chat(session.charID);
        // Clearing an entry that is not there counts as success and saves nothing.
        if (Remove(ArrayOf(chat, "missed"), partner)) SaveChat(session.charID, std::move(chat));
        return {};
    }

    // ---- Friends ----

    json::object SendFriendInvite(Session& session, const json::object& payload) {
        const auto target = TargetOf(payload);
        if (target == session.charID) throw ChatRefusal("You cannot befriend yourself");
        auto mine = Chat(session.charID);
        if (Contains(ArrayOf(mine, "friends"), target)) throw ChatRefusal("Already friends");
        auto theirs = Chat(target);
        // The inviter gets the same empty reply as for a delivered invitation, so they do not
        // learn that they are ignored.
        if (Contains(ArrayOf(theirs, "ignored"), session.charID)) return {};
        // Two players who ask each other are friends at once.
        if (Contains(ArrayOf(mine, "invites"), target)) {
            // If B has already asked A, then A's request to B lands here: both become friends and
            // no second invitation is stored.
            Befriend(session.charID, target);
            return {};
        }
        // Asking again stores nothing new, but the event below goes out each time.
        if (AddUnique(ArrayOf(theirs, "invites"), session.charID)) SaveChat(target, std::move(theirs));
        SendTo(target, "send_friend_invite", Data(Friend(session.charID)));
        return {};
    }

    // Writes both sides, so that each has the other as a friend, and clears invitations in both
    // directions. Only the requester gets an event; the accepter has the reply to their request.
    void Befriend(const std::string& accepter, const std::string& requester) {
        auto mine = Chat(accepter);
        Remove(ArrayOf(mine, "invites"), requester);
        AddUnique(ArrayOf(mine, "friends"), requester);
        SaveChat(accepter, std::move(mine));
        auto theirs = Chat(requester);
        Remove(ArrayOf(theirs, "invites"), accepter);
        AddUnique(ArrayOf(theirs, "friends"), accepter);
        SaveChat(requester, std::move(theirs));
        SendTo(requester, "accept_friend_invite", Data(Friend(accepter)));
    }

    json::object AnswerFriendInvite(Session& session, const json::object& payload, bool accept) {
        const auto requester = TextMember(payload, "charID");
        auto mine = Chat(session.charID);
        // Without this check, anyone could make themselves a friend of a player who had not asked.
        if (!Contains(ArrayOf(mine, "invites"), requester)) throw ChatRefusal("No such friend request");
        if (accept) {
            Befriend(session.charID, requester);
        } else {
            // A decline sends the requester nothing.
            Remove(ArrayOf(mine, "invites"), requester);
            SaveChat(session.charID, std::move(mine));
        }
        return {};
    }

    json::object RemoveFriend(Session& session, const json::object& payload) {
        const auto target = TextMember(payload, "charID");
        auto mine = Chat(session.charID);
        if (!Remove(ArrayOf(mine, "friends"), target)) throw ChatRefusal("Not a friend");
        SaveChat(session.charID, std::move(mine));
        // A friend whose record is gone can still be removed; Chat would refuse the unknown id and
        // turn the finished removal into an error.
        if (Record(target)) {
            auto theirs = Chat(target);
            // Saved only when the other side still listed this player.
            if (Remove(ArrayOf(theirs, "friends"), session.charID)) SaveChat(target, std::move(theirs));
            SendTo(target, "remove_friend", Data(Friend(session.charID)));
        }
        return json::object{{"removed", target}};
    }

    // ---- Guild rooms ----

    std::optional<ChatGuildInfo> GuildOf(const std::string& charID) const {
        // Until a lookup is set, nobody is in a guild and the guild requests are refused.
        return guildLookup ? guildLookup(charID) : std::nullopt;
    }

    ChatGuildInfo RequireGuild(const Session& session) const {
        auto guild = GuildOf(session.charID);
        // An empty guild id counts as no guild, so a room key "Guild:" without an id does not
        // arise.
        if (!guild || guild->guildID.empty()) throw ChatRefusal("You are not in a guild");
        return *guild;
    }

    json::object JoinGuildRoom(Session& session, const json::object& payload) {
        const auto guild = RequireGuild(session);
        // The client names the guild, but the lookup decides: an id other than the player's own
        // guild is refused.
        if (TextMember(payload, "mongoID") != guild.guildID) throw ChatRefusal("You are not in that guild");
        const auto key = "Guild:" + guild.guildID;
        Join(session, GUILD_ROOM, key);
        return json::object{{"messageHistory", EncodedHistory(key)}};
    }

    json::object GuildAdvert(Session& session, const json::object& payload) {
        const auto guild = RequireGuild(session);
        const auto* roomValue = payload.if_contains("room");
        const int room = roomValue && roomValue->is_string() ? RoomNumber(roomValue->as_string()) : 0;
        const auto key = RoomKeyOf(session, room);
        // The advert needs a room that the sender has joined, and the guild's own room is ruled
        // out.
        if (!key || room == GUILD_ROOM) throw ChatRefusal("You are not in that room");
        if (const auto mute = MuteOf(session)) throw ChatRefusal("You are muted");
        json::object record{{"__serializedType", "ChatGuildInviteData"},
                            {"timestamp", clock()},
                            {"charID", session.charID},
                            {"guildID", guild.guildID},
                            {"room", room},
                            {"name", guild.name},
                            {"level", guild.level},
                            {"memberCount", guild.memberCount},
                            {"recruitmentMessage", guild.recruitmentMessage},
                            {"entryProcess", guild.entryProcess}};
        // Kept in the history like a message, so players who join the room later see the advert
        // too.
        Remember(*key, record);
        SendToRoom(*key, "public_message", json::object{{"success", true}, {"data", Text(record)}});
        return json::object{{"success", true}};
    }

    json::object KickFromGuildRoom(Session& session, const json::object& payload) {
        const auto guild = RequireGuild(session);
        // The right comes from the guild lookup; chat moderators have no special say here.
        if (!guild.mayKick) throw ChatRefusal("Permission denied");
        const auto target = TextMember(payload, "charID");
        const auto key = "Guild:" + guild.guildID;
        // Takes the room from each connection of the target. A player who is not in the room is no
        // error, and their guild membership is not changed here.
        for (auto& [client, each] : sessions)
            if (each.charID == target) each.rooms.erase(key);
        return {};
    }

    // ---- Group-instance rooms ----

    static std::string GroupRoomKey(const json::object& payload) {
        return "GroupInstance:" + TextMember(payload, "mongoID");
    }

    json::object JoinGroupRoom(Session& session, const json::object& payload) {
        // Called for its check alone: a payload without this text is refused, and the value is not
        // used.
        TextMember(payload, "instanceType");
        const auto key = GroupRoomKey(payload);
        // Does nothing when the room already has a leader: if A joins, then B, then A again, A
        // leads throughout.
        groupInstanceLeaders.try_emplace(key, session.charID);
        Join(session, GROUP_INSTANCE_ROOM, key);
        return json::object{{"messageHistory", EncodedHistory(key)}};
    }

    json::object LeaveGroupRoom(Session& session, const json::object& payload) {
        const auto key = GroupRoomKey(payload);
        session.rooms.erase(key);
        bool anyoneLeft = false;
        // Looks through all sessions after this one has left the room, including the same player's
        // other connections.
        for (const auto& [client, each] : sessions) anyoneLeft = anyoneLeft || each.rooms.contains(key);
        if (!anyoneLeft) {
            // With the leader and the history gone, the next to join starts an empty room and
            // leads it. While others remain, the leader stays the same even if it was the leader
            // who left.
            groupInstanceLeaders.erase(key);
            roomHistory.erase(key);
        }
        return {};
    }

    json::object KickFromGroupRoom(Session& session, const json::object& payload) {
        const auto key = GroupRoomKey(payload);
        const auto leader = groupInstanceLeaders.find(key);
        // A room that nobody has joined has no leader, and so gets the same refusal.
        if (leader == groupInstanceLeaders.end() || leader->second != session.charID)
            throw ChatRefusal("Permission denied");
        const auto* ids = payload.if_contains("charIDs");
        if (!ids || !ids->is_array()) throw ChatRefusal("\"charIDs\" must be a list");
        for (const auto& id : ids->as_array()) {
            // The leader cannot dismiss themselves, and entries that are not texts are skipped
            // without spoiling the rest.
            if (!id.is_string() || id.as_string() == session.charID) continue;
            for (auto& [client, each] : sessions)
                if (each.charID == id.as_string()) each.rooms.erase(key);
        }
        return {};
    }

    /// The instance's invitations as the game commands report them too.
    json::object InviteData(const std::string& mongoID) const {
        // Without a GroupInvites object the reply says that nobody has been invited and nothing
        // posted.
        if (groupInvites) return groupInvites->Of(mongoID);
        return json::object{
            {"friendInvites", json::array()}, {"provinceInvite", 0}, {"worldInvite", 0}, {"guildInvite", 0}};
    }

    // Takes the reference as an object or as its text, and gives an empty id when any part of it
    // is missing.
    static std::string MongoIDOf(const json::value& instanceRef) {
        const auto unwrapped = Unwrap(instanceRef);
        if (!unwrapped.is_object()) return {};
        const auto* id = unwrapped.as_object().if_contains("mongoID");
        return id && id->is_string() ? std::string(id->as_string()) : std::string();
    }

    static std::string SecondsText(std::int64_t milliseconds) {
        // Rounds up, so a wait is not shown as shorter than it is: 1 ms gives "1 second", 1500 ms
        // gives "2 seconds", and 0 gives "0 seconds".
        const auto seconds = (milliseconds + 999) / 1000;
        return fmt::format("{} second{}", seconds, seconds == 1 ? "" : "s");
    }

    json::object GroupAdvert(Session& session, const json::object& payload) {
        const auto roomName = TextMember(payload, "room");
        const int room = RoomNumber(roomName);
        const auto key = RoomKeyOf(session, room);
        const auto* instanceRef = payload.if_contains("instanceRef");
        if (!key) throw ChatRefusal("You are not in that room");
        if (!instanceRef || !Unwrap(*instanceRef).is_object())
            throw ChatRefusal("\"instanceRef\" is missing");
        if (const auto mute = MuteOf(session)) throw ChatRefusal("You are muted");
        const auto mongoID = MongoIDOf(*instanceRef);
        // The instance must be known to the game's side; with no lookup set, every advert is
        // refused.
        const auto contentID = groupInstanceLookup ? groupInstanceLookup(mongoID) : std::nullopt;
        if (!contentID) throw ChatRefusal("There is no such group instance");
        // Asked after the other checks, so an advert refused for another reason does not get as
        // far as TryPost. A returned value is the time left to wait.
        if (groupInvites)
            if (const auto wait = groupInvites->TryPost(mongoID, roomName, clock()))
                throw ChatRefusal("This group instance can be posted to that room again in " +
                                  SecondsText(*wait));
        json::object record{{"__serializedType", "ChatGroupInstanceInviteData"},
                            {"timestamp", clock()},
                            {"charID", session.charID},
                            {"room", room},
                            {"instanceContentID", *contentID},
                            {"summonerID", session.charID},
                            {"instanceRef", Unwrap(*instanceRef)}};
        Remember(*key, record);
        SendToRoom(*key, "public_message", json::object{{"success", true}, {"data", Text(record)}});
        // Read after TryPost, so that the reply reflects the post just made.
        return json::object{{"inviteData", Text(InviteData(mongoID))}};
    }

    json::object GroupFriendInvites(Session& session, const json::object& payload) {
        const auto* ids = payload.if_contains("charIDs");
        if (!ids || !ids->is_array()) throw ChatRefusal("\"charIDs\" must be a list");
        const auto* instanceRef = payload.if_contains("instanceRef");
        const auto mongoID = instanceRef ? MongoIDOf(*instanceRef) : std::string();
        if (mongoID.empty()) throw ChatRefusal("\"instanceRef\" is missing");
        auto mine = Chat(session.charID);
        const auto& friends = ArrayOf(mine, "friends");
        std::vector<std::string> invited;
        // Those who are not friends are left out without an error: for ids a, b and c with only b
        // a friend, b alone is invited. The request is refused only when nobody remains.
        for (const auto& id : ids->as_array())
            if (id.is_string() && Contains(friends, id.as_string())) invited.emplace_back(id.as_string());
        if (invited.empty()) throw ChatRefusal("None of them is your friend");
        // Given the whole list in one call; a returned wait refuses the request for all of them.
        if (groupInvites)
            if (const auto wait = groupInvites->TryInviteFriends(mongoID, invited, clock()))
                throw ChatRefusal("A friend can be invited to this group instance again in " +
                                  SecondsText(*wait));
        return json::object{{"inviteData", Text(InviteData(mongoID))}};
    }
};

ChatService::ChatService(ChatHub& hub, PlayerStore& players, std::set<std::string, std::less<>> moderators,
                         Clock clock)
    : state(std::make_shared<State>(hub, players, std::move(moderators), std::move(clock))) {
    // The handlers hold this weakly, so the hub does not keep the state alive, and a call that
    // comes after the service has gone does nothing.
    const std::weak_ptr<State> weak = state;
    // A fault in one client's event must not end the listener that serves everyone.
    hub.SetLoginHandler([weak](ChatHub::ClientId client, const engine::SocketArguments& arguments) {
        try {
            const auto live = weak.lock();
            return live && live->Login(client, arguments);
        } catch (const std::exception&) {
            // A fault counts as a refused log-in, so the hub does not admit the client.
            return false;
        }
    });
    hub.SetEventHandler([weak](ChatHub::ClientId client, const engine::SocketIoEvent& event) {
        try {
            // The locked pointer keeps the state alive until the event is done, even if the
            // service is destroyed meanwhile.
            if (const auto live = weak.lock()) live->Event(client, event);
        } catch (const std::exception&) {
        }
    });
    hub.SetDisconnectHandler([weak](ChatHub::ClientId client) {
        try {
            if (const auto live = weak.lock()) live->Left(client);
        } catch (const std::exception&) {
        }
    });
}

// Uses the hub, so the service must be destroyed first. A handler that the hub has already copied
// may still run and is stopped by its weak pointer.
ChatService::~ChatService() {
    state->hub.SetLoginHandler({});
    state->hub.SetEventHandler({});
    state->hub.SetDisconnectHandler({});
}

// The lookup is called with the service's mutex held, so a slow one holds up the other chat
// events.
void ChatService::SetGuildLookup(GuildLookup lookup) {
    std::lock_guard lock(state->mutex);
    state->guildLookup = std::move(lookup);
}

void ChatService::SetGroupInvites(GroupInvites& invites) {
    std::lock_guard lock(state->mutex);
    // Keeps only the address, so the object must live as long as the service does.
    state->groupInvites = &invites;
}

void ChatService::SetGroupInstanceLookup(GroupInstanceLookup lookup) {
    std::lock_guard lock(state->mutex);
    // Takes effect from the next advert; until it is set, group adverts are refused.
    state->groupInstanceLookup = std::move(lookup);
}

}  // namespace corvel::standin

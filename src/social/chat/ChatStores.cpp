/*
 * Stores chat messages on the client: a queue of records for each public room, and a conversation
 * for each private partner. Both stores subscribe to the chat server when built. A live message is
 * decoded, checked against the ignored players, stored and announced, while a history replaces
 * what was stored for its room or partner. Private histories load on demand: GetMessages holds
 * callbacks until HandleHistory answers them or AbandonWaiters drops them. Unread partners are
 * kept apart, in ChatNotifications.
 */
#include "social/chat/ChatStores.h"

#include <fmt/format.h>

#include "client/ClientViews.h"
#include "client/root/Corvel2.h"
#include "data/character/Character.h"
#include "engine/core/Log.h"
#include "foundation/json/JsonUtilFacade.h"
#include "foundation/json/JsonValue.h"
#include "social/chat/ChatController.h"
#include "social/chat/ChatServer.h"
#include "social/chat/ChatServerRequestHandler.h"
#include "social/chat/ChatServerResponseHandler.h"

namespace corvel {

namespace {

/// The "data" member of a message event as text: a string's content, else the value's JSON.
std::optional<std::string> DataText(const boost::json::object& argument) {
    const auto* data = argument.if_contains("data");
    // Without the member there is nothing to read, and both message handlers drop the event
    // without a word.
    if (!data) return std::nullopt;
    return data->is_string() ? std::string(data->get_string()) : JsonValue::Write(*data);
}

bool Succeeded(const boost::json::object& argument) {
    const auto* success = argument.if_contains("success");
    // Only the Boolean true counts. A missing member, the number 1 or the text "true" is a
    // failure, and the message handlers then read the data as an error record.
    return success && success->is_bool() && success->get_bool();
}

/// Reads the record, or none when it cannot be read; an untagged or unknown record reads as none.
template <class T>
T ReadOr(const std::string& text, T fallback) {
    try {
        return JsonUtilFacade::ReadFromJson<T>(text);
    } catch (const JsonError& error) {
        // One bad message is logged and given up, so that the exception does not leave the event
        // handler; callers take the fallback as a sign to stop.
        engine::Log::Warning("Unreadable chat message: {}", error.what());
        return fallback;
    }
}

std::string OwnCharacterID() {
    // Empty when there is no client instance or the character has no id yet, so callers must test
    // for that before comparing.
    if (!Corvel2::InstanceExists()) return {};
    return Corvel2::Instance().character().ID.value_or(std::string());
}

}  // namespace

// ---- PublicMessages ----

PublicMessages::PublicMessages(ChatController& owner) : ChatMessages(owner) {
    Subscribe();
}

PublicMessages::~PublicMessages() = default;

void PublicMessages::Subscribe() {
    auto* server = ChatServer::Instance();
    // The flag is set only once a server is found, and keeps a second call from adding the same
    // listeners twice.
    if (!server || subscribed) return;
    subscribed = true;
    server->OnPublicMessage.Add(life,
                                [this](const boost::json::object& argument) { HandleMessage(argument); });
    // Joining the guild or province room raises this event too, so those histories also arrive
    // here.
    server->Response().OnJoinPublicRooms.Add(
        life, [this](const ChatRoomHistories& histories) { HandleHistories(histories); });
}

void PublicMessages::HandleMessage(const boost::json::object& argument) {
    const auto text = DataText(argument);
    if (!text) return;
    if (!Succeeded(argument)) {
        const auto error = ReadOr<std::optional<ChatMessageError>>(*text, std::nullopt);
        if (error) OnMessageError.Raise(*error);
        return;
    }
    const auto record = ReadOr<std::shared_ptr<AbstractChatData>>(*text, nullptr);
    // The cast gives null both for a record that could not be read and for one that is not a
    // public chat record, so one test covers both.
    const auto* publicChat = dynamic_cast<const IPublicChat*>(record.get());
    if (!publicChat) return;
    if (controller.IgnoredPlayers.ContainsCharID(publicChat->CharID())) return;
    // The queue is made on the room's first message. The loop may drop several records, because a
    // history is stored at its full length: with a limit of 100 and a history of 105, the next
    // message drops 6 and the queue ends at 100.
    auto& queue = rooms[publicChat->Room()];
    while (queue.size() >= ChatController::MAX_MESSAGES) queue.pop_front();
    queue.push_back(record);
    OnMessage.Raise(record);
}

void PublicMessages::HandleHistories(const ChatRoomHistories& histories) {
    // Each named room's queue is replaced, not extended; rooms that are not named keep theirs. The
    // event follows once for the whole set, even when it is empty.
    for (const auto& [room, records] : histories) rooms[room] = {records.begin(), records.end()};
    OnPublicMessagesReceived.Raise();
}

std::vector<std::shared_ptr<AbstractChatData>> PublicMessages::GetMessages(ChatRooms room) {
    const auto& queue = rooms[room];
    return {queue.begin(), queue.end()};
}

void PublicMessages::SetMessages(ChatRooms room,
                                 const std::vector<std::shared_ptr<AbstractChatData>>& messages) {
    // An empty queue counts as well, so a room that GetMessages has looked at is refused until
    // ClearMessagesForRoom removes it.
    if (rooms.contains(room))
        throw std::invalid_argument(
            fmt::format("Room {} already has messages set in it!", engine::EnumName(room)));
    rooms[room] = {messages.begin(), messages.end()};
}

void PublicMessages::ClearMessagesForRoom(ChatRooms room) {
    rooms.erase(room);
}

void PublicMessages::ClearMessages() {
    rooms.clear();
}

void PublicMessages::CleanUp() {
    life.Renew();
    subscribed = false;
    ClearMessages();
}

// ---- PrivateMessages ----

PrivateMessages::PrivateMessages(ChatController& owner) : ChatMessages(owner) {
    Subscribe();
}

PrivateMessages::~PrivateMessages() = default;

void PrivateMessages::Subscribe() {
    auto* server = ChatServer::Instance();
    if (!server || subscribed) return;
    subscribed = true;
    server->OnPrivateMessage.Add(life,
                                 [this](const boost::json::object& argument) { HandleMessage(argument); });
    auto& response = server->Response();
    response.OnPrivateMessageHistory.Add(
        life, [this](const std::string& charID, const ChatPrivateMessageHistory& messages) {
            HandleHistory(charID, messages);
        });
    response.OnPrivateMessageHistoryError.Add(
        life, [this](const std::string& error) { HandleHistoryError(error); });
}

void PrivateMessages::GetMessages(const std::string& charID, Callback callback) {
    if (const auto it = conversations.find(charID); it != conversations.end()) {
        // The callback gets a copy, so it may change the stored conversation without disturbing
        // what it reads.
        if (callback) callback(ChatPrivateMessageHistory(it->second.begin(), it->second.end()));
        return;
    }
    // Three calls for one partner before the answer give one request and three callbacks, as only
    // the call that creates the entry goes on to the server. An empty callback is allowed and just
    // loads the conversation.
    auto [waiting, created] = messageHistoryQueue.try_emplace(charID);
    waiting->second.push_back(std::move(callback));
    if (!created) return;
    if (auto* server = ChatServer::Instance()) server->Request().PrivateMessageHistory(charID);
}

void PrivateMessages::HandleMessage(const boost::json::object& argument) {
    const auto text = DataText(argument);
    if (!text) return;
    if (!Succeeded(argument)) {
        const auto error = ReadOr<std::optional<ChatMessageError>>(*text, std::nullopt);
        if (error) OnMessageError.Raise(*error);
        return;
    }
    const auto message = std::dynamic_pointer_cast<ChatPrivateMessageData>(
        ReadOr<std::shared_ptr<AbstractChatData>>(*text, nullptr));
    if (!message) return;
    const auto own = OwnCharacterID();
    // The partner is the other side of the message. If the player is A, both A to B and B to A
    // belong to B. While the player's own id is unknown, the sender is taken.
    const auto& partner =
        !own.empty() && message->senderCharID == own ? message->recipientCharID : message->senderCharID;
    if (partner.empty() || controller.IgnoredPlayers.ContainsCharID(partner)) return;
    // A message for a conversation not yet loaded is not stored. Creating the entry here would
    // make GetMessages take that one message for the whole history and never ask for the rest.
    if (const auto it = conversations.find(partner); it != conversations.end()) {
        while (it->second.size() >= ChatController::MAX_MESSAGES) it->second.pop_front();
        it->second.push_back(message);
    }
    // The partner is marked before the event, so a listener of OnMessage already finds the mark
    // and can clear it.
    controller.ChatNotifications().AddCharIDToMissedChatMessages(partner);
    OnMessage.Raise(message);
}

void PrivateMessages::HandleHistory(const std::string& charID, const ChatPrivateMessageHistory& messages) {
    conversations[charID] = {messages.begin(), messages.end()};
    // The conversation is stored and the waiters are taken out before any callback runs. A
    // callback may therefore call GetMessages again: it is answered at once and does not disturb
    // this loop.
    const auto waiting = messageHistoryQueue.extract(charID);
    if (waiting.empty()) return;
    const ChatPrivateMessageHistory view(messages.begin(), messages.end());
    for (const auto& callback : waiting.mapped())
        if (callback) callback(view);
}

void PrivateMessages::HandleHistoryError(const std::string& error) {
    // The error names no partner, so every waiter is let go; the next request asks again.
    AbandonWaiters();
    // Shown after the waiters are let go, so that a loading screen can come down first.
    ClientViews::Current().ShowMessageBoxAsError("Error", error, "OK", {});
}

void PrivateMessages::AbandonWaiters() {
    if (messageHistoryQueue.empty()) return;
    // The callbacks are dropped without being called. The queue is emptied before the event, so
    // IsWaitingFor is already false for its listeners.
    messageHistoryQueue.clear();
    OnHistoryAbandoned.Raise();
}

void PrivateMessages::ClearMessages() {
    AbandonWaiters();
    conversations.clear();
}

void PrivateMessages::CleanUp() {
    // This ends only what the store listens to; its own listeners still hear OnHistoryAbandoned if
    // ClearMessages drops waiters.
    life.Renew();
    subscribed = false;
    ClearMessages();
}

// ---- ChatNotifications ----

bool ChatNotifications::RemoveCharIDFromMissedChatMessages(const std::string& charID) {
    if (!missed.erase(charID)) return false;
    // The mark is gone locally even when there is no server to tell.
    if (auto* server = ChatServer::Instance()) server->Request().RemoveMissedMessage(charID);
    return true;
}

}  // namespace corvel

/*
 * Holds at most one Socket.IO connection and turns its traffic into the events that the rest of
 * the chat subscribes to. Awake binds the request and response handlers, Connect attaches the
 * socket's handlers and then opens it, and Login sends the credentials and listens for one reply.
 * Incoming data passes through FirstArgument, so relayed payloads are JSON objects by the time
 * they are raised. The socket pointer is the state shared by these steps: while it is null,
 * sending and logging in do nothing.
 */
#include "social/chat/ChatServer.h"

#include <array>
#include <charconv>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/net/SocketTransport.h"
#include "foundation/binary/Zip.h"
#include "foundation/json/JsonUtilFacade.h"
#include "foundation/json/JsonValue.h"
#include "social/chat/ChatConstants.h"
#include "social/chat/ChatServerRequestHandler.h"
#include "social/chat/ChatServerResponseHandler.h"

namespace corvel {

namespace {

using Events = ChatEventsConstants;

/// The server events relayed one to one, with the event each goes to.
constexpr std::array RELAYED = {
    Events::PUBLIC_MESSAGE,     Events::PRIVATE_MESSAGE,      Events::CHAT_STATUS,   Events::ONLINE_STATUS,
    Events::SEND_FRIEND_INVITE, Events::ACCEPT_FRIEND_INVITE, Events::REMOVE_FRIEND, Events::REQUEST};

// A string comes back without its JSON quotes and other values as JSON text. An account sent as an
// object and one sent as a string holding that object therefore both reach the reader as plain
// JSON.
std::string ValueText(const boost::json::value& value) {
    if (value.is_string()) return std::string(value.get_string());
    return JsonValue::Write(value);
}

}  // namespace

ChatServer::ChatServer()
    : request(std::make_unique<ChatServerRequestHandler>()),
      response(std::make_unique<ChatServerResponseHandler>()) {}

ChatServer::~ChatServer() {
    if (socket) {
        // Nothing may reach this object while it goes.
        socket->OnConnect.Clear();
        socket->OnError.Clear();
        socket->OnDisconnect.Clear();
        for (const auto name : RELAYED) socket->Off(name);
        socket->Off(Events::LOGIN);
        socket->Disconnect();
    }
    response->CleanUp();
}

void ChatServer::Awake() {
    // A second instance destroys its own owner and leaves before the Init calls, so the first one
    // stays in use.
    if (InstanceExists() && Instance() != this) {
        engine::Application::Current().Destroy(Owner());
        return;
    }
    request->Init(this);
    response->Init(this);
}

void ChatServer::Connect(const std::string& address) {
    // The old socket's connection events are cleared before it closes. Otherwise its close could
    // reach SocketDisconnected and be taken for the loss of the new connection.
    if (socket) {
        socket->OnConnect.Clear();
        socket->OnError.Clear();
        socket->OnDisconnect.Clear();
        socket->Disconnect();
    }
    engine::SocketIoClient::Options options;
    // Opening waits for the Connect call at the end, so that no event arrives before its handler
    // is attached.
    options.autoConnect = false;
    socket = engine::SocketTransport::Of(engine::Application::Current()).Create(address, options);
    socket->OnConnect.Add(this, &ChatServer::SocketConnected);
    socket->OnError.Add(this, &ChatServer::SocketError);
    socket->OnDisconnect.Add(life, [this](engine::SocketCloseReason) { SocketDisconnected(); });
    // The inner handler captures a reference to the event member itself, not to a local of this
    // lambda, so it stays valid after relay returns. Tying it to life keeps it from touching the
    // member once this object is gone.
    const auto relay = [this](std::string_view name, Payload& target) {
        socket->On(name).Add(life, [&target](const engine::SocketIoEvent& event) {
            if (const auto argument = FirstArgument(event)) target.Raise(*argument);
        });
    };
    relay(Events::PUBLIC_MESSAGE, OnPublicMessage);
    relay(Events::PRIVATE_MESSAGE, OnPrivateMessage);
    relay(Events::CHAT_STATUS, OnChatStatusUpdate);
    relay(Events::ONLINE_STATUS, OnOnlineStatusUpdate);
    relay(Events::SEND_FRIEND_INVITE, OnSendFriendInvite);
    relay(Events::ACCEPT_FRIEND_INVITE, OnAcceptFriendInvite);
    relay(Events::REMOVE_FRIEND, OnRemoveFriend);
    // Replies to named requests share one event and are told apart by their "request" field; one
    // without a text name is dropped. The data may be an object or a string holding one: {"a":1}
    // in either form gives the same reply.
    socket->On(Events::REQUEST).Add(life, [this](const engine::SocketIoEvent& event) {
        const auto argument = FirstArgument(event);
        if (!argument) return;
        const auto* name = argument->if_contains("request");
        const auto* data = argument->if_contains("data");
        if (!name || !name->is_string()) return;
        boost::json::object reply;
        if (data) {
            try {
                auto parsed = data->is_string() ? JsonValue::Parse(data->get_string()) : *data;
                if (parsed.is_object()) reply = std::move(parsed.get_object());
            } catch (const JsonError& error) {
                engine::Log::Warning("Unreadable chat reply to {}: {}", std::string(name->get_string()),
                                     error.what());
            }
        }
        // Raised even when the data is missing, unreadable or not an object. The subscriber then
        // gets an empty object and still learns that its request was answered.
        OnRequest.Raise(std::string(name->get_string()), reply);
    });
    socket->Connect();
}

void ChatServer::SocketConnected() {
    // Set before the event is raised, so that a subscriber asking Connected() already gets true.
    connected = true;
    OnConnected.Raise(true);
}

void ChatServer::SocketError(const std::string& error) {
    engine::Log::Error("Chat connection error: {}", error);
}

void ChatServer::SocketDisconnected() {
    // While the application quits, listeners are not told of the drop, so none of them starts a
    // reconnection.
    if (engine::Application::Current().IsQuitting()) return;
    // Detaching and clearing the flag come before the event. A subscriber may call Connect from
    // it, and detaching afterwards would strip the handlers from the new socket.
    DetachServerEvents();
    connected = false;
    OnDisconnect.Raise();
}

// RELAYED has to match what Connect subscribes to, REQUEST included: an event added there but not
// to the list would stay attached here and in the destructor.
void ChatServer::DetachServerEvents() {
    if (!socket) return;
    socket->OnError.Clear();
    socket->OnDisconnect.Clear();
    for (const auto name : RELAYED) socket->Off(name);
    socket->Off(Events::LOGIN);
}

void ChatServer::Login(const std::string& userID, const std::string& authToken) {
    if (!socket) return;
    // One log-in handler per connection, however often the exchange is started.
    socket->Off(Events::LOGIN);
    socket->On(Events::LOGIN).Add(this, &ChatServer::LoginReply);
    // The token is a secret: it is sent, never written to the log.
    SendRequest(Events::LOGIN, {{"userID", userID}, {"authToken", authToken}});
}

// Removes its own handler first, then raises OnLogin once on whichever path it takes, so a
// subscriber gets one result for each reply handled.
void ChatServer::LoginReply(const engine::SocketIoEvent& event) {
    if (socket) socket->Off(Events::LOGIN);
    const auto argument = FirstArgument(event);
    ChatLoginResult result;
    const auto* success = argument ? argument->if_contains("success") : nullptr;
    // Only the JSON boolean true is a success; a missing field, the number 1 or the text "true" is
    // a refusal. Past this test the argument is known to exist, which the code below relies on.
    if (!success || !success->is_bool() || !success->get_bool()) {
        const auto* error = argument ? argument->if_contains("error") : nullptr;
        result.error = error && !error->is_null() ? ValueText(*error) : std::string("Chat log-in failed");
        OnLogin.Raise(result);
        return;
    }
    try {
        const auto* user = argument->if_contains("user");
        if (!user) throw JsonError("the log-in has no account");
        result.user =
            std::make_shared<ChatUserData>(JsonUtilFacade::ReadFromJson<ChatUserData>(ValueText(*user)));
        if (const auto* notifications = argument->if_contains("notifications");
            notifications && notifications->is_array())
            for (const auto& id : notifications->get_array()) result.notifications.push_back(ValueText(id));
        // Set last, so that an exception in any step above leaves the result a failure.
        result.success = true;
    } catch (const JsonError& error) {
        // The account may already have been filled in when a later step throws; a failed result
        // must not carry one.
        result.user.reset();
        result.error = "The chat server sent an unreadable log-in.";
        engine::Log::Warning("Unreadable chat log-in: {}", error.what());
    }
    OnLogin.Raise(result);
}

void ChatServer::SendRequest(std::string_view command, const boost::json::object& data) {
    if (socket) socket->EmitText(command, JsonValue::Write(data));
}

void ChatServer::Disconnect() {
    if (!socket) return;
    // The member is emptied before the close, so a handler that runs during it finds no socket to
    // use. The local pointer keeps the client alive until its Disconnect returns.
    auto closing = std::move(socket);
    socket.reset();
    closing->Disconnect();
}

std::string ChatServer::CreateProfanityFilterJson(const std::vector<std::string>& profanityFilterRawData) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(profanityFilterRawData.size());
    for (const auto& value : profanityFilterRawData) {
        unsigned number = 0;
        const auto* end = value.data() + value.size();
        const auto [stop, error] = std::from_chars(value.data(), end, number);
        // The whole text must be a number from 0 to 255. "120" becomes the byte 120; "256" is
        // logged as too large, while "12x", "-1" and an empty text are logged as badly formatted.
        if (error == std::errc() && stop == end && number <= 255) {
            bytes.push_back(static_cast<std::uint8_t>(number));
            continue;
        }
        const char* reason = error == std::errc::result_out_of_range || (error == std::errc() && stop == end)
                                 ? "Value was either too large or too small for an unsigned byte."
                                 : "Input string was not in a correct format.";
        engine::Log::Error("Failed to convert to byte {} {}", value, reason);
        // The zero holds the place of the bad value, so the bytes after it keep their positions in
        // the stream.
        bytes.push_back(0);
    }
    try {
        // Inflation is capped by Zip, so a hostile list cannot take the memory.
        return Zip::Uncompress(bytes);
    } catch (const ZipError& error) {
        engine::Log::Error("Unreadable profanity filter: {}", error.what());
        return {};
    }
}

// Looks only at the first argument and ignores further ones. Text that does not parse is logged,
// while a missing argument or a valid value that is no object gives none without a log entry.
std::optional<boost::json::object> ChatServer::FirstArgument(const engine::SocketIoEvent& event) {
    if (event.arguments.empty()) return std::nullopt;
    try {
        auto value = JsonValue::Parse(event.arguments.front());
        // A peer may also send the map as a JSON string holding it.
        if (value.is_string()) value = JsonValue::Parse(value.get_string());
        if (value.is_object()) return std::move(value.get_object());
    } catch (const JsonError& error) {
        engine::Log::Warning("Unreadable chat event {}: {}", event.name, error.what());
    }
    return std::nullopt;
}

}  // namespace corvel

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/object.hpp>

#include "data/social/ChatRecords.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "foundation/scene/Singleton.h"

namespace corvel {

namespace engine {
class SocketIoClient;
struct SocketIoEvent;
}  // namespace engine

class ChatServerRequestHandler;
class ChatServerResponseHandler;

/// The answer to the chat log-in: on success the player's chat account and the ids of the partners
/// with unread private messages, otherwise the server's reason.
struct ChatLoginResult {
    bool success = false;
    std::string error;
    std::shared_ptr<ChatUserData> user;
    std::vector<std::string> notifications;
};

/// The connection to the chat server: opens it, logs in, relays each server event to an event of its own
/// and sends requests. It never reconnects by itself; the chat controller decides that.
class ChatServer final : public Singleton<ChatServer> {
public:
    using Payload = engine::Event<const boost::json::object&>;

    ChatServer();
    ~ChatServer() override;

    /// A new connection to the address, opened at once; the previous one is dropped.
    void Connect(const std::string& address);
    void Login(const std::string& userID, const std::string& authToken);
    /// Emits the event with one argument: the map's compact JSON text.
    void SendRequest(std::string_view command, const boost::json::object& data = {});
    /// Closes and drops the connection, if any.
    void Disconnect();

    /// The profanity lists as the content packs them: decimal byte values of a zlib stream. A value that is
    /// no byte counts as 0 and is logged; damaged or oversized data gives an empty text.
    static std::string CreateProfanityFilterJson(const std::vector<std::string>& profanityFilterRawData);

    bool Connected() const { return connected; }
    ChatServerRequestHandler& Request() const { return *request; }
    ChatServerResponseHandler& Response() const { return *response; }

    engine::Event<bool> OnConnected;
    engine::Event<> OnDisconnect;
    engine::Event<const ChatLoginResult&> OnLogin;
    Payload OnPublicMessage;
    Payload OnPrivateMessage;
    Payload OnChatStatusUpdate;
    Payload OnOnlineStatusUpdate;
    Payload OnSendFriendInvite;
    Payload OnAcceptFriendInvite;
    Payload OnRemoveFriend;
    engine::Event<const std::string&, const boost::json::object&> OnRequest;

protected:
    void Awake() override;

private:
    void SocketConnected();
    void SocketError(const std::string& error);
    void SocketDisconnected();
    void LoginReply(const engine::SocketIoEvent& event);
    void DetachServerEvents();
    /// The first argument of a server event as a map; none when it is not an object.
    static std::optional<boost::json::object> FirstArgument(const engine::SocketIoEvent& event);

    std::shared_ptr<engine::SocketIoClient> socket;
    bool connected = false;
    std::unique_ptr<ChatServerRequestHandler> request;
    std::unique_ptr<ChatServerResponseHandler> response;
    /// Ends with this object, so that handlers on a connection that outlives it are skipped.
    engine::Lifetime life;
};

}  // namespace corvel

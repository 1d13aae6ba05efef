#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/net/SocketIoClient.h"
#include "engine/net/SocketPacket.h"

namespace corvel::standin {

struct SocketUpgrade;

/// The chat server's end of the event connections, served on the HTTP listener's port: it keeps the
/// connected clients, hands their log-in and then their events to the chat commands, and sends events
/// to one client or to all. Until the log-in handler admits a client, only its "login" events are read.
/// The handlers run on the listener's thread; the sending calls are safe from any thread.
class ChatHub {
public:
    using ClientId = std::uint64_t;
    /// Decides a client's log-in from the arguments of its "login" event; answering it is the handler's.
    using LoginHandler = std::function<bool(ClientId, const engine::SocketArguments&)>;
    using EventHandler = std::function<void(ClientId, const engine::SocketIoEvent&)>;
    using DisconnectHandler = std::function<void(ClientId)>;

    struct Settings {
        std::chrono::milliseconds pingInterval{25'000};
        /// How long a ping may go unanswered before the client is dropped.
        std::chrono::milliseconds pingTimeout{20'000};
        std::size_t maxMessageBytes = std::size_t{1} << 20;
        /// How far a client may fall behind in what it is sent before it is dropped: a client that stops
        /// reading must not hold the server's memory.
        std::size_t maxQueuedBytes = std::size_t{4} << 20;
    };

    ChatHub() : ChatHub(Settings{}) {}
    explicit ChatHub(Settings settings);
    ~ChatHub();
    ChatHub(const ChatHub&) = delete;
    ChatHub& operator=(const ChatHub&) = delete;

    void SetLoginHandler(LoginHandler handler);
    /// Receives every event of an admitted client.
    void SetEventHandler(EventHandler handler);
    /// Told when a client that has connected its namespace goes, admitted or not.
    void SetDisconnectHandler(DisconnectHandler handler);

    /// Does nothing for a client that has gone. Each argument must be JSON text (std::invalid_argument).
    void Send(ClientId client, std::string_view event, const engine::SocketArguments& arguments);
    /// Sends to every admitted client.
    void Broadcast(std::string_view event, const engine::SocketArguments& arguments);
    void Acknowledge(ClientId client, std::uint64_t ackId, const engine::SocketArguments& arguments);
    /// Closes the client's namespace, as the server's own disconnect.
    void Disconnect(ClientId client);

    /// Admitted clients, in the order they were admitted.
    std::vector<ClientId> Admitted() const;
    /// Open WebSocket connections, admitted or not.
    std::size_t ConnectionCount() const;

    /// Takes over a WebSocket upgrade from the HTTP listener.
    void Accept(SocketUpgrade upgrade);

    /// The clients and handlers; public only so that the session code can reach it.
    struct State;

private:
    std::shared_ptr<State> state;
};

}  // namespace corvel::standin

#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/net/SocketLink.h"
#include "engine/net/SocketPacket.h"

namespace corvel::engine {

class SocketNetwork;

/// One named event from the server. `ackId` is set when the server waits for an acknowledgement.
struct SocketIoEvent {
    std::string name;
    SocketArguments arguments;
    std::optional<std::uint64_t> ackId;
};

/// A connection to an event server: events with JSON arguments both ways over one WebSocket, ws or wss.
/// It connects once and never reconnects by itself; a failed connect raises OnError and then
/// OnDisconnect. Everything is raised on the main thread from the socket transport's per-frame poll,
/// never from inside a call to the connection (Disconnect alone raises its event at once).
/// Made by SocketTransport::Create.
class SocketIoClient final : public std::enable_shared_from_this<SocketIoClient> {
public:
    struct Options {
        /// When false the connection waits for Connect.
        bool autoConnect = true;
        /// The namespace to join.
        std::string nsp = "/";
        /// JSON object text sent with the namespace connect, for the server to check.
        std::optional<std::string> auth;
    };
    enum class State { Idle, Connecting, Connected, Closed };
    using AckHandler = std::function<void(const SocketArguments&)>;

    ~SocketIoClient();
    SocketIoClient(const SocketIoClient&) = delete;
    SocketIoClient& operator=(const SocketIoClient&) = delete;

    /// Opens the connection; does nothing unless the connection is idle.
    void Connect();
    /// Leaves the namespace and closes the connection, raising OnDisconnect at once when it was
    /// connecting or connected. Pending acknowledgements are dropped.
    void Disconnect();

    /// Sends an event whose arguments are JSON texts; throws std::invalid_argument for one that is not.
    /// While connecting, events wait and go out in order once connected; once closed, they are dropped.
    void Emit(std::string_view name, const SocketArguments& arguments = {}, AckHandler ack = {});
    /// Sends an event with one text argument.
    void EmitText(std::string_view name, std::string_view text);
    /// Answers an event that asked for an acknowledgement.
    void Acknowledge(std::uint64_t ackId, const SocketArguments& arguments = {});

    /// The handlers of one named server event; the reference holds until Off.
    Event<const SocketIoEvent&>& On(std::string_view name);
    /// Removes every handler of the event.
    void Off(std::string_view name);

    State CurrentState() const { return state; }
    bool IsConnected() const { return state == State::Connected; }
    /// The session id that the server gave the namespace connection; empty before it is connected.
    const std::string& Id() const { return sessionId; }
    const std::string& Url() const { return url; }

    /// The namespace is connected.
    Event<> OnConnect;
    /// A connect or transport failure, or a refusal, in words; also logged by the caller if it wishes.
    Event<const std::string&> OnError;
    /// The connection has ended; raised once, after which nothing more is raised.
    Event<SocketCloseReason> OnDisconnect;

private:
    friend class SocketTransport;
    struct Incoming;

    SocketIoClient(std::shared_ptr<SocketNetwork> network, std::string url, Options options);

    // From the network side, inside the transport's poll.
    void LinkReceived(std::string_view frame, bool binary);
    void LinkEnded(SocketCloseReason reason, std::string error);

    // From the transport, after the network has been advanced.
    void CheckDeadlines(std::chrono::steady_clock::time_point now);
    void Deliver();

    void ReceiveEnginePacket(const EnginePacket& packet);
    void ReceiveSocketPacket(const SocketPacket& packet);
    void SendPacket(const SocketPacket& packet);
    void SendFrame(std::string frame);
    void Fail(SocketCloseReason reason, std::string error);
    void Close();

    std::shared_ptr<SocketNetwork> network;
    std::string url;
    Options options;
    State state = State::Idle;
    std::string sessionId;
    std::shared_ptr<SocketLink> link;
    bool engineOpen = false;
    bool disconnectedByCall = false;
    std::chrono::steady_clock::time_point connectDeadline;
    std::optional<std::chrono::steady_clock::time_point> heartbeatDeadline;
    std::chrono::milliseconds heartbeatAllowance{0};
    std::vector<SocketPacket> waitingToSend;
    std::uint64_t nextAckId = 0;
    std::map<std::uint64_t, AckHandler> pendingAcks;
    std::vector<Incoming> inbox;
    std::map<std::string, Event<const SocketIoEvent&>, std::less<>> handlers;
};

}  // namespace corvel::engine

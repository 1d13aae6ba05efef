/*
 * Runs the Socket.IO protocol over one link as a state machine that only moves forward, from Idle
 * towards Closed. Text frames are read first as transport packets and then as event packets, and
 * what they bring for the program goes into an inbox that Deliver empties into the handlers.
 * Outgoing packets take one path, through SendPacket and SendFrame to the link. Failures and
 * endings by the server go through Fail, which queues its report, while Disconnect raises its
 * event directly.
 */
#include "engine/net/SocketIoClient.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/net/SocketNetwork.h"

namespace corvel::engine {

/// What the network brought, kept until the transport delivers it after its poll.
struct SocketIoClient::Incoming {
    // Event and Ack fill event, Error fills error, Ended fills reason, and Connected needs no
    // field. An Ack leaves the event's name empty.
    enum class Kind { Connected, Event, Ack, Error, Ended };
    Kind kind = Kind::Event;
    SocketIoEvent event;
    std::string error;
    SocketCloseReason reason = SocketCloseReason::TransportClose;
};

namespace {

using Clock = std::chrono::steady_clock;

// In packet text a comma ends the namespace, as in "/admin,", so a name that held one would be cut
// short by its reader. An empty name fails the first test.
bool IsNamespace(std::string_view nsp) {
    return nsp.starts_with('/') && nsp.find(',') == std::string_view::npos;
}

}  // namespace

SocketIoClient::SocketIoClient(std::shared_ptr<SocketNetwork> network, std::string url, Options options)
    : network(std::move(network)), url(std::move(url)), options(std::move(options)) {
    if (!IsNamespace(this->options.nsp))
        throw std::invalid_argument("A socket namespace starts with '/' and holds no ','");
    if (this->options.auth && !IsJsonText(*this->options.auth))
        throw std::invalid_argument("The socket's connect data is not JSON text");
    if (this->options.auth && !this->options.auth->starts_with('{'))
        throw std::invalid_argument("The socket's connect data is not a JSON object");
}

SocketIoClient::~SocketIoClient() {
    if (!link) return;
    // The server is told, so that it need not wait for a heartbeat to miss.
    if (state == State::Connected) SendPacket({SocketPacketType::Disconnect, options.nsp, {}, 0, {}});
    // Nothing is sent before the server's open packet, so until then the link can be cut at once.
    // After it the link closes gracefully and still writes the Disconnect packet queued above.
    link->Close(engineOpen);
}

void SocketIoClient::Connect() {
    if (state != State::Idle) return;
    state = State::Connecting;
    // This one deadline covers the whole way to an accepted namespace: CheckDeadlines applies it
    // until the state leaves Connecting.
    connectDeadline = Clock::now() + network->Config().connectTimeout;
    const auto target = ParseSocketTarget(url);
    // Fail only queues its report, so even a handler added right after this call hears of a bad
    // address, at the next Deliver.
    if (!target)
        return Fail(SocketCloseReason::ConnectFailed, "The address is not a ws, wss, http or https one");
    // The client owns the link and the link keeps these callbacks, so a shared pointer here would
    // form a cycle. The lock keeps the client alive while a call runs.
    const std::weak_ptr<SocketIoClient> weak = weak_from_this();
    SocketLink::Callbacks callbacks;
    callbacks.received = [weak](std::string_view frame, bool binary) {
        if (auto self = weak.lock()) self->LinkReceived(frame, binary);
    };
    callbacks.ended = [weak](SocketCloseReason reason, std::string error) {
        if (auto self = weak.lock()) self->LinkEnded(reason, std::move(error));
    };
    link = network->Open(*target, std::move(callbacks));
}

void SocketIoClient::Disconnect() {
    if (state == State::Closed) return;
    const auto keep = shared_from_this();
    const bool active = state != State::Idle;
    // Deliver may be running further up the stack with its own list of items, which clearing the
    // inbox below does not reach. This flag stops it.
    disconnectedByCall = true;
    if (state == State::Connected) SendPacket({SocketPacketType::Disconnect, options.nsp, {}, 0, {}});
    Close();
    if (link) link->Close(engineOpen);
    link.reset();
    inbox.clear();
    if (active) OnDisconnect.Raise(SocketCloseReason::ClientDisconnect);
}

void SocketIoClient::Emit(std::string_view name, const SocketArguments& arguments, AckHandler ack) {
    // The arguments are checked before the state, so bad JSON throws even on a closed connection,
    // and a call that throws uses up no id and queues nothing.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (!IsJsonText(arguments[i]))
            throw std::invalid_argument("Argument " + std::to_string(i + 1) + " of the socket event " +
                                        std::string(name) + " is not JSON text");
    }
    if (state == State::Closed) return;
    SocketPacket packet{SocketPacketType::Event, options.nsp, {}, 0, EncodeEventPayload(name, arguments)};
    // Ids start at 0 and are used only by events that want an answer. The id stays with a packet
    // that has to wait, so its answer finds the handler just as it does for a packet sent at once.
    if (ack) {
        packet.id = nextAckId++;
        pendingAcks.emplace(*packet.id, std::move(ack));
    }
    if (state == State::Connected) {
        SendPacket(packet);
    } else {
        waitingToSend.push_back(std::move(packet));
    }
}

void SocketIoClient::EmitText(std::string_view name, std::string_view text) {
    Emit(name, {JsonQuoted(text)});
}

void SocketIoClient::Acknowledge(std::uint64_t ackId, const SocketArguments& arguments) {
    for (const auto& argument : arguments) {
        if (!IsJsonText(argument))
            throw std::invalid_argument("An acknowledgement argument is not JSON text");
    }
    // Unlike in Emit, nothing waits here: the id belongs to an event received on this connection,
    // and events are accepted only once it is connected.
    if (state != State::Connected) return;
    SendPacket({SocketPacketType::Ack, options.nsp, ackId, 0, EncodeAckPayload(arguments)});
}

Event<const SocketIoEvent&>& SocketIoClient::On(std::string_view name) {
    return handlers.try_emplace(std::string(name)).first->second;
}

void SocketIoClient::Off(std::string_view name) {
    if (const auto it = handlers.find(name); it != handlers.end()) handlers.erase(it);
}

// The server speaks first, with its open packet; the connect deadline runs on until it has.
void SocketIoClient::LinkReceived(std::string_view frame, bool binary) {
    if (state != State::Connecting && state != State::Connected) return;
    // Binary frames carry the attachments of binary events, which this client does not read.
    if (binary) return;
    const auto packet = ParseEnginePacket(frame);
    if (!packet) return Fail(SocketCloseReason::ParseError, "The server sent an unreadable transport packet");
    ReceiveEnginePacket(*packet);
}

void SocketIoClient::LinkEnded(SocketCloseReason reason, std::string error) {
    if (state == State::Closed) return;
    link.reset();
    // A link that ends before the namespace is accepted counts as a failed connect. A
    // TransportClose without text, for example, becomes ConnectFailed with the words below, so
    // that OnError is raised too; text that came with the end is kept.
    if (state == State::Connecting && reason != SocketCloseReason::ConnectFailed) {
        if (error.empty()) error = "The server closed the connection before accepting it";
        reason = SocketCloseReason::ConnectFailed;
    }
    Fail(reason, std::move(error));
}

void SocketIoClient::ReceiveEnginePacket(const EnginePacket& packet) {
    if (!engineOpen) {
        const auto handshake =
            packet.type == EnginePacketType::Open ? ParseEngineHandshake(packet.data) : std::nullopt;
        if (!handshake) return Fail(SocketCloseReason::ParseError, "The server did not open the session");
        engineOpen = true;
        // The server may stay silent for one interval plus the timeout: with 25000 ms and 20000 ms
        // the deadline lies 45000 ms ahead.
        heartbeatAllowance = handshake->pingInterval + handshake->pingTimeout;
        heartbeatDeadline = Clock::now() + heartbeatAllowance;
        SendPacket({SocketPacketType::Connect, options.nsp, {}, 0, options.auth.value_or("")});
        return;
    }
    switch (packet.type) {
        case EnginePacketType::Open:
            return Fail(SocketCloseReason::ParseError, "The server opened the session twice");
        case EnginePacketType::Close:
            return Fail(SocketCloseReason::TransportClose, {});
        case EnginePacketType::Ping:
            // Only a ping moves the deadline; events that arrive in between do not extend it.
            heartbeatDeadline = Clock::now() + heartbeatAllowance;
            return SendFrame(EncodeEnginePacket(EnginePacketType::Pong, packet.data));
        case EnginePacketType::Message: {
            const auto message = ParseSocketPacket(packet.data);
            if (!message) return Fail(SocketCloseReason::ParseError, "The server sent an unreadable packet");
            return ReceiveSocketPacket(*message);
        }
        case EnginePacketType::Pong:
        case EnginePacketType::Upgrade:
        case EnginePacketType::Noop:
            return;
    }
}

void SocketIoClient::ReceiveSocketPacket(const SocketPacket& packet) {
    if (packet.nsp != options.nsp) return;
    switch (packet.type) {
        case SocketPacketType::Connect: {
            if (state != State::Connecting) return;
            state = State::Connected;
            sessionId = ConnectSessionId(packet.data);
            // The waiting events go out here, while OnConnect is raised later by Deliver, so they
            // reach the link ahead of anything that a connect handler emits.
            auto waiting = std::move(waitingToSend);
            waitingToSend.clear();
            for (const auto& queued : waiting) SendPacket(queued);
            inbox.push_back({Incoming::Kind::Connected, {}, {}, {}});
            return;
        }
        case SocketPacketType::Disconnect:
            return Fail(SocketCloseReason::ServerDisconnect, {});
        case SocketPacketType::ConnectError:
            return Fail(SocketCloseReason::ConnectRefused,
                        "The server refused the connection: " + ConnectErrorMessage(packet.data));
        case SocketPacketType::Event: {
            if (state != State::Connected) return;
            auto payload = ParseEventPayload(packet.data);
            if (!payload) return;
            inbox.push_back({Incoming::Kind::Event,
                             {std::move(payload->name), std::move(payload->arguments), packet.id},
                             {},
                             {}});
            return;
        }
        case SocketPacketType::Ack: {
            auto arguments = ParseAckPayload(packet.data);
            if (!arguments) return;
            inbox.push_back({Incoming::Kind::Ack, {{}, std::move(*arguments), packet.id}, {}, {}});
            return;
        }
        case SocketPacketType::BinaryEvent:
        case SocketPacketType::BinaryAck:
            Log::Warning("Ignored a binary socket packet, which this client does not read");
            return;
    }
}

void SocketIoClient::SendPacket(const SocketPacket& packet) {
    SendFrame(EncodeEnginePacket(EnginePacketType::Message, EncodeSocketPacket(packet)));
}

void SocketIoClient::SendFrame(std::string frame) {
    if (link) link->Send(std::move(frame));
}

// The first reason wins, as later calls find the state Closed. With text, OnError comes before
// OnDisconnect; without it, only the end is reported.
void SocketIoClient::Fail(SocketCloseReason reason, std::string error) {
    if (state == State::Closed) return;
    Close();
    if (link) link->Close(reason == SocketCloseReason::ServerDisconnect);
    link.reset();
    if (!error.empty()) inbox.push_back({Incoming::Kind::Error, {}, std::move(error), {}});
    inbox.push_back({Incoming::Kind::Ended, {}, {}, reason});
}

// Drops what has no use after the end but leaves the link and the inbox to the caller: Fail keeps
// what has already arrived, Disconnect discards it.
void SocketIoClient::Close() {
    state = State::Closed;
    heartbeatDeadline.reset();
    waitingToSend.clear();
    pendingAcks.clear();
}

void SocketIoClient::CheckDeadlines(Clock::time_point now) {
    if (state == State::Connecting && now >= connectDeadline) {
        return Fail(SocketCloseReason::ConnectFailed,
                    "No connection to the server within " +
                        std::to_string(network->Config().connectTimeout.count()) + " ms");
    }
    // The deadline is unset before the server's open packet and after Close. It may pass while
    // still Connecting, if the allowance is shorter than the connect time that remains.
    if (heartbeatDeadline && now >= *heartbeatDeadline) Fail(SocketCloseReason::PingTimeout, {});
}

void SocketIoClient::Deliver() {
    if (inbox.empty()) return;
    const auto keep = shared_from_this();
    // The loop runs over its own list, so a handler that clears the inbox through Disconnect does
    // not destroy the item being delivered.
    auto items = std::move(inbox);
    inbox.clear();
    for (auto& item : items) {
        // A Disconnect from a handler ends delivery: it has raised its own disconnect.
        if (disconnectedByCall) return;
        try {
            switch (item.kind) {
                case Incoming::Kind::Connected:
                    OnConnect.Raise();
                    break;
                case Incoming::Kind::Event:
                    if (const auto it = handlers.find(item.event.name); it != handlers.end()) {
                        const auto event = it->second;  // A handler may remove the whole event.
                        event.Raise(item.event);
                    }
                    break;
                case Incoming::Kind::Ack:
                    // An id without a waiting handler is ignored. The entry is erased before the
                    // call, so the handler runs at most once and may itself call Emit or
                    // Disconnect, which change this map.
                    if (const auto it = pendingAcks.find(*item.event.ackId); it != pendingAcks.end()) {
                        const auto handler = std::move(it->second);
                        pendingAcks.erase(it);
                        handler(item.event.arguments);
                    }
                    break;
                case Incoming::Kind::Error:
                    OnError.Raise(item.error);
                    break;
                case Incoming::Kind::Ended:
                    OnDisconnect.Raise(item.reason);
                    break;
            }
        } catch (const std::exception& failure) {
            Log::Error("A socket event handler failed: {}", failure.what());
        }
    }
}

}  // namespace corvel::engine

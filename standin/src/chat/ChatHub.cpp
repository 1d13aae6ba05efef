/*
 * Serves chat clients over WebSocket, with Socket.IO packets carried inside Engine.IO packets. An
 * upgraded socket becomes a session that reads frames, unwraps both layers and passes events to
 * the shared state, which tries the log-in handler until the client is admitted and the event
 * handler after that. Sends take the other way: a frame is built on the caller's thread, moved to
 * the connection's executor, queued and written one at a time. The state's mutex guards the client
 * lists and the handlers, and it is released before a handler runs, because handlers call back
 * into the hub.
 */
#include "chat/ChatHub.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>

#include "chat/SocketUpgrade.h"

namespace corvel::standin {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using engine::EnginePacketType;
using engine::SocketPacket;
using engine::SocketPacketType;

namespace {

// Declared ahead of its definition because the hub's state names it in its map and in Find.
class ChatSession;

/// A session id that another client cannot guess.
std::string NewSessionId() {
    // The alphabet has 64 characters, so the remainder below picks each one equally often; 20 of
    // them give 120 random bits.
    static constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::random_device random;
    std::string id(20, ' ');
    for (auto& c : id) c = ALPHABET[random() % 64];
    return id;
}

std::string MessageFrame(const SocketPacket& packet) {
    return engine::EncodeEnginePacket(EnginePacketType::Message, engine::EncodeSocketPacket(packet));
}

// Throws on the caller's thread before a frame is built, so a bad argument reaches no client.
void RequireJson(const engine::SocketArguments& arguments) {
    for (const auto& argument : arguments) {
        if (!engine::IsJsonText(argument))
            throw std::invalid_argument("A chat event argument is not JSON text");
    }
}

// The third packet field is the acknowledgement id; it stays empty because the server asks for no
// acknowledgement of its events.
std::string EventFrame(std::string_view event, const engine::SocketArguments& arguments) {
    RequireJson(arguments);
    return MessageFrame({SocketPacketType::Event, "/", {}, 0, engine::EncodeEventPayload(event, arguments)});
}

}  // namespace

// The hub and its sessions share ownership of this, so a session that is still winding down can
// reach it after the hub has gone.
struct ChatHub::State : std::enable_shared_from_this<ChatHub::State> {
    explicit State(Settings settings) : settings(settings) {}

    void Dispatch(ClientId client, const engine::SocketIoEvent& event);
    void Left(ClientId client, bool joined);
    std::shared_ptr<ChatSession> Find(ClientId client) const;

    const Settings settings;
    // Guards the members below it; the settings are constant and are read without it.
    mutable std::mutex mutex;
    // Counting starts at 1, so 0 is free to mean "no client".
    ClientId nextId = 1;
    // Weak, since sessions own the state and a strong pointer back would form a cycle. A session
    // is kept alive by its own pending reads, writes and timer waits.
    std::map<ClientId, std::weak_ptr<ChatSession>> sessions;
    std::vector<ClientId> admitted;
    LoginHandler login;
    EventHandler events;
    DisconnectHandler disconnected;
};

namespace {

/// One client's WebSocket: the open packet, the heartbeat, the namespace connect and its events.
class ChatSession final : public std::enable_shared_from_this<ChatSession> {
public:
    // The timer takes the stream's executor, so it relies on ws being declared, and so built,
    // before it.
    ChatSession(std::shared_ptr<ChatHub::State> hub, tcp::socket socket, ChatHub::ClientId id)
        : hub(std::move(hub)),
          id(id),
          sessionId(NewSessionId()),
          ws(std::move(socket)),
          timer(ws.get_executor()) {}

    // Needs a session already owned by a shared_ptr, because the handlers capture
    // shared_from_this(). The listener has already read the upgrade request, so it is handed in
    // instead of being read from the socket.
    void Start(const beast::http::request<beast::http::string_body>& request) {
        websocket::stream_base::timeout timeouts;
        // In Beast this limit also covers the closing handshake, so a client that does not answer
        // a close is given up after 30 seconds.
        timeouts.handshake_timeout = std::chrono::seconds(30);
        // Idle checks and WebSocket pings are off because WaitThenPing runs the heartbeat with
        // Engine.IO packets.
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        ws.set_option(timeouts);
        ws.read_message_max(hub->settings.maxMessageBytes);
        ws.async_accept(request, [self = shared_from_this()](beast::error_code error) {
            if (error) return self->End();
            engine::EngineHandshake handshake;
            handshake.sid = self->sessionId;
            handshake.pingInterval = self->hub->settings.pingInterval;
            handshake.pingTimeout = self->hub->settings.pingTimeout;
            handshake.maxPayload = self->hub->settings.maxMessageBytes;
            // Queued before the first read, so no answer to the client can go out ahead of the
            // open packet.
            self->Queue(
                engine::EncodeEnginePacket(EnginePacketType::Open, engine::EncodeEngineHandshake(handshake)));
            self->Read();
            self->WaitThenPing(self->hub->settings.pingInterval);
        });
    }

    /// Sends from any thread, after what was sent before. On the server's own thread the frame is queued at
    /// once: a frame posted from there would wait for the running handler to end, and a frame sent meanwhile
    /// from another thread (a broadcast to a client admitted in that handler) would overtake it.
    void Post(std::string frame) {
        asio::dispatch(ws.get_executor(), [self = shared_from_this(), frame = std::move(frame)]() mutable {
            self->Queue(std::move(frame));
        });
    }

    void PostDisconnect() {
        asio::dispatch(ws.get_executor(), [self = shared_from_this()] {
            // Queued before the close is asked for, since Queue takes no frames once closing is
            // set.
            if (self->joined) self->Queue(MessageFrame({SocketPacketType::Disconnect, "/", {}, 0, {}}));
            self->CloseAfterWrites();
        });
    }

private:
    // Keeps one read pending at a time by starting the next from the handler of the last.
    void Read() {
        ws.async_read(buffer, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error) return self->End();
            // Copied out so that the buffer can be emptied before the next message is read into
            // it.
            const auto frame = beast::buffers_to_string(self->buffer.data());
            self->buffer.consume(self->buffer.size());
            // A binary message is dropped without ending the connection.
            if (self->ws.got_text()) self->Receive(frame);
            if (!self->ended) self->Read();
        });
    }

    void Receive(std::string_view frame) {
        const auto packet = engine::ParseEnginePacket(frame);
        // A frame that cannot be parsed ends the connection at once, without a closing handshake.
        if (!packet) return End();
        switch (packet->type) {
            case EnginePacketType::Pong:
                awaitingPong = false;
                return;
            case EnginePacketType::Close:
                return CloseAfterWrites();
            case EnginePacketType::Message:
                return ReceiveMessage(packet->data);
            default:
                return;
        }
    }

    void ReceiveMessage(std::string_view text) {
        const auto packet = engine::ParseSocketPacket(text);
        if (!packet) return End();
        switch (packet->type) {
            case SocketPacketType::Connect:
                // Other namespaces are refused by name and the connection stays open, so the
                // client can still connect "/".
                if (packet->nsp != "/") {
                    return Queue(MessageFrame({SocketPacketType::ConnectError,
                                               packet->nsp,
                                               {},
                                               0,
                                               R"({"message":"Invalid namespace"})"}));
                }
                if (joined) return;
                // Besides letting events through, this decides whether the disconnect handler is
                // told when the client goes.
                joined = true;
                return Queue(MessageFrame({SocketPacketType::Connect,
                                           "/",
                                           {},
                                           0,
                                           R"({"sid":)" + engine::JsonQuoted(sessionId) + "}"}));
            case SocketPacketType::Disconnect:
                return CloseAfterWrites();
            case SocketPacketType::Event: {
                if (!joined || packet->nsp != "/") return;
                auto payload = engine::ParseEventPayload(packet->data);
                if (!payload) return;
                // The packet's id goes along so that the event handler can answer it through
                // Acknowledge.
                return hub->Dispatch(id,
                                     {std::move(payload->name), std::move(payload->arguments), packet->id});
            }
            default:
                return;
        }
    }

    /// Pings after the wait, then allows the ping timeout for the pong before it drops the client.
    void WaitThenPing(std::chrono::milliseconds wait) {
        timer.expires_after(wait);
        timer.async_wait([self = shared_from_this()](beast::error_code error) {
            // Cancelling the timer arrives here as an error; the ended flag covers a wait that had
            // already run out when End was called.
            if (error || self->ended) return;
            self->awaitingPong = true;
            self->Queue(engine::EncodeEnginePacket(EnginePacketType::Ping));
            self->timer.expires_after(self->hub->settings.pingTimeout);
            self->timer.async_wait([self](beast::error_code failure) {
                if (failure || self->ended) return;
                // A pong clears the flag but does not cut this wait short, so the check comes at
                // the end of the full timeout.
                if (self->awaitingPong) return self->End();
                // With the default 25 s and 20 s, the rest is 5 s: pings go out at 25 s, 50 s and
                // so on. A timeout longer than the interval would make the rest negative, so it is
                // held at 0.
                const auto rest = self->hub->settings.pingInterval - self->hub->settings.pingTimeout;
                self->WaitThenPing(std::max(rest, std::chrono::milliseconds(0)));
            });
        });
    }

    // Runs on the connection's executor, which is what lets the queue and the flags go without a
    // lock.
    void Queue(std::string frame) {
        if (ended || closing || dropped) return;
        // The count includes the frame being written. With a limit of 1000 bytes and 900 queued, a
        // frame of 100 still fits and one of 101 drops the client.
        if (queuedBytes + frame.size() > hub->settings.maxQueuedBytes) return Drop();
        queuedBytes += frame.size();
        outgoing.push_back(std::move(frame));
        // A stream allows one write at a time; while one runs, its handler picks up what is queued
        // here.
        if (!writing) WriteNext();
    }

    void WriteNext() {
        writing = true;
        ws.text(true);
        // The buffer only refers to the string's bytes, so the frame is taken off the queue when
        // the write has ended and not before.
        ws.async_write(asio::buffer(outgoing.front()),
                       [self = shared_from_this()](beast::error_code error, std::size_t) {
                           self->writing = false;
                           self->queuedBytes -= self->outgoing.front().size();
                           self->outgoing.pop_front();
                           if (error) return self->End();
                           if (!self->outgoing.empty()) return self->WriteNext();
                           // The close goes out once the queue is empty, so frames queued before
                           // it still reach the client.
                           if (self->closing) self->SendClose();
                       });
    }

    void CloseAfterWrites() {
        if (ended || closing) return;
        closing = true;
        if (!writing) SendClose();
    }

    void SendClose() {
        // The session ends whether or not the client completes the closing handshake.
        ws.async_close(websocket::close_code::normal,
                       [self = shared_from_this()](beast::error_code) { self->End(); });
    }

    /// Gives up on a client that has fallen too far behind in reading. The chat's handlers may be sending
    /// to every client at the moment, so the client is ended from a handler of its own.
    void Drop() {
        // Set first, so that further sends in the same round are ignored until End runs.
        dropped = true;
        ForgetUnsent();
        // Posted, not dispatched: End leads to the disconnect handler, which erases the client's
        // chat session while a room send may still be walking that map.
        asio::post(ws.get_executor(), [self = shared_from_this()] { self->End(); });
    }

    /// A frame being written stays until its write has ended.
    void ForgetUnsent() {
        const std::size_t keep = writing ? 1 : 0;
        while (outgoing.size() > keep) {
            queuedBytes -= outgoing.back().size();
            outgoing.pop_back();
        }
        outgoing.shrink_to_fit();
    }

    // Can be reached from a read, a write, the timer and a close; the first call does the work.
    // Closing the socket makes pending operations finish with an error, which releases their hold
    // on the session.
    void End() {
        if (ended) return;
        ended = true;
        timer.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(ws).socket().close(ignored);
        ForgetUnsent();
        hub->Left(id, joined);
    }

    std::shared_ptr<ChatHub::State> hub;
    ChatHub::ClientId id;
    std::string sessionId;
    websocket::stream<beast::tcp_stream> ws;
    asio::steady_timer timer;
    beast::flat_buffer buffer;
    std::deque<std::string> outgoing;
    /// The bytes of the frames in `outgoing`.
    std::size_t queuedBytes = 0;
    bool writing = false;
    bool closing = false;
    bool dropped = false;
    bool ended = false;
    bool joined = false;
    bool awaitingPong = false;
};

}  // namespace

void ChatHub::State::Dispatch(ClientId client, const engine::SocketIoEvent& event) {
    std::unique_lock lock(mutex);
    // Looked up and copied under the lock, then called without it: a handler that sends would lock
    // this mutex again in Find and block for good.
    const bool isAdmitted = std::find(admitted.begin(), admitted.end(), client) != admitted.end();
    if (isAdmitted) {
        const auto handler = events;
        lock.unlock();
        if (handler) handler(client, event);
        return;
    }
    if (event.name != "login") return;
    const auto check = login;
    lock.unlock();
    if (!check || !check(client, event.arguments)) return;
    lock.lock();
    // Checked afresh because the lock was open during the log-in. A client that left meanwhile
    // must not be put on the list, as nothing would take it off again.
    if (sessions.contains(client) && std::find(admitted.begin(), admitted.end(), client) == admitted.end())
        admitted.push_back(client);
}

void ChatHub::State::Left(ClientId client, bool joined) {
    std::unique_lock lock(mutex);
    // Taken off both lists before the handler is told, so a broadcast from the handler no longer
    // counts this client.
    sessions.erase(client);
    std::erase(admitted, client);
    const auto handler = disconnected;
    lock.unlock();
    if (joined && handler) handler(client);
}

std::shared_ptr<ChatSession> ChatHub::State::Find(ClientId client) const {
    std::lock_guard lock(mutex);
    const auto it = sessions.find(client);
    // Gives null for an unknown id and for a session already destroyed; otherwise the caller's
    // pointer keeps the session alive while it posts.
    return it == sessions.end() ? nullptr : it->second.lock();
}

ChatHub::ChatHub(Settings settings) : state(std::make_shared<State>(settings)) {}

ChatHub::~ChatHub() = default;

// An empty handler is allowed and refuses log-ins. A call already under way keeps the copy of the
// handler it took.
void ChatHub::SetLoginHandler(LoginHandler handler) {
    std::lock_guard lock(state->mutex);
    state->login = std::move(handler);
}

void ChatHub::SetEventHandler(EventHandler handler) {
    std::lock_guard lock(state->mutex);
    state->events = std::move(handler);
}

void ChatHub::SetDisconnectHandler(DisconnectHandler handler) {
    std::lock_guard lock(state->mutex);
    state->disconnected = std::move(handler);
}

void ChatHub::Send(ClientId client, std::string_view event, const engine::SocketArguments& arguments) {
    // Built before the client is looked up, so a bad argument throws even when the client has
    // gone.
    auto frame = EventFrame(event, arguments);
    if (const auto session = state->Find(client)) session->Post(std::move(frame));
}

void ChatHub::Broadcast(std::string_view event, const engine::SocketArguments& arguments) {
    const auto frame = EventFrame(event, arguments);
    // Walks a copy of the list, since Find takes the mutex itself. A client that leaves during the
    // loop is skipped.
    for (const auto client : Admitted()) {
        if (const auto session = state->Find(client)) session->Post(frame);
    }
}

void ChatHub::Acknowledge(ClientId client, std::uint64_t ackId, const engine::SocketArguments& arguments) {
    RequireJson(arguments);
    if (const auto session = state->Find(client))
        session->Post(
            MessageFrame({SocketPacketType::Ack, "/", ackId, 0, engine::EncodeAckPayload(arguments)}));
}

void ChatHub::Disconnect(ClientId client) {
    if (const auto session = state->Find(client)) session->PostDisconnect();
}

std::vector<ChatHub::ClientId> ChatHub::Admitted() const {
    std::lock_guard lock(state->mutex);
    return state->admitted;
}

std::size_t ChatHub::ConnectionCount() const {
    std::lock_guard lock(state->mutex);
    return state->sessions.size();
}

void ChatHub::Accept(SocketUpgrade upgrade) {
    std::shared_ptr<ChatSession> session;
    {
        std::lock_guard lock(state->mutex);
        const auto id = state->nextId++;
        session = std::make_shared<ChatSession>(state, std::move(upgrade.socket), id);
        // Registered before Start, so the client can be found by the time its first handler runs.
        state->sessions.emplace(id, session);
    }
    session->Start(upgrade.request);
}

}  // namespace corvel::standin

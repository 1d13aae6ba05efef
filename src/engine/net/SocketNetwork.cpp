/*
 * Opens WebSockets and drives them from one event loop that moves only when Poll is called, so the
 * callbacks run inside that call. A session goes through connecting, a secure handshake for wss,
 * and the WebSocket upgrade, then reads continuously and writes its queue one frame at a time. The
 * pending operations hold the session by shared pointer, so it can finish a graceful close after
 * its owner has let go. The ended flag silences the callbacks and makes sure that an end is
 * reported at most once.
 */
#include "engine/net/SocketNetwork.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <optional>

#include <fmt/format.h>

#include "engine/net/ChannelStream.h"
#include "engine/net/Connector.h"
#include "engine/net/SecureChannels.h"

namespace corvel::engine {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

struct SocketNetwork::Loop {
    asio::io_context io{1};
    /// Made at the first wss connection, which loads the library for secure connections.
    std::shared_ptr<TlsTrust> trust;
};

namespace {

/// The Host header: the port only when it is not the scheme's own, an IPv6 address in brackets.
std::string HostHeader(const SocketTarget& target) {
    // Host "::1" on port 8080 gives "[::1]:8080", and "example.org" on 443 with wss gives just
    // "example.org".
    std::string host = target.host.find(':') == std::string::npos ? target.host : "[" + target.host + "]";
    if (target.port != (target.secure ? 443 : 80)) host += ":" + std::to_string(target.port);
    return host;
}

/// One WebSocket, over a plain channel for ws and a secure one for wss.
class Session final : public SocketLink, public std::enable_shared_from_this<Session> {
public:
    Session(SocketNetwork::Loop& loop, SocketTarget target, Callbacks callbacks,
            const SocketNetwork::Settings& settings)
        : loop(loop),
          target(std::move(target)),
          callbacks(std::move(callbacks)),
          settings(settings),
          socket(loop.io) {}

    void Start() {
        connector = Connector::Start(
            loop.io, target.host, target.port, "server",
            [self = shared_from_this()](std::string failure, tcp::socket connected) {
                if (self->ended) return;
                if (!failure.empty()) return self->Fail(std::move(failure));
                self->socket = std::move(connected);
                if (self->target.secure) return self->SecureHandshake();
                self->ws.emplace(self->loop.io, std::make_shared<PlainChannel>(std::move(self->socket)));
                self->Upgrade();
            });
    }

    void Send(std::string frame) override {
        if (ended || closing) return;
        // Frames given before the upgrade wait here, and Upgrade starts the first write.
        // Afterwards a write is started only if none is running, as a stream allows one at a time.
        outgoing.push_back(std::move(frame));
        if (open && !writing) WriteNext();
    }

    void Close(bool graceful) override {
        if (ended) return;
        // Set in both cases, so that nothing is reported after this call. In a graceful close,
        // closing lets the queue drain: a running write carries on to the close frame, and if none
        // is running the queue is already empty.
        ended = true;
        if (graceful && open) {
            closing = true;
            if (!writing) SendCloseFrame();
        } else {
            Shutdown();
        }
    }

private:
    /// Makes the connection secure: the server's certificate must chain to a trusted authority and be valid
    /// for the host's name or address.
    void SecureHandshake() {
        SecureChannels* channels = nullptr;
        try {
            channels = &SecureChannels::Load();
            if (!loop.trust) loop.trust = channels->Trust(settings.certificateAuthorities);
        } catch (const std::exception& failure) {
            return Fail(failure.what());
        }
        beast::error_code ignored;
        // Read before release, which takes the handle away from the socket.
        const bool ipv6 = socket.local_endpoint(ignored).protocol() == tcp::v6();
        // The callback's Upgrade uses ws, which is set only after Secure returns, so it counts on
        // being called later and not from inside Secure.
        auto channel = channels->Secure(loop.io, socket.release(ignored), ipv6, loop.trust, target.host,
                                        [self = shared_from_this()](std::string failure) {
                                            if (self->ended) return;
                                            if (!failure.empty()) return self->Fail(std::move(failure));
                                            self->Upgrade();
                                        });
        ws.emplace(loop.io, std::move(channel));
    }

    void Upgrade() {
        websocket::stream_base::timeout timeouts;
        // Beast applies this limit to the closing handshake too, so a server that never answers
        // the close frame cannot hold the session. Idle time is left unlimited here, because
        // SocketIoClient watches the heartbeat itself.
        timeouts.handshake_timeout = settings.connectTimeout;
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        ws->set_option(timeouts);
        ws->read_message_max(settings.maxMessageBytes);
        ws->async_handshake(
            HostHeader(target), target.resource, [self = this->shared_from_this()](beast::error_code error) {
                if (self->ended) return;
                if (error)
                    return self->Fail(fmt::format("The server {}:{} refused the WebSocket: {}",
                                                  self->target.host, self->target.port,
                                                  self->Describe(error)));
                self->open = true;
                self->Read();
                if (!self->outgoing.empty() && !self->writing) self->WriteNext();
            });
    }

    void Read() {
        ws->async_read(buffer, [self = this->shared_from_this()](beast::error_code error, std::size_t) {
            if (self->ended) return;
            if (error) return self->Ended(error);
            const auto frame = beast::buffers_to_string(self->buffer.data());
            // The next read appends to this buffer, so it is emptied first. The callback gets a
            // view of the local copy, valid only during the call, and may close the link, hence
            // the test after it.
            self->buffer.consume(self->buffer.size());
            self->callbacks.received(frame, !self->ws->got_text());
            if (!self->ended) self->Read();
        });
    }

    void WriteNext() {
        writing = true;
        ws->text(true);
        // The write refers to the string in the queue, so the frame stays at the front until
        // completion. Adding to the back of a deque does not move it.
        ws->async_write(asio::buffer(outgoing.front()),
                        [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                            self->writing = false;
                            self->outgoing.pop_front();
                            // A graceful close sets ended as well, so closing is tested first; the
                            // other way round the remaining frames and the close frame would not
                            // be sent.
                            if (self->closing) {
                                if (error) return self->Shutdown();
                                if (self->outgoing.empty()) return self->SendCloseFrame();
                                return self->WriteNext();
                            }
                            if (self->ended) return;
                            if (error) return self->Ended(error);
                            if (!self->outgoing.empty()) self->WriteNext();
                        });
    }

    void SendCloseFrame() {
        ws->async_close(websocket::close_code::normal,
                        [self = this->shared_from_this()](beast::error_code) { self->Shutdown(); });
    }

    void Ended(const beast::error_code& error) {
        // These mean that the other side has gone, which is an ordinary end and carries no text.
        if (error == websocket::error::closed || error == asio::error::eof ||
            error == asio::error::connection_reset)
            return Finish(SocketCloseReason::TransportClose, {});
        if (error == websocket::error::message_too_big)
            return Finish(SocketCloseReason::TransportError,
                          fmt::format("A message from the server is longer than the limit of {} bytes",
                                      settings.maxMessageBytes));
        Finish(SocketCloseReason::TransportError, "The connection failed: " + Describe(error));
    }

    std::string Describe(const beast::error_code& error) const {
        if (error == ChannelFailedError() && ws) return ws->next_layer().Channel().Failure();
        return error.message();
    }

    void Fail(std::string error) { Finish(SocketCloseReason::ConnectFailed, std::move(error)); }

    void Finish(SocketCloseReason reason, std::string error) {
        if (ended) return;
        // Set before Shutdown, so that the operations it aborts find the session ended and stay
        // silent. The report comes last, as its receiver may drop the link.
        ended = true;
        Shutdown();
        callbacks.ended(reason, std::move(error));
    }

    // Closes whatever holds the connection at this stage: the connector, the socket or the
    // channel. Closing a socket that is not open has no effect, so no stage needs to be tracked.
    void Shutdown() {
        if (connector) connector->Cancel();
        beast::error_code ignored;
        socket.close(ignored);
        if (ws) ws->next_layer().Channel().Close();
    }

    SocketNetwork::Loop& loop;
    SocketTarget target;
    Callbacks callbacks;
    const SocketNetwork::Settings& settings;
    std::shared_ptr<Connector> connector;
    /// Once connected, until the channel takes it.
    tcp::socket socket;
    std::optional<websocket::stream<ChannelStream>> ws;
    beast::flat_buffer buffer;
    std::deque<std::string> outgoing;
    bool open = false;
    bool writing = false;
    bool closing = false;
    bool ended = false;
};

}  // namespace

SocketNetwork::SocketNetwork(Settings settings)
    : settings(std::move(settings)), loop(std::make_unique<Loop>()) {}

SocketNetwork::~SocketNetwork() = default;

void SocketNetwork::Poll() {
    // The loop stops itself when it runs out of work, and a stopped loop runs no handlers until it
    // is restarted. Without this, a connection opened after a quiet time would never proceed.
    if (loop->io.stopped()) loop->io.restart();
    loop->io.poll();
}

std::shared_ptr<SocketLink> SocketNetwork::Open(const SocketTarget& target, SocketLink::Callbacks callbacks) {
    auto session = std::make_shared<Session>(*loop, target, std::move(callbacks), settings);
    // Start is separate from the constructor because it calls shared_from_this, which needs a
    // shared pointer that already owns the session.
    session->Start();
    return session;
}

}  // namespace corvel::engine

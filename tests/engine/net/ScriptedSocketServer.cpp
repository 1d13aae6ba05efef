/*
 * Plays the server's end of a WebSocket connection, plain or over TLS, under the control of a
 * test. One thread runs the io_context and with it the acceptor and the sessions; calls that act
 * on a connection are posted to that thread, and calls that ask what was seen read the shared
 * state under a mutex. A connection passes through the TLS handshake if there is one, the HTTP
 * request and the WebSocket handshake, and is then read until it ends.
 */
#include "ScriptedSocketServer.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace corvel::engine::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// Lets the state hold a session without knowing whether it runs over TLS. The calls are made on
// the server's thread only, so a session needs no lock for its own queue.
struct Connection {
    virtual ~Connection() = default;
    virtual void Send(std::string frame) = 0;
    virtual void Close() = 0;
    virtual void Drop() = 0;
};

}  // namespace

struct ScriptedSocketServer::State {
    // Declared before the acceptor, which is built from it and must be destroyed first.
    asio::io_context io;
    tcp::acceptor acceptor{io};
    std::optional<ssl::context> tls;
    std::thread thread;

    // Guards the fields below, which the server's thread writes and the test's thread reads.
    // Posted calls read current without it, because while the loop runs only that same thread
    // changes it.
    mutable std::mutex mutex;
    std::vector<std::string> received;
    std::string target;
    int accepted = 0;
    bool ended = false;
    std::shared_ptr<Connection> current;

    void Accept();
};

namespace {

// One connection, from handshake to end. Each pending operation holds a shared pointer to the
// session, so it lives as long as something is under way, even when a newer connection has taken
// its place as the current one.
template <bool Secure>
class Session final : public Connection, public std::enable_shared_from_this<Session<Secure>> {
    using Next = std::conditional_t<Secure, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

public:
    Session(ScriptedSocketServer::State& state, tcp::socket socket)
        : state(state), ws(Make(state, std::move(socket))) {}

    // Kept apart from the constructor because shared_from_this needs a shared pointer that already
    // owns the session.
    void Start() {
        if constexpr (Secure) {
            ws.next_layer().async_handshake(ssl::stream_base::server,
                                            [self = this->shared_from_this()](beast::error_code error) {
                                                if (!error) self->ReadRequest();
                                            });
        } else {
            ReadRequest();
        }
    }

    // A WebSocket stream takes one write at a time, so a frame given during a write waits in the
    // queue and WriteNext gets to it later.
    void Send(std::string frame) override {
        outgoing.push_back(std::move(frame));
        if (!writing) WriteNext();
    }
    void Close() override {
        ws.async_close(websocket::close_code::normal,
                       [self = this->shared_from_this()](beast::error_code) {});
    }
    void Drop() override {
        beast::error_code ignored;
        // Only the socket is closed, with no close frame. The pending read then fails, and its
        // handler marks the connection as ended.
        beast::get_lowest_layer(ws).socket().close(ignored);
    }

private:
    // The two stream types take different arguments, which an initializer list cannot choose
    // between; the result is built straight into ws.
    static websocket::stream<Next> Make(ScriptedSocketServer::State& state, tcp::socket socket) {
        if constexpr (Secure) {
            return websocket::stream<Next>(std::move(socket), *state.tls);
        } else {
            return websocket::stream<Next>(std::move(socket));
        }
    }

    // Reads the upgrade request itself and then hands it to async_accept, so that the target can
    // be noted on the way. The target is stored before accepted goes up, so a test that has waited
    // for Accepted() finds it there.
    void ReadRequest() {
        http::async_read(ws.next_layer(), buffer, request,
                         [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                             if (error) return;
                             {
                                 std::lock_guard lock(self->state.mutex);
                                 self->state.target = std::string(self->request.target());
                             }
                             self->ws.async_accept(self->request, [self](beast::error_code failure) {
                                 if (failure) return;
                                 {
                                     std::lock_guard lock(self->state.mutex);
                                     // Counted only here, after every handshake, so a client that
                                     // turns back during TLS leaves the count as it was.
                                     ++self->state.accepted;
                                     self->state.ended = false;
                                 }
                                 self->Read();
                             });
                         });
    }

    void Read() {
        ws.async_read(buffer, [self = this->shared_from_this()](beast::error_code error, std::size_t) {
            std::lock_guard lock(self->state.mutex);
            // Any error ends the reading, a close frame from the client as much as a lost
            // connection.
            if (error) {
                self->state.ended = true;
                return;
            }
            self->state.received.push_back(beast::buffers_to_string(self->buffer.data()));
            // Without this the next frame would be appended to this one.
            self->buffer.consume(self->buffer.size());
            // Called with the lock held, which works because async_read never runs its handler
            // inside the call that starts it.
            self->Read();
        });
    }

    void WriteNext() {
        writing = true;
        ws.text(true);
        // The buffer only refers to the text, so the frame stays at the front of the queue until
        // the write is done. Frames added behind it do not move it.
        ws.async_write(asio::buffer(outgoing.front()),
                       [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                           self->writing = false;
                           self->outgoing.pop_front();
                           if (!error && !self->outgoing.empty()) self->WriteNext();
                       });
    }

    ScriptedSocketServer::State& state;
    websocket::stream<Next> ws;
    beast::flat_buffer buffer;
    http::request<http::string_body> request;
    std::deque<std::string> outgoing;
    bool writing = false;
};

}  // namespace

// Takes one connection, starts its session, makes it the current one and waits for the next. The
// session it replaces is not closed; it merely gets no more of what the test sends.
void ScriptedSocketServer::State::Accept() {
    acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
        if (error) return;
        std::shared_ptr<Connection> connection;
        if (tls) {
            auto session = std::make_shared<Session<true>>(*this, std::move(socket));
            session->Start();
            connection = session;
        } else {
            auto session = std::make_shared<Session<false>>(*this, std::move(socket));
            session->Start();
            connection = session;
        }
        {
            std::lock_guard lock(mutex);
            current = connection;
        }
        Accept();
    });
}

ScriptedSocketServer::ScriptedSocketServer(std::optional<TestCertificate> certificate)
    : state(std::make_shared<State>()) {
    if (certificate) {
        state->tls.emplace(ssl::context::tls_server);
        state->tls->use_certificate_chain(asio::buffer(certificate->certificatePem));
        state->tls->use_private_key(asio::buffer(certificate->keyPem), ssl::context::pem);
    }
    // Port 0 has the system choose a free port, which Port() reads back.
    const tcp::endpoint endpoint(asio::ip::address_v4::loopback(), 0);
    state->acceptor.open(endpoint.protocol());
    state->acceptor.bind(endpoint);
    state->acceptor.listen();
    // Must come before the thread starts: run() returns at once when the loop has nothing to wait
    // for.
    state->Accept();
    state->thread = std::thread([state = state] { state->io.run(); });
}

// The loop is stopped and the thread joined first, so no handler is running when the current
// session is let go.
ScriptedSocketServer::~ScriptedSocketServer() {
    state->io.stop();
    state->thread.join();
    std::lock_guard lock(state->mutex);
    state->current.reset();
}

std::uint16_t ScriptedSocketServer::Port() const {
    return state->acceptor.local_endpoint().port();
}

std::string ScriptedSocketServer::Url(const std::string& path) const {
    return std::string(state->tls ? "wss" : "ws") + "://127.0.0.1:" + std::to_string(Port()) + path;
}

// The frame is dropped when there is no connection yet, not kept for later, so a test waits for
// Accepted() before it sends.
void ScriptedSocketServer::Send(std::string frame) {
    asio::post(state->io, [state = state, frame = std::move(frame)]() mutable {
        if (state->current) state->current->Send(std::move(frame));
    });
}

void ScriptedSocketServer::Close() {
    asio::post(state->io, [state = state] {
        if (state->current) state->current->Close();
    });
}

void ScriptedSocketServer::Drop() {
    asio::post(state->io, [state = state] {
        if (state->current) state->current->Drop();
    });
}

int ScriptedSocketServer::Accepted() const {
    std::lock_guard lock(state->mutex);
    return state->accepted;
}

std::string ScriptedSocketServer::Target() const {
    std::lock_guard lock(state->mutex);
    return state->target;
}

std::vector<std::string> ScriptedSocketServer::Received() const {
    std::lock_guard lock(state->mutex);
    return state->received;
}

bool ScriptedSocketServer::Ended() const {
    std::lock_guard lock(state->mutex);
    return state->ended;
}

}  // namespace corvel::engine::testing

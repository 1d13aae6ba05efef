/*
 * Accepts connections on the loopback address and runs each as a chain of asynchronous steps on
 * one io_context. Accept makes a Connection per socket, which reads a whole request, turns it into
 * an HttpRequest, calls the handler and writes the HttpAnswer, then reads again or closes. A
 * WebSocket upgrade on the chat path leaves this chain, and its socket goes to the ChatHub.
 * Pending steps hold a shared_ptr to their Connection, so a connection lives as long as it has
 * work outstanding. Settings common to the connections sit in State, which they reach by
 * reference.
 */
#include "HttpServer.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <cctype>
#include <chrono>
#include <iostream>

#include "chat/ChatHub.h"
#include "chat/SocketUpgrade.h"

namespace corvel::standin {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

struct HttpServer::State {
    // Stands first so that it is destroyed last: the acceptor below is built on it and must go
    // before it.
    asio::io_context io{1};
    tcp::acceptor acceptor{io};
    std::optional<ssl::context> tls;
    Handler handler;
    std::size_t bodyLimit;
    std::string socketPath;
    ChatHub* sockets = nullptr;
};

namespace {

constexpr auto IDLE_LIMIT = std::chrono::seconds(30);

template <bool Secure>
class Connection : public std::enable_shared_from_this<Connection<Secure>> {
    using Stream = std::conditional_t<Secure, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

public:
    Connection(tcp::socket socket, HttpServer::State& server)
        : stream(MakeStream(std::move(socket), server)),
          server(server),
          handler(server.handler),
          bodyLimit(server.bodyLimit) {}

    // Kept apart from the constructor because shared_from_this works only once a shared_ptr owns
    // the object.
    void Start() {
        if constexpr (Secure) {
            beast::get_lowest_layer(stream).expires_after(IDLE_LIMIT);
            stream.async_handshake(ssl::stream_base::server,
                                   [self = this->shared_from_this()](beast::error_code error) {
                                       if (error) return self->Close();
                                       self->Read();
                                   });
        } else {
            Read();
        }
    }

private:
    static Stream MakeStream(tcp::socket socket, HttpServer::State& server) {
        if constexpr (Secure) {
            // The context must be set here; Accept picks the secure kind of connection only when
            // it is.
            return Stream(std::move(socket), *server.tls);
        } else {
            return Stream(std::move(socket));
        }
    }

    void Read() {
        // A parser serves one message only, so each request gets a new one. The buffer stays,
        // since it may already hold the first bytes of the next request.
        parser.emplace();
        parser->body_limit(bodyLimit);
        parser->header_limit(16 * 1024);
        // This deadline covers the wait for a request, its reading and the writing of the answer,
        // as Answer sets none of its own. The next Read renews it.
        beast::get_lowest_layer(stream).expires_after(IDLE_LIMIT);
        http::async_read(
            stream, buffer, *parser,
            [self = this->shared_from_this()](beast::error_code error, std::size_t) { self->OnRead(error); });
    }

    void OnRead(beast::error_code error) {
        if (error == http::error::end_of_stream || error == beast::error::timeout) return Close();
        // The rest of an oversized body may still be on its way, so the connection cannot carry
        // another request and closes after the answer.
        if (error == http::error::body_limit)
            return Answer(HttpAnswer::Text(413, "the request is too large"), false);
        if (error) return Close();
        auto& message = parser->get();
        HttpRequest request;
        request.method = std::string(message.method_string());
        for (const auto& field : message) {
            std::string name(field.name_string());
            // HttpRequest::Header compares exactly, so names are lowered here. The cast to
            // unsigned char matters because tolower is undefined for negative values. A repeated
            // header keeps its last value.
            for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            request.headers.insert_or_assign(std::move(name), std::string(field.value()));
        }
        // Only the body is moved out; the target and the keep-alive wish read below belong to the
        // message's header and remain.
        request.body = std::move(message.body());
        HttpAnswer answer;
        const bool readable = ParseTarget(message.target(), request);
        // The path must match exactly: with "/chat/" served, a request for "/chat" still goes to
        // the handler.
        if (readable && server.sockets && request.path == server.socketPath) {
            if constexpr (Secure) {
                return Answer(HttpAnswer::Text(400, "the chat is served over plain HTTP only"), false);
            } else {
                return Upgrade(request);
            }
        }
        if (!readable) {
            answer = HttpAnswer::Text(400, "malformed address");
        } else {
            // The handler runs on the loop's thread, so other connections wait until it returns. A
            // standard exception costs this request a 500, and the connection can go on.
            try {
                answer = handler(request);
            } catch (const std::exception& failure) {
                std::cerr << "standin: " << request.path << " failed: " << failure.what() << "\n";
                answer = HttpAnswer::Text(500, "internal error");
            }
        }
        // Tested before Answer, because an unanswered result has status 0 and nothing to write.
        if (answer.unanswered) return Close();
        Answer(std::move(answer), message.keep_alive());
    }

    /// Only the WebSocket transport of the protocol's fourth revision is served.
    void Upgrade(const HttpRequest& request) {
        // A missing query value comes back empty and so fails these comparisons too.
        if (!beast::websocket::is_upgrade(parser->get()) || request.Query("EIO") != "4" ||
            request.Query("transport") != "websocket")
            return Answer(HttpAnswer::Text(400, "only WebSocket connections of protocol 4 are served here"),
                          false);
        // The hub takes over the socket and the parsed upgrade request. This connection starts no
        // further step and ends when the current handler lets go of it.
        server.sockets->Accept(SocketUpgrade{stream.release_socket(), parser->release()});
    }

    void Answer(HttpAnswer answer, bool keepAlive) {
        // The write outlives this call, so the response is shared and captured by the completion
        // handler, which keeps it alive until the last byte is written.
        auto response = std::make_shared<http::response<http::string_body>>();
        response->version(11);
        // By number: statuses that the library has no name for (418) would otherwise go out as 0.
        response->result(static_cast<unsigned>(answer.status));
        response->set(http::field::server, "corvel-standin");
        response->set(http::field::content_type, answer.contentType);
        response->keep_alive(keepAlive);
        response->body() = std::move(answer.body);
        // Sets Content-Length from the body, so it must follow the assignment of the body.
        response->prepare_payload();
        http::async_write(
            stream, *response,
            [self = this->shared_from_this(), response, keepAlive](beast::error_code error, std::size_t) {
                if (error || !keepAlive) return self->Close();
                self->Read();
            });
    }

    void Close() {
        // Ends the sending side only; the socket itself closes when the last reference to the
        // connection goes. Errors are ignored, as the peer may already have left.
        if constexpr (Secure) {
            // Says so before the connection ends, so that the client knows the answer is whole.
            beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(2));
            stream.async_shutdown([self = this->shared_from_this()](beast::error_code) {
                beast::error_code ignored;
                beast::get_lowest_layer(self->stream).socket().shutdown(tcp::socket::shutdown_send, ignored);
            });
        } else {
            beast::error_code ignored;
            stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        }
    }

    Stream stream;
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::string_body>> parser;
    HttpServer::State& server;
    const HttpServer::Handler& handler;
    std::size_t bodyLimit;
};

void Accept(HttpServer::State& state) {
    state.acceptor.async_accept([&state](beast::error_code error, tcp::socket socket) {
        // Ends the accept loop when the acceptor is closed or cancelled. After any other error the
        // loop goes on without a connection.
        if (error == asio::error::operation_aborted) return;
        if (!error && state.tls) {
            std::make_shared<Connection<true>>(std::move(socket), state)->Start();
        } else if (!error) {
            std::make_shared<Connection<false>>(std::move(socket), state)->Start();
        }
        // Each accept takes one socket, so the next is queued here. The call returns at once and
        // does not nest.
        Accept(state);
    });
}
}  // namespace

HttpServer::HttpServer(std::uint16_t port, Handler handler, std::size_t bodyLimit,
                       std::optional<TlsIdentity> tls)
    : state(std::make_unique<State>()) {
    state->handler = std::move(handler);
    state->bodyLimit = bodyLimit;
    if (tls) {
        auto& context = state->tls.emplace(ssl::context::tls_server);
        context.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                            ssl::context::no_sslv3);
        context.use_certificate_chain(asio::buffer(tls->certificateChain));
        context.use_private_key(asio::buffer(tls->privateKey), ssl::context::pem);
    }
    const tcp::endpoint endpoint(asio::ip::address_v4::loopback(), port);
    state->acceptor.open(endpoint.protocol());
    // Has to be set before bind to count. It lets a restarted server take its port while old
    // connections are still winding down.
    state->acceptor.set_option(asio::socket_base::reuse_address(true));
    state->acceptor.bind(endpoint);
    state->acceptor.listen();
    // Only queues the first accept; nothing is served until Run.
    Accept(*state);
}

HttpServer::~HttpServer() {
    Stop();
}

std::uint16_t HttpServer::Port() const {
    // Asks the socket and not the constructor's argument, so a server made with port 0 reports the
    // port it was given.
    return state->acceptor.local_endpoint().port();
}

void HttpServer::ServeSockets(std::string path, ChatHub& hub) {
    state->socketPath = std::move(path);
    state->sockets = &hub;
}

void HttpServer::Run() {
    state->io.run();
}

void HttpServer::Stop() {
    // Nothing restarts the loop, so a Run after Stop returns at once.
    state->io.stop();
}

}  // namespace corvel::standin

#include "engine/net/SocketNetwork.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <optional>
#include <type_traits>

#include <fmt/format.h>

namespace corvel::engine {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ssl = asio::ssl;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

struct SocketNetwork::Loop {
    /// Made at the first wss connection: loading the system's certificates takes a moment. Declared
    /// first, so that the sessions still held by the loop's handlers go before it.
    std::optional<ssl::context> tls;
    asio::io_context io{1};
};

namespace {

/// The Host header: the port only when it is not the scheme's own, an IPv6 address in brackets.
std::string HostHeader(const SocketTarget& target) {
    std::string host = target.host.find(':') == std::string::npos ? target.host : "[" + target.host + "]";
    if (target.port != (target.secure ? 443 : 80)) host += ":" + std::to_string(target.port);
    return host;
}

ssl::context MakeTlsContext(const SocketNetwork::Settings& settings) {
    ssl::context context(ssl::context::tls_client);
    SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_2_VERSION);
    context.set_default_verify_paths();
    if (!settings.certificateAuthorities.empty())
        context.add_certificate_authority(asio::buffer(settings.certificateAuthorities));
    context.set_verify_mode(ssl::verify_peer);
    return context;
}

template <bool Secure>
class Session final : public SocketLink, public std::enable_shared_from_this<Session<Secure>> {
    using Next = std::conditional_t<Secure, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

public:
    Session(asio::io_context& io, ssl::context* tls, SocketTarget target, Callbacks callbacks,
            const SocketNetwork::Settings& settings)
        : target(std::move(target)),
          callbacks(std::move(callbacks)),
          settings(settings),
          resolver(io),
          ws(MakeStream(io, tls)) {}

    void Start() {
        beast::error_code error;
        const auto address = asio::ip::make_address(target.host, error);
        if (!error) {
            Connect(std::vector<tcp::endpoint>{tcp::endpoint(address, target.port)});
            return;
        }
        resolver.async_resolve(target.host, std::to_string(target.port),
                               [self = this->shared_from_this()](beast::error_code failure, auto results) {
                                   if (self->ended) return;
                                   if (failure) return self->Fail(self->Unreachable("is not known", failure));
                                   self->Connect(std::vector<tcp::endpoint>(results.begin(), results.end()));
                               });
    }

    void Send(std::string frame) override {
        if (ended || closing) return;
        outgoing.push_back(std::move(frame));
        if (open && !writing) WriteNext();
    }

    void Close(bool graceful) override {
        if (ended) return;
        ended = true;
        if (graceful && open) {
            closing = true;
            if (!writing) SendCloseFrame();
        } else {
            Shutdown();
        }
    }

private:
    static websocket::stream<Next> MakeStream(asio::io_context& io, ssl::context* tls) {
        if constexpr (Secure) {
            return websocket::stream<Next>(io, *tls);
        } else {
            return websocket::stream<Next>(io);
        }
    }

    std::string Unreachable(std::string_view what, const beast::error_code& error) const {
        return fmt::format("The server {}:{} {}: {}", target.host, target.port, what, error.message());
    }

    void Connect(std::vector<tcp::endpoint> endpoints) {
        beast::get_lowest_layer(ws).async_connect(
            endpoints, [self = this->shared_from_this()](beast::error_code error, const tcp::endpoint&) {
                if (self->ended) return;
                if (error) return self->Fail(self->Unreachable("could not be reached", error));
                beast::error_code ignored;
                beast::get_lowest_layer(self->ws).socket().set_option(tcp::no_delay(true), ignored);
                if constexpr (Secure) {
                    self->SecureHandshake();
                } else {
                    self->Upgrade();
                }
            });
    }

    /// Names the server for SNI and makes the handshake fail unless its certificate is valid for that
    /// name (or address) and chains to a trusted authority.
    void SecureHandshake() {
        auto* handle = ws.next_layer().native_handle();
        beast::error_code notAddress;
        asio::ip::make_address(target.host, notAddress);
        bool named = false;
        if (notAddress) {
            named = SSL_set_tlsext_host_name(handle, target.host.c_str()) == 1 &&
                    SSL_set1_host(handle, target.host.c_str()) == 1;
        } else {
            named = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(handle), target.host.c_str()) == 1;
        }
        if (!named) return Fail(fmt::format("The server name {} cannot be checked", target.host));
        SSL_set_hostflags(handle, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        ws.next_layer().set_verify_mode(ssl::verify_peer);
        ws.next_layer().async_handshake(ssl::stream_base::client,
                                        [self = this->shared_from_this()](beast::error_code error) {
                                            if (self->ended) return;
                                            if (error)
                                                return self->Fail(self->Unreachable("is not trusted", error));
                                            self->Upgrade();
                                        });
    }

    void Upgrade() {
        websocket::stream_base::timeout timeouts;
        timeouts.handshake_timeout = settings.connectTimeout;
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        ws.set_option(timeouts);
        ws.read_message_max(settings.maxMessageBytes);
        ws.async_handshake(HostHeader(target), target.resource,
                           [self = this->shared_from_this()](beast::error_code error) {
                               if (self->ended) return;
                               if (error)
                                   return self->Fail(self->Unreachable("refused the WebSocket", error));
                               self->open = true;
                               self->Read();
                               if (!self->outgoing.empty() && !self->writing) self->WriteNext();
                           });
    }

    void Read() {
        ws.async_read(buffer, [self = this->shared_from_this()](beast::error_code error, std::size_t) {
            if (self->ended) return;
            if (error) return self->Ended(error);
            const auto frame = beast::buffers_to_string(self->buffer.data());
            self->buffer.consume(self->buffer.size());
            self->callbacks.received(frame, !self->ws.got_text());
            if (!self->ended) self->Read();
        });
    }

    void WriteNext() {
        writing = true;
        ws.text(true);
        ws.async_write(asio::buffer(outgoing.front()),
                       [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                           self->writing = false;
                           self->outgoing.pop_front();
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
        ws.async_close(websocket::close_code::normal,
                       [self = this->shared_from_this()](beast::error_code) { self->Shutdown(); });
    }

    void Ended(const beast::error_code& error) {
        if (error == websocket::error::closed || error == asio::error::eof ||
            error == asio::error::connection_reset)
            return Finish(SocketCloseReason::TransportClose, {});
        if (error == websocket::error::message_too_big)
            return Finish(SocketCloseReason::TransportError,
                          fmt::format("A message from the server is longer than the limit of {} bytes",
                                      settings.maxMessageBytes));
        Finish(SocketCloseReason::TransportError, fmt::format("The connection failed: {}", error.message()));
    }

    void Fail(std::string error) { Finish(SocketCloseReason::ConnectFailed, std::move(error)); }

    void Finish(SocketCloseReason reason, std::string error) {
        if (ended) return;
        ended = true;
        Shutdown();
        callbacks.ended(reason, std::move(error));
    }

    void Shutdown() {
        resolver.cancel();
        beast::error_code ignored;
        auto& socket = beast::get_lowest_layer(ws).socket();
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    }

    SocketTarget target;
    Callbacks callbacks;
    const SocketNetwork::Settings& settings;
    tcp::resolver resolver;
    websocket::stream<Next> ws;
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
    if (loop->io.stopped()) loop->io.restart();
    loop->io.poll();
}

std::shared_ptr<SocketLink> SocketNetwork::Open(const SocketTarget& target, SocketLink::Callbacks callbacks) {
    if (target.secure) {
        if (!loop->tls) loop->tls.emplace(MakeTlsContext(settings));
        auto session =
            std::make_shared<Session<true>>(loop->io, &*loop->tls, target, std::move(callbacks), settings);
        session->Start();
        return session;
    }
    auto session =
        std::make_shared<Session<false>>(loop->io, nullptr, target, std::move(callbacks), settings);
    session->Start();
    return session;
}

}  // namespace corvel::engine

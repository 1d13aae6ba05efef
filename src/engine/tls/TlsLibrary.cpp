// The library for secure connections, loaded by the engine at the first secure address (SecureChannels): it
// alone links the TLS library. It shares the engine's network loop, on which it reads and writes.

#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/net/ByteChannel.h"
#include "engine/net/SecureChannels.h"

namespace corvel::engine {
namespace {

namespace asio = boost::asio;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using boost::system::error_code;

// Settings shared by the channels made with it: TLS 1.2 or later, and a peer certificate checked
// against the system's authorities plus any given here. Loading errors are thrown as
// runtime_error, so no half-loaded context is handed out.
class Trust final : public TlsTrust {
public:
    explicit Trust(const std::string& authorities) : context(ssl::context::tls_client) {
        SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_2_VERSION);
        error_code error;
        context.set_default_verify_paths(error);
        if (error) throw std::runtime_error("The system's certificates cannot be read: " + error.message());
        if (!authorities.empty()) {
            context.add_certificate_authority(asio::buffer(authorities), error);
            if (error)
                throw std::runtime_error("The certificates to trust cannot be read: " + error.message());
        }
        context.set_verify_mode(ssl::verify_peer);
    }

    ssl::context context;
};

// One TLS stream over a socket. Each pending operation holds a shared pointer to the channel,
// which therefore outlives its owner's interest until the handlers have run. shared_from_this
// needs an existing owner, which is why work begins in Start and not in the constructor.
class SecureChannel final : public ByteChannel, public std::enable_shared_from_this<SecureChannel> {
public:
    SecureChannel(asio::io_context& io, std::shared_ptr<Trust> trust)
        : trust(std::move(trust)), stream(io, this->trust->context) {}

    // Takes over the socket: assign gives it to the stream, and if that fails it is closed here.
    // ready runs from the loop, not inside this call, with an empty message for success or else
    // the reason.
    void Start(int socket, bool ipv6, const std::string& host, SecureChannels::Ready ready) {
        error_code error;
        stream.next_layer().assign(ipv6 ? tcp::v6() : tcp::v4(), socket, error);
        if (error) {
            ::close(socket);
            return Report(std::move(ready), "The connection cannot be made secure: " + error.message());
        }
        // Must come before the handshake, whose first message carries the server name.
        if (!CheckHost(host))
            return Report(std::move(ready), fmt::format("The server name {} cannot be checked", host));
        stream.async_handshake(ssl::stream_base::client,
                               [self = shared_from_this(), host, ready = std::move(ready)](error_code error) {
                                   if (!error) return ready({});
                                   ready(self->HandshakeFailure(host, error));
                               });
    }

    // The bytes go straight into the caller's memory, which must last until done runs.
    void ReadSome(std::span<std::byte> into, Done done) override {
        stream.async_read_some(
            asio::buffer(into.data(), into.size()),
            [self = shared_from_this(), done = std::move(done)](error_code error, std::size_t bytes) {
                done(self->StatusOf(error), bytes);
            });
    }

    void Write(std::string bytes, Done done) override {
        // async_write reads the bytes until it completes, so they live in a shared string that
        // stays put when the handler is moved. It may write in several steps, so the next Write
        // must wait for done.
        auto held = std::make_shared<std::string>(std::move(bytes));
        asio::async_write(stream, asio::buffer(*held),
                          [self = shared_from_this(), held, done = std::move(done)](
                              error_code error, std::size_t bytes) { done(self->StatusOf(error), bytes); });
    }

    void Shutdown(std::function<void()> done) override {
        // The outcome is ignored: the socket is closed and done runs whether or not the server
        // answered.
        stream.async_shutdown([self = shared_from_this(), done = std::move(done)](error_code) {
            self->Close();
            done();
        });
    }

    void Close() override {
        // Makes operations that the close breaks off report Aborted, whatever error they end with.
        closed = true;
        error_code ignored;
        stream.next_layer().shutdown(tcp::socket::shutdown_both, ignored);
        stream.next_layer().close(ignored);
    }

    const std::string& Failure() const override { return failure; }

private:
    // Posted rather than called, so that ready does not run inside Start.
    void Report(SecureChannels::Ready ready, std::string failure) {
        asio::post(stream.get_executor(),
                   [ready = std::move(ready), failure = std::move(failure)] { ready(failure); });
    }

    /// Names the server for SNI and makes the handshake fail unless the certificate is valid for that name
    /// or address.
    bool CheckHost(const std::string& host) {
        auto* handle = stream.native_handle();
        error_code notAddress;
        asio::ip::make_address(host, notAddress);
        bool named = false;
        if (notAddress) {
            named = SSL_set_tlsext_host_name(handle, host.c_str()) == 1 &&
                    SSL_set1_host(handle, host.c_str()) == 1;
        } else {
            // SNI carries names only, so an address goes without it and is compared with the
            // addresses in the certificate.
            named = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(handle), host.c_str()) == 1;
        }
        SSL_set_hostflags(handle, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        stream.set_verify_mode(ssl::verify_peer);
        return named;
    }

    std::string HandshakeFailure(const std::string& host, const error_code& error) {
        // Asked first because it gives the cause, such as an expired certificate, where the
        // handshake's error says only that verification failed.
        const long verdict = SSL_get_verify_result(stream.native_handle());
        if (verdict != X509_V_OK)
            return fmt::format("The server {} is not trusted: {}", host,
                               X509_verify_cert_error_string(verdict));
        if (closed) return "The secure connection was abandoned";
        return fmt::format("The secure connection to {} failed: {}", host, error.message());
    }

    ChannelStatus StatusOf(const error_code& error) {
        if (!error) return ChannelStatus::Done;
        // Tested before the other errors, so that an end or a reset after Close still counts as
        // Aborted.
        if (closed || error == asio::error::operation_aborted) return ChannelStatus::Aborted;
        if (error == asio::error::eof) return ChannelStatus::Ended;
        if (error == asio::error::connection_reset) return ChannelStatus::Reset;
        // Only this path sets the text that Failure returns. stream_truncated means that the
        // connection ended without the closing message of TLS; keeping it apart from eof stops a
        // cut-off reply from passing for a whole one.
        failure = error == ssl::error::stream_truncated
                      ? "The server ended the secure connection without closing it"
                      : error.message();
        return ChannelStatus::Failed;
    }

    // Declared before stream, which is built on its context, so it is also destroyed after it.
    std::shared_ptr<Trust> trust;
    ssl::stream<tcp::socket> stream;
    std::string failure;
    bool closed = false;
};

class Library final : public SecureChannels {
public:
    std::shared_ptr<TlsTrust> Trust(const std::string& authorities) override {
        // The word class is needed because this method hides the class of the same name.
        return std::make_shared<class Trust>(authorities);
    }

    std::shared_ptr<ByteChannel> Secure(asio::io_context& io, int socket, bool ipv6,
                                        std::shared_ptr<TlsTrust> trust, const std::string& host,
                                        Ready ready) override {
        // The cast is not checked at run time: the trust must come from this library's own Trust
        // method.
        auto channel =
            std::make_shared<SecureChannel>(io, std::static_pointer_cast<class Trust>(std::move(trust)));
        channel->Start(socket, ipv6, host, std::move(ready));
        return channel;
    }
};

}  // namespace
}  // namespace corvel::engine

// C linkage keeps the name unmangled and the visibility exports it, so it can be looked up by
// name. The object is made on the first call and stays the library's own; a caller must not delete
// it.
extern "C" __attribute__((visibility("default"))) corvel::engine::SecureChannels* CorvelSecureChannels() {
    static corvel::engine::Library library;
    return &library;
}

#pragma once

// The HTTP client's own plumbing, included only by its source files.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/buffer_body.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/ChannelStream.h"
#include "engine/net/Connector.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpProxy.h"
#include "engine/platform/Url.h"

namespace corvel::engine {

class TlsTrust;

/// What the transfers of one client share: the network loop they run on, the certificates they trust, and
/// the connections that an answer left open, kept for the next request to the same place.
class HttpNetwork {
public:
    explicit HttpNetwork(std::string certificateAuthorities)
        : certificateAuthorities(std::move(certificateAuthorities)) {}

    /// The system's certificates and the client's own, read at the first https address. Loads the library
    /// for secure connections; throws std::runtime_error when it or the certificates cannot be had.
    const std::shared_ptr<TlsTrust>& Trust();

    /// An open connection kept for that place, or null.
    std::shared_ptr<ByteChannel> TakeIdle(const std::string& place);
    void KeepIdle(std::string place, std::shared_ptr<ByteChannel> channel);
    void CloseIdle();

    /// Runs what is ready, without waiting.
    void Poll();

    boost::asio::io_context io{1};

private:
    struct Idle {
        std::string place;
        std::shared_ptr<ByteChannel> channel;
        std::chrono::steady_clock::time_point since;
    };

    std::string certificateAuthorities;
    std::shared_ptr<TlsTrust> trust;
    /// After the loop, so that their sockets go before it.
    std::vector<Idle> idle;
};

/// One request as the client sends it.
struct HttpTransferSpec {
    std::string url;
    bool post = false;
    HttpHeaders headers;
    std::string body;
    std::string contentType;
    std::chrono::milliseconds timeout{0};
    std::size_t maxBodyBytes = 0;
    std::filesystem::path bodyFile;
};

/// One transfer, from its address to its answer: the proxy, the connection (kept or new), the tunnel and
/// TLS for https, the request, the redirects and the answer, streamed into memory or a file, all within one
/// time limit. It runs on the network's loop and ends there; the client reads what it ended with.
class HttpTransfer final : public std::enable_shared_from_this<HttpTransfer> {
public:
    /// Starts it; a request that may not go out has ended at once, with why.
    static std::shared_ptr<HttpTransfer> Start(HttpNetwork& network, HttpTransferSpec spec);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    bool HasEnded() const { return ended; }
    /// Ends it without an answer, removing its file.
    void Abandon();

    int Status() const { return status; }
    /// Empty unless it failed; "<status> <reason>" for an answer with an error status.
    const std::string& Error() const { return error; }
    std::string TakeBody() { return std::move(body); }
    std::uint64_t Received() const { return received; }
    /// The length that the answer announced, or 0.
    std::uint64_t Expected() const { return expected; }

private:
    HttpTransfer(HttpNetwork& network, HttpTransferSpec spec);

    void Begin();
    void Go();
    void Connected();
    void Tunnel();
    void Secure();
    void Send();
    void ReadHead();
    void OnHead();
    void ReadBody();
    void Redirect(const std::string& location);
    void Finish();
    void Failed(const boost::system::error_code& failure, bool beforeAnswer);
    void End(std::string failure);
    std::string Describe(const boost::system::error_code& failure) const;
    std::string RequestTarget() const;

    bool OpenBodyFile();
    bool Keep(std::size_t bytes);
    bool CloseBodyFile();
    void DropBodyFile();

    HttpNetwork& network;
    HttpTransferSpec spec;
    std::string url;
    HttpAddress address;
    std::string firstOrigin;
    int redirects = 0;
    boost::asio::steady_timer timer;
    std::shared_ptr<Connector> connector;
    boost::asio::ip::tcp::socket socket;
    std::optional<HttpProxy> proxy;
    /// Where the connection goes, to find a kept one: the origin, and the proxy in between.
    std::string place;
    bool reused = false;
    bool retried = false;
    std::optional<ChannelStream> stream;
    boost::beast::flat_buffer buffer;
    std::optional<boost::beast::http::request<boost::beast::http::string_body>> outgoing;
    std::optional<boost::beast::http::response_parser<boost::beast::http::buffer_body>> parser;
    std::vector<char> chunk;
    int file = -1;

    int status = 0;
    std::string reason;
    std::string body;
    std::string error;
    std::uint64_t received = 0;
    std::uint64_t expected = 0;
    bool ended = false;
};

}  // namespace corvel::engine

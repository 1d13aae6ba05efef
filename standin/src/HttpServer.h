#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Http.h"

namespace corvel::standin {

class ChatHub;

/// A certificate chain and its private key, in PEM, to serve https with.
struct TlsIdentity {
    std::string certificateChain;
    std::string privateKey;
};

/// Serves HTTP/1.1 on the loopback address only, one thread, each request handed whole to a handler.
/// Requests with bodies over the limit are refused with 413 before they are read. WebSocket upgrades
/// of one path go to the chat hub, on the same port. With a TLS identity it serves https instead, and
/// the chat stays on a plain server.
class HttpServer {
public:
    using Handler = std::function<HttpAnswer(const HttpRequest&)>;

    /// Listens at once; port 0 picks a free port. Throws when the port cannot be had or the identity
    /// cannot be read.
    HttpServer(std::uint16_t port, Handler handler, std::size_t bodyLimit = 8 * 1024 * 1024,
               std::optional<TlsIdentity> tls = std::nullopt);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    std::uint16_t Port() const;
    /// Hands WebSocket upgrades of that path, "/chat/", to the hub, which must outlive the server.
    /// Call before Run.
    void ServeSockets(std::string path, ChatHub& hub);
    /// Serves until Stop, from this thread.
    void Run();
    /// Safe from any thread.
    void Stop();

    /// The listener and its loop; public only so that the connection code can reach it.
    struct State;

private:
    std::unique_ptr<State> state;
};

}  // namespace corvel::standin

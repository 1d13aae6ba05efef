#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/net/SocketLink.h"

namespace corvel::engine {

/// The event loop of the program's WebSockets and the certificates they trust. It never runs on a thread
/// of its own: Poll runs what is ready and returns. Connections share it with the transport that made
/// them, so a connection kept past its transport still closes cleanly.
class SocketNetwork {
public:
    struct Settings {
        /// A longer message from a server ends its connection.
        std::size_t maxMessageBytes = std::size_t{1} << 20;
        /// From Connect until the server has accepted the namespace, and for a closing handshake.
        std::chrono::milliseconds connectTimeout{20'000};
        /// PEM certificates trusted for wss besides the system's.
        std::string certificateAuthorities;
    };

    explicit SocketNetwork(Settings settings);
    ~SocketNetwork();
    SocketNetwork(const SocketNetwork&) = delete;
    SocketNetwork& operator=(const SocketNetwork&) = delete;

    /// Runs every handler that is ready, without waiting.
    void Poll();
    /// Starts a link to the target: resolve, connect, TLS with the certificate and the host name checked
    /// for wss (which loads the library for secure connections at the first), and the WebSocket handshake. It
    /// reports through the callbacks from Poll.
    std::shared_ptr<SocketLink> Open(const SocketTarget& target, SocketLink::Callbacks callbacks);

    const Settings& Config() const { return settings; }

    /// The loop and the trust of its connections; public only so that the connection code can reach it.
    struct Loop;

private:
    Settings settings;
    std::unique_ptr<Loop> loop;
};

}  // namespace corvel::engine

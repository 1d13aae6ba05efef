#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvel::engine {

/// Why a connection ended, as its disconnect event reports it.
enum class SocketCloseReason {
    /// Disconnect was called.
    ClientDisconnect,
    /// The server closed the namespace.
    ServerDisconnect,
    /// The server's heartbeat stopped.
    PingTimeout,
    /// The server closed the transport.
    TransportClose,
    /// The transport failed after it had opened, or a message exceeded the size limit.
    TransportError,
    /// The server sent something that the protocol does not allow.
    ParseError,
    /// The address, the connection, the TLS or WebSocket handshake failed, or the connect timed out.
    ConnectFailed,
    /// The server refused the namespace connect.
    ConnectRefused,
};

std::string_view ToString(SocketCloseReason reason);

/// Where a connection goes, taken from its address.
struct SocketTarget {
    bool secure = false;
    std::string host;
    std::uint16_t port = 0;
    /// The handshake's path and query: "/chat/?EIO=4&transport=websocket".
    std::string resource;
};

/// Reads "ws://", "wss://", "http://" or "https://" addresses (http standing for ws): a host, an optional
/// port and path ("/socket.io/" when none is given) and an optional query, which the handshake keeps.
/// Empty for anything else, user names and blanks or control characters included.
std::optional<SocketTarget> ParseSocketTarget(std::string_view url);

/// The network side of one connection: one WebSocket, opened, read, written and closed. It reports to
/// the callbacks from inside the socket network's poll, and never after Close.
class SocketLink {
public:
    struct Callbacks {
        std::function<void(std::string_view frame, bool binary)> received;
        std::function<void(SocketCloseReason reason, std::string error)> ended;
    };

    virtual ~SocketLink() = default;
    /// Sends one text frame, after those sent before it; once the link has ended, drops it.
    virtual void Send(std::string frame) = 0;
    /// Ends the link without another report: gracefully, with a close frame after what is queued, or at
    /// once.
    virtual void Close(bool graceful) = 0;
};

}  // namespace corvel::engine

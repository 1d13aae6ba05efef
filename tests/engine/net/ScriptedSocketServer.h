#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/TestCertificate.h"

namespace corvel::engine::testing {

using corvel::testing::TestCertificate;

/// A WebSocket server on 127.0.0.1 and a free port, run on a thread of its own, that says only what the
/// test tells it to: it records the frames it receives and sends the frames it is given, so that a test
/// can play the server's side of the protocol step by step. One connection at a time; a new one
/// replaces the last.
class ScriptedSocketServer {
public:
    /// Plain ws, or wss with the certificate given.
    explicit ScriptedSocketServer(std::optional<TestCertificate> tls = std::nullopt);
    ~ScriptedSocketServer();
    ScriptedSocketServer(const ScriptedSocketServer&) = delete;
    ScriptedSocketServer& operator=(const ScriptedSocketServer&) = delete;

    std::uint16_t Port() const;
    /// "ws://127.0.0.1:PORT/chat/" (wss with TLS).
    std::string Url(const std::string& path = "/chat/") const;

    /// Every call below is safe from the test's thread.
    void Send(std::string frame);
    /// Sends a close frame.
    void Close();
    /// Drops the TCP connection without a close frame.
    void Drop();

    /// Connections whose WebSocket handshake succeeded.
    int Accepted() const;
    /// The request target of the last handshake.
    std::string Target() const;
    std::vector<std::string> Received() const;
    /// True once the last connection has ended.
    bool Ended() const;

    /// The listener, its thread and what it has seen; public only so that the connection code can reach it.
    struct State;

private:
    std::shared_ptr<State> state;
};

}  // namespace corvel::engine::testing

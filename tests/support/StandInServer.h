#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "game/Settings.h"

namespace corvel::standin {
class HttpServer;
class StandIn;
}  // namespace corvel::standin

namespace corvel::testing {

/// The stand-in server behind real HTTP on a free loopback port, served from a thread of its own, so that
/// a test talks to it exactly as the game does. Its players are saved in the given folder; the sample
/// world is the one in the source tree. The chat server answers under "/chat/" on the same port.
class StandInServer {
public:
    /// Port 0 takes a free one; another port lets a test bring the server back where it was.
    explicit StandInServer(std::filesystem::path dataFolder, standin::Settings settings = {},
                           std::uint16_t port = 0);
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    std::uint16_t Port() const { return port; }
    /// The server itself, for a test to set up players before any client talks to it.
    standin::StandIn& StandIn() { return *standIn; }
    /// "http://127.0.0.1:PORT"
    std::string Url() const;

private:
    std::unique_ptr<standin::StandIn> standIn;
    std::unique_ptr<standin::HttpServer> server;
    std::thread thread;
    std::uint16_t port = 0;
};

}  // namespace corvel::testing

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <string_view>
#include <vector>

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

    /// Breaks the answers that a rule names: "btl_st: drop, once", "/game/login: status 503", "inv_getlist:
    /// garble" or "profile: error 4, once". Throws std::invalid_argument for a rule that cannot be read.
    void InjectFault(std::string_view rule);
    void ClearFaults();
    /// The names of the requests served so far, in order, as the rules name them.
    std::vector<std::string> Requests() const;
    /// The rules that have fired, in order.
    std::vector<std::string> FiredFaults() const;

private:
    std::unique_ptr<standin::StandIn> standIn;
    std::unique_ptr<standin::HttpServer> server;
    std::thread thread;
    std::uint16_t port = 0;
};

}  // namespace corvel::testing

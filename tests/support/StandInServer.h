#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <string_view>
#include <vector>

#include "Http.h"
#include "HttpServer.h"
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
    /// What a test may change of the server beyond its rights.
    struct Setup {
        /// Port 0 takes a free one; another port lets a test bring the server back where it was.
        std::uint16_t port = 0;
        /// Milliseconds since 1970 on the server's clock, read on the server's thread; the system clock
        /// when empty.
        std::function<std::int64_t()> clock;
        /// The world's books and new player; the source tree's sample world when empty.
        std::filesystem::path worldFolder;
        /// Where new players start (a file of the world's starts/ folder); the new-player file when empty.
        std::string start;
        /// Serves https with this certificate instead of http.
        std::optional<standin::TlsIdentity> tls = std::nullopt;
    };

    explicit StandInServer(std::filesystem::path dataFolder, standin::Settings settings = {},
                           std::uint16_t port = 0);
    StandInServer(std::filesystem::path dataFolder, standin::Settings settings, Setup setup);
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    std::uint16_t Port() const { return port; }
    /// The server itself, for a test to set up players before any client talks to it.
    standin::StandIn& StandIn() { return *standIn; }
    /// "http://127.0.0.1:PORT", or "https://" when it serves TLS.
    std::string Url() const;
    /// The source tree's sample world, which a test may copy and change.
    static std::filesystem::path SampleWorld();

    /// Breaks the answers that a rule names: "btl_st: drop, once", "/game/login: status 503", "inv_getlist:
    /// garble" or "profile: error 4, once". Throws std::invalid_argument for a rule that cannot be read.
    void InjectFault(std::string_view rule);
    /// Answers the named request, once or every time, with what the function makes of the answer served:
    /// a hostile server's answer in place of the real one.
    void ReplaceAnswer(std::string request, std::function<standin::HttpAnswer(standin::HttpAnswer)> replace,
                       bool once = true);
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
    bool secure = false;
};

}  // namespace corvel::testing

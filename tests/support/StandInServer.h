#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace corvel::standin {
class HttpServer;
class StandIn;
}  // namespace corvel::standin

namespace corvel::testing {

/// The stand-in server behind real HTTP on a free loopback port, served from a thread of its own, so that
/// a test talks to it exactly as the game does. Its players are saved in the given folder; the sample
/// world is the one in the source tree.
class StandInServer {
public:
    /// With an administrator password the stand-in lets accounts be made.
    explicit StandInServer(std::filesystem::path dataFolder, std::string adminPassword = {});
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    std::uint16_t Port() const { return port; }
    /// "http://127.0.0.1:PORT"
    std::string Url() const;

private:
    std::unique_ptr<standin::StandIn> standIn;
    std::unique_ptr<standin::HttpServer> server;
    std::thread thread;
    std::uint16_t port = 0;
};

}  // namespace corvel::testing

#pragma once

#include <cstdint>
#include <string>

namespace corvel::engine {
class Fields;
}

namespace corvel {

/// Where a server listens: the host with its scheme ("http://127.0.0.1") and the port.
struct ServerConfig {
    std::string hostname;
    std::int32_t port = 0;

    void Describe(engine::Fields& fields);
    /// hostname, ":" and the port: the base of every address on that server.
    std::string Address() const;
    /// True for an http or https host and a port from 1 to 65535.
    bool IsUsable() const;
};

}  // namespace corvel

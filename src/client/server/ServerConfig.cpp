#include "client/server/ServerConfig.h"

#include <fmt/format.h>

#include "engine/platform/Url.h"
#include "engine/scene/Fields.h"

namespace corvel {

void ServerConfig::Describe(engine::Fields& fields) {
    fields("hostname", hostname);
    fields("port", port);
}

std::string ServerConfig::Address() const {
    return fmt::format("{}:{}", hostname, port);
}

bool ServerConfig::IsUsable() const {
    // The host must be a bare scheme and host: a path, query or credentials in it would change where
    // the session's token goes.
    const auto scheme = hostname.find("://");
    if (scheme == std::string::npos) return false;
    const auto host = std::string_view(hostname).substr(scheme + 3);
    if (host.empty() || host.find_first_of("/?#@:") != std::string_view::npos) return false;
    return port > 0 && port <= 65535 && engine::IsHttpUrl(Address() + "/");
}

}  // namespace corvel

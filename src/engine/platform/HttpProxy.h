#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/Url.h"

namespace corvel::engine {

/// A proxy that the environment names, through which requests go: an http address's request is sent to
/// it whole, an https address is reached through a tunnel that it opens.
struct HttpProxy {
    std::string host;
    std::uint16_t port = 1080;
    /// The value of the Proxy-Authorization header when the proxy's address names a user; empty otherwise.
    std::string authorization;

    /// Where the connection goes, to tell one proxy from another: "host:port".
    std::string Authority() const;
};

/// How to reach an address: through a proxy, straight (neither a proxy nor a refusal), or not at all, when
/// the proxy that the environment names cannot be used.
struct ProxyChoice {
    std::optional<HttpProxy> proxy;
    std::string refusal;
};

/// Reads one environment variable: null when it is not set.
using EnvironmentReader = std::function<const char*(const char* name)>;

/// The proxy for the address, as the environment names it and as the common network tools read it: for an
/// http address http_proxy, in lower case only (a web server may set HTTP_PROXY from a request's header), for
/// an https address https_proxy or HTTPS_PROXY, and for either all_proxy or ALL_PROXY. no_proxy or NO_PROXY
/// lists what is reached straight, split by commas or blanks: "*" for every host, a host with its
/// subdomains ("example.org" or ".example.org"), an address, or a range of addresses ("10.0.0.0/8"). A
/// proxy's address is "[http://][user:password@]host[:port]", its port 1080 unless given; any other scheme
/// is refused.
ProxyChoice ChooseProxy(const HttpAddress& address, const EnvironmentReader& environment);
/// The same from the program's environment.
ProxyChoice ChooseProxy(const HttpAddress& address);

}  // namespace corvel::engine

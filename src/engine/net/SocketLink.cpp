#include "engine/net/SocketLink.h"

#include <algorithm>
#include <charconv>

namespace corvel::engine {

namespace {

constexpr std::string_view DEFAULT_PATH = "/socket.io/";
constexpr std::string_view HANDSHAKE_QUERY = "EIO=4&transport=websocket";

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
}

bool IsIpv6Char(char c) {
    return (c >= 'a' && c <= 'f') || (c >= '0' && c <= '9') || c == ':' || c == '.';
}

/// No blanks, controls, or characters that would end or split the request line.
bool IsResourceChar(char c) {
    // Where char is signed, bytes from 0x80 up are negative and would fail the test against 0x20;
    // as unsigned they pass, so UTF-8 text in a path is accepted.
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte != 0x7F && c != '#';
}

std::optional<std::uint16_t> Port(std::string_view text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: "80a" stops early and "-1" does not parse. An empty text, as
    // left by "host:", is refused too, rather than taken as the default port.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value == 0 || value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

}  // namespace

std::string_view ToString(SocketCloseReason reason) {
    switch (reason) {
        case SocketCloseReason::ClientDisconnect:
            return "client disconnect";
        case SocketCloseReason::ServerDisconnect:
            return "server disconnect";
        case SocketCloseReason::PingTimeout:
            return "ping timeout";
        case SocketCloseReason::TransportClose:
            return "transport close";
        case SocketCloseReason::TransportError:
            return "transport error";
        case SocketCloseReason::ParseError:
            return "parse error";
        case SocketCloseReason::ConnectFailed:
            return "connect failed";
        case SocketCloseReason::ConnectRefused:
            return "connect refused";
    }
    return "unknown";
}

std::optional<SocketTarget> ParseSocketTarget(std::string_view url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    std::string scheme(url.substr(0, schemeEnd));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), Lower);
    SocketTarget target;
    if (scheme == "wss" || scheme == "https") {
        target.secure = true;
    } else if (scheme != "ws" && scheme != "http") {
        return std::nullopt;
    }
    target.port = target.secure ? 443 : 80;

    const auto rest = url.substr(schemeEnd + 3);
    // npos is the largest value, so min gives whichever mark comes first, or npos when there is
    // neither, and the authority is then all of the rest.
    const auto authorityEnd = std::min(rest.find('/'), rest.find('?'));
    const auto authority = rest.substr(0, authorityEnd);
    const auto resource =
        authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
    if (!std::all_of(resource.begin(), resource.end(), IsResourceChar)) return std::nullopt;

    std::string_view host = authority;
    std::optional<std::string_view> port;
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        // For "[::1]:8080" the bracket closes at index 4, so the host is the 3 characters "::1"
        // and ":8080" is left for the port. The host is stored without its brackets.
        host = authority.substr(1, close - 1);
        const auto after = authority.substr(close + 1);
        if (!after.empty() && !after.starts_with(':')) return std::nullopt;
        if (!after.empty()) port = after.substr(1);
        target.host.assign(host);
        std::transform(target.host.begin(), target.host.end(), target.host.begin(), Lower);
        if (target.host.empty() || !std::all_of(target.host.begin(), target.host.end(), IsIpv6Char))
            return std::nullopt;
    } else {
        const auto colon = authority.find(':');
        // The first colon splits host and port, so an IPv6 address without brackets is refused:
        // "::1" leaves an empty host. "user:pw@host" fails as well, since "pw@host" is no port.
        if (colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
        }
        target.host.assign(host);
        std::transform(target.host.begin(), target.host.end(), target.host.begin(), Lower);
        if (target.host.empty() || !std::all_of(target.host.begin(), target.host.end(), IsHostChar))
            return std::nullopt;
    }
    if (port) {
        const auto number = Port(*port);
        if (!number) return std::nullopt;
        target.port = *number;
    }

    const auto queryStart = resource.find('?');
    auto path = resource.substr(0, queryStart);
    const auto query =
        queryStart == std::string_view::npos ? std::string_view{} : resource.substr(queryStart + 1);
    if (path.empty()) path = DEFAULT_PATH;
    target.resource = std::string(path) + "?";
    if (!query.empty()) target.resource += std::string(query) + "&";
    target.resource += HANDSHAKE_QUERY;
    return target;
}

}  // namespace corvel::engine

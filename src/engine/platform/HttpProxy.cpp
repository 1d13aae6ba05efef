#include "engine/platform/HttpProxy.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

namespace corvel::engine {
namespace {

const char* FirstSet(const EnvironmentReader& environment, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = environment(name);
        if (value && *value) return value;
    }
    return nullptr;
}

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lowered;
}

/// An address in network order, 4 or 16 bytes long; empty when the text is not one.
std::string AddressBytes(const std::string& text) {
    std::array<unsigned char, 16> bytes{};
    if (inet_pton(AF_INET, text.c_str(), bytes.data()) == 1)
        return std::string(bytes.begin(), bytes.begin() + 4);
    if (inet_pton(AF_INET6, text.c_str(), bytes.data()) == 1) return std::string(bytes.begin(), bytes.end());
    return {};
}

bool SamePrefix(const std::string& a, const std::string& b, unsigned bits) {
    if (a.size() != b.size() || bits > a.size() * 8) return false;
    for (std::size_t i = 0; i < a.size() && bits > 0; ++i, bits -= std::min(bits, 8u)) {
        const auto mask = static_cast<unsigned char>(0xFF << (8 - std::min(bits, 8u)));
        if ((static_cast<unsigned char>(a[i]) & mask) != (static_cast<unsigned char>(b[i]) & mask))
            return false;
    }
    return true;
}

bool Covers(std::string_view entry, const std::string& host, const std::string& hostAddress) {
    if (entry == "*") return true;
    if (entry.size() > 1 && entry.front() == '[') entry = entry.substr(1, entry.find(']') - 1);
    if (const auto slash = entry.find('/'); slash != std::string_view::npos) {
        unsigned bits = 0;
        const auto digits = entry.substr(slash + 1);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), bits);
        const auto network = AddressBytes(std::string(entry.substr(0, slash)));
        return error == std::errc() && end == digits.data() + digits.size() && !network.empty() &&
               SamePrefix(network, hostAddress, bits);
    }
    if (const auto address = AddressBytes(std::string(entry)); !address.empty())
        return address == hostAddress;
    auto domain = Lowered(entry);
    while (domain.starts_with('.')) domain.erase(0, 1);
    while (domain.ends_with('.')) domain.pop_back();
    if (domain.empty()) return false;
    return host == domain || (host.size() > domain.size() && host.ends_with(domain) &&
                              host[host.size() - domain.size() - 1] == '.');
}

bool ReachedStraight(const HttpAddress& address, std::string_view list) {
    auto host = address.host;
    while (host.ends_with('.')) host.pop_back();
    const auto hostAddress = AddressBytes(host);
    while (!list.empty()) {
        const auto end = std::min(list.find_first_of(", \t"), list.size());
        if (end > 0 && Covers(list.substr(0, end), host, hostAddress)) return true;
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return false;
}

ProxyChoice ReadProxy(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (const auto scheme = text.find("://"); scheme != std::string_view::npos) {
        if (Lowered(text.substr(0, scheme)) != "http")
            return {std::nullopt,
                    "The proxy that the environment names is not an http proxy: no other kind is spoken"};
        text.remove_prefix(scheme + 3);
    }
    auto authority = text.substr(0, text.find('/'));
    const auto at = authority.rfind('@');
    const auto hostAndPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
    const bool portGiven = hostAndPort.starts_with('[') ? hostAndPort.find("]:") != std::string_view::npos
                                                        : hostAndPort.find(':') != std::string_view::npos;
    const auto address = ParseHttpAddress("http://" + std::string(authority) + "/");
    if (!address) return {std::nullopt, "The proxy that the environment names cannot be read"};
    HttpProxy proxy;
    proxy.host = address->host;
    proxy.port = portGiven ? address->port : 1080;
    if (!address->userInfo.empty()) proxy.authorization = BasicCredentials(address->userInfo);
    return {std::move(proxy), {}};
}

}  // namespace

std::string HttpProxy::Authority() const {
    return (host.find(':') == std::string::npos ? host : "[" + host + "]") + ":" + std::to_string(port);
}

ProxyChoice ChooseProxy(const HttpAddress& address, const EnvironmentReader& environment) {
    const char* named = address.secure ? FirstSet(environment, {"https_proxy", "HTTPS_PROXY"})
                                       : FirstSet(environment, {"http_proxy"});
    if (!named) named = FirstSet(environment, {"all_proxy", "ALL_PROXY"});
    if (!named) return {};
    if (const char* straight = FirstSet(environment, {"no_proxy", "NO_PROXY"});
        straight && ReachedStraight(address, straight))
        return {};
    return ReadProxy(named);
}

ProxyChoice ChooseProxy(const HttpAddress& address) {
    return ChooseProxy(address, [](const char* name) -> const char* { return std::getenv(name); });
}

}  // namespace corvel::engine

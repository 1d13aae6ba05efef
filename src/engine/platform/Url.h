#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvel::engine {

/// Names and values of a form, in the order in which they are sent.
using FormFields = std::vector<std::pair<std::string, std::string>>;

/// Percent-encodes every byte but the unreserved characters (letters, digits, "-", ".", "_", "~"), so
/// that outside text can stand as one part of an address: a path segment or a query value.
std::string PercentEncode(std::string_view text);

/// The body of a URL-encoded form: "name=value" pairs joined by "&", each side percent-encoded.
std::string FormEncode(const FormFields& fields);

/// True for an absolute http or https address with a host, written without control characters or
/// blanks. Only such addresses are fetched or opened.
bool IsHttpUrl(std::string_view url);

/// An http or https address taken apart, as a request to it needs it.
struct HttpAddress {
    bool secure = false;
    /// In lower case; an IPv6 address without its brackets.
    std::string host;
    std::uint16_t port = 0;
    /// The path and the query, "/" at least, with any byte that an address may not hold percent-encoded.
    std::string target;
    /// "user:password" as the address writes it, percent-encoded; empty when it names no user.
    std::string userInfo;

    /// "host" or "host:port", the port only when it is not the scheme's own, an IPv6 address in brackets.
    std::string Authority() const;
    /// The scheme, host and port: two addresses of one origin may share what the server gave either.
    std::string Origin() const;
};

/// The address taken apart, or nullopt unless IsHttpUrl holds for it and its host and port can be read.
std::optional<HttpAddress> ParseHttpAddress(std::string_view url);

/// The address that a reference names when read against the base address, as a redirect's Location is read
/// against the address that answered: an address of its own, or a path, a query or a relative path on the
/// base. Blanks and bytes past ASCII are percent-encoded, the fragment is left out. Empty when the reference
/// holds a control character.
std::string ResolveReference(std::string_view base, std::string_view reference);

/// The value of a basic Authorization header for "user:password" as an address writes it.
std::string BasicCredentials(std::string_view userInfo);

/// True for a header name made of token characters only.
bool IsValidHeaderName(std::string_view name);

/// False when the value holds a control character, which could end the header and start another.
bool IsValidHeaderValue(std::string_view value);

}  // namespace corvel::engine

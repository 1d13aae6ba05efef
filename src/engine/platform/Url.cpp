/*
 * Takes HTTP addresses apart, resolves references against them and encodes text for requests,
 * without touching the network. ParseHttpAddress passes an address through IsHttpUrl, cuts it up
 * with Split and checks the pieces before filling an HttpAddress. ResolveReference applies the
 * same Split to a base and a reference and builds the result with Join. Split returns views into
 * the text it was given, so that text must outlive them. Letters are compared by their ASCII
 * ranges, so the locale plays no part.
 */
#include "engine/platform/Url.h"

#include <algorithm>
#include <charconv>

namespace corvel::engine {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// The text alone is lowered, so the prefix must be given in lower case. The size is tested first
// because std::equal would read past the end of a shorter text.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? char(b - 'A' + 'a') : b); });
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
    return IsDigit(c) || (Lower(c) >= 'a' && Lower(c) <= 'f');
}

bool IsAlpha(char c) {
    return Lower(c) >= 'a' && Lower(c) <= 'z';
}

void AppendEncoded(std::string& out, unsigned char c) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    out += '%';
    out += HEX[c >> 4];
    out += HEX[c & 0xF];
}

/// Blanks and bytes past ASCII percent-encoded, what a server may write in a Location but a request may not
/// send as it stands.
std::string EncodeUnsafe(std::string_view text) {
    std::string encoded;
    encoded.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // A percent sign passes unchanged, so what is encoded already is not encoded twice: "a%20b
        // c" becomes "a%20b%20c".
        if (c == ' ' || c >= 0x80) {
            AppendEncoded(encoded, c);
        } else {
            encoded += ch;
        }
    }
    return encoded;
}

/// The parts of an address or a reference to one: scheme, authority, path and query, the fragment dropped.
struct Parts {
    std::optional<std::string_view> scheme;
    std::optional<std::string_view> authority;
    std::string_view path;
    std::optional<std::string_view> query;
};

Parts Split(std::string_view url) {
    Parts parts;
    // The fragment goes first, so that a colon or a question mark inside it is not taken for a
    // separator.
    url = url.substr(0, url.find('#'));
    const auto colon = url.find(':');
    // A colon after a slash or question mark belongs to the path or query, as in "a/b:c". With
    // neither present, find_first_of gives npos, the largest value, and the comparison still
    // holds.
    if (colon != std::string_view::npos && colon > 0 && colon < url.find_first_of("/?") &&
        IsAlpha(url.front()) &&
        std::all_of(
            url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon),
            [](char c) { return IsAlpha(c) || IsDigit(c) || c == '+' || c == '-' || c == '.'; })) {
        parts.scheme = url.substr(0, colon);
        url.remove_prefix(colon + 1);
    }
    if (url.starts_with("//")) {
        url.remove_prefix(2);
        const auto end = std::min(url.find_first_of("/?"), url.size());
        parts.authority = url.substr(0, end);
        url.remove_prefix(end);
    }
    const auto question = url.find('?');
    parts.path = url.substr(0, question);
    if (question != std::string_view::npos) parts.query = url.substr(question + 1);
    return parts;
}

/// Resolves the "." and ".." segments of a path, as a reference's path is read.
std::string RemoveDotSegments(std::string_view path) {
    std::string input(path);
    std::string output;
    // On an empty output rfind gives npos, which erase would reject with an exception; the minimum
    // makes it 0, so "/../a" becomes "/a".
    const auto dropLastSegment = [&output] { output.erase(std::min(output.rfind('/'), output.size())); };
    // Each turn shortens the input, so the loop ends. For "/a/b/../c" the output grows to "/a/b",
    // "/../" cuts it back to "/a", and "/c" is added to give "/a/c".
    while (!input.empty()) {
        if (input.starts_with("../")) {
            input.erase(0, 3);
        } else if (input.starts_with("./")) {
            input.erase(0, 2);
        } else if (input.starts_with("/./")) {
            // The second slash stays, as it begins the next segment.
            input.erase(0, 2);
        } else if (input == "/.") {
            input = "/";
        } else if (input.starts_with("/../")) {
            input.erase(0, 3);
            dropLastSegment();
        } else if (input == "/..") {
            // The slash left over is copied on the next turn, so "/a/b/.." ends as "/a/" and still
            // names a folder.
            input = "/";
            dropLastSegment();
        } else if (input == "." || input == "..") {
            input.clear();
        } else {
            // The search starts at 1 to step over the segment's own leading slash.
            const auto end = std::min(input.find('/', 1), input.size());
            output.append(input, 0, end);
            input.erase(0, end);
        }
    }
    return output;
}

std::string Join(std::string_view scheme, std::optional<std::string_view> authority, std::string_view path,
                 std::optional<std::string_view> query) {
    std::string url(scheme);
    url += ':';
    if (authority) {
        url += "//";
        url += *authority;
    }
    url += path;
    if (query) {
        url += '?';
        url += *query;
    }
    return url;
}

std::optional<std::uint16_t> ReadPort(std::string_view digits, bool secure) {
    if (digits.empty()) return secure ? 443 : 80;
    unsigned port = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // from_chars stops at the first character that is no digit, so the test of the end refuses
    // "80a"; a number too large for unsigned is reported as an error.
    if (error != std::errc() || end != digits.data() + digits.size() || !IsDigit(digits.front()) ||
        port == 0 || port > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(port);
}

std::string Base64(std::string_view bytes) {
    static constexpr char DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    // Three bytes make four digits. Bytes missing from the last group count as zero and their
    // digits become "=": "Ma" gives "TWE=".
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const auto byte = [&](std::size_t at) {
            return at < bytes.size() ? static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) : 0u;
        };
        const unsigned group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        encoded += DIGITS[group >> 18 & 63];
        encoded += DIGITS[group >> 12 & 63];
        encoded += i + 1 < bytes.size() ? DIGITS[group >> 6 & 63] : '=';
        encoded += i + 2 < bytes.size() ? DIGITS[group & 63] : '=';
    }
    return encoded;
}

std::string PercentDecode(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A percent sign without two hex digits after it is kept as plain text, so "50%" comes out
        // unchanged.
        if (text[i] == '%' && i + 2 < text.size() && IsHexDigit(text[i + 1]) && IsHexDigit(text[i + 2])) {
            unsigned value = 0;
            std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
            decoded += static_cast<char>(value);
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

}  // namespace

// Works byte by byte, so a character past ASCII becomes several escapes: "é" in UTF-8 gives
// "%C3%A9".
std::string PercentEncode(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            encoded += ch;
        } else {
            encoded += '%';
            encoded += HEX[c >> 4];
            encoded += HEX[c & 0xF];
        }
    }
    return encoded;
}

std::string FormEncode(const FormFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // A field adds at least its equals sign, even with an empty name, so an empty body means
        // that this is the first one.
        if (!body.empty()) body += '&';
        body += PercentEncode(name);
        body += '=';
        body += PercentEncode(value);
    }
    return body;
}

bool IsHttpUrl(std::string_view url) {
    std::string_view rest;
    if (StartsWithIgnoringCase(url, "http://")) {
        rest = url.substr(7);
    } else if (StartsWithIgnoringCase(url, "https://")) {
        rest = url.substr(8);
    } else {
        return false;
    }
    const bool clean = std::none_of(url.begin(), url.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return IsControl(c) || c == ' ';
    });
    const auto host = rest.substr(0, rest.find_first_of("/?#"));
    return clean && !host.empty() && host.front() != ':' && host.front() != '@';
}

// The default port is left out: "h" with port 443 stays "h" when secure and becomes "h:443" when
// not. A colon in the host marks an IPv6 address, stored without its brackets, which are put back
// here.
std::string HttpAddress::Authority() const {
    std::string authority = host.find(':') == std::string::npos ? host : "[" + host + "]";
    if (port != (secure ? 443 : 80)) authority += ":" + std::to_string(port);
    return authority;
}

std::string HttpAddress::Origin() const {
    return (secure ? "https://" : "http://") +
           (host.find(':') == std::string::npos ? host : "[" + host + "]") + ":" + std::to_string(port);
}

std::optional<HttpAddress> ParseHttpAddress(std::string_view url) {
    if (!IsHttpUrl(url)) return std::nullopt;
    const auto parts = Split(url);
    if (!parts.scheme || !parts.authority) return std::nullopt;
    HttpAddress address;
    // IsHttpUrl let through just "http" and "https", in either case of letters, so the length
    // tells them apart.
    address.secure = parts.scheme->size() == 5;
    auto authority = *parts.authority;
    // The last "@" ends the user part: "a@b@h" gives the user info "a@b" and the host "h".
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        address.userInfo = authority.substr(0, at);
        authority.remove_prefix(at + 1);
    }
    std::string_view host;
    std::string_view port;
    // An IPv6 address has colons of its own, so its port is looked for after the closing bracket.
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(1, close - 1);
        const auto rest = authority.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return std::nullopt;
        if (!rest.empty()) port = rest.substr(1);
        if (host.find(':') == std::string_view::npos || !std::all_of(host.begin(), host.end(), [](char c) {
                return IsHexDigit(c) || c == ':' || c == '.';
            }))
            return std::nullopt;
    } else {
        const auto colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
        if (!std::all_of(host.begin(), host.end(),
                         [](char c) { return IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_'; }))
            return std::nullopt;
    }
    const auto number = ReadPort(port, address.secure);
    if (host.empty() || !number) return std::nullopt;
    address.port = *number;
    std::transform(host.begin(), host.end(), std::back_inserter(address.host), Lower);
    address.target = EncodeUnsafe(parts.path.empty() ? "/" : parts.path);
    if (parts.query) address.target += "?" + EncodeUnsafe(*parts.query);
    return address;
}

std::string ResolveReference(std::string_view base, std::string_view reference) {
    if (std::any_of(reference.begin(), reference.end(),
                    [](char c) { return IsControl(static_cast<unsigned char>(c)); }))
        return {};
    // Kept in a variable because the parts of the reference are views into it.
    const auto encoded = EncodeUnsafe(reference);
    const auto ref = Split(encoded);
    const auto from = Split(base);
    const auto scheme = from.scheme.value_or("");
    if (ref.scheme) return Join(*ref.scheme, ref.authority, RemoveDotSegments(ref.path), ref.query);
    if (ref.authority) return Join(scheme, ref.authority, RemoveDotSegments(ref.path), ref.query);
    // An empty reference means the base itself, so the base's query stays unless the reference
    // brings its own.
    if (ref.path.empty()) return Join(scheme, from.authority, from.path, ref.query ? ref.query : from.query);
    if (ref.path.starts_with('/'))
        return Join(scheme, from.authority, RemoveDotSegments(ref.path), ref.query);
    std::string merged;
    if (from.authority && from.path.empty()) {
        merged = "/";
    } else {
        const auto slash = from.path.rfind('/');
        if (slash != std::string_view::npos) merged = from.path.substr(0, slash + 1);
    }
    merged += ref.path;
    return Join(scheme, from.authority, RemoveDotSegments(merged), ref.query);
}

// The escapes are undone before Base64, since the header carries the real characters:
// "user:p%40ss" is sent as "user:p@ss".
std::string BasicCredentials(std::string_view userInfo) {
    return "Basic " + Base64(PercentDecode(userInfo));
}

// A colon, a blank or a line end is refused, as each would end the name early in the header line.
bool IsValidHeaderName(std::string_view name) {
    static constexpr std::string_view SPECIALS = "!#$%&'*+-.^_`|~";
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               SPECIALS.find(ch) != std::string_view::npos;
    });
}

// A line end would start another header, so it is refused with the other control characters; an
// empty value and bytes past ASCII pass.
bool IsValidHeaderValue(std::string_view value) {
    // A tab is the one control character that a header value may hold.
    return std::none_of(value.begin(), value.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return IsControl(c) && c != '\t';
    });
}

}  // namespace corvel::engine

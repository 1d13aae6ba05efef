#include "engine/platform/Url.h"

#include <algorithm>

namespace corvel::engine {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? char(b - 'A' + 'a') : b); });
}

}  // namespace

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

bool IsValidHeaderName(std::string_view name) {
    static constexpr std::string_view SPECIALS = "!#$%&'*+-.^_`|~";
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               SPECIALS.find(ch) != std::string_view::npos;
    });
}

bool IsValidHeaderValue(std::string_view value) {
    // A tab is the one control character that a header value may hold.
    return std::none_of(value.begin(), value.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return IsControl(c) && c != '\t';
    });
}

}  // namespace corvel::engine

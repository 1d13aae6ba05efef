/*
 * Turns the raw target of a request into a decoded path and query, and looks up headers and query
 * values. ParseTarget splits the text first and has PercentDecode decode each piece afterwards, so
 * an escaped separator stays part of its value.
 */
#include "Http.h"

namespace corvel::standin {

// A missing header and an empty one both give an empty view. The view points into the map, so it
// must not outlive the request. The name has to be in lower case, as the keys are.
std::string_view HttpRequest::Header(std::string_view name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string_view() : std::string_view(it->second);
}

std::string_view HttpRequest::Query(std::string_view name) const {
    auto it = query.find(name);
    return it == query.end() ? std::string_view() : std::string_view(it->second);
}

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool PercentDecode(std::string_view text, std::string& out, bool plusIsSpace) {
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both digits must exist: "%4" has size 2, and 0 + 2 >= 2 fails it. "%41" has size 3
            // and gives 4 * 16 + 1 = 65, the letter A.
            if (i + 2 >= text.size()) return false;
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) return false;
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return true;
}

// On failure the request may be left partly filled, so callers must not use its path or query
// then.
bool ParseTarget(std::string_view target, HttpRequest& request) {
    const auto question = target.find('?');
    // Without a '?' the position is npos, and substr takes the whole target. A '+' in the path
    // stays a plus.
    if (!PercentDecode(target.substr(0, question), request.path, false)) return false;
    if (request.path.empty() || request.path.front() != '/') return false;
    request.query.clear();
    if (question == std::string_view::npos) return true;
    std::string_view rest = target.substr(question + 1);
    while (!rest.empty()) {
        const auto amp = rest.find('&');
        const auto pair = rest.substr(0, amp);
        const auto equals = pair.find('=');
        std::string key, value;
        if (!PercentDecode(pair.substr(0, equals), key, true)) return false;
        if (equals != std::string_view::npos && !PercentDecode(pair.substr(equals + 1), value, true))
            return false;
        // A repeated key keeps its last value. Pairs with an empty key, as between the two signs
        // of "x=1&&y=2", are skipped, and a key without '=' gets an empty value.
        if (!key.empty()) request.query.insert_or_assign(std::move(key), std::move(value));
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    }
    return true;
}

}  // namespace corvel::standin

#pragma once

#include <map>
#include <string>
#include <string_view>

namespace corvel::standin {

/// One HTTP request as the stand-in's handlers see it: already read whole and checked for size.
struct HttpRequest {
    std::string method;
    /// The path without the query, percent-decoded: "/game/client".
    std::string path;
    std::map<std::string, std::string, std::less<>> query;
    /// Header names in lower case.
    std::map<std::string, std::string, std::less<>> headers;
    std::string body;

    std::string_view Header(std::string_view name) const;
    std::string_view Query(std::string_view name) const;
};

struct HttpAnswer {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    /// The connection closes without an answer, as when a peer or a network drops it.
    bool unanswered = false;

    static HttpAnswer Json(std::string body) { return {200, "application/json", std::move(body)}; }
    static HttpAnswer Text(int status, std::string body) {
        return {status, "text/plain; charset=utf-8", std::move(body)};
    }
    static HttpAnswer NotFound() { return Text(404, "not found"); }
    static HttpAnswer Unanswered() { return {0, "", "", true}; }
};

/// Splits "/a/b?x=1&y=%20" into a decoded path and query; false when the target is malformed.
bool ParseTarget(std::string_view target, HttpRequest& request);
/// Percent-decoding of a URL part ('+' is a blank in a query); false on a broken escape.
bool PercentDecode(std::string_view text, std::string& out, bool plusIsSpace);

}  // namespace corvel::standin

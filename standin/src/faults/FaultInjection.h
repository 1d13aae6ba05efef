#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Http.h"

namespace corvel::standin {

/// What happens to the answer of a request that a fault rule names.
enum class FaultKind {
    /// The request is served, then the connection closes with no answer: the work is done, the news lost.
    Drop,
    /// The request is served and answered, but the second half of the answer's bytes is noise.
    Garble,
    /// The request is not served. A game command gets a game error with the rule's code; any other
    /// request gets the code as its HTTP status, or 500 when the code is no status.
    Error,
    /// The request is not served and gets the code as its HTTP status, whatever it is.
    Status,
    /// The request is served, and what a test wrote takes the answer's place: a hostile server's answer.
    Replace,
};

/// "command X: drop | garble | error N | status N[, once]", or a replacing rule made in code. The request is
/// a game command ("btl_st"), or the path of any other request ("/game/login", "/content/version.json"); a
/// trailing '*' matches every path that starts with what comes before it.
struct FaultRule {
    std::string request;
    FaultKind kind = FaultKind::Drop;
    int code = 0;
    /// Fires for the first matching request only; otherwise for every one.
    bool once = true;
    /// The answer that a replacing rule gives in place of the one served, which it is handed.
    std::function<HttpAnswer(HttpAnswer served)> replace = {};

    /// Reads the written form. Throws std::invalid_argument naming what is wrong.
    static FaultRule Parse(std::string_view text);
    std::string ToString() const;
    bool Matches(std::string_view name) const;
};

/// Faults that a test asks the stand-in to inject into its answers, so that the client's handling of a
/// lost, broken or refused answer can be played on purpose. Off unless rules are added; rules may be added
/// from another thread while the server runs. Every request is also noted, by the same name that rules
/// use, so that a test can list what a road asks of the server.
class FaultInjection {
public:
    using Serve = std::function<HttpAnswer(const HttpRequest&)>;

    void Add(FaultRule rule);
    void Add(std::string_view text) { Add(FaultRule::Parse(text)); }
    void Clear();

    /// Serves the request through the rules: unchanged when none matches.
    HttpAnswer Apply(const HttpRequest& request, const Serve& serve);

    /// The name by which rules know the request: the game command of a post to /game/client, else the path.
    static std::string NameOf(const HttpRequest& request);

    /// The names of the requests served so far, in order.
    std::vector<std::string> Seen() const;
    /// The rules that have fired, in their written form, in order.
    std::vector<std::string> Fired() const;

private:
    HttpAnswer Inject(const FaultRule& rule, const HttpRequest& request, const std::string& name,
                      const Serve& serve) const;

    mutable std::mutex mutex;
    std::vector<FaultRule> rules;
    std::vector<std::string> seen;
    std::vector<std::string> fired;
};

}  // namespace corvel::standin

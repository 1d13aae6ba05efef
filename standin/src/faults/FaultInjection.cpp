/*
 * Puts scripted faults between a request and its answer. Rules are parsed from text or built in
 * code and kept in the order they were added. Apply finds the request's name, notes it, and takes
 * the first rule that matches, so a broad rule added early hides a narrower one behind it. That
 * choice is made under the mutex on a copy of the rule, and Inject then acts on the copy with the
 * lock released. Depending on the kind of fault, the real handler runs first or is not called at
 * all.
 */
#include "faults/FaultInjection.h"

#include <fmt/format.h>

#include <charconv>
#include <stdexcept>

#include "foundation/binary/VarnObject.h"
#include "game/GameEndpoints.h"

namespace corvel::standin {

namespace {

// Shortens the view and copies nothing, so the result lives only as long as the text passed in.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The number has to fill the whole text: "12x", "-1" and an empty text are refused. The upper
// limit keeps the code within the std::int16_t that Inject casts it to. The rule is passed only
// for the message.
int ReadCode(std::string_view text, std::string_view rule) {
    text = Trim(text);
    int code = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || code < 0 || code > 32767)
        throw std::invalid_argument(fmt::format("the fault \"{}\" needs a number from 0 to 32767", rule));
    return code;
}

// Parse uses it to refuse a status rule, Inject to choose between the rule's code and 500.
bool IsHttpStatus(int code) {
    return code >= 100 && code <= 599;
}

/// The same noise every time, so that a failing run can be played again.
void Scramble(std::string& bytes) {
    std::uint32_t state = 0x9E3779B9u;
    // The first half stays readable: of 5 bytes, 0 and 1 are kept and 2 to 4 overwritten. The
    // length does not change.
    for (std::size_t i = bytes.size() / 2; i < bytes.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] = static_cast<char>(state >> 24);
    }
}

}  // namespace

FaultRule FaultRule::Parse(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos)
        throw std::invalid_argument(fmt::format("the fault \"{}\" names no request before a colon", text));
    FaultRule rule;
    rule.request = std::string(Trim(text.substr(0, colon)));
    if (rule.request.empty())
        throw std::invalid_argument(fmt::format("the fault \"{}\" names no request before a colon", text));
    std::string_view rest = Trim(text.substr(colon + 1));
    // Rules made in code fire once by default; written ones keep firing unless they end in ",
    // once".
    rule.once = false;
    if (const auto comma = rest.find(','); comma != std::string_view::npos) {
        const auto how = Trim(rest.substr(comma + 1));
        if (how != "once")
            throw std::invalid_argument(fmt::format("the fault \"{}\" ends in \"{}\"", text, how));
        rule.once = true;
        rest = Trim(rest.substr(0, comma));
    }
    if (rest == "drop") {
        rule.kind = FaultKind::Drop;
    } else if (rest == "garble") {
        rule.kind = FaultKind::Garble;
    } else if (rest.starts_with("error ")) {
        // The prefix includes the space, so a bare "error" falls through to the last message
        // below.
        rule.kind = FaultKind::Error;
        rule.code = ReadCode(rest.substr(6), text);
    } else if (rest.starts_with("status ")) {
        rule.kind = FaultKind::Status;
        rule.code = ReadCode(rest.substr(7), text);
        if (!IsHttpStatus(rule.code))
            throw std::invalid_argument(fmt::format("the fault \"{}\" needs an HTTP status", text));
    } else {
        throw std::invalid_argument(
            fmt::format("the fault \"{}\" is none of drop, garble, error N and status N", text));
    }
    return rule;
}

// Gives the form listed by Fired. Parse reads it back except for "replace", which has no written
// form.
std::string FaultRule::ToString() const {
    std::string what;
    switch (kind) {
        case FaultKind::Drop:
            what = "drop";
            break;
        case FaultKind::Garble:
            what = "garble";
            break;
        case FaultKind::Error:
            what = fmt::format("error {}", code);
            break;
        case FaultKind::Status:
            what = fmt::format("status {}", code);
            break;
        case FaultKind::Replace:
            what = "replace";
            break;
    }
    return fmt::format("{}: {}{}", request, what, once ? ", once" : "");
}

bool FaultRule::Matches(std::string_view name) const {
    if (request.ends_with('*'))
        return name.starts_with(std::string_view(request).substr(0, request.size() - 1));
    return name == request;
}

std::string FaultInjection::NameOf(const HttpRequest& request) {
    if (request.path != "/game/client") return request.path;
    try {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(request.body.data());
        const auto body =
            VarnObject::FromByteArray(std::span<const std::uint8_t>(bytes, request.body.size()));
        // A body that can be read but has no "c" also falls back to the path.
        if (auto command = body.GetUtfString("c")) return *command;
    } catch (const std::exception&) {
        // An unreadable body is the endpoint's to refuse; it is known by its path meanwhile.
    }
    return request.path;
}

void FaultInjection::Add(FaultRule rule) {
    const std::lock_guard lock(mutex);
    rules.push_back(std::move(rule));
}

void FaultInjection::Clear() {
    const std::lock_guard lock(mutex);
    rules.clear();
}

// Returns a copy made under the lock, so the caller can read it while requests go on.
std::vector<std::string> FaultInjection::Seen() const {
    const std::lock_guard lock(mutex);
    return seen;
}

std::vector<std::string> FaultInjection::Fired() const {
    const std::lock_guard lock(mutex);
    return fired;
}

HttpAnswer FaultInjection::Apply(const HttpRequest& request, const Serve& serve) {
    const std::string name = NameOf(request);
    std::optional<FaultRule> rule;
    {
        const std::lock_guard lock(mutex);
        seen.push_back(name);
        const auto match =
            std::ranges::find_if(rules, [&](const FaultRule& each) { return each.Matches(name); });
        if (match != rules.end()) {
            // Copied, because erasing a one-time rule ends the element that match points to.
            // Erasing under the same lock lets only one of several simultaneous requests use it.
            rule = *match;
            fired.push_back(match->ToString());
            if (match->once) rules.erase(match);
        }
    }
    // Served outside the lock: a test may add rules while a slow request runs.
    return rule ? Inject(*rule, request, name, serve) : serve(request);
}

HttpAnswer FaultInjection::Inject(const FaultRule& rule, const HttpRequest& request, const std::string& name,
                                  const Serve& serve) const {
    switch (rule.kind) {
        case FaultKind::Drop:
            // The answer is thrown away, but the call is needed for its effects.
            serve(request);
            return HttpAnswer::Unanswered();
        case FaultKind::Garble: {
            auto answer = serve(request);
            Scramble(answer.body);
            return answer;
        }
        case FaultKind::Error:
            // The two differ only when a command could be read from the body; otherwise there is
            // no command to answer and the HTTP form below is used.
            if (request.path == "/game/client" && name != request.path)
                return GameEndpoints::ErrorAnswer(name, static_cast<std::int16_t>(rule.code),
                                                  "The server could not do that just now.");
            [[fallthrough]];
        case FaultKind::Status:
            // "error 12" on "/game/login" gives status 500 with the text "12 injected fault".
            return HttpAnswer::Text(IsHttpStatus(rule.code) ? rule.code : 500,
                                    fmt::format("{} injected fault", rule.code));
        case FaultKind::Replace:
            // A rule without a function leaves the served answer as it is, since calling an empty
            // std::function would throw.
            return rule.replace ? rule.replace(serve(request)) : serve(request);
    }
    return serve(request);
}

}  // namespace corvel::standin

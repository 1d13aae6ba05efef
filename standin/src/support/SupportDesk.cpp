/*
 * Takes support tickets from a web form, checks them, and keeps each accepted one both in memory
 * and as a line of a file. Handle picks out the path and method, Submit parses and checks the
 * form, and one lock covers the file and the list together.
 */
#include "support/SupportDesk.h"

#include <boost/json.hpp>
#include <fstream>

namespace corvel::standin {

namespace {

// Counted in bytes for each field after decoding, so "%20" counts as one; exactly 8192 is still
// accepted.
constexpr std::size_t MAX_FIELD = 8 * 1024;
constexpr const char* FIELDS[] = {"name", "email", "playerName", "playerID", "description"};

HttpAnswer Answer(bool success, std::string_view error = {}) {
    boost::json::object answer{{"success", success}};
    if (!success) answer["error"] = error;
    return HttpAnswer::Json(boost::json::serialize(answer));
}

}  // namespace

// "a=1&&b" gives a = "1" and b = "": empty pairs are skipped, and a key without "=" gets an empty
// value. One pair that cannot be decoded rejects the whole body.
std::optional<SupportDesk::Ticket> ParseForm(std::string_view body) {
    SupportDesk::Ticket fields;
    while (!body.empty()) {
        const auto end = body.find('&');
        const auto pair = body.substr(0, end);
        body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
        if (pair.empty()) continue;
        const auto equals = pair.find('=');
        std::string key, value;
        if (!PercentDecode(pair.substr(0, equals), key, true)) return std::nullopt;
        if (equals != std::string_view::npos && !PercentDecode(pair.substr(equals + 1), value, true))
            return std::nullopt;
        // When a key is repeated the last value wins: "a=1&a=2" gives "2".
        fields.insert_or_assign(std::move(key), std::move(value));
    }
    return fields;
}

SupportDesk::SupportDesk(std::filesystem::path dataFolder)
    : file(std::move(dataFolder) / "support-tickets.jsonl") {}

std::optional<HttpAnswer> SupportDesk::Handle(const HttpRequest& request) {
    // No answer means the request is not for this desk, which differs from refusing it.
    if (request.path != PATH) return std::nullopt;
    if (request.method != "POST") return HttpAnswer::Text(405, "POST only");
    return Submit(request);
}

HttpAnswer SupportDesk::Submit(const HttpRequest& request) {
    auto form = ParseForm(request.body);
    if (!form) return Answer(false, "The form could not be read.");
    Ticket ticket;
    // Only the listed fields are copied; others in the form are dropped. A listed field that is
    // missing is stored as empty, so every ticket has all five keys.
    for (const char* key : FIELDS) {
        const auto found = form->find(key);
        const std::string value = found == form->end() ? std::string() : found->second;
        if (value.size() > MAX_FIELD) return Answer(false, "The ticket is too long.");
        ticket.emplace(key, value);
    }
    for (const char* key : {"name", "email", "description"})
        if (ticket[key].empty()) return Answer(false, std::string("The ticket has no ") + key + ".");
    boost::json::object line;
    for (const auto& [key, value] : ticket) line[key] = value;
    // Held over both the append and the push, so lines of two requests cannot mix and both records
    // keep the same order.
    std::lock_guard guard(lock);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::app) << boost::json::serialize(line) << '\n';
    // Moved from only after the line was built from it. The list starts empty with each
    // SupportDesk; earlier lines in the file are not read back.
    tickets.push_back(std::move(ticket));
    return Answer(true);
}

std::vector<SupportDesk::Ticket> SupportDesk::Tickets() const {
    std::lock_guard guard(lock);
    return tickets;
}

}  // namespace corvel::standin

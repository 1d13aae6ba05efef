/*
 * Keeps the command handlers by name and converts request values to and from JSON and text. The
 * readers turn a failed conversion into a CommandError with BAD_REQUEST, which
 * GameEndpoints::Client sends as a game error in the usual envelope instead of failing the HTTP
 * request.
 */
#include "game/CommandTable.h"

#include <boost/json.hpp>

#include "foundation/binary/VarnObjectExtensions.h"
#include "game/Player.h"

namespace corvel::standin {

// Adding a name a second time replaces its handler.
void CommandTable::Add(std::string name, Handler handler) {
    handlers.insert_or_assign(std::move(name), std::move(handler));
}

// The pointer stays good when other names are added later, because a std::map does not move its
// entries.
const CommandTable::Handler* CommandTable::Find(std::string_view name) const {
    auto it = handlers.find(name);
    return it == handlers.end() ? nullptr : &it->second;
}

void PutJson(VarnObject& object, std::string_view key, const boost::json::value& json) {
    VarnObjectExtensions::PutJsonText(object, key, boost::json::serialize(json));
}

std::optional<boost::json::value> GetJson(const VarnObject& object, std::string_view key) {
    std::optional<std::string> text;
    try {
        text = VarnObjectExtensions::GetJsonText(object, key);
    } catch (const std::exception&) {
        throw CommandError(ErrorCodes::BAD_REQUEST, "\"" + std::string(key) + "\" is not a JSON value.");
    }
    if (!text) return std::nullopt;
    boost::system::error_code error;
    boost::json::parse_options options;
    // Text nested deeper than 64 levels sets the error below, just as malformed text does.
    options.max_depth = 64;
    auto value = boost::json::parse(*text, error, {}, options);
    if (error) throw CommandError(ErrorCodes::BAD_REQUEST, "\"" + std::string(key) + "\" is not JSON.");
    return value;
}

std::string RequireText(const VarnObject& object, std::string_view key) {
    std::optional<std::string> text;
    try {
        text = object.GetUtfString(key);
    } catch (const std::exception&) {
        throw CommandError(ErrorCodes::BAD_REQUEST, "\"" + std::string(key) + "\" must be a text.");
    }
    if (!text || text->empty())
        throw CommandError(ErrorCodes::BAD_REQUEST, "The request lacks \"" + std::string(key) + "\".");
    return *text;
}

}  // namespace corvel::standin

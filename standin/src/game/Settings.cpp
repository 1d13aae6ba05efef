/*
 * Turns a JSON settings file into a Settings value, all or nothing: the first part of the wrong
 * shape throws, so a caller never receives half the grants. A key that is absent leaves its field
 * empty, and keys not looked up here are passed over.
 */
#include "game/Settings.h"

#include <boost/json.hpp>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace corvel::standin {

Settings Settings::FromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the settings file " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    // Passing an error code keeps the parser from throwing its own exception type, so broken text
    // and a valid non-object such as [] end in the same std::runtime_error.
    boost::system::error_code error;
    const auto parsed = boost::json::parse(text.str(), error);
    if (error || !parsed.is_object()) throw std::runtime_error("the settings file is not a JSON object");
    Settings settings;
    const auto& root = parsed.as_object();
    // Leaving the key out is fine, but "developers": null is present without being an array and
    // throws.
    if (const auto* developers = root.if_contains("developers")) {
        if (!developers->is_array()) throw std::runtime_error("\"developers\" must be a list of user names");
        for (const auto& name : developers->as_array()) {
            if (!name.is_string()) throw std::runtime_error("\"developers\" must be a list of user names");
            // The set keeps one copy of a name listed twice, and the match is case-sensitive.
            settings.developers.emplace(name.as_string());
        }
    }
    if (const auto* moderators = root.if_contains("chatModerators")) {
        if (!moderators->is_array())
            throw std::runtime_error("\"chatModerators\" must be a list of user names");
        for (const auto& name : moderators->as_array()) {
            if (!name.is_string())
                throw std::runtime_error("\"chatModerators\" must be a list of user names");
            settings.chatModerators.emplace(name.as_string());
        }
    }
    if (const auto* password = root.if_contains("adminPassword")) {
        if (!password->is_string()) throw std::runtime_error("\"adminPassword\" must be a text");
        settings.adminPassword = std::string(password->as_string());
    }
    return settings;
}

}  // namespace corvel::standin

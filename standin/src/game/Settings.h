#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace corvel::standin {

/// The rights that the person running the stand-in grants. Nothing is granted unless a setting says so:
/// there is no built-in password and no built-in developer.
struct Settings {
    /// User names whose accounts may use the developer commands.
    std::set<std::string, std::less<>> developers;
    /// The administrator password that creating an account needs; empty means accounts cannot be made
    /// through the creation endpoint.
    std::string adminPassword;
    /// User names whose players may mute and unmute others in chat.
    std::set<std::string, std::less<>> chatModerators;

    bool IsDeveloper(std::string_view userName) const { return developers.contains(userName); }

    /// Reads {"developers": [names], "chatModerators": [names], "adminPassword": text} from a JSON file.
    /// Throws std::runtime_error when the file cannot be read or is not of that form.
    static Settings FromFile(const std::filesystem::path& file);
};

}  // namespace corvel::standin

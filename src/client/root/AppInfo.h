#pragma once

#include <string>

#include "client/server/ServerConfig.h"

namespace corvel {

/// The app's configuration, the text resource "Config/app-info": where the content server, the game
/// server's configuration, the web scripts, the company pages and the chat server are, and the community
/// links.
struct AppInfo {
    static constexpr std::string_view RESOURCE = "Config/app-info";

    std::string gameName;
    std::string contentURL;
    std::string phpURL;
    std::string companyURL;
    std::string serverURL;
    ServerConfig chatConfig;
    std::string forumURL;
    std::string discordURL;

    void Describe(engine::Fields& fields);

    std::string TOS_URL() const;
    std::string SUPPORT_URL() const;

    /// Joins like file paths: one "/" between the parts, and an empty first part gives the second alone.
    static std::string Join(std::string_view first, std::string_view second);
};

/// The client's version, shown on the landing page, matched by the version check and given to analytics.
struct BuildInfo {
    static const std::string Version;
    static const std::string BuildNumber;
};

}  // namespace corvel

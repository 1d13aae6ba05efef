/*
 * Ties the configuration's fields to their keys, builds page addresses from the configured bases
 * and turns the build's constants into strings.
 */
#include "client/root/AppInfo.h"

#include "BuildInfo.h"
#include "engine/scene/Fields.h"

namespace corvel {

const std::string BuildInfo::Version = build::VERSION;
const std::string BuildInfo::BuildNumber = std::to_string(build::BUILD_NUMBER);

void AppInfo::Describe(engine::Fields& fields) {
    fields("gameName", gameName);
    fields("contentURL", contentURL);
    fields("phpURL", phpURL);
    fields("companyURL", companyURL);
    fields("serverURL", serverURL);
    fields("chatConfig", chatConfig);
    fields("forumURL", forumURL);
    fields("discordURL", discordURL);
}

std::string AppInfo::Join(std::string_view first, std::string_view second) {
    if (first.empty()) return std::string(second);
    std::string joined(first);
    // Adds the slash only when the first part lacks one: "a" and "a/" joined with "b" both give
    // "a/b".
    if (joined.back() != '/') joined += '/';
    joined += second;
    return joined;
}

std::string AppInfo::TOS_URL() const {
    return Join(companyURL, "terms-of-service");
}
std::string AppInfo::SUPPORT_URL() const {
    return Join(phpURL, "support/support.php");
}

}  // namespace corvel

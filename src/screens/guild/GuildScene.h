#pragma once

#include <functional>

namespace corvel {

/// The way into the guild's own scene, which every other screen takes.
class GuildScene {
public:
    /// Makes sure the guild is known (fetching it behind the loading screen when the last sync is a
    /// minute old), then enters the guild. A player in no guild gets the fallback, or an error box
    /// without one. Until the guild's scene is built, a member is taken home instead.
    static void LoadIfInGuild(std::function<void()> elseCallback);
};

}  // namespace corvel

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Enum.h"

namespace corvel {

/// The platforms the client knows; the numbers travel to the game server.
CORVEL_ENUM(Platform, std::int32_t, None = -1, iOS = 0, Android = 1, Standalone = 2, Facebook = 3,
            Palvane = 4, Armor = 5, Newgrounds = 6, Spindrel = 7, Gameroom = 8, Steam = 9, Local = 10)

/// The platform of this run, set once when the start-up object wakes. It decides how the player is
/// identified; its number travels at log-in ("cli1") and names the entry of the version list.
class PlayerPlatform {
public:
    using Platform = corvel::Platform;

    static Platform Current();
    /// Succeeds only while the held value is None or Local; otherwise throws std::logic_error
    /// "PlayerPlatform already set to: {0}".
    static void SetCurrent(Platform platform);
    /// Sets the platform of the run: Android, unless the command line named another.
    static void Setup();
    /// The platform named on the command line ("--platform"), used by Setup.
    static void SetRequested(std::optional<Platform> platform);
    /// A platform by name or number, ignoring case.
    static std::optional<Platform> Parse(std::string_view text);

    static bool IsMobile();
    static bool IsDesktop();
    static bool IsWeb();
    static bool IsFacebookCompatable() { return IsMobile(); }

    static bool IsMobile(Platform platform) {
        return platform == Platform::iOS || platform == Platform::Android;
    }
    static bool IsDesktop(Platform platform) {
        return platform == Platform::Spindrel || platform == Platform::Gameroom ||
               platform == Platform::Steam;
    }
    static bool IsWeb(Platform platform) {
        return !IsMobile(platform) && !IsDesktop(platform) && platform != Platform::Local;
    }
};

}  // namespace corvel

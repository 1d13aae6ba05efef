#pragma once

#include <cstdint>

namespace corvel {

/// The game server's error codes, as "err01" carries them in an error answer, that screens tell apart.
struct ErrorCode {
    static constexpr std::int16_t NOT_ENOUGH_GOLD = 7;
    static constexpr std::int16_t ALREADY_IN_GUILD = 14;
    static constexpr std::int16_t GUILD_NAME_IN_USE = 15;
    static constexpr std::int16_t GUILD_OUT_OF_SYNC = 16;
    static constexpr std::int16_t FORMATION_LOCKED = 17;
    static constexpr std::int16_t CANNOT_AFFORD_TO_BUY = 18;
    static constexpr std::int16_t OUT_OF_LOGIN_REWARDS = 20;
};

}  // namespace corvel

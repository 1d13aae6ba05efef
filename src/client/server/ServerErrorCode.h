#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvel {

/// Why a game-server request failed in transport, as a number and a text for the player. The number is
/// the HTTP status that the error text begins with; 0 without an error text; -1 when the text does not
/// begin with a number (no connection, a time-out, an answer that could not be read).
struct ServerErrorCode {
    static constexpr std::int32_t UNKOWN = -1;
    static constexpr std::int32_t NONE = 0;
    static constexpr std::int32_t INVALID_AUTHTOKEN = 401;
    static constexpr std::int32_t SERVER_MAINTENANCE = 403;
    static constexpr std::int32_t WRONG_METHOD = 405;
    static constexpr std::int32_t BANNED = 418;
    static constexpr std::int32_t GENERAL_ERROR = 502;
    static constexpr std::int32_t REQUEST_ERROR = 503;

    ServerErrorCode() = default;
    /// The player id, when known, goes into the text of a ban so that support can find the account.
    explicit ServerErrorCode(std::string_view errorText, std::string_view playerID = {});

    static std::int32_t ParseErrorCode(std::string_view text);
    /// True when the text begins with a status number: the server answered, and trying again is useless.
    static bool IsCompletionError(std::string_view text);

    std::int32_t errorCode = NONE;
    std::string errorMessage;
};

}  // namespace corvel

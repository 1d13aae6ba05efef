/*
 * Turns the error text of a failed request into a number and a message for the player. The
 * constructor parses the number first and then picks the message by it, falling back to the raw
 * text for numbers without a message of their own.
 */
#include "client/server/ServerErrorCode.h"

#include <charconv>

#include <fmt/format.h>

namespace corvel {

namespace {

// A fixed set, independent of the locale and defined for negative char values, unlike
// std::isspace.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string MessageFor(std::int32_t code, std::string_view text, std::string_view playerID) {
    switch (code) {
        case ServerErrorCode::NONE:
            return {};
        case ServerErrorCode::INVALID_AUTHTOKEN:
            return "No auth token set!";
        case ServerErrorCode::SERVER_MAINTENANCE:
            return "The server is down for maintenance!";
        case ServerErrorCode::WRONG_METHOD:
            return "Something other then a PUT was called!";
        case ServerErrorCode::BANNED:
            if (playerID.empty()) return "There was an issue logging in!";
            return fmt::format("There was an issue logging in!\nPlease contact suppport (Player ID: {})",
                               playerID);
        case ServerErrorCode::GENERAL_ERROR:
            return "An error occured on the server!";
        case ServerErrorCode::REQUEST_ERROR:
            return "Request couldn't be parsed!";
        default:
            // Also reached for UNKOWN: "404 Not Found" becomes "An error occured! (404 Not
            // Found)".
            return fmt::format("An error occured! ({})", text);
    }
}

}  // namespace

// errorMessage is built from errorCode, so errorCode must stay declared before it in the struct:
// members are initialised in that order.
ServerErrorCode::ServerErrorCode(std::string_view errorText, std::string_view playerID)
    : errorCode(ParseErrorCode(errorText)), errorMessage(MessageFor(errorCode, errorText, playerID)) {}

std::int32_t ServerErrorCode::ParseErrorCode(std::string_view text) {
    if (text.empty()) return NONE;
    // The first piece up to a space, read as a whole number; blanks around it and a sign are allowed.
    std::string_view piece = text.substr(0, text.find(' '));
    while (!piece.empty() && IsBlank(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && IsBlank(piece.back())) piece.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus sign.
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    std::int32_t code = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), code);
    // The whole piece must be a number that fits: "503 Busy" gives 503, while "503x" and
    // "99999999999" give UNKOWN.
    if (piece.empty() || error != std::errc{} || end != piece.data() + piece.size()) return UNKOWN;
    return code;
}

bool ServerErrorCode::IsCompletionError(std::string_view text) {
    const auto code = ParseErrorCode(text);
    return code != NONE && code != UNKOWN;
}

}  // namespace corvel

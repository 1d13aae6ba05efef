#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvel {

/// Base64 with the standard alphabet and padding, as the game server wraps binary answers in JSON.
struct Base64 {
    static std::string Encode(std::span<const std::uint8_t> bytes);
    /// White space is skipped; anything else outside the alphabet, a wrong length or misplaced padding
    /// gives none.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace corvel

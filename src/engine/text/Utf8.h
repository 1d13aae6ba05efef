#pragma once

#include <string>
#include <string_view>

namespace corvel::engine {

/// Shown for every malformed UTF-8 sequence.
inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

/// Appends the characters of UTF-8 text, each bad sequence as U+FFFD.
void DecodeUtf8(std::string_view text, std::u32string& out);
std::u32string DecodeUtf8(std::string_view text);
/// UTF-8 of the characters; one that is no character (a lone surrogate, past U+10FFFF) as U+FFFD.
std::string EncodeUtf8(std::u32string_view characters);

}  // namespace corvel::engine

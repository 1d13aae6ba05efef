#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvel {

/// One code point read from UTF-8 text. A malformed sequence reads as U+FFFD and spans its longest valid
/// beginning (at least one byte), the way Unicode recommends replacing bad input.
struct Utf8CodePoint {
    char32_t value = 0;
    std::size_t length = 0;
    bool valid = false;
};

inline constexpr char32_t REPLACEMENT_CHARACTER = U'\uFFFD';

/// Reads the code point that starts at the byte offset; the offset must be inside the text.
Utf8CodePoint DecodeUtf8(std::string_view text, std::size_t offset);

void AppendUtf8(std::string& out, char32_t codePoint);
bool IsValidUtf8(std::string_view text);
/// The text with every malformed sequence replaced by U+FFFD; valid text comes back unchanged.
std::string SanitizeUtf8(std::string_view text);

/// How many UTF-16 code units the text takes, which is what the servers count as a text's length.
std::size_t Utf16Length(std::string_view text);
/// How many code points (characters as a player sees them, near enough) the text holds.
std::size_t CodePointCount(std::string_view text);

}  // namespace corvel

// Reading UTF-8 text the way the wire format needs it: lengths in UTF-16 code units, and damaged
// sequences replaced rather than refused.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvel {

/// The number of UTF-16 code units the text takes: one per character, two above U+FFFF. Each damaged
/// sequence counts as the one replacement character that it reads as.
std::size_t Utf16Length(std::string_view utf8);

/// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

/// The bytes as well-formed UTF-8: each maximal ill-formed subsequence becomes U+FFFD.
std::string ToValidUtf8(std::string_view bytes);

}  // namespace corvel

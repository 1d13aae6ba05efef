#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text operations on UTF-8 that screens and records share. Malformed bytes count as U+FFFD.
namespace corvel {

/// Without the white space (in the Unicode sense: blanks, tabs, line breaks, no-break spaces) at both ends.
std::string_view Trim(std::string_view text);
/// Splits at every white-space character, keeping the empty pieces between neighbours: "a  b" gives
/// "a", "", "b".
std::vector<std::string> SplitAtWhiteSpace(std::string_view text);

/// Only A-Z and a-z change, so keys and ids compare the same on every device.
std::string AsciiToLower(std::string_view text);
std::string AsciiToUpper(std::string_view text);
/// Full Unicode case mapping, independent of the device's language ("Straße" upper-cases to "STRASSE").
std::string ToLowerInvariant(std::string_view text);
std::string ToUpperInvariant(std::string_view text);

/// Numbers as data files write them, whatever the device's language: a point for decimals, an optional
/// sign, white space around. None for anything else.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

}  // namespace corvel

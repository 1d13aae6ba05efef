/*
 * Trims, splits, case-maps and parses UTF-8 text. Trimming and splitting step through whole code
 * points, so a multi-byte blank is recognised and no character is cut in half. Number parsing
 * trims first and then insists that the rest is one number. Case mapping exists in two forms, one
 * touching ASCII bytes only and one going through the Unicode library.
 */
#include "foundation/util/TextUtil.h"

#include <charconv>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "foundation/util/Utf8.h"

namespace corvel {
namespace {

bool IsWhiteSpace(char32_t codePoint) {
    return u_isUWhiteSpace(UChar32(codePoint));
}

/// The length of the white space that ends the text.
std::size_t TrailingWhiteSpace(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0) {
        std::size_t start = end - 1;
        // Step back over continuation bytes to the start of the last code point (at most three).
        while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        const auto point = DecodeUtf8(text, start);
        // The decoded point must end exactly at end; otherwise the bytes stepped over are not one
        // character and trimming stops. With "a" and a no-break space (61 C2 A0), end goes from 3
        // to 1 and the result is 2.
        if (start + point.length != end || !IsWhiteSpace(point.value)) break;
        end = start;
    }
    return text.size() - end;
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        // std::from_chars takes a minus but no plus, so the plus is removed here. Without the next
        // check "+-5" would then read as -5.
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    Number number{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, number);
    // Stopping short of the end refuses trailing text: "1,5" halts at the comma and gives none. A
    // number out of range fails through ec.
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return number;
}

std::string CaseMapped(std::string_view text, bool upper) {
    // The root locale keeps language rules out, such as the Turkish one that lower-cases "I" to a
    // dotless i.
    auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), std::int32_t(text.size())));
    if (upper)
        unicode.toUpper(icu::Locale::getRoot());
    else
        unicode.toLower(icu::Locale::getRoot());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

}  // namespace

std::string_view Trim(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const auto point = DecodeUtf8(text, start);
        if (!IsWhiteSpace(point.value)) break;
        start += point.length;
    }
    text.remove_prefix(start);
    text.remove_suffix(TrailingWhiteSpace(text));
    return text;
}

std::vector<std::string> SplitAtWhiteSpace(std::string_view text) {
    // Starting with one piece means that n white-space characters give n + 1 pieces: empty text
    // gives one empty piece, and " a" gives "" and "a".
    std::vector<std::string> pieces(1);
    for (std::size_t at = 0; at < text.size();) {
        const auto point = DecodeUtf8(text, at);
        if (IsWhiteSpace(point.value))
            pieces.emplace_back();
        else
            pieces.back().append(text.substr(at, point.length));
        at += point.length;
    }
    return pieces;
}

std::string AsciiToLower(std::string_view text) {
    std::string out(text);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::string AsciiToUpper(std::string_view text) {
    std::string out(text);
    for (auto& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

std::string ToLowerInvariant(std::string_view text) {
    return CaseMapped(text, false);
}

std::string ToUpperInvariant(std::string_view text) {
    return CaseMapped(text, true);
}

std::optional<float> ParseFloat(std::string_view text) {
    return ParseNumber<float>(text);
}

std::optional<double> ParseDouble(std::string_view text) {
    return ParseNumber<double>(text);
}

}  // namespace corvel

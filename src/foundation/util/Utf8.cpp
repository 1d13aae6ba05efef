/*
 * Decodes, encodes, checks and measures UTF-8 text. DecodeUtf8 is the core: the validating,
 * sanitizing and counting functions all step through the text by the length it returns, which is
 * at least 1 even for bad input, so their loops end. They therefore agree on where a malformed
 * sequence stops. IsValidUtf8 adds a fast skip over ASCII runs, and SanitizeUtf8 calls it first so
 * that valid text is copied in one go.
 */
#include "foundation/util/Utf8.h"

#include <cstdint>
#include <cstring>

namespace corvel {
namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

/// How many bytes the text starts with below 0x80, which are valid UTF-8 as they stand.
std::size_t AsciiPrefixLength(std::string_view text) {
    // Eight bytes at a time: nearly every text the game reads is ASCII, and most of it short.
    constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ull;
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        // The copy avoids a misaligned read, since the text may start at any address.
        std::memcpy(&word, text.data() + at, 8);
        // Leaves the offset at the start of this word; the byte loop below then finds the exact
        // place, and also handles a tail shorter than eight bytes.
        if (word & HIGH_BITS) break;
    }
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
    return at;
}

}  // namespace

Utf8CodePoint DecodeUtf8(std::string_view text, std::size_t offset) {
    const auto lead = static_cast<unsigned char>(text[offset]);
    if (lead < 0x80) return {lead, 1, true};

    // The allowed range of the second byte excludes overlong forms, surrogates and values past U+10FFFF.
    std::size_t length = 0;
    // Example: E0 80 80 would be an overlong zero, so after E0 the second byte must be at least
    // A0; ED A0 80 would be the surrogate U+D800, so after ED it may be at most 9F.
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    char32_t value = 0;
    // C0 and C1 fall through to the malformed case, because they could only start overlong forms
    // of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        return {REPLACEMENT_CHARACTER, 1, false};
    }

    std::size_t read = 1;
    for (; read < length; ++read) {
        if (offset + read >= text.size()) break;
        const auto byte = static_cast<unsigned char>(text[offset + read]);
        const bool fits = read == 1 ? byte >= secondLow && byte <= secondHigh : IsContinuation(byte);
        if (!fits) break;
        // Each further byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
        value = (value << 6) | (byte & 0x3F);
    }
    // The byte that did not fit is not consumed: E2 82 41 yields one replacement of length 2, and
    // the 41 is read next as 'A'.
    if (read < length) return {REPLACEMENT_CHARACTER, read, false};
    return {value, length, true};
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    // Surrogates and values past the Unicode range have no valid encoding, so whatever is passed
    // in, the bytes appended are valid UTF-8.
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        codePoint = REPLACEMENT_CHARACTER;
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t at = AsciiPrefixLength(text); at < text.size();) {
        const auto point = DecodeUtf8(text, at);
        if (!point.valid) return false;
        at += point.length;
        at += AsciiPrefixLength(text.substr(at));  // Back to a word at a time over the ASCII that follows.
    }
    return true;
}

std::string SanitizeUtf8(std::string_view text) {
    if (IsValidUtf8(text)) return std::string(text);
    std::string out;
    // The result can outgrow the input, as one bad byte becomes the three bytes of U+FFFD.
    out.reserve(text.size() + 8);
    for (std::size_t at = 0; at < text.size();) {
        const auto point = DecodeUtf8(text, at);
        if (point.valid)
            out.append(text.substr(at, point.length));
        else
            AppendUtf8(out, REPLACEMENT_CHARACTER);
        at += point.length;
    }
    return out;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto point = DecodeUtf8(text, at);
        // A malformed sequence counts as one unit, the same as the U+FFFD that SanitizeUtf8 would
        // put there.
        units += point.value >= 0x10000 ? 2 : 1;
        at += point.length;
    }
    return units;
}

std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) at += DecodeUtf8(text, at).length;
    return count;
}

}  // namespace corvel

#include "foundation/binary/Utf8.h"

#include <cstdint>
#include <cstring>

namespace corvel {
namespace {

constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

/// The length of the well-formed sequence at the start of the text, or, when it is damaged, the
/// negated length of its maximal ill-formed prefix (at least one byte).
int SequenceAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80) return 1;
    int length = 0;
    std::uint8_t low = 0x80;  // the range of the second byte, which rules out overlongs and surrogates
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return -1;
    }
    int taken = 1;
    for (; taken < length; ++taken) {
        if (at + taken >= text.size()) return -taken;
        const std::uint8_t next = byte(at + taken);
        if (next < low || next > high) return -taken;
        low = 0x80;
        high = 0xBF;
    }
    return length;
}

/// Skips the leading run of ASCII, which is most of what the game sends, eight bytes at a time.
std::size_t AsciiPrefix(std::string_view text) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if (word & 0x8080808080808080u) break;
    }
    while (i < text.size() && static_cast<std::uint8_t>(text[i]) < 0x80) ++i;
    return i;
}

}  // namespace

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t i = AsciiPrefix(utf8);
    std::size_t units = i;
    while (i < utf8.size()) {
        const int length = SequenceAt(utf8, i);
        units += length == 4 ? 2 : 1;
        i += static_cast<std::size_t>(length < 0 ? -length : length);
    }
    return units;
}

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t i = AsciiPrefix(bytes); i < bytes.size();) {
        const int length = SequenceAt(bytes, i);
        if (length < 0) return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

std::string ToValidUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    std::size_t cleanFrom = 0;
    while (i < bytes.size()) {
        const int length = SequenceAt(bytes, i);
        if (length > 0) {
            i += static_cast<std::size_t>(length);
            continue;
        }
        text.append(bytes.substr(cleanFrom, i - cleanFrom));
        text.append(REPLACEMENT);
        i += static_cast<std::size_t>(-length);
        cleanFrom = i;
    }
    text.append(bytes.substr(cleanFrom));
    return text;
}

}  // namespace corvel

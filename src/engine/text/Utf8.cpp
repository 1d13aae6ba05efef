/*
 * Converts between UTF-8 bytes and whole characters, putting U+FFFD for what has no valid form.
 * Decoding appends to the caller's string without clearing it, and moves on by one byte after a
 * bad sequence; encoding checks each character before choosing its length.
 */
#include "engine/text/Utf8.h"

namespace corvel::engine {

void DecodeUtf8(std::string_view text, std::u32string& out) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xe  ? 3
                     : (lead >> 3) == 0x1e ? 4
                                           : 0;
        if (length == 0 || at + length > text.size()) {
            out.push_back(REPLACEMENT_CHARACTER);
            ++at;
            continue;
        }
        // The mask keeps the lead's own bits: 0x1f, 0x0f and 0x07 for lengths 2, 3 and 4. The
        // bytes e2 82 ac give 0x2, then 0x82, then 0x20ac.
        char32_t value = length == 1 ? lead : lead & (0x7f >> length);
        bool valid = true;
        for (int i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next >> 6) != 0x2) {
                valid = false;
                break;
            }
            value = (value << 6) | (next & 0x3f);
        }
        // The smallest value for each length, which refuses overlong forms: c0 80 decodes to 0,
        // below 0x80, and gives two U+FFFD, one for each byte.
        static constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || value < SMALLEST[length] || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) {
            out.push_back(REPLACEMENT_CHARACTER);
            // Only the lead is skipped, so e2 41 42 still shows the letters A and B after the
            // U+FFFD.
            ++at;
            continue;
        }
        out.push_back(value);
        at += std::size_t(length);
    }
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    DecodeUtf8(text, out);
    return out;
}

std::string EncodeUtf8(std::u32string_view characters) {
    std::string out;
    for (char32_t c : characters) {
        // Replaced before the length is chosen, so a lone surrogate becomes the three bytes ef bf
        // bd.
        if (c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) c = REPLACEMENT_CHARACTER;
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xc0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3f)));
        } else if (c < 0x10000) {
            out.push_back(char(0xe0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(char(0x80 | (c & 0x3f)));
        } else {
            out.push_back(char(0xf0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3f)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(char(0x80 | (c & 0x3f)));
        }
    }
    return out;
}

}  // namespace corvel::engine

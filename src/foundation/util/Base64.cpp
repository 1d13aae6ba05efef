#include "foundation/util/Base64.h"

#include <array>

namespace corvel {
namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeValues() {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(ALPHABET[i])] = std::int8_t(i);
    return values;
}

constexpr auto VALUES = MakeValues();

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group =
            std::uint32_t(bytes[i]) << 16 | std::uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) text.push_back(ALPHABET[(group >> shift) & 0x3F]);
    }
    if (const auto left = bytes.size() - i; left > 0) {
        std::uint32_t group = std::uint32_t(bytes[i]) << 16;
        if (left == 2) group |= std::uint32_t(bytes[i + 1]) << 8;
        text.push_back(ALPHABET[(group >> 18) & 0x3F]);
        text.push_back(ALPHABET[(group >> 12) & 0x3F]);
        text.push_back(left == 2 ? ALPHABET[(group >> 6) & 0x3F] : '=');
        text.push_back('=');
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int count = 0;    // Symbols in the group so far.
    int padding = 0;  // '=' seen; only white space and more '=' may follow the first.
    for (const char c : text) {
        if (IsSpace(c)) continue;
        if (c == '=') {
            if (count < 2 || count + padding >= 4) return std::nullopt;
            ++padding;
            continue;
        }
        const auto value = VALUES[static_cast<unsigned char>(c)];
        if (value < 0 || padding > 0) return std::nullopt;
        group = group << 6 | std::uint32_t(value);
        if (++count == 4) {
            bytes.push_back(std::uint8_t(group >> 16));
            bytes.push_back(std::uint8_t(group >> 8));
            bytes.push_back(std::uint8_t(group));
            group = 0;
            count = 0;
        }
    }
    if (count == 0 && padding == 0) return bytes;
    if (count + padding != 4) return std::nullopt;
    if (count == 2) {
        bytes.push_back(std::uint8_t(group >> 4));
    } else {
        bytes.push_back(std::uint8_t(group >> 10));
        bytes.push_back(std::uint8_t(group >> 2));
    }
    return bytes;
}

}  // namespace corvel

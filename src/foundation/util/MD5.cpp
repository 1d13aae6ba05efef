/*
 * Computes the MD5 digest of a text and writes it as hexadecimal digits. MD5Sum feeds the bytes to
 * Add, which passes full 64-byte blocks to Compress and keeps the remainder in a buffer. Finish
 * sends the padding through the same Add and reads the digest out of the state. Because Finish
 * changes that state, an Md5 object serves one digest.
 */
#include "foundation/util/MD5.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace corvel {

namespace {

/// MD5 as its standard defines it, written here so that the program needs no cryptographic library for
/// it: that library and what it brings are loaded only for a secure address.
class Md5 {
public:
    void Add(const std::uint8_t* data, std::size_t size) {
        length += size;
        if (filled > 0) {
            // Tops up a partly filled block first, since its bytes come before the new ones.
            const auto taken = std::min(size, block.size() - filled);
            std::memcpy(block.data() + filled, data, taken);
            filled += taken;
            data += taken;
            size -= taken;
            if (filled < block.size()) return;
            Compress(block.data());
            filled = 0;
        }
        // Full blocks are read straight from the caller's memory; only the remainder, under 64
        // bytes, is copied.
        for (; size >= block.size(); data += block.size(), size -= block.size()) Compress(data);
        if (size > 0) std::memcpy(block.data(), data, size);
        filled = size;
    }

    std::array<std::uint8_t, 16> Finish() {
        // Taken before the padding, because Add counts padding bytes into length as well.
        const std::uint64_t bits = length * 8;
        const std::uint8_t one = 0x80;
        Add(&one, 1);
        // Stopping at 56 leaves eight bytes for the bit count, which then completes the block. A
        // 3-byte text stands at 4 after the marker and gets 52 zeros; a 60-byte text stands at 61,
        // so 3 zeros finish that block and 56 go into the next.
        const std::uint8_t zero = 0;
        while (filled != 56) Add(&zero, 1);
        std::array<std::uint8_t, 8> tail;
        for (std::size_t i = 0; i < 8; ++i) tail[i] = std::uint8_t(bits >> (8 * i));
        Add(tail.data(), tail.size());
        std::array<std::uint8_t, 16> made;
        for (std::size_t i = 0; i < 16; ++i) made[i] = std::uint8_t(state[i / 4] >> (8 * (i % 4)));
        return made;
    }

private:
    static constexpr std::array<std::uint32_t, 64> SINE = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
    // Four amounts per round of 16 steps, used in turn: step 18 is in the second round and takes
    // index 4 + 2, a rotation by 14.
    static constexpr std::array<int, 16> SHIFT = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

    // Reads exactly 64 bytes. Words are put together by shifts, so the result depends on neither
    // the machine's byte order nor the alignment of data.
    void Compress(const std::uint8_t* data) {
        std::array<std::uint32_t, 16> m;
        for (std::size_t i = 0; i < 16; ++i)
            m[i] = std::uint32_t(data[4 * i]) | std::uint32_t(data[4 * i + 1]) << 8 |
                   std::uint32_t(data[4 * i + 2]) << 16 | std::uint32_t(data[4 * i + 3]) << 24;
        auto [a, b, c, d] = state;
        for (std::size_t i = 0; i < 64; ++i) {
            std::uint32_t f = 0;
            std::size_t g = 0;
            switch (i / 16) {
                case 0:
                    f = (b & c) | (~b & d);
                    g = i;
                    break;
                case 1:
                    f = (d & b) | (~d & c);
                    g = (5 * i + 1) % 16;
                    break;
                case 2:
                    f = b ^ c ^ d;
                    g = (3 * i + 5) % 16;
                    break;
                default:
                    f = c ^ (b | ~d);
                    g = (7 * i) % 16;
                    break;
            }
            // Must be computed before the registers move along, as it needs the old a, b, c and d;
            // b is copied to c before it takes the sum.
            const auto rotated = std::rotl(a + f + SINE[i] + m[g], SHIFT[(i / 16) * 4 + i % 4]);
            a = d;
            d = c;
            c = b;
            b += rotated;
        }
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
    }

    std::array<std::uint32_t, 4> state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    std::array<std::uint8_t, 64> block{};
    // Bytes waiting in block; below 64 whenever Add returns.
    std::size_t filled = 0;
    std::uint64_t length = 0;
};

}  // namespace

std::string MD5::MD5Sum(std::string_view text) {
    Md5 md5;
    md5.Add(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const auto digest = md5.Finish();
    static constexpr char HEX[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    // The high half of a byte is written first, so 0xd4 becomes d4.
    for (const auto byte : digest) {
        hex.push_back(HEX[byte >> 4]);
        hex.push_back(HEX[byte & 0x0F]);
    }
    return hex;
}

}  // namespace corvel

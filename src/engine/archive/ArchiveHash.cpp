/*
 * Computes SHA-256 over data that arrives in pieces and turns the result into hex text and back.
 * ArchiveHasher passes each piece to its Digest, which compresses full 64-byte blocks into the
 * state and keeps the remainder for the next call. Finish pads and closes the message through that
 * same path, so a hasher serves for one message and takes no more pieces afterwards.
 * ArchiveHash::Of wraps these steps for contents already in memory.
 */
#include "engine/archive/ArchiveHash.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace corvel::engine {
namespace {

// Gives 0 to 15 for a digit of either case and -1 for any other character, which Parse takes as a
// refusal.
int HexValue(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

}  // namespace

ArchiveHash ArchiveHash::Of(std::span<const std::uint8_t> contents) {
    ArchiveHasher hasher;
    hasher.Add(contents);
    return hasher.Finish();
}

/// SHA-256 as the standard defines it, written here so that the program needs no cryptographic library
/// for its own digests: that library and what it brings are loaded only for a secure address.
struct ArchiveHasher::Digest {
    static constexpr std::array<std::uint32_t, 64> ROUND = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

    std::array<std::uint32_t, 8> state = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    // Holds the start of an unfinished block. Between calls filled is below 64, because a full
    // block is compressed at once.
    std::array<std::uint8_t, 64> block{};
    std::size_t filled = 0;
    std::uint64_t length = 0;

    void Compress(const std::uint8_t* data) {
        std::array<std::uint32_t, 64> w;
        for (std::size_t i = 0; i < 16; ++i)
            w[i] = std::uint32_t(data[4 * i]) << 24 | std::uint32_t(data[4 * i + 1]) << 16 |
                   std::uint32_t(data[4 * i + 2]) << 8 | std::uint32_t(data[4 * i + 3]);
        // Stretches the 16 words of the block to 64; each new word depends on earlier ones, so
        // they are made in rising order.
        for (std::size_t i = 16; i < 64; ++i) {
            const auto s0 = std::rotr(w[i - 15], 7) ^ std::rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const auto s1 = std::rotr(w[i - 2], 17) ^ std::rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        // Works on a copy, because the old state is added to the result at the end.
        auto [a, b, c, d, e, f, g, h] = state;
        for (std::size_t i = 0; i < 64; ++i) {
            const auto t1 = h + (std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25)) +
                            ((e & f) ^ (~e & g)) + ROUND[i] + w[i];
            const auto t2 =
                (std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            // The order matters: each variable takes its neighbour's value before that neighbour
            // is overwritten.
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        const std::array<std::uint32_t, 8> add = {a, b, c, d, e, f, g, h};
        for (std::size_t i = 0; i < 8; ++i) state[i] += add[i];
    }

    void Add(const std::uint8_t* data, std::size_t size) {
        length += size;
        // An unfinished block is completed first. With 60 bytes waiting and 100 arriving, 4
        // complete it, 64 are compressed straight from the input and 32 are kept.
        if (filled > 0) {
            const auto taken = std::min(size, block.size() - filled);
            std::memcpy(block.data() + filled, data, taken);
            filled += taken;
            data += taken;
            size -= taken;
            if (filled < block.size()) return;
            Compress(block.data());
            filled = 0;
        }
        for (; size >= block.size(); data += block.size(), size -= block.size()) Compress(data);
        if (size > 0) std::memcpy(block.data(), data, size);
        filled = size;
    }

    std::array<std::uint8_t, 32> Finish() {
        // Taken before the padding, since Add counts the padding bytes in length as well.
        const std::uint64_t bits = length * 8;
        const std::uint8_t one = 0x80;
        Add(&one, 1);
        // Zeros run up to byte 56, leaving 8 for the length. After 3 bytes of message and the 0x80
        // that takes 52 zeros; after 59 it takes 4 to finish the block and 56 in the next.
        const std::uint8_t zero = 0;
        while (filled != 56) Add(&zero, 1);
        std::array<std::uint8_t, 8> tail;
        for (std::size_t i = 0; i < 8; ++i) tail[i] = std::uint8_t(bits >> (56 - 8 * i));
        // These 8 bytes, highest first, fill the block to 64, so Add compresses it and the state
        // is final.
        Add(tail.data(), tail.size());
        std::array<std::uint8_t, 32> made;
        for (std::size_t i = 0; i < 32; ++i) made[i] = std::uint8_t(state[i / 4] >> (24 - 8 * (i % 4)));
        return made;
    }
};

ArchiveHasher::ArchiveHasher() : digest(std::make_unique<Digest>()) {}

ArchiveHasher::~ArchiveHasher() = default;

void ArchiveHasher::Add(std::span<const std::uint8_t> piece) {
    // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!piece.empty()) digest->Add(piece.data(), piece.size());
}

ArchiveHash ArchiveHasher::Finish() {
    const auto made = digest->Finish();
    ArchiveHash hash;
    // Copies as many leading digest bytes as an ArchiveHash holds.
    std::copy_n(made.begin(), hash.bytes.size(), hash.bytes.begin());
    return hash;
}

std::optional<ArchiveHash> ArchiveHash::Parse(std::string_view hex) {
    ArchiveHash hash;
    // The text must have exactly two digits for each byte, so the loop below stays within it.
    if (hex.size() != 2 * hash.bytes.size()) return std::nullopt;
    for (std::size_t i = 0; i < hash.bytes.size(); ++i) {
        const int high = HexValue(hex[2 * i]);
        const int low = HexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // The first digit is the high half: "a7" gives 10 * 16 + 7 = 167.
        hash.bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return hash;
}

// Writes lower case, high half first, so Parse reads the text back to the same hash.
std::string ArchiveHash::ToString() const {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex;
    for (const auto byte : bytes) {
        hex += DIGITS[byte >> 4];
        hex += DIGITS[byte & 15];
    }
    return hex;
}

}  // namespace corvel::engine

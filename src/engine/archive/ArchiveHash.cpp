#include "engine/archive/ArchiveHash.h"

// The digest's own functions rather than the EVP interface, whose first call starts the library's
// configuration and providers: 2 MiB that a game on the loopback address needs for nothing else, since TLS
// is started only for a secure address.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <algorithm>
#include <stdexcept>

namespace corvel::engine {
namespace {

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

struct ArchiveHasher::Digest {
    SHA256_CTX context;
};

ArchiveHasher::ArchiveHasher() : digest(std::make_unique<Digest>()) {
    if (SHA256_Init(&digest->context) != 1) throw std::runtime_error("SHA-256 is not available");
}

ArchiveHasher::~ArchiveHasher() = default;

void ArchiveHasher::Add(std::span<const std::uint8_t> piece) {
    if (SHA256_Update(&digest->context, piece.data(), piece.size()) != 1)
        throw std::runtime_error("SHA-256 failed");
}

ArchiveHash ArchiveHasher::Finish() {
    unsigned char made[SHA256_DIGEST_LENGTH];
    if (SHA256_Final(made, &digest->context) != 1) throw std::runtime_error("SHA-256 failed");
    ArchiveHash hash;
    std::copy_n(made, hash.bytes.size(), hash.bytes.begin());
    return hash;
}

std::optional<ArchiveHash> ArchiveHash::Parse(std::string_view hex) {
    ArchiveHash hash;
    if (hex.size() != 2 * hash.bytes.size()) return std::nullopt;
    for (std::size_t i = 0; i < hash.bytes.size(); ++i) {
        const int high = HexValue(hex[2 * i]);
        const int low = HexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        hash.bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return hash;
}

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

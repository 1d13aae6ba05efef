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
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256_CTX context;
    if (SHA256_Init(&context) != 1 || SHA256_Update(&context, contents.data(), contents.size()) != 1 ||
        SHA256_Final(digest, &context) != 1)
        throw std::runtime_error("SHA-256 is not available");
    ArchiveHash hash;
    std::copy_n(digest, hash.bytes.size(), hash.bytes.begin());
    return hash;
}

struct ArchiveHasher::Digest {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    ~Digest() { EVP_MD_CTX_free(context); }
};

ArchiveHasher::ArchiveHasher() : digest(std::make_unique<Digest>()) {
    if (!digest->context || EVP_DigestInit_ex(digest->context, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available");
}

ArchiveHasher::~ArchiveHasher() = default;

void ArchiveHasher::Add(std::span<const std::uint8_t> piece) {
    if (EVP_DigestUpdate(digest->context, piece.data(), piece.size()) != 1)
        throw std::runtime_error("SHA-256 failed");
}

ArchiveHash ArchiveHasher::Finish() {
    unsigned char made[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(digest->context, made, &length) != 1) throw std::runtime_error("SHA-256 failed");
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

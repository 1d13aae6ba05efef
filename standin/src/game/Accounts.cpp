/*
 * Makes random hexadecimal text and salted PBKDF2 hashes, and checks a password digest against a
 * stored hash. HashDigest writes the scheme, iteration count, salt and hash into one text;
 * DigestMatches takes it apart and repeats the derivation with the count and salt found there.
 * Both feed the salt to Stretch as its hexadecimal characters, not as decoded bytes, and must go
 * on doing so alike.
 */
#include "game/Accounts.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace corvel::standin::Accounts {

namespace {

// Changing this affects only hashes made from then on, as each stored text carries its own count.
constexpr int ITERATIONS = 20000;
constexpr std::size_t HASH_BYTES = 32;

std::string Hex(const unsigned char* bytes, std::size_t count) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text.push_back(DIGITS[bytes[i] >> 4]);
        text.push_back(DIGITS[bytes[i] & 15]);
    }
    return text;
}

std::string Stretch(std::string_view digest, std::string_view salt, int iterations) {
    unsigned char hash[HASH_BYTES];
    if (PKCS5_PBKDF2_HMAC(digest.data(), static_cast<int>(digest.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), HASH_BYTES, hash) != 1)
        throw std::runtime_error("cannot hash a password digest");
    return Hex(hash, HASH_BYTES);
}

}  // namespace

std::string RandomHex(std::size_t bytes) {
    std::vector<unsigned char> random(bytes);
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1)
        throw std::runtime_error("the system has no random bytes to give");
    return Hex(random.data(), random.size());
}

std::string HashDigest(std::string_view digest) {
    const auto salt = RandomHex(16);
    return "pbkdf2-sha256$" + std::to_string(ITERATIONS) + "$" + salt + "$" +
           Stretch(digest, salt, ITERATIONS);
}

bool DigestMatches(std::string_view digest, std::string_view stored) {
    constexpr std::string_view SCHEME = "pbkdf2-sha256$";
    if (!stored.starts_with(SCHEME)) return false;
    auto rest = stored.substr(SCHEME.size());
    const auto first = rest.find('$');
    // Without a first separator the search stays at npos, since npos + 1 would wrap to 0. In
    // "20000$ab$cd" first is 5 and second is 8, so the salt is the 2 characters from 6.
    const auto second = rest.find('$', first == std::string_view::npos ? first : first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos) return false;
    int iterations = 0;
    for (char c : rest.substr(0, first)) {
        // Tested before the digit is added, so the count ends at 100,000,009 at most and cannot
        // overflow an int.
        if (c < '0' || c > '9' || iterations > 10'000'000) return false;
        iterations = iterations * 10 + (c - '0');
    }
    if (iterations < 1) return false;
    const auto salt = rest.substr(first + 1, second - first - 1);
    return SameSecret(Stretch(digest, salt, iterations), rest.substr(second + 1));
}

bool SameSecret(std::string_view a, std::string_view b) {
    // Two empty texts match, so a caller for whom empty means no secret must test for that first.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool IsAcceptableUserName(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace corvel::standin::Accounts

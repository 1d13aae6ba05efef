#include "foundation/util/MD5.h"

#include <stdexcept>

// The digest's own functions rather than the EVP interface, whose first call starts the library's
// configuration and providers (2 MiB), which the game otherwise starts only for a secure address.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>

namespace corvel {

std::string MD5::MD5Sum(std::string_view text) {
    unsigned char digest[MD5_DIGEST_LENGTH];
    constexpr unsigned int size = MD5_DIGEST_LENGTH;
    MD5_CTX context;
    if (MD5_Init(&context) != 1 || MD5_Update(&context, text.data(), text.size()) != 1 ||
        MD5_Final(digest, &context) != 1)
        throw std::runtime_error("the MD5 digest is not available");
    static constexpr char HEX[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        hex.push_back(HEX[digest[i] >> 4]);
        hex.push_back(HEX[digest[i] & 0x0F]);
    }
    return hex;
}

}  // namespace corvel

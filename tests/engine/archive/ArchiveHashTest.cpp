/*
 * Compares the hashes of known texts with the first 32 hex digits, or 16 bytes, of their SHA-256
 * digests.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "engine/archive/ArchiveHash.h"

namespace corvel::engine {
namespace {

TEST(ArchiveHash, IsTheFirstHalfOfTheSha256OfTheFile) {
    const struct {
        std::string_view contents;
        const char* hash;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb924"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "248d6a61d20638b8e5c026930c3e6039"}};
    for (const auto& [contents, hash] : cases) {
        // The hash takes bytes and a length, so the text is viewed as unsigned bytes without a
        // copy.
        const auto bytes = reinterpret_cast<const std::uint8_t*>(contents.data());
        EXPECT_EQ(ArchiveHash::Of({bytes, contents.size()}).ToString(), hash) << contents;
    }
}

}  // namespace
}  // namespace corvel::engine

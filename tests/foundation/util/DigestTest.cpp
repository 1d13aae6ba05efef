/*
 * Checks MD5 digests and Base64 text against known pairs of input and output. Base64 is run in
 * both directions, and malformed text must give no value instead of part of the bytes.
 */
#include <gtest/gtest.h>

#include "foundation/util/Base64.h"
#include "foundation/util/MD5.h"

namespace corvel {
namespace {

TEST(MD5, GivesTheReferenceDigestsInLowerCase) {
    // The 80 digits exceed MD5's 64-byte block, so that case needs a second round of input. The
    // last text is hashed as its two UTF-8 bytes.
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {"\xC3\xA9", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},
    };
    for (const auto& [text, digest] : cases) EXPECT_EQ(MD5::MD5Sum(text), digest) << text;
}

TEST(Base64, RoundTripsWithPaddingAndRefusesMalformedText) {
    // The explicit length 3 keeps the leading zero byte, which would otherwise end the literal.
    const struct {
        std::string bytes;
        const char* text;
    } cases[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
                 {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\x00\xff\xfe", 3), "AP/+"}};
    for (const auto& [bytes, text] : cases) {
        const std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());
        EXPECT_EQ(Base64::Encode(raw), text);
        EXPECT_EQ(Base64::Decode(text), raw) << text;
    }
    // Line breaks inside the text are skipped.
    EXPECT_EQ(Base64::Decode("Zm9v\r\nYg=="), (std::vector<std::uint8_t>{'f', 'o', 'o', 'b'}));
    // These have missing or excess padding, a foreign character, data after the padding, padding
    // in front, or a lone last character, which holds just six bits.
    for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v!", "Zg==Zg==", "=Zg=", "Zm9vY"})
        EXPECT_EQ(Base64::Decode(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace corvel

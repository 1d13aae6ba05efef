#include <gtest/gtest.h>

#include "engine/platform/Url.h"

namespace corvel::engine {
namespace {

TEST(Url, PercentEncodesAllButTheUnreservedCharacters) {
    const struct {
        std::string_view text;
        const char* encoded;
    } cases[] = {{"plain-Name_1.2~", "plain-Name_1.2~"},
                 {"a b/c?d=e&f#g", "a%20b%2Fc%3Fd%3De%26f%23g"},
                 {"..", ".."},
                 {"ü", "%C3%BC"},
                 {std::string_view("\0\r\n", 3), "%00%0D%0A"},
                 {"", ""}};
    for (const auto& [text, encoded] : cases) EXPECT_EQ(PercentEncode(text), encoded) << text;
}

TEST(Url, AcceptsOnlyWholeHttpAndHttpsAddresses) {
    const struct {
        std::string_view url;
        bool accepted;
    } cases[] = {{"http://127.0.0.1:8080/game/login", true},
                 {"https://example.org", true},
                 {"HTTPS://Example.org/Path?q=1", true},
                 {"https://", false},
                 {"https:///path", false},
                 {"http://:80/", false},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"ftp://example.org/", false},
                 {"example.org", false},
                 {"https://example.org/a b", false},
                 {"https://example.org/\r\nX: 1", false},
                 {std::string_view("https://example.org/\0", 21), false}};
    for (const auto& [url, accepted] : cases) EXPECT_EQ(IsHttpUrl(url), accepted) << url;
}

TEST(Url, HeaderValuesMayHoldTabsButNoOtherControlCharacter) {
    EXPECT_TRUE(IsValidHeaderValue("Basic, abc\tdef"));
    EXPECT_TRUE(IsValidHeaderValue(""));
    EXPECT_FALSE(IsValidHeaderValue("a\r\nSet-Cookie: x"));
    EXPECT_FALSE(IsValidHeaderValue("a\nb"));
    EXPECT_FALSE(IsValidHeaderValue(std::string_view("a\0b", 3)));
    EXPECT_FALSE(IsValidHeaderValue("a\x7f"));
    EXPECT_TRUE(IsValidHeaderName("Content-Type"));
    EXPECT_FALSE(IsValidHeaderName("Content Type"));
    EXPECT_FALSE(IsValidHeaderName("X:Y"));
    EXPECT_FALSE(IsValidHeaderName(""));
}

}  // namespace
}  // namespace corvel::engine

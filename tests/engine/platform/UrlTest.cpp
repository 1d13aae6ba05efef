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

TEST(Url, TakesAddressesApartIntoWhatARequestNeeds) {
    const struct {
        std::string_view url;
        bool secure;
        const char* host;
        int port;
        const char* target;
        const char* userInfo;
        const char* authority;
    } cases[] = {
        {"http://127.0.0.1:8080/game/login", false, "127.0.0.1", 8080, "/game/login", "", "127.0.0.1:8080"},
        {"HTTPS://Example.ORG", true, "example.org", 443, "/", "", "example.org"},
        {"https://example.org:443?q=1#part", true, "example.org", 443, "/?q=1", "", "example.org"},
        {"http://[::1]:81/a", false, "::1", 81, "/a", "", "[::1]:81"},
        {"http://user:p%40ss@host/x", false, "host", 80, "/x", "user:p%40ss", "host"},
        {"http://host/caf\xc3\xa9?n=\xc3\xa9", false, "host", 80, "/caf%C3%A9?n=%C3%A9", "", "host"},
    };
    for (const auto& [url, secure, host, port, target, userInfo, authority] : cases) {
        const auto address = ParseHttpAddress(url);
        ASSERT_TRUE(address) << url;
        EXPECT_EQ(address->secure, secure) << url;
        EXPECT_EQ(address->host, host) << url;
        EXPECT_EQ(address->port, port) << url;
        EXPECT_EQ(address->target, target) << url;
        EXPECT_EQ(address->userInfo, userInfo) << url;
        EXPECT_EQ(address->Authority(), authority) << url;
    }
    for (const char* url :
         {"http://host:0/", "http://host:65536/", "http://host:8o/", "http://[::1/", "http://[::1]x/",
          "http://ho%73t/", "http://a:1:2/", "ftp://host/", "http://:80/"})
        EXPECT_FALSE(ParseHttpAddress(url)) << url;
    EXPECT_EQ(ParseHttpAddress("https://A.example:8443/")->Origin(), "https://a.example:8443");
    EXPECT_EQ(ParseHttpAddress("http://a.example/")->Origin(), "http://a.example:80");
}

TEST(Url, ReadsARedirectsLocationAgainstTheAddressThatAnswered) {
    // The examples of the standard for references, on its own base, and what servers write.
    const std::string_view base = "http://a/b/c/d;p?q";
    const struct {
        std::string_view reference;
        const char* resolved;
    } cases[] = {{"g", "http://a/b/c/g"},
                 {"./g", "http://a/b/c/g"},
                 {"g/", "http://a/b/c/g/"},
                 {"/g", "http://a/g"},
                 {"//g", "http://g"},
                 {"?y", "http://a/b/c/d;p?y"},
                 {"g?y#s", "http://a/b/c/g?y"},
                 {"", "http://a/b/c/d;p?q"},
                 {".", "http://a/b/c/"},
                 {"..", "http://a/b/"},
                 {"../g", "http://a/b/g"},
                 {"../../../g", "http://a/g"},
                 {"/./g", "http://a/g"},
                 {"g;x=1/../y", "http://a/b/c/y"},
                 {"https://other.example:8443/x/../y?z", "https://other.example:8443/y?z"},
                 {"ftp://a/file", "ftp://a/file"},
                 {"/a b/\xc3\xa9", "http://a/a%20b/%C3%A9"}};
    for (const auto& [reference, resolved] : cases)
        EXPECT_EQ(ResolveReference(base, reference), resolved) << reference;
    EXPECT_EQ(ResolveReference(base, "/x\r\nSet-Cookie: y"), "");
    EXPECT_EQ(ResolveReference("http://host", "next"), "http://host/next");
}

TEST(Url, WritesBasicCredentialsFromAnAddresssUserPart) {
    EXPECT_EQ(BasicCredentials("Aladdin:open%20sesame"), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
    EXPECT_EQ(BasicCredentials("a"), "Basic YQ==");
    EXPECT_EQ(BasicCredentials("ab:%zz"), "Basic YWI6JXp6");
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

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/platform/HttpProxy.h"

namespace corvel::engine {
namespace {

using Environment = std::map<std::string, std::string>;

ProxyChoice Choose(const std::string& url, const Environment& environment) {
    return ChooseProxy(*ParseHttpAddress(url), [&](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    });
}

TEST(HttpProxy, TakesTheVariableOfTheAddresssSchemeAndTheCommonOneAfterIt) {
    const struct {
        const char* url;
        Environment environment;
        const char* proxy;  // "host:port", or empty for none.
    } cases[] = {
        {"http://game.example/", {{"http_proxy", "http://proxy.example:3128"}}, "proxy.example:3128"},
        {"http://game.example/", {{"HTTP_PROXY", "proxy.example:3128"}}, ""},
        {"http://game.example/", {{"http_proxy", "proxy.example"}}, "proxy.example:1080"},
        {"http://game.example/", {{"https_proxy", "proxy.example:3128"}}, ""},
        {"https://game.example/", {{"HTTPS_PROXY", "proxy.example:3128"}}, "proxy.example:3128"},
        {"https://game.example/", {{"https_proxy", "a:1"}, {"HTTPS_PROXY", "b:2"}}, "a:1"},
        {"https://game.example/", {{"all_proxy", "any.example:8080"}}, "any.example:8080"},
        {"http://game.example/", {{"ALL_PROXY", "HTTP://Any.Example:8080/"}}, "any.example:8080"},
        {"http://game.example/", {{"http_proxy", ""}, {"all_proxy", "any.example:8080"}}, "any.example:8080"},
        {"http://game.example/", {{"http_proxy", "[::1]:3128"}}, "[::1]:3128"},
        {"http://game.example/", {}, ""},
    };
    for (const auto& [url, environment, proxy] : cases) {
        const auto choice = Choose(url, environment);
        EXPECT_TRUE(choice.refusal.empty()) << url << ": " << choice.refusal;
        EXPECT_EQ(choice.proxy ? choice.proxy->Authority() : "", proxy) << url;
    }
}

TEST(HttpProxy, ReachesStraightWhatTheExemptionsCover) {
    const struct {
        const char* url;
        const char* exempt;
        bool straight;
    } cases[] = {
        {"http://game.example/", "*", true},
        {"http://game.example/", "game.example", true},
        {"http://GAME.example./", "game.example", true},
        {"http://www.game.example/", "game.example", true},
        {"http://www.game.example/", ".game.example", true},
        {"http://notgame.example/", "game.example", false},
        {"http://game.example.org/", "game.example", false},
        {"http://game.example/", "other.example, game.example", true},
        {"http://game.example/", "other.example game.example", true},
        {"http://10.1.2.3/", "10.0.0.0/8", true},
        {"http://11.1.2.3/", "10.0.0.0/8", false},
        {"http://192.168.7.9/", "192.168.7.9", true},
        {"http://[::1]/", "::1", true},
        {"http://[::1]/", "[::1]", true},
        {"http://[2001:db8::5]/", "2001:db8::/32", true},
        {"http://[2001:db9::5]/", "2001:db8::/32", false},
        {"http://10.1.2.3/", "10.0.0.0/99", false},
        {"http://game.example/", "", false},
    };
    for (const auto& [url, exempt, straight] : cases) {
        const auto choice = Choose(url, {{"http_proxy", "proxy.example:3128"}, {"no_proxy", exempt}});
        EXPECT_EQ(!choice.proxy, straight) << url << " with " << exempt;
    }
    EXPECT_FALSE(Choose("http://game.example/", {{"http_proxy", "p:1"}, {"NO_PROXY", "game.example"}}).proxy);
}

TEST(HttpProxy, SignsInWithTheProxysUserAndRefusesOtherKindsOfProxy) {
    const auto signedIn =
        Choose("http://game.example/", {{"http_proxy", "http://guide:se%20cret@proxy.example:3128"}});
    ASSERT_TRUE(signedIn.proxy);
    EXPECT_EQ(signedIn.proxy->authorization, "Basic Z3VpZGU6c2UgY3JldA==");
    EXPECT_EQ(signedIn.proxy->Authority(), "proxy.example:3128");
    for (const char* named : {"socks5://guide:hidden@proxy.example:1080", "https://proxy.example:3128",
                              "proxy .example", "http://guide:hidden@proxy.example:99999"}) {
        const auto choice = Choose("http://game.example/", {{"http_proxy", named}});
        EXPECT_FALSE(choice.proxy) << named;
        EXPECT_FALSE(choice.refusal.empty()) << named;
        EXPECT_EQ(choice.refusal.find("hidden"), std::string::npos) << "a password is never repeated";
    }
}

}  // namespace
}  // namespace corvel::engine

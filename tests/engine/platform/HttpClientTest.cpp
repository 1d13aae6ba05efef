#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include <fmt/format.h>

#include "LoopbackServer.h"
#include "TemporaryFolder.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpRequest.h"
#include "support/ScopedEnvironment.h"

namespace corvel::engine {
namespace {

using namespace std::chrono_literals;
using corvel::testing::ScopedEnvironment;
using testing::ClosedPort;
using testing::LoopbackServer;
using testing::ReceivedRequest;
using testing::Reply;

/// Polls as the frame would until the request is done; false if it is not done within ten seconds.
bool PollUntilDone(HttpClient& client, const HttpRequest& request) {
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (!request.IsDone() && std::chrono::steady_clock::now() < giveUp) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    return request.IsDone();
}

bool StartsWithNumber(std::string_view text) {
    return !text.empty() && (std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '-' ||
                             text.front() == '+' || text.front() == ' ');
}

TEST(HttpClient, AnswersArriveOnlyInALaterPoll) {
    LoopbackServer server([](const ReceivedRequest&) { return Reply::Answer(200, "OK", "hello"); });
    HttpClient client;
    const auto good = client.Get(server.Url("/greeting"));
    const auto refused = client.Get("ftp://127.0.0.1/file");
    EXPECT_FALSE(good->IsDone());
    EXPECT_FALSE(refused->IsDone()) << "even a request refused at once is answered in a later frame";

    ASSERT_TRUE(PollUntilDone(client, *good));
    EXPECT_TRUE(good->Succeeded());
    EXPECT_EQ(good->Status(), 200);
    EXPECT_EQ(good->Text(), "hello");
    EXPECT_EQ(good->Progress(), 1.0f);
    EXPECT_EQ(server.Received().at(0).target, "/greeting");
    EXPECT_TRUE(refused->IsDone());
    EXPECT_EQ(refused->Error(), "Only http and https addresses can be fetched");
    EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST(HttpClient, WaitingBetweenFramesEndsAsAnAnswerComesInAndLeavesItForTheNextPoll) {
    LoopbackServer answering([](const ReceivedRequest&) { return Reply::Answer(200, "OK", "hello"); });
    LoopbackServer silent([](const ReceivedRequest&) { return Reply::Silence(); });
    HttpClient client;
    EXPECT_FALSE(client.WaitUntil(std::chrono::steady_clock::now() + 1s)) << "nothing to wait on: sleep";

    const auto unanswered = client.Get(silent.Url("/never"));
    const auto request = client.Get(answering.Url("/greeting"));
    // A long frame on the loopback: the exchange ends well inside it, and the wait with it.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    ASSERT_TRUE(client.WaitUntil(deadline));
    EXPECT_LT(std::chrono::steady_clock::now(), deadline) << "the next frame need not wait for its time";
    EXPECT_FALSE(request->IsDone()) << "an answer is delivered by a poll, never between frames";
    client.Poll();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Text(), "hello");

    // With only a transfer that is still on its way, the wait keeps the frame's pace.
    const auto shortDeadline = std::chrono::steady_clock::now() + 200ms;
    ASSERT_TRUE(client.WaitUntil(shortDeadline));
    EXPECT_GE(std::chrono::steady_clock::now(), shortDeadline);
    client.Poll();
    EXPECT_FALSE(unanswered->IsDone());
}

TEST(HttpClient, ARequestGoesOutAsItStartsSoThatALongFrameDoesNotHoldItBack) {
    LoopbackServer server([](const ReceivedRequest&) { return Reply::Answer(200, "OK", "hello"); });
    HttpClient client;
    const auto request = client.Get(server.Url("/greeting"));
    // The rest of a long frame: no poll and no wait between frames, yet the server has the request.
    const auto giveUp = std::chrono::steady_clock::now() + 5s;
    while (server.Received().empty() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(server.Received().size(), 1u);
    EXPECT_FALSE(request->IsDone()) << "the answer still waits for a poll";
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_EQ(request->Text(), "hello");
}

TEST(HttpClient, AnErrorStatusGivesItsNumberAndReasonFirstAndKeepsTheBody) {
    const struct {
        int status;
        const char* reason;
        const char* error;
    } cases[] = {{404, "Not Found", "404 Not Found"},
                 {418, "I'm a teapot", "418 I'm a teapot"},
                 {503, "Service Unavailable", "503 Service Unavailable"},
                 {500, "", "500 Internal Server Error"},
                 {555, "", "555 HTTP error"}};
    for (const auto& [status, reason, error] : cases) {
        LoopbackServer server(
            [&](const ReceivedRequest&) { return Reply::Answer(status, reason, "details"); });
        HttpClient client;
        const auto request = client.Get(server.Url());
        ASSERT_TRUE(PollUntilDone(client, *request));
        EXPECT_FALSE(request->Succeeded());
        EXPECT_EQ(request->Status(), status);
        EXPECT_EQ(request->Error(), error);
        EXPECT_EQ(request->Text(), "details");
    }
}

TEST(HttpClient, TransportFailuresGiveATextThatDoesNotStartWithANumber) {
    const std::string big(4096, 'x');
    const struct {
        const char* name;
        Reply reply;
        const char* error;  // A part of the text.
    } cases[] = {
        {"silent", Reply::Silence(), "Timed out after 300 ms"},
        {"cut short",
         {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly a little"},
         "cut short, 87 bytes before"},
        {"over the cap, announced", Reply::Answer(200, "OK", big),
         "Answer longer than the limit of 1024 bytes"},
        {"over the cap, unannounced",
         {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big},
         "Answer longer than the limit of 1024 bytes"},
        {"redirected to ftp", Reply::Answer(302, "Found", "", "Location: ftp://127.0.0.1/x\r\n"),
         "neither http nor https"},
        {"redirected to a file", Reply::Answer(301, "Moved", "", "Location: file:///etc/passwd\r\n"),
         "neither http nor https"},
        {"not HTTP", {"SSH-2.0-something\r\n"}, "not HTTP"},
    };
    for (const auto& [name, reply, error] : cases) {
        LoopbackServer server([&](const ReceivedRequest&) { return reply; });
        HttpClient client({.timeout = 300ms, .maxBodyBytes = 1024});
        const auto request = client.Get(server.Url());
        ASSERT_TRUE(PollUntilDone(client, *request)) << name;
        EXPECT_FALSE(request->Succeeded()) << name;
        EXPECT_FALSE(request->Error().empty()) << name;
        EXPECT_FALSE(StartsWithNumber(request->Error())) << name << ": " << request->Error();
        EXPECT_NE(request->Error().find(error), std::string::npos) << name << ": " << request->Error();
        EXPECT_TRUE(request->Text().empty()) << name;
        EXPECT_EQ(server.Received().size(), 1u) << name << ": a redirect must not be followed";
    }
}

TEST(HttpClient, ARequestsOwnTimeLimitReplacesTheDefaultAndIsNeverUnbounded) {
    LoopbackServer server([](const ReceivedRequest&) { return Reply::Silence(); });
    HttpClient client({.timeout = 30s, .maxBodyBytes = 1024});
    const auto shortened = client.Get(server.Url(), {.headers = {}, .timeout = 200ms});
    const auto zero = client.Get(server.Url(), {.headers = {}, .timeout = 0ms});
    ASSERT_TRUE(PollUntilDone(client, *shortened));
    ASSERT_TRUE(PollUntilDone(client, *zero));
    EXPECT_EQ(shortened->Error(), "Timed out after 200 ms");
    EXPECT_EQ(zero->Error(), "Timed out after 1 ms");
}

TEST(HttpClient, ARefusedConnectionFailsWithoutAStatus) {
    HttpClient client;
    const auto request = client.Get(fmt::format("http://127.0.0.1:{}/", ClosedPort()));
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_EQ(request->Status(), 0);
    EXPECT_FALSE(request->Error().empty());
    EXPECT_FALSE(StartsWithNumber(request->Error())) << request->Error();
}

TEST(HttpClient, AnAnswerAsLongAsTheCapArrivesWhole) {
    const std::string body(1024, 'y');
    LoopbackServer server([&](const ReceivedRequest&) { return Reply::Answer(200, "OK", body); });
    HttpClient client({.timeout = 30s, .maxBodyBytes = 1024});
    const auto request = client.Get(server.Url());
    ASSERT_TRUE(PollUntilDone(client, *request));
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->Text(), body);
}

TEST(HttpClient, ABodyAskedForInAFileGoesThereAndNotIntoMemoryAndAFailureLeavesNoFile) {
    testing::TemporaryFolder folder;
    const std::string body(4096, 'y');
    const struct {
        const char* name;
        Reply reply;
        bool succeeds;
    } cases[] = {
        {"whole", Reply::Answer(200, "OK", body), true},
        {"an error status", Reply::Answer(404, "Not Found", body), false},
        {"over the cap", {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body + body}, false},
        {"cut short", {"HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\nonly a little"}, false},
    };
    for (const auto& [name, reply, succeeds] : cases) {
        LoopbackServer server([&](const ReceivedRequest&) { return reply; });
        HttpClient client({.timeout = 2s, .maxBodyBytes = 6000});
        const auto file = folder.Path() / name;
        const auto request = client.Get(server.Url(), {.headers = {}, .timeout = {}, .bodyFile = file});
        ASSERT_TRUE(PollUntilDone(client, *request)) << name;
        EXPECT_EQ(request->Succeeded(), succeeds) << name << ": " << request->Error();
        EXPECT_TRUE(request->Text().empty()) << name;
        EXPECT_EQ(std::filesystem::exists(file), succeeds) << name;
        if (!succeeds) continue;
        std::ifstream in(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), body);
        EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
}

TEST(HttpClient, ABodyFileIsMadeAnewAndNeverWrittenThroughWhatStoodAtItsPlace) {
    testing::TemporaryFolder folder;
    const std::string body(4096, 'y');
    const auto outside = folder.Path() / "outside";
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path& place)> plant;
    } cases[] = {
        {"a link to a file outside",
         [&](const auto& place) { std::filesystem::create_symlink(outside, place); }},
        {"a link to nothing yet",
         [&](const auto& place) { std::filesystem::create_symlink(folder.Path() / "made-there", place); }},
        {"a part that a crash left, open to all",
         [](const auto& place) {
             std::ofstream(place) << "left by a crash, longer than nothing";
             std::filesystem::permissions(place, std::filesystem::perms(0666));
         }},
    };
    for (const auto& [what, plant] : cases) {
        std::ofstream(outside, std::ios::trunc) << "the player's own file";
        const auto place = folder.Path() / "archive.tmp";
        plant(place);
        LoopbackServer server([&](const ReceivedRequest&) { return Reply::Answer(200, "OK", body); });
        HttpClient client({.timeout = 2s, .maxBodyBytes = 6000});
        const auto request = client.Get(server.Url(), {.headers = {}, .timeout = {}, .bodyFile = place});
        ASSERT_TRUE(PollUntilDone(client, *request)) << what;
        EXPECT_TRUE(request->Succeeded()) << what << ": " << request->Error();
        std::ifstream kept(outside);
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(kept), {}) == "the player's own file")
            << what << ": written through the link";
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "made-there")) << what;
        EXPECT_FALSE(std::filesystem::is_symlink(place)) << what;
        std::ifstream in(place, std::ios::binary);
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == body) << what;
        EXPECT_EQ(std::filesystem::status(place).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << what;
        std::filesystem::remove(place);
    }
}

TEST(HttpClient, PostsBytesWithTheirTypeAndTheHeadersInOrder) {
    LoopbackServer server([](const ReceivedRequest&) { return Reply::Answer(200, "OK", "{}"); });
    HttpClient client;
    const std::vector<std::uint8_t> body = {0x00, 0x01, 0xFF, 'a', 0x00};
    const auto request =
        client.Post(server.Url("/game/client?userID=p%201"), body, "application/octet-stream",
                    {.headers = {{"Authorization", "Basic, token"}, {"X-Second", "2"}}, .timeout = {}});
    ASSERT_TRUE(PollUntilDone(client, *request));
    ASSERT_TRUE(request->Succeeded()) << request->Error();
    const auto received = server.Received().at(0);
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.target, "/game/client?userID=p%201");
    EXPECT_EQ(received.body, std::string(body.begin(), body.end()));
    EXPECT_EQ(received.Header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(received.Header("Authorization"), "Basic, token");
    EXPECT_FALSE(received.HasHeader("Expect"));
    std::vector<std::string> names;
    for (const auto& [name, value] : received.headers)
        if (name == "Authorization" || name == "X-Second") names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Authorization", "X-Second"}));
}

TEST(HttpClient, AContentTypeAmongTheHeadersIsSentInsteadOfTheGivenOne) {
    LoopbackServer server([](const ReceivedRequest&) { return Reply::Answer(200, "OK", ""); });
    HttpClient client;
    const auto request = client.Post(server.Url(), {1, 2}, "application/octet-stream",
                                     {.headers = {{"content-type", "application/json"}}, .timeout = {}});
    ASSERT_TRUE(PollUntilDone(client, *request));
    const auto received = server.Received().at(0);
    int contentTypes = 0;
    for (const auto& [name, value] : received.headers)
        contentTypes += name == "content-type" || name == "Content-Type";
    EXPECT_EQ(contentTypes, 1);
    EXPECT_EQ(received.Header("Content-Type"), "application/json");
}

TEST(HttpClient, PostsAFormWithEachPartEncoded) {
    LoopbackServer server([](const ReceivedRequest&) { return Reply::Answer(200, "OK", ""); });
    HttpClient client;
    const auto request =
        client.PostForm(server.Url("/form"), {{"name", "Jürg & Ann"}, {"a=b", "1+1"}, {"empty", ""}});
    ASSERT_TRUE(PollUntilDone(client, *request));
    const auto received = server.Received().at(0);
    EXPECT_EQ(received.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(received.body, "name=J%C3%BCrg%20%26%20Ann&a%3Db=1%2B1&empty=");
}

TEST(HttpClient, RefusesAHeaderThatCouldStartAnotherAndSendsNothing) {
    LoopbackServer server([](const ReceivedRequest&) { return Reply::Answer(200, "OK", ""); });
    HttpClient client;
    const HttpHeaders bad[] = {{{"Authorization", "Basic, t\r\nX-Injected: 1"}},
                               {{"X-Token", std::string("a\0b", 3)}},
                               {{"Bad Name", "v"}},
                               {{"", "v"}}};
    for (const auto& headers : bad) {
        const auto request = client.Get(server.Url(), {.headers = headers, .timeout = {}});
        ASSERT_TRUE(PollUntilDone(client, *request));
        EXPECT_EQ(request->Error(), "A request header holds a character that headers may not hold");
    }
    EXPECT_TRUE(server.Received().empty());
}

TEST(HttpClient, FollowsRedirectsAndKeepsTheAuthorizationOnItsOwnOrigin) {
    LoopbackServer elsewhere([](const ReceivedRequest&) { return Reply::Answer(200, "OK", "elsewhere"); });
    LoopbackServer server([&](const ReceivedRequest& request) {
        if (request.target == "/same") return Reply::Answer(302, "Found", "", "Location: /final\r\n");
        if (request.target == "/away")
            return Reply::Answer(302, "Found", "", fmt::format("Location: {}\r\n", elsewhere.Url("/final")));
        return Reply::Answer(200, "OK", "here");
    });
    HttpClient client;
    const HttpOptions options{.headers = {{"Authorization", "Basic, secret"}}, .timeout = {}};
    const auto same = client.Get(server.Url("/same"), options);
    const auto away = client.Get(server.Url("/away"), options);
    ASSERT_TRUE(PollUntilDone(client, *same));
    ASSERT_TRUE(PollUntilDone(client, *away));
    EXPECT_EQ(same->Text(), "here");
    EXPECT_EQ(away->Text(), "elsewhere");
    for (const auto& request : server.Received()) EXPECT_EQ(request.Header("Authorization"), "Basic, secret");
    ASSERT_EQ(elsewhere.Received().size(), 1u);
    EXPECT_FALSE(elsewhere.Received()[0].HasHeader("Authorization"));
}

TEST(HttpClient, FollowsFiveRedirectsInARowButNotASixth) {
    // "/N/hop/K" sends the client on until K reaches N.
    LoopbackServer server([](const ReceivedRequest& request) {
        const auto limit = request.target[1] - '0';
        const auto hop = request.target.back() - '0';
        if (hop == limit) return Reply::Answer(200, "OK", "arrived");
        return Reply::Answer(302, "Found", "", fmt::format("Location: /{}/hop/{}\r\n", limit, hop + 1));
    });
    HttpClient client;
    const auto five = client.Get(server.Url("/5/hop/0"));
    ASSERT_TRUE(PollUntilDone(client, *five));
    EXPECT_EQ(five->Text(), "arrived");
    const auto six = client.Get(server.Url("/6/hop/0"));
    ASSERT_TRUE(PollUntilDone(client, *six));
    EXPECT_EQ(six->Error(), "Redirected more than 5 times");
    EXPECT_EQ(server.Received().size(), 6u + 6u);
}

TEST(HttpClient, APostMovedFor301To303IsFetchedThereAndOneMovedFor307Or308IsPostedAgain) {
    const struct {
        int status;
        const char* method;
        const char* body;
    } cases[] = {
        {301, "GET", ""}, {302, "GET", ""}, {303, "GET", ""}, {307, "POST", "form"}, {308, "POST", "form"}};
    for (const auto& [status, method, body] : cases) {
        LoopbackServer server([status](const ReceivedRequest& request) {
            if (request.target == "/moved") return Reply::Answer(status, "Moved", "", "Location: /here\r\n");
            return Reply::Answer(200, "OK", "done");
        });
        HttpClient client;
        const auto request = client.Post(server.Url("/moved"), {'f', 'o', 'r', 'm'}, "text/plain");
        ASSERT_TRUE(PollUntilDone(client, *request));
        EXPECT_EQ(request->Text(), "done") << status;
        const auto received = server.Received().at(1);
        EXPECT_EQ(received.target, "/here") << status;
        EXPECT_EQ(received.method, method) << status;
        EXPECT_EQ(received.body, body) << status;
        EXPECT_EQ(received.HasHeader("Content-Type"), std::string_view(body) != "") << status;
    }
}

TEST(HttpClient, AConnectionThatAnAnswerLeavesOpenServesTheNextRequestAndOneClosedMeanwhileIsReplaced) {
    const struct {
        const char* name;
        bool hangUp;
        int connections;
    } cases[] = {{"kept open", false, 1}, {"closed by the server after its answer", true, 3}};
    for (const auto& [name, hangUp, connections] : cases) {
        LoopbackServer server(
            [&](const ReceivedRequest& request) { return Reply::LeavingOpen(request.target, hangUp); });
        HttpClient client;
        for (const char* path : {"/first", "/second", "/third"}) {
            const auto request = path == std::string_view("/second")
                                     ? client.Post(server.Url(path), {'x'}, "text/plain")
                                     : client.Get(server.Url(path));
            ASSERT_TRUE(PollUntilDone(client, *request)) << name;
            EXPECT_EQ(request->Text(), path) << name << ": " << request->Error();
        }
        EXPECT_EQ(server.Connections(), connections) << name;
        EXPECT_EQ(server.Received().size(), 3u) << name << ": each request reached the server once";
    }
}

TEST(HttpClient, GoesThroughTheProxyThatTheEnvironmentNamesUnlessTheAddressIsExempt) {
    LoopbackServer proxy([](const ReceivedRequest&) { return Reply::Answer(200, "OK", "from the proxy"); });
    LoopbackServer server([](const ReceivedRequest&) { return Reply::Answer(200, "OK", "straight"); });
    const auto proxyAddress = fmt::format("http://guide:se%20cret@127.0.0.1:{}", proxy.Port());
    {
        ScopedEnvironment environment({{"http_proxy", proxyAddress.c_str()}, {"no_proxy", "example.org"}});
        HttpClient client;
        const auto request =
            client.Get(server.Url("/path?q=1"), {.headers = {{"Authorization", "Basic, t"}}, .timeout = {}});
        ASSERT_TRUE(PollUntilDone(client, *request));
        EXPECT_EQ(request->Text(), "from the proxy");
        const auto received = proxy.Received().at(0);
        EXPECT_EQ(received.target, server.Url("/path?q=1")) << "the whole address, for the proxy to follow";
        EXPECT_EQ(received.Header("Host"), fmt::format("127.0.0.1:{}", server.Port()));
        EXPECT_EQ(received.Header("Proxy-Authorization"), "Basic Z3VpZGU6c2UgY3JldA==");
        EXPECT_EQ(received.Header("Authorization"), "Basic, t");
    }
    for (const char* exempt : {"127.0.0.1", "127.0.0.0/8", "*", "other.example, 127.0.0.1"}) {
        ScopedEnvironment environment({{"http_proxy", proxyAddress.c_str()}, {"NO_PROXY", exempt}});
        HttpClient client;
        const auto request = client.Get(server.Url());
        ASSERT_TRUE(PollUntilDone(client, *request));
        EXPECT_EQ(request->Text(), "straight") << exempt;
    }
    {
        ScopedEnvironment environment({{"http_proxy", "socks5://127.0.0.1:1080"}});
        HttpClient client;
        const auto request = client.Get(server.Url());
        ASSERT_TRUE(PollUntilDone(client, *request));
        EXPECT_NE(request->Error().find("not an http proxy"), std::string::npos) << request->Error();
    }
    EXPECT_EQ(proxy.Received().size(), 1u);
}

TEST(HttpClient, ShowsProgressAndAbandonsADroppedOrDisposedRequest) {
    LoopbackServer server([](const ReceivedRequest&) {
        return Reply{"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(250, 'z'), true};
    });
    HttpClient client;
    auto dropped = client.Get(server.Url());
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (dropped->BytesReceived() < 250 && std::chrono::steady_clock::now() < giveUp) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(dropped->IsDone());
    EXPECT_EQ(dropped->Progress(), 0.25f);
    dropped.reset();
    client.Poll();
    EXPECT_EQ(client.ActiveCount(), 0u);

    const auto disposed = client.Get(server.Url());
    client.Poll();
    disposed->Dispose();
    EXPECT_TRUE(disposed->IsDone());
    EXPECT_EQ(disposed->Error(), "Request aborted");
    client.Poll();
    EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST(HttpClient, CountsInFlightOnlyWhatStillWaitsOnTheOtherSideForSomeone) {
    // The answer waits until the test has counted, so that the answered transfer is still on its way then,
    // however quickly the machine would otherwise answer it.
    std::atomic<bool> counted = false;
    LoopbackServer answering([&](const ReceivedRequest&) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!counted && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return Reply::Answer(200, "OK", "hello");
    });
    LoopbackServer silent([](const ReceivedRequest&) { return Reply::Silence(); });
    HttpClient client;
    const auto refused = client.Get("ftp://127.0.0.1/file");
    EXPECT_EQ(client.InFlightCount(), 0u) << "a refusal waits on nobody";
    auto unanswered = client.Get(silent.Url("/never"));
    const auto disposed = client.Get(silent.Url("/never"));
    disposed->Dispose();
    const auto answered = client.Get(answering.Url("/greeting"));
    EXPECT_EQ(client.InFlightCount(), 2u) << "the silent one and the one on its way";
    counted = true;

    ASSERT_TRUE(PollUntilDone(client, *answered));
    EXPECT_EQ(client.InFlightCount(), 1u);
    unanswered.reset();
    EXPECT_EQ(client.InFlightCount(), 0u) << "a transfer that nobody holds any more is waited for by nobody";
}

TEST(HttpClient, ShuttingDownEndsWhatIsStillRunning) {
    LoopbackServer server([](const ReceivedRequest&) { return Reply::Silence(); });
    HttpClient client;
    const auto request = client.Get(server.Url());
    client.Poll();
    client.Shutdown();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "Request aborted");
    EXPECT_EQ(client.ActiveCount(), 0u);
}

}  // namespace
}  // namespace corvel::engine

// The client against the reference event server from npm, run by node from tests/engine/net.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "SocketTestSupport.h"

namespace corvel::engine {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using testing::PollFor;
using testing::PollUntil;
using testing::SocketLog;

// Handed to the server on its command line, so the heartbeat test knows the pace it is measuring.
// Short values let five intervals pass in 5 * 400 = 2000 ms.
constexpr int PING_INTERVAL_MS = 400;
constexpr int PING_TIMEOUT_MS = 400;

// Walks PATH by hand and returns the first executable "node". With "/a:/b" it tries /a/node, then
// /b/node. An empty PATH leaves the loop unentered and gives nullopt, which makes the tests skip.
std::optional<std::filesystem::path> FindNode() {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/bin:/bin";
    while (!folders.empty()) {
        const auto colon = folders.find(':');
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(0, colon)) / "node";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        // The last entry has no colon, so the view is emptied to end the loop. Without that case
        // npos + 1 would wrap to 0 and the same entry would be tried forever.
        folders = colon == std::string_view::npos ? std::string_view{} : folders.substr(colon + 1);
    }
    return std::nullopt;
}

// The script's path is relative to the source tree, so without the variable the tests must run
// from its root.
std::filesystem::path SourceFolder() {
    const char* folder = std::getenv("CORVEL_SOURCE_DIR");
    return folder ? folder : std::filesystem::current_path();
}

/// The node server, started on a free port for the suite and stopped after it.
class NodeServer {
public:
    // Starts node with its standard output on a pipe, then blocks until the server has announced
    // its port. A failed fork needs no branch of its own: no process holds the write end then, so
    // ReadPort sees the end of the pipe and the port stays 0.
    NodeServer(const std::filesystem::path& node, const std::filesystem::path& script) {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("no pipe");
        pid = ::fork();
        // The child alone enters here. execl comes back just when it fails, and _exit then ends
        // the child without running the exit handlers it inherited from the test program.
        if (pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            const auto interval = std::to_string(PING_INTERVAL_MS);
            const auto timeout = std::to_string(PING_TIMEOUT_MS);
            ::execl(node.c_str(), "node", script.c_str(), interval.c_str(), timeout.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        // Must be set before ReadPort, which polls it. The parent's copy of the write end is
        // closed by now, otherwise a dead server would not show as end of file.
        reader = out[0];
        port = ReadPort();
    }
    ~NodeServer() {
        // A failed fork leaves -1, and kill with -1 would signal every process the user may
        // signal. After the signal, waitpid blocks until the server is gone, so no zombie remains.
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        if (reader >= 0) ::close(reader);
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/chat/"; }
    int Port() const { return port; }

private:
    // Waits for a first line such as "listening 47811" and returns 47811. A timeout, an early exit
    // of the server or any other text gives 0, which SetUp reports as a failed start.
    int ReadPort() {
        std::string line;
        const auto giveUp = std::chrono::steady_clock::now() + 20s;
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < giveUp) {
            pollfd ready{reader, POLLIN, 0};
            // Waiting in slices of 100 ms lets the loop look at its deadline again. An interrupted
            // poll is simply retried.
            if (::poll(&ready, 1, 100) <= 0) continue;
            char chunk[128];
            const auto read = ::read(reader, chunk, sizeof chunk);
            // End of file means the server has exited, so waiting out the 20 seconds would be
            // pointless.
            if (read <= 0) break;
            line.append(chunk, static_cast<std::size_t>(read));
        }
        if (!line.starts_with("listening ")) return 0;
        // The prefix "listening " is 10 characters long, and atoi stops at the line break after
        // the digits.
        return std::atoi(line.c_str() + 10);
    }

    pid_t pid = -1;
    int reader = -1;
    int port = 0;
};

// One server process serves the whole suite, while every test gets a transport and a log of its
// own, so lines from one test do not reach the next.
class ReferenceServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const auto node = FindNode();
        // The server pointer stays null here. SetUp makes the same search and skips before it
        // would dereference it.
        if (!node) return;
        server = std::make_unique<NodeServer>(*node, SourceFolder() / "tests/engine/net/socket-server.js");
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override {
        if (!FindNode()) GTEST_SKIP() << "node is not installed: the reference server cannot run";
        ASSERT_NE(server->Port(), 0)
            << "the node server did not start; is the npm package socket.io installed?";
    }

    // Creates a client, watches it before the first Poll so that no event is missed, and polls
    // until it is connected. A disconnect ends the wait as well, so a refusal fails at once
    // instead of after 10 seconds. The checks are EXPECT because ASSERT needs a function that
    // returns void.
    std::shared_ptr<SocketIoClient> Connected(std::vector<std::string> events) {
        auto client = transport.Create(server->Url());
        log.Watch(*client, std::move(events));
        EXPECT_TRUE(PollUntil(transport, [&] { return client->IsConnected() || log.Ended(); }));
        EXPECT_TRUE(client->IsConnected()) << ::testing::PrintToString(log.lines);
        return client;
    }

    template <class Condition>
    bool Until(Condition condition) {
        return PollUntil(transport, condition);
    }

    static inline std::unique_ptr<NodeServer> server;
    SocketTransport transport;
    SocketLog log;
};

TEST_F(ReferenceServer, ConnectsUnderTheChatPathAndCarriesTextsIntactBothWays) {
    auto client = Connected({"welcome", "echo"});
    ASSERT_TRUE(Until([&] { return log.lines.size() == 2; }));
    EXPECT_EQ(log.lines[1], R"(welcome {"id":")" + client->Id() + R"(","auth":{}})");

    // Holds a backslash followed by the letter n, not a line break, and a piece that looks like
    // JSON. Escaping once too often or too seldom would change the echo.
    const std::string text =
        "quote \" backslash \\ escape \\n emoji \xF0\x9F\x90\x89\xE2\x9A\x94\xEF\xB8\x8F {\"json\":1}";
    client->EmitText("echo", text);
    // Emit takes arguments that are already JSON, hence the quotes inside "two", while EmitText
    // quotes plain text itself.
    client->Emit("echo", {R"({"room":"World","n":[1,2.5,null,true]})", R"("two")"});
    ASSERT_TRUE(Until([&] { return log.lines.size() == 4; }));
    EXPECT_EQ(log.lines[2], "echo " + JsonQuoted(text));
    EXPECT_EQ(log.lines[3], R"(echo {"room":"World","n":[1,2.5,null,true]} "two")");
}

TEST_F(ReferenceServer, AnswersHeartbeatsAndStaysConnected) {
    auto client = Connected({"pongs"});
    // The wait of 2000 ms is well past one interval plus one timeout, 800 ms, so a client that
    // left pings unanswered would have been dropped.
    PollFor(transport, std::chrono::milliseconds(5 * PING_INTERVAL_MS));
    ASSERT_TRUE(client->IsConnected());
    client->Emit("pongs");
    ASSERT_TRUE(Until([&] { return log.lines.size() == 2; }));
    // "pongs " takes 6 characters and the count follows. Five intervals fit in the wait, and
    // asking for 3 leaves room for a slow machine.
    EXPECT_GE(std::stoi(log.lines[1].substr(6)), 3) << "a pong for every ping of the interval";
}

TEST_F(ReferenceServer, CarriesAHundredKilobyteMessageEachWay) {
    auto client = Connected({"big", "length"});
    // Each round adds 11 bytes, so the loop stops after 9310 rounds at 102410 bytes. The emoji and
    // the quote make the size in bytes differ from both the character count and the escaped
    // length.
    std::string text;
    while (text.size() < 100 * 1024) text += "\xE2\x9A\x94 sword \"";
    client->EmitText("length", text);
    client->Emit("big", {std::to_string(100 * 1024)});
    ASSERT_TRUE(Until([&] { return log.lines.size() == 3; }));
    EXPECT_EQ(log.lines[1], "length " + std::to_string(text.size()));
    EXPECT_EQ(log.lines[2], "big \"" + std::string(100 * 1024, 'x') + "\"");
}

TEST_F(ReferenceServer, AcknowledgesAnEvent) {
    auto client = Connected({});
    // The callback fills this during a Poll inside Until. The wait looks for a non-empty answer,
    // so it relies on the server acknowledging with at least one argument.
    SocketArguments answer;
    client->Emit("ask", {R"("is it \"you\"?")"},
                 [&](const SocketArguments& arguments) { answer = arguments; });
    ASSERT_TRUE(Until([&] { return !answer.empty(); }));
    EXPECT_THAT(answer, ElementsAre(R"("got is it \"you\"?")"));
}

TEST_F(ReferenceServer, ReportsACloseByTheServer) {
    auto client = Connected({});
    client->Emit("kick");
    ASSERT_TRUE(Until([&] { return log.Ended(); }));
    // The exact list also proves that a close by the server raises no error line.
    EXPECT_THAT(log.lines, ElementsAre("connect", "disconnect: server disconnect"));
}

TEST_F(ReferenceServer, ARefusedConnectRaisesItsErrorAndDisconnect) {
    SocketIoClient::Options options;
    options.auth = R"({"refuse":true})";
    auto client = transport.Create(server->Url(), options);
    log.Watch(*client);
    ASSERT_TRUE(Until([&] { return log.Ended(); }));
    // No "connect" comes first, and the error precedes the disconnect that ends the log.
    EXPECT_THAT(log.lines, ElementsAre("error: The server refused the connection: Not authorized",
                                       "disconnect: connect refused"));

    // A second log is needed because the first has already ended, so waiting on it would return at
    // once. This refusal comes from the WebSocket handshake, before any Socket.IO packet, and
    // therefore ends with another reason than the refused login.
    SocketLog elsewhere;
    auto wrongPath = transport.Create("http://127.0.0.1:" + std::to_string(server->Port()) + "/other/");
    elsewhere.Watch(*wrongPath);
    ASSERT_TRUE(Until([&] { return elsewhere.Ended(); }));
    ASSERT_EQ(elsewhere.lines.size(), 2u);
    EXPECT_THAT(elsewhere.lines[0], ::testing::HasSubstr("refused the WebSocket"));
    EXPECT_EQ(elsewhere.lines[1], "disconnect: connect failed");
}

}  // namespace
}  // namespace corvel::engine

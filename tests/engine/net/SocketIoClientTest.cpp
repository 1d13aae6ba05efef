/*
 * Tests the Socket.IO client and its transport against a scripted server that sends raw protocol
 * frames, so each step of the exchange is spelled out in the test. The client moves only while the
 * test polls the transport, and the server runs on a thread of its own, so nearly every step waits
 * with PollUntil for a condition. A SocketLog turns the events raised into lines such as "connect"
 * or "news 1", and the tests compare these lines and the frames that the server received.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../platform/LoopbackServer.h"
#include "ScriptedSocketServer.h"
#include "SocketTestSupport.h"
#include "engine/core/Log.h"

namespace corvel::engine {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using testing::PollFor;
using testing::PollUntil;
using testing::ScriptedSocketServer;
using testing::SocketLog;
using testing::TestCertificate;

// The leading 0 marks the packet that opens the session. Its interval and timeout let a connection
// go 1000 + 500 ms without a ping before the client gives it up, so a test that holds one for
// longer has to send pings.
constexpr const char* OPEN =
    R"(0{"sid":"e1","upgrades":[],"pingInterval":1000,"pingTimeout":500,"maxPayload":1000000})";

// Without autoConnect a test can attach its handlers first and choose the moment to call
// Connect().
SocketIoClient::Options Manual(std::string nsp = "/") {
    SocketIoClient::Options options;
    options.autoConnect = false;
    options.nsp = std::move(nsp);
    return options;
}

SocketTransport::Settings Limits(std::chrono::milliseconds connectTimeout, std::size_t maxMessageBytes,
                                 std::string trusted = {}) {
    SocketTransport::Settings settings;
    settings.connectTimeout = connectTimeout;
    settings.maxMessageBytes = maxMessageBytes;
    settings.certificateAuthorities = std::move(trusted);
    return settings;
}

/// A client of the scripted server, taken through the transport's open and the namespace connect.
class ScriptedConnection : public ::testing::Test {
protected:
    explicit ScriptedConnection(SocketTransport::Settings settings = {}) : transport(std::move(settings)) {}

    // Brings a client to the point where it has asked for its namespace but has no answer yet: the
    // first frame the server receives is the client's reply to the open packet. Accepted() counts
    // over the server's whole life, so the wait for 1 fits only the first connection of a test.
    std::shared_ptr<SocketIoClient> Open(std::vector<std::string> events = {}, std::string_view open = OPEN) {
        auto client = transport.Create(server.Url(), Manual());
        log.Watch(*client, events);
        client->Connect();
        EXPECT_TRUE(PollUntil(transport, [&] { return server.Accepted() == 1; }));
        server.Send(std::string(open));
        EXPECT_TRUE(PollUntil(transport, [&] { return !server.Received().empty(); }));
        return client;
    }

    // Goes on from Open by granting the namespace, after which the client counts as connected.
    std::shared_ptr<SocketIoClient> Connected(std::vector<std::string> events = {}) {
        auto client = Open(std::move(events));
        server.Send(R"(40{"sid":"s1"})");
        EXPECT_TRUE(PollUntil(transport, [&] { return client->IsConnected(); }));
        return client;
    }

    // Looks for the exact frame anywhere among those received, and polls meanwhile because the
    // client sends only while its transport is polled.
    bool Received(const std::string& frame) {
        return PollUntil(transport, [&] {
            const auto frames = server.Received();
            return std::find(frames.begin(), frames.end(), frame) != frames.end();
        });
    }

    // Declared before the transport and so destroyed after it: the server is still there while the
    // transport closes its connections.
    ScriptedSocketServer server;
    SocketTransport transport;
    SocketLog log;
};

TEST_F(ScriptedConnection, OpensUnderThePathJoinsTheNamespaceAndCarriesEventsBothWays) {
    auto client = Open({"public_message"});
    EXPECT_EQ(server.Target(), "/chat/?EIO=4&transport=websocket");
    // 4 is a message and 0 within it a connect, here to the default namespace.
    EXPECT_THAT(server.Received(), ElementsAre("40"));
    client->EmitText("login", R"({"userID":"u1"})");  // Waits for the namespace.

    server.Send(R"(40{"sid":"s1"})");
    ASSERT_TRUE(PollUntil(transport, [&] { return log.Has("connect"); }));
    EXPECT_EQ(client->Id(), "s1");
    // The text travels as one JSON string, so its own quotes arrive escaped; it is not sent as an
    // object.
    EXPECT_TRUE(Received(R"(42["login","{\"userID\":\"u1\"}"])"));

    server.Send(R"(42["public_message",{"success":true,"data":"{\"m\":\"a \\\"quote\\\"\"}"}])");
    // Nobody listens for this event. It must leave no line and must not hold up the one after it,
    // so three lines are expected: the connect and two messages.
    server.Send(R"(42["unwatched",1])");
    server.Send(R"(42["public_message","two",3])");
    ASSERT_TRUE(PollUntil(transport, [&] { return log.lines.size() == 3; }));
    EXPECT_THAT(
        log.lines,
        ElementsAre("connect", R"(public_message {"success":true,"data":"{\"m\":\"a \\\"quote\\\"\"}"})",
                    R"(public_message "two" 3)"));
}

TEST_F(ScriptedConnection, RaisesNothingInsideTheCallThatCausedIt) {
    auto client = Connected({"echo"});
    server.Send(R"(42["echo",1])");
    ASSERT_TRUE(PollUntil(transport, [&] { return log.Has("echo 1"); }));
    // A bad address does not make Create throw. The failure is kept until the next poll, which
    // gives the caller time to attach handlers.
    auto refused = transport.Create("ftp://127.0.0.1/", {});
    SocketLog refusedLog;
    refusedLog.Watch(*refused);
    EXPECT_TRUE(refusedLog.lines.empty()) << "a refused address is reported at the next poll";
    transport.Poll();
    EXPECT_THAT(refusedLog.lines, ElementsAre("error: The address is not a ws, wss, http or https one",
                                              "disconnect: connect failed"));
}

TEST_F(ScriptedConnection, AnswersEachPingAndEndsWhenTheHeartbeatStops) {
    auto client = Connected();
    // 2 is the server's ping and 3 the client's answer.
    server.Send("2");
    EXPECT_TRUE(Received("3"));
    PollFor(transport, 700ms);
    EXPECT_TRUE(client->IsConnected()) << "a ping renews the allowance of interval plus timeout";
    server.Send("2");
    EXPECT_TRUE(PollUntil(transport, [&] { return server.Received().size() == 2; }));
    const auto lastPing = std::chrono::steady_clock::now();
    ASSERT_TRUE(PollUntil(transport, [&] { return log.Ended(); }));
    // lastPing is read after the ping was sent, so the time measured may fall short of the full
    // 1.5 s; the bound of 1 s leaves room for that.
    EXPECT_GE(std::chrono::steady_clock::now() - lastPing, 1000ms) << "interval plus timeout is 1.5 s";
    EXPECT_THAT(log.lines, ElementsAre("connect", "disconnect: ping timeout"));
    EXPECT_FALSE(client->IsConnected());
}

TEST_F(ScriptedConnection, ReportsHowTheServerEndedIt) {
    const struct {
        const char* name;
        std::function<void(ScriptedSocketServer&)> end;
        const char* line;
    } cases[] = {
        {"namespace disconnect", [](auto& server) { server.Send("41"); }, "disconnect: server disconnect"},
        {"transport close packet", [](auto& server) { server.Send("1"); }, "disconnect: transport close"},
        {"close frame", [](auto& server) { server.Close(); }, "disconnect: transport close"},
        {"dropped connection", [](auto& server) { server.Drop(); }, "disconnect: transport close"},
        {"unreadable packet", [](auto& server) { server.Send("42{nope"); },
         "error: The server sent an unreadable packet"},
    };
    for (const auto& [name, end, line] : cases) {
        // Each case ends its connection, so it gets a server and a log of its own, which hide
        // those of the fixture; only the transport is shared.
        ScriptedSocketServer server;
        SocketLog log;
        // The options are left at their defaults here, so the client connects without a call to
        // Connect().
        auto client = transport.Create(server.Url());
        log.Watch(*client);
        ASSERT_TRUE(PollUntil(transport, [&] { return server.Accepted() == 1; })) << name;
        server.Send(OPEN);
        server.Send("40");
        ASSERT_TRUE(PollUntil(transport, [&] { return client->IsConnected(); })) << name;
        end(server);
        ASSERT_TRUE(PollUntil(transport, [&] { return log.Ended(); })) << name;
        EXPECT_TRUE(log.Has(line)) << name;
        // One end can show itself in more than one way, such as a close packet and then the lost
        // socket, but disconnect may be raised only once.
        EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                                [](const auto& seen) { return seen.starts_with("disconnect"); }),
                  1)
            << name;
    }
}

TEST_F(ScriptedConnection, AFailedConnectRaisesItsErrorAndThenDisconnect) {
    // Nothing listens on this port, so the failure comes from the TCP connection, before any
    // WebSocket exchange.
    const auto closedPort = testing::ClosedPort();
    auto unreachable = transport.Create("http://127.0.0.1:" + std::to_string(closedPort) + "/chat/");
    SocketLog unreachableLog;
    unreachableLog.Watch(*unreachable);
    ASSERT_TRUE(PollUntil(transport, [&] { return unreachableLog.Ended(); }));
    ASSERT_EQ(unreachableLog.lines.size(), 2u);
    EXPECT_THAT(unreachableLog.lines[0], ::testing::StartsWith("error: The server 127.0.0.1:"));
    EXPECT_EQ(unreachableLog.lines[1], "disconnect: connect failed");

    auto refused = Open();
    // 44 is the server's refusal of the namespace, and its message becomes part of the error text.
    server.Send(R"(44{"message":"Not authorized"})");
    ASSERT_TRUE(PollUntil(transport, [&] { return log.Ended(); }));
    EXPECT_THAT(log.lines, ElementsAre("error: The server refused the connection: Not authorized",
                                       "disconnect: connect refused"));
}

TEST_F(ScriptedConnection, AServerThatClosesOrNeverOpensBeforeAcceptingIsAFailedConnect) {
    auto client = Open();
    // The session is open but the namespace not yet granted, so this counts as a failed connect
    // and not as the end of a connection.
    server.Close();
    ASSERT_TRUE(PollUntil(transport, [&] { return log.Ended(); }));
    EXPECT_THAT(log.lines, ElementsAre("error: The server closed the connection before accepting it",
                                       "disconnect: connect failed"));

    // The silent server completes the WebSocket handshake but never sends an open packet, so the
    // 200 ms have to cover the whole way to a connection and not just the socket.
    SocketTransport impatient(Limits(200ms, 1 << 20));
    ScriptedSocketServer silent;
    SocketLog silentLog;
    auto waiting = impatient.Create(silent.Url());
    silentLog.Watch(*waiting);
    ASSERT_TRUE(PollUntil(impatient, [&] { return silentLog.Ended(); }));
    EXPECT_THAT(silentLog.lines, ElementsAre("error: No connection to the server within 200 ms",
                                             "disconnect: connect failed"));

    ScriptedSocketServer garbled;
    SocketLog garbledLog;
    auto confused = impatient.Create(garbled.Url());
    garbledLog.Watch(*confused);
    ASSERT_TRUE(PollUntil(impatient, [&] { return garbled.Accepted() == 1; }));
    // An open packet without a sid gives the client no session to go on with.
    garbled.Send(R"(0{"upgrades":[]})");
    ASSERT_TRUE(PollUntil(impatient, [&] { return garbledLog.Ended(); }));
    EXPECT_THAT(garbledLog.lines,
                ElementsAre("error: The server did not open the session", "disconnect: parse error"));
}

// Lowers the message limit to 1024 bytes and leaves 20 s to connect, so that only the size can end
// the connection.
class SmallMessages : public ScriptedConnection {
protected:
    SmallMessages() : ScriptedConnection(Limits(20s, 1024)) {}
};

TEST_F(SmallMessages, AMessageOverTheLimitEndsTheConnection) {
    auto client = Connected({"fits"});
    // The text around the x's takes 13 bytes, so this frame has 913 bytes and passes, while the
    // next has 1113 and does not.
    server.Send(R"(42["fits",")" + std::string(900, 'x') + "\"]");
    server.Send(R"(42["fits",")" + std::string(1100, 'x') + "\"]");
    ASSERT_TRUE(PollUntil(transport, [&] { return log.Ended(); }));
    ASSERT_EQ(log.lines.size(), 4u);
    // The log line is the event's name, a space and the quoted text: 7 + 900 characters.
    EXPECT_EQ(log.lines[1].size(), std::string("fits \"\"").size() + 900);
    EXPECT_EQ(log.lines[2], "error: A message from the server is longer than the limit of 1024 bytes");
    EXPECT_EQ(log.lines[3], "disconnect: transport error");
}

TEST_F(ScriptedConnection, DisconnectLeavesTheNamespaceAndRaisesAtOnceAndNothingAfter) {
    auto client = Connected({"news"});
    server.Send(R"(42["news",1])");
    server.Send(R"(42["news",2])");
    server.Send(R"(42["news",3])");
    // Added after the log's own handler, so "news 2" is written before the connection is ended.
    // The argument is compared as JSON text, hence "2" in quotes.
    client->On("news").Add(log.token, [&](const SocketIoEvent& event) {
        if (event.arguments.at(0) == "2") client->Disconnect();
    });
    ASSERT_TRUE(PollUntil(transport, [&] { return log.Ended(); }));
    // The third event was sent before the disconnect and may already have arrived, but it must not
    // be raised any more.
    EXPECT_THAT(log.lines, ElementsAre("connect", "news 1", "news 2", "disconnect: client disconnect"));
    EXPECT_TRUE(Received("41"));
    EXPECT_TRUE(PollUntil(transport, [&] { return server.Ended(); })) << "the WebSocket is closed too";
    client->EmitText("late", "dropped");
    // There is nothing to wait for when nothing should happen, so the transport is polled for a
    // short while to give a stray event or frame the time to show up.
    PollFor(transport, 50ms);
    EXPECT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(server.Received().back(), "41");
}

TEST_F(ScriptedConnection, AHandlerThatThrowsIsLoggedAndLaterEventsStillArrive) {
    std::vector<std::string> errors;
    // Collects only errors, so other messages logged during the test do not matter.
    ScopedLogSink sink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error) errors.emplace_back(message);
    });
    auto client = Connected({"news"});
    client->On("news").Add([](const SocketIoEvent& event) {
        if (event.arguments.at(0) == "1") throw std::runtime_error("bad news");
    });
    server.Send(R"(42["news",1])");
    server.Send(R"(42["news",2])");
    // The second event shows that the exception cost neither the connection nor the handler's
    // later calls.
    ASSERT_TRUE(PollUntil(transport, [&] { return log.Has("news 2"); }));
    EXPECT_THAT(errors, ElementsAre("A socket event handler failed: bad news"));
}

TEST_F(ScriptedConnection, ADroppedConnectionTellsTheServerItLeft) {
    auto client = Connected();
    // This was the last owner, yet 41 must still go out and the socket close as the transport is
    // polled, so the farewell cannot depend on anyone holding the client.
    client.reset();
    EXPECT_TRUE(Received("41"));
    EXPECT_TRUE(PollUntil(transport, [&] { return server.Ended(); }));
    EXPECT_THAT(log.lines, ElementsAre("connect")) << "nothing is raised for a connection no one holds";
}

TEST_F(ScriptedConnection, AcknowledgementsGoBothWays) {
    auto client = Connected({"ask"});
    std::vector<std::string> answer;
    client->Emit("question", {"1", R"({"a":[true]})"},
                 [&](const SocketArguments& arguments) { answer = arguments; });
    // The frame is 42 for an event, then the acknowledgement id 0, then the arguments. The server
    // answers with 43 and the same 0, which leads the reply to the right callback.
    EXPECT_TRUE(Received(R"(420["question",1,{"a":[true]}])"));
    server.Send(R"(430["yes",2])");
    ASSERT_TRUE(PollUntil(transport, [&] { return !answer.empty(); }));
    EXPECT_THAT(answer, ElementsAre(R"("yes")", "2"));

    std::optional<std::uint64_t> askedFor;
    client->On("ask").Add(log.token, [&](const SocketIoEvent& event) { askedFor = event.ackId; });
    // Here the server asks: 42 and then the id 17. The client passes the id on with the event and
    // answers with 4317, that is 43 and 17.
    server.Send(R"(4217["ask"])");
    ASSERT_TRUE(PollUntil(transport, [&] { return askedFor.has_value(); }));
    EXPECT_EQ(*askedFor, 17u);
    client->Acknowledge(*askedFor, {R"("done")"});
    EXPECT_TRUE(Received(R"(4317["done"])"));
}

TEST_F(ScriptedConnection, RefusesArgumentsThatAreNotJson) {
    auto client = Connected();
    EXPECT_THROW(client->Emit("bad", {"not json"}), std::invalid_argument);
    // Each argument has to be a JSON value of its own, and an empty text is none, even after a
    // good one.
    EXPECT_THROW(client->Emit("bad", {"1", ""}), std::invalid_argument);
    // A namespace must begin with a slash. Unlike a bad address, which is reported as an event,
    // this is thrown by Create itself.
    EXPECT_THROW(transport.Create(server.Url(), Manual("chat")), std::invalid_argument);
}

// Each certificate names one host and is handed to the client as its own authority, so trust and
// name can be varied separately. A connection needs both: the authority must be known and the host
// in the address must be the one in the certificate.
TEST(SecureSocket, ConnectsOnlyToACertificateThatIsTrustedAndNamesTheServer) {
    const auto good = TestCertificate::Make("IP:127.0.0.1");
    const auto misnamed = TestCertificate::Make("DNS:chat.example");
    const auto local = TestCertificate::Make("DNS:localhost");
    const struct {
        const char* name;
        TestCertificate served;
        std::string trusted;
        const char* host;
        bool connects;
    } cases[] = {
        {"trusted and named", good, good.certificatePem, "127.0.0.1", true},
        {"trusted and named, by a name looked up", local, local.certificatePem, "localhost", true},
        {"not trusted", good, {}, "127.0.0.1", false},
        {"trusted but for another name", misnamed, misnamed.certificatePem, "127.0.0.1", false},
        {"trusted but for another address", good, good.certificatePem, "localhost", false},
    };
    for (const auto& [name, served, trusted, host, connects] : cases) {
        ScriptedSocketServer server(served);
        SocketTransport transport(Limits(20s, 1 << 20, trusted));
        SocketLog log;
        auto client =
            transport.Create("wss://" + std::string(host) + ":" + std::to_string(server.Port()) + "/chat/");
        log.Watch(*client);
        if (connects) {
            ASSERT_TRUE(PollUntil(transport, [&] { return server.Accepted() == 1; })) << name;
            server.Send(OPEN);
            server.Send("40");
            ASSERT_TRUE(PollUntil(transport, [&] { return client->IsConnected(); })) << name;
        } else {
            ASSERT_TRUE(PollUntil(transport, [&] { return log.Ended(); })) << name;
            ASSERT_EQ(log.lines.size(), 2u) << name;
            EXPECT_THAT(log.lines[0], ::testing::HasSubstr("is not trusted")) << name;
            EXPECT_EQ(log.lines[1], "disconnect: connect failed") << name;
            // The client turns back during the TLS handshake, so the server never gets as far as a
            // WebSocket handshake.
            EXPECT_EQ(server.Accepted(), 0) << name;
        }
    }
}

// The transport is a system of the application: asking for it again gives the same object, and the
// application's steps do the polling.
TEST(SocketTransport, BelongsToTheApplicationAndPollsInItsFrame) {
    Application app({});
    auto& transport = SocketTransport::Of(app);
    EXPECT_EQ(&SocketTransport::Of(app), &transport);
    EXPECT_EQ(app.System<SocketTransport>(), &transport);
    ScriptedSocketServer server;
    auto client = transport.Create(server.Url());
    // The server's thread accepts in real time, which a busy machine may make long.
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    // Only app.Step() is called, never Poll(), so the connection can come about only through the
    // application's frame.
    while (server.Accepted() == 0 && std::chrono::steady_clock::now() < giveUp) {
        app.Step();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(server.Accepted(), 1) << "the application's frame advances the connection";
    EXPECT_EQ(transport.LiveCount(), 1u);
    client.reset();
    // Letting go of the last reference takes the client off the count at once, with no poll in
    // between.
    EXPECT_EQ(transport.LiveCount(), 0u);
}

}  // namespace
}  // namespace corvel::engine

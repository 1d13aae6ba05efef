/*
 * Runs a ChatHub behind an HttpServer on a loopback port and checks it through socket connections:
 * admission by login, sending, acknowledgements, disconnects, handshakes, heartbeat and the limit
 * on queued bytes. The hub's handlers append text lines to a list under a mutex, while the test
 * thread drives the client transport by polling it in Until. Tests therefore wait with Until for a
 * state to appear and then compare the recorded lines and what each client heard. Client ids count
 * up from 1 in order of connection, so the order of Connect calls decides the numbers in the
 * expected lines.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <mutex>
#include <thread>

#include "HttpServer.h"
#include "chat/ChatHub.h"
#include "engine/net/SocketTransport.h"

namespace corvel::standin {
namespace {

using namespace std::chrono_literals;
using engine::SocketArguments;
using engine::SocketCloseReason;
using engine::SocketIoClient;
using engine::SocketIoEvent;
using engine::SocketTransport;
using ::testing::ElementsAre;

/// The stand-in's listener with a hub on "/chat/", on a thread of its own, and a client side that records
/// what the hub's handlers saw.
class ChatListener : public ::testing::Test {
protected:
    // Port 0 lets the system choose a free port, which Url reads back from the server.
    explicit ChatListener(ChatHub::Settings settings = {})
        : hub(settings), server(0, [](const HttpRequest&) { return HttpAnswer::Text(200, "plain page"); }) {
        // Arguments arrive as JSON text, so the accepted password is compared with its quotes
        // included. An empty argument list is refused before the first element is read. The
        // returned value decides whether the hub admits the client.
        hub.SetLoginHandler([this](ChatHub::ClientId client, const SocketArguments& arguments) {
            const bool admit = !arguments.empty() && arguments[0] == R"("let me in")";
            Record("login " + std::to_string(client) + (admit ? " admitted" : " refused"));
            hub.Send(client, "login", {admit ? R"({"success":true})" : R"({"success":false})"});
            return admit;
        });
        hub.SetEventHandler([this](ChatHub::ClientId client, const SocketIoEvent& event) {
            std::string line = event.name + " " + std::to_string(client);
            for (const auto& argument : event.arguments) line += " " + argument;
            // The suffix appears only when the client asked for an acknowledgement, and it gives
            // the test the id to answer with.
            if (event.ackId) line += " #" + std::to_string(*event.ackId);
            Record(line);
        });
        hub.SetDisconnectHandler(
            [this](ChatHub::ClientId client) { Record("gone " + std::to_string(client)); });
        server.ServeSockets("/chat/", hub);
        // Started last, when the handlers are set and the members they use, mutex and seen among
        // them, are constructed.
        thread = std::thread([this] { server.Run(); });
    }
    ~ChatListener() override {
        // Run must return before the join can finish, and the thread must be joined before its
        // member is destroyed, since destroying a joinable std::thread ends the program.
        server.Stop();
        thread.join();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(server.Port()) + "/chat/"; }

    void Record(std::string line) {
        std::lock_guard lock(mutex);
        seen.push_back(std::move(line));
    }
    // Returns a copy made under the lock, so that a test can compare it while the server's thread
    // goes on recording.
    std::vector<std::string> Seen() const {
        std::lock_guard lock(mutex);
        return seen;
    }
    bool Saw(const std::string& line) const {
        const auto lines = Seen();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Checks the condition first, so one that already holds succeeds without a poll. Between
    // checks it polls the transport, which is what lets the clients make progress; a plain sleep
    // would leave them standing.
    template <class Condition>
    bool Until(Condition condition, std::chrono::milliseconds limit = 10s) {
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= giveUp) return false;
            transport.Poll();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // The condition never holds, so this polls for the whole time and the false result is
    // expected.
    void PollFor(std::chrono::milliseconds time) {
        Until([] { return false; }, time);
    }

    struct Client {
        std::shared_ptr<SocketIoClient> socket;
        std::vector<std::string> heard;
        std::optional<SocketCloseReason> ended;
    };

    // The handlers keep a raw pointer to the Client, which stays valid when the unique_ptr is
    // moved, but the Client must live as long as the transport may still call them. They are added
    // before the first poll here.
    std::unique_ptr<Client> Connect() {
        auto client = std::make_unique<Client>();
        client->socket = transport.Create(Url());
        auto* raw = client.get();
        for (const char* name : {"login", "notice"}) {
            client->socket->On(name).Add([raw](const SocketIoEvent& event) {
                raw->heard.push_back(event.name + " " + event.arguments.at(0));
            });
        }
        client->socket->OnDisconnect.Add([raw](SocketCloseReason reason) { raw->ended = reason; });
        // A connection that closes instead also ends the wait, with its reason in ended, so a test
        // that needs an open socket checks IsConnected itself.
        EXPECT_TRUE(Until([&] { return raw->socket->IsConnected() || raw->ended; }));
        return client;
    }

    // Declared before the server, which is given the hub to serve, and so destroyed after it.
    ChatHub hub;
    HttpServer server;
    std::thread thread;
    SocketTransport transport;
    // Guards seen, and is mutable so that the const readers can lock it.
    mutable std::mutex mutex;
    std::vector<std::string> seen;
};

TEST_F(ChatListener, ReadsOnlyTheLogInUntilItAdmitsAClientAndThenEveryEvent) {
    auto first = Connect();
    ASSERT_TRUE(first->socket->IsConnected());
    // Sent first on the same connection, so if the hub passed it on, its line would stand ahead of
    // the login lines compared below.
    first->socket->EmitText("public_message", "too early");
    first->socket->EmitText("login", "guess");
    ASSERT_TRUE(Until([&] { return first->heard.size() == 1; }));
    EXPECT_THAT(first->heard, ElementsAre(R"(login {"success":false})"));
    first->socket->EmitText("login", "let me in");
    // EmitText turns plain text into a JSON string: quotes and the backslash gain an escape, while
    // the emoji passes unchanged.
    first->socket->EmitText("public_message", R"(a "quote" \ backslash 🐉)");
    ASSERT_TRUE(Until([&] { return Seen().size() == 3; }));
    EXPECT_THAT(Seen(), ElementsAre("login 1 refused", "login 1 admitted",
                                    R"(public_message 1 "a \"quote\" \\ backslash 🐉")"));
    EXPECT_THAT(hub.Admitted(), ElementsAre(1u));
}

TEST_F(ChatListener, SendsToOneClientOrToEveryAdmittedOne) {
    auto admitted = Connect();
    auto other = Connect();
    auto stranger = Connect();
    admitted->socket->EmitText("login", "let me in");
    other->socket->EmitText("login", "let me in");
    ASSERT_TRUE(Until([&] { return hub.Admitted().size() == 2; }));

    // Index 1 is the second client admitted list entry, here the one called other, which thus
    // hears three events: the login answer, this notice and the broadcast.
    hub.Send(hub.Admitted()[1], "notice", {R"("to you \"alone\" ⚔️")"});
    hub.Broadcast("notice", {R"("to all")"});
    ASSERT_TRUE(Until([&] { return admitted->heard.size() == 2 && other->heard.size() == 3; }));
    EXPECT_THAT(other->heard, ElementsAre(R"(login {"success":true})", R"(notice "to you \"alone\" ⚔️")",
                                          R"(notice "to all")"));
    EXPECT_THAT(admitted->heard, ElementsAre(R"(login {"success":true})", R"(notice "to all")"));
    EXPECT_TRUE(stranger->heard.empty());
    EXPECT_THROW(hub.Broadcast("notice", {"not json"}), std::invalid_argument);

    SocketArguments answer;
    // The argument is the JSON number 7, so the handler records it without quotes, followed by the
    // acknowledgement id 0.
    admitted->socket->Emit("ask", {"7"}, [&](const SocketArguments& arguments) { answer = arguments; });
    ASSERT_TRUE(Until([&] { return Saw("ask 1 7 #0"); })) << "the first acknowledgement the client asks for";
    hub.Acknowledge(1, 0, {R"("seven")"});
    ASSERT_TRUE(Until([&] { return !answer.empty(); }));
    EXPECT_THAT(answer, ElementsAre(R"("seven")"));
}

TEST_F(ChatListener, TellsTheChatWhenAClientLeavesOrIsSentAway) {
    auto leaving = Connect();
    auto sentAway = Connect();
    // Neither client logs in: the hub counts connections before admission and reports their end
    // too.
    ASSERT_TRUE(Until([&] { return hub.ConnectionCount() == 2; }));
    leaving->socket->Disconnect();
    ASSERT_TRUE(Until([&] { return Saw("gone 1"); }));

    hub.Disconnect(2);
    ASSERT_TRUE(Until([&] { return sentAway->ended.has_value(); }));
    EXPECT_EQ(*sentAway->ended, SocketCloseReason::ServerDisconnect);
    // The client can learn of the end before the hub's handler has recorded it, so this is waited
    // for separately.
    ASSERT_TRUE(Until([&] { return Saw("gone 2"); }));
    EXPECT_EQ(hub.ConnectionCount(), 0u);
    hub.Send(2, "notice", {"1"});  // Gone: nothing happens.
}

TEST_F(ChatListener, RefusesUpgradesOfAnotherProtocolAndServesPagesBeside) {
    namespace beast = boost::beast;
    boost::asio::io_context io;
    beast::websocket::stream<boost::asio::ip::tcp::socket> ws(io);
    ws.next_layer().connect({boost::asio::ip::address_v4::loopback(), server.Port()});
    beast::error_code error;
    // The overload with an error code reports the refusal instead of throwing.
    ws.handshake("127.0.0.1", "/chat/?EIO=3&transport=websocket", error);
    EXPECT_TRUE(error) << "the old protocol is refused";
    EXPECT_EQ(hub.ConnectionCount(), 0u);

    auto client = Connect();
    EXPECT_TRUE(client->socket->IsConnected()) << "the page handler and the sockets share the port";
}

class QuickHeartbeat : public ChatListener {
protected:
    // With 200 ms for the interval and 200 ms for the answer, a silent client can be dropped after
    // roughly 400 ms, well within the 5 s wait.
    QuickHeartbeat()
        : ChatListener({.pingInterval = 200ms, .pingTimeout = 200ms, .maxMessageBytes = 1 << 20}) {}
};

TEST_F(QuickHeartbeat, KeepsAClientThatAnswersAndDropsOneThatDoesNot) {
    auto answering = Connect();
    namespace beast = boost::beast;
    boost::asio::io_context io;
    beast::websocket::stream<boost::asio::ip::tcp::socket> silent(io);
    silent.next_layer().connect({boost::asio::ip::address_v4::loopback(), server.Port()});
    silent.handshake("127.0.0.1", "/chat/?EIO=4&transport=websocket");
    silent.text(true);
    // In Socket.IO framing 4 marks a message and 0 a connect, so this opens the session by hand.
    // The stream is never read afterwards, so no ping gets an answer.
    silent.write(boost::asio::buffer(std::string("40")));
    ASSERT_TRUE(Until([&] { return hub.ConnectionCount() == 2; }));

    ASSERT_TRUE(Until([&] { return Saw("gone 2"); }, 5s)) << "the silent client never answers a ping";
    // Three ping intervals of 200 ms, during which polling lets the other client keep answering.
    PollFor(600ms);
    EXPECT_TRUE(answering->socket->IsConnected());
    EXPECT_THAT(Seen(), ElementsAre("gone 2"));
}

class SmallSendQueue : public ChatListener {
protected:
    // 65,536 bytes, which about 65 of the notices below, at 1,002 bytes of argument each, would
    // fill.
    static constexpr std::size_t QUEUE_BYTES = 64 << 10;
    SmallSendQueue() : ChatListener({.maxQueuedBytes = QUEUE_BYTES}) {}
};

TEST_F(SmallSendQueue, DropsAClientThatStopsReadingAndKeepsTheOthers) {
    auto reading = Connect();
    reading->socket->EmitText("login", "let me in");
    ASSERT_TRUE(Until([&] { return hub.Admitted().size() == 1; }));

    namespace beast = boost::beast;
    boost::asio::io_context io;
    beast::websocket::stream<boost::asio::ip::tcp::socket> stalled(io);
    auto& raw = stalled.next_layer();
    raw.open(boost::asio::ip::tcp::v4());
    // Set between open and connect, because the receive window is negotiated as the connection is
    // made.
    raw.set_option(boost::asio::socket_base::receive_buffer_size(4096));  // so that it fills soon
    raw.connect({boost::asio::ip::address_v4::loopback(), server.Port()});
    stalled.handshake("127.0.0.1", "/chat/?EIO=4&transport=websocket");
    stalled.text(true);
    stalled.write(boost::asio::buffer(std::string("40")));
    // The 2 after the message mark means an event, whose array holds the name and then the
    // arguments.
    stalled.write(boost::asio::buffer(std::string(R"(42["login","let me in"])")));
    ASSERT_TRUE(Until([&] { return hub.Admitted().size() == 2; }));
    // From here on the stalled client reads nothing.

    const std::string kibibyte = engine::JsonQuoted(std::string(1000, 'x'));
    int sent = 0;
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    // Many notices may vanish into the system's socket buffers before the hub's own queue grows,
    // so the loop runs until the drop, with a cap on count and time.
    while (!Saw("gone 2") && sent < 20'000 && std::chrono::steady_clock::now() < giveUp) {
        // Twenty notices are about 20 KB, below the 64 KiB limit, so one burst cannot get the
        // reading client dropped.
        for (int burst = 0; burst < 20; ++burst, ++sent) hub.Broadcast("notice", {kibibyte});
        // The reading client takes in each burst before the next, so that it never falls behind.
        ASSERT_TRUE(Until([&] { return reading->heard.size() == static_cast<std::size_t>(sent) + 1; }));
    }
    ASSERT_TRUE(Saw("gone 2")) << "still queued after " << sent << " messages of 1 KiB";
    EXPECT_EQ(hub.ConnectionCount(), 1u);
    EXPECT_THAT(hub.Admitted(), ElementsAre(1u));
    hub.Broadcast("notice", {R"("after")"});
    ASSERT_TRUE(
        Until([&] { return !reading->heard.empty() && reading->heard.back() == R"(notice "after")"; }));
    EXPECT_TRUE(reading->socket->IsConnected());
    EXPECT_EQ(reading->heard.size(), static_cast<std::size_t>(sent) + 2)
        << "the login answer, all, and the last";
}

}  // namespace
}  // namespace corvel::standin

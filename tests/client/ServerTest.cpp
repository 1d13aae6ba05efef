/*
 * Drives the client's request queue over a fake transport and checks order, retries, lost
 * connections, failing handlers, log-in and log-out. SendRequest posts at once when the queue is
 * idle; otherwise the request waits until the one in flight is answered and a frame has handled
 * it. Tests therefore alternate between answering the newest post and running a frame. A transport
 * fault ends the session and drops what was queued, while an exception in a handler ends neither.
 * The last two tests need no queue: they read error texts and request bodies directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "ClientFixture.h"
#include "client/ClientViews.h"
#include "client/requests/AccountRequests.h"
#include "client/server/RetryingWebRequest.h"
#include "client/server/Server.h"
#include "client/server/ServerResponseHandler.h"
#include "data/time/ServerTime.h"
#include "foundation/binary/VarnObjectExtensions.h"

namespace corvel::testing {
namespace {

struct Counts {
    int success = 0;
    int error = 0;
    int any = 0;
};

// The handlers keep a reference to counts, so the caller's object must live until the request can
// no longer be answered.
std::shared_ptr<ClientRequestWithResponseHandler> Counted(std::string command, Counts& counts) {
    auto request = std::make_shared<ClientRequestWithResponseHandler>(std::move(command),
                                                                      std::make_shared<VarnObject>());
    request->OnSuccess.Add([&counts] { ++counts.success; });
    request->OnError.Add(
        [&counts](std::int16_t, const ClientRequestWithResponseHandler::Reason&) { ++counts.error; });
    request->OnAnyResponse.Add([&counts] { ++counts.any; });
    return request;
}

using ServerQueue = ClientTest;

TEST_F(ServerQueue, PostsOneRequestAtATimeInQueueOrderAndEachObjectOnce) {
    LogIn();
    auto* server = Server::Instance();
    Counts first, second;
    auto a = Counted("one", first);
    int queued = 0;
    // Added after the log-in and before the first send, so it counts just the requests of this
    // test.
    server->OnRequestQueued.Add([&queued](const std::shared_ptr<ServerRequest>&) { ++queued; });
    server->SendRequest(a);
    // The log-in is the first post and "one" the second.
    ASSERT_EQ(transport->posts.size(), 2u) << "an idle client posts in the same frame";
    EXPECT_EQ(transport->LastCommand(), "one");
    // The space in the user id has to be escaped in the address.
    EXPECT_EQ(transport->posts.back()->url, "/game/client?userID=player%201");
    EXPECT_EQ(transport->Header(*transport->posts.back(), "Authorization"), "Basic, token-1");
    server->SendRequest(Counted("two", second));
    // This object is already in flight, so sending it again is ignored: queued stays at 2, for
    // "one" and "two", and no third entry is made.
    server->SendRequest(a);
    EXPECT_EQ(queued, 2);
    EXPECT_EQ(transport->posts.size(), 2u) << "the second waits for the first";

    transport->posts.back()->Answer(Envelope("one", nullptr));
    Frame();
    EXPECT_EQ(first.success, 1) << "an answer without a payload is a success";
    EXPECT_EQ(first.any, 1);
    ASSERT_EQ(transport->posts.size(), 3u);
    EXPECT_EQ(transport->LastCommand(), "two");
}

TEST_F(ServerQueue, EveryTransportFaultEndsInItsErrorAndTheNextRequestGoesThrough) {
    // The frames tell which faults are tried again. A fault with no status, such as a refused
    // connection, is met on three attempts, and 3 x 5 x 60 = 900 frames need one more to report. A
    // status code or an unreadable answer ends the connection in the first frame.
    const struct {
        const char* name;
        std::function<void(FakeWebRequest&)> fault;
        int frames;  // 60 frames a second; three attempts of five seconds are 900.
        int code;
        std::string message;
    } cases[] = {
        {"refused", [](FakeWebRequest& r) { r.Fail("Couldn't connect to server"); }, 901, -1,
         "An error occured! (Couldn't connect to server)"},
        {"silent", [](FakeWebRequest&) {}, 901, -1, "An error occured! (Request timed out)"},
        {"401", [](FakeWebRequest& r) { r.Fail("401 Unauthorized"); }, 1, 401, "No auth token set!"},
        {"403", [](FakeWebRequest& r) { r.Fail("403 Forbidden"); }, 1, 403,
         "The server is down for maintenance!"},
        {"405", [](FakeWebRequest& r) { r.Fail("405 Method Not Allowed"); }, 1, 405,
         "Something other then a PUT was called!"},
        {"418", [](FakeWebRequest& r) { r.Fail("418 I'm a teapot"); }, 1, 418,
         "There was an issue logging in!"},
        {"502", [](FakeWebRequest& r) { r.Fail("502 Bad Gateway"); }, 1, 502,
         "An error occured on the server!"},
        {"503", [](FakeWebRequest& r) { r.Fail("503 Service Unavailable"); }, 1, 503,
         "Request couldn't be parsed!"},
        {"cut short", [](FakeWebRequest& r) { r.Fail("Transferred a partial file"); }, 901, -1,
         "An error occured! (Transferred a partial file)"},
        {"not JSON", [](FakeWebRequest& r) { r.Answer("<html>"); }, 1, -1,
         "An error occured! (Unreadable answer: not JSON)"},
        {"bad base64", [](FakeWebRequest& r) { r.Answer(R"({"data":"@@@"})"); }, 1, -1,
         "An error occured! (Unreadable answer: bad base64)"},
        {"bad object", [](FakeWebRequest& r) { r.Answer(R"({"data":"AAEC"})"); }, 1, -1,
         "An error occured! (Unreadable answer: bad object)"},
    };
    for (const auto& [name, fault, frames, code, message] : cases) {
        SCOPED_TRACE(name);
        // Makes the posts belong to this row alone; the log-in that follows is needed because the
        // row before ended its session.
        transport->posts.clear();
        LogIn();
        auto* server = Server::Instance();
        std::optional<ServerErrorCode> lost;
        // Kept so that the handler can be removed: it refers to lost, which ends with this row,
        // while the server lives on.
        const int id =
            server->OnConnectionLostEvent.Add([&lost](const ServerErrorCode& error) { lost = error; });
        Counts inFlight, waiting;
        server->SendRequest(Counted("first", inFlight));
        server->SendRequest(Counted("waiting", waiting));
        // Every attempt meets the same fault.
        for (int frame = 0; frame < frames && !lost; ++frame) {
            // A new attempt brings a post that is not done yet, so each post meets the fault once.
            // The silent row does nothing here and lets the time run out.
            if (!transport->posts.back()->done) fault(*transport->posts.back());
            Frame();
        }
        server->OnConnectionLostEvent.Remove(id);
        // Also guards the reads below, since an optional without a value must not be read.
        ASSERT_TRUE(lost);
        EXPECT_EQ(lost->errorCode, code);
        EXPECT_EQ(lost->errorMessage, message);
        EXPECT_EQ(inFlight.any + waiting.any, 0) << "dropped requests hear nothing";
        EXPECT_FALSE(server->IsLoggedIn());
        EXPECT_TRUE(server->MessageQueue().empty());

        Counts next;
        // The session is gone, yet a request sent now is still posted and answered: the fault must
        // not leave the queue blocked.
        server->SendRequest(Counted("next", next));
        transport->posts.back()->Answer(Envelope("next", std::make_shared<VarnObject>()));
        Frame();
        EXPECT_EQ(next.success, 1);
    }
}

TEST_F(ServerQueue, AHandlerThatThrowsIsLoggedAndTheQueueGoesOn) {
    LogIn();
    auto* server = Server::Instance();
    auto throwing =
        std::make_shared<ClientRequestWithResponseHandler>("boom", std::make_shared<VarnObject>());
    throwing->OnSuccess.Add([] { throw std::runtime_error("broken handler"); });
    Counts next;
    server->SendRequest(throwing);
    server->SendRequest(Counted("next", next));
    transport->posts.back()->Answer(Envelope("boom", nullptr));
    Frame();
    // The throw came while the first answer was handled, and the next request must already be
    // posted by the end of that same frame.
    ASSERT_EQ(transport->LastCommand(), "next");
    transport->posts.back()->Answer(Envelope("next", nullptr));
    Frame();
    EXPECT_EQ(next.success, 1);
    EXPECT_TRUE(server->IsLoggedIn());
    EXPECT_NE(std::find_if(
                  logged.begin(), logged.end(),
                  [](const std::string& line) { return line.find("broken handler") != std::string::npos; }),
              logged.end());
}

/// A request whose success reader throws, as one does on a record it cannot read.
class Unreadable final : public ClientRequestWithResponseHandler {
public:
    Unreadable() : ClientRequestWithResponseHandler("unreadable", std::make_shared<VarnObject>()) {}

protected:
    void HandleSuccessfulResponse(const VarnObject&) override { throw std::runtime_error("bad record"); }
};

TEST_F(ServerQueue, AnAnswerThatCannotBeHandledLetsTheCoverGoWithOneBoxWhereverItFails) {
    LogIn();
    auto* server = Server::Instance();
    // The rows fail at three different points on the way of an answer. Each holds a function and
    // not a request, so that the loop gets a new one built for it.
    const struct {
        const char* where;
        std::function<std::shared_ptr<ClientRequestWithResponseHandler>()> make;
    } rows[] = {
        {"the request's reader", [] { return std::make_shared<Unreadable>(); }},
        {"a success handler",
         [] {
             auto request = std::make_shared<ClientRequestWithResponseHandler>(
                 "handled", std::make_shared<VarnObject>());
             request->OnSuccess.Add([] { throw std::runtime_error("broken window"); });
             return request;
         }},
        {"the command table's reader",
         [] {
             // The command table reads the hero under "char" before the request sees the answer.
             auto parameters = std::make_shared<VarnObject>();
             return std::make_shared<ClientRequestWithResponseHandler>("profile", parameters);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.where);
        views->boxes.clear();
        const auto request = row.make();
        int notHandled = 0;
        request->OnAnswerNotHandled.Add([&notHandled] { ++notHandled; });
        // Called before the send, so that the hold is in place while the request is in flight. The
        // check after the send needs exactly one holder; the answer must then release it although
        // the handling failed.
        HoldLoadingScreenUntilAnswered(request);
        server->SendRequest(request);
        ASSERT_EQ(views->holders.size(), 1u);
        auto payload = std::make_shared<VarnObject>();
        // The level is a word where a number is needed. This matters for the "profile" row; the
        // other two throw whatever the payload holds.
        VarnObjectExtensions::PutJsonText(*payload, "char", R"({"level": "seven"})");
        transport->posts.back()->Answer(Envelope(request->Command(), payload));
        Frame();
        EXPECT_TRUE(views->holders.empty()) << "the loading screen is still held";
        EXPECT_EQ(views->boxes, std::vector<std::string>{
                                    "Error: The game could not read the server's answer. (code: -400)"});
        EXPECT_EQ(notHandled, 1);
        // Half a second of further frames, in which neither a second box nor a late repeat may
        // appear.
        for (int frame = 0; frame < 30; ++frame) Frame();
        EXPECT_EQ(views->boxes.size(), 1u);
        // An answer that arrived but could not be handled is not a lost connection, so the session
        // stays.
        EXPECT_TRUE(server->IsLoggedIn());
    }
    // A request that holds nothing is only logged: what it failed to read is not the player's to see.
    views->boxes.clear();
    int notHandled = 0;
    // Fails in the same reader as the first row but takes no hold on the loading screen, and that
    // alone decides whether a box is shown.
    const auto quiet = std::make_shared<Unreadable>();
    quiet->OnAnswerNotHandled.Add([&notHandled] { ++notHandled; });
    server->SendRequest(quiet);
    transport->posts.back()->Answer(Envelope("unreadable", nullptr));
    Frame();
    EXPECT_EQ(notHandled, 1);
    EXPECT_TRUE(views->boxes.empty());
}

TEST_F(ServerQueue, AnAnswerInTheFrameThatUsesUpTheTimeStillCounts) {
    LogIn();
    Counts counts;
    Server::Instance()->SendRequest(Counted("late", counts));
    // Together the two frames make 5.49 seconds, past the five allowed for an attempt. The answer
    // is there before the second frame, so it must be looked at before the time is.
    Frame(4.99);
    transport->posts.back()->Answer(Envelope("late", nullptr));
    Frame(0.5);
    EXPECT_EQ(counts.success, 1);
    EXPECT_EQ(transport->posts.size(), 2u) << "not posted again";
}

TEST_F(ServerQueue, ALogInWaitsForTheAnswerInFlight) {
    LogIn();
    auto* server = Server::Instance();
    Counts counts;
    server->SendRequest(Counted("in flight", counts));
    // Takes its place behind the request in flight, so the answer after it still belongs to "in
    // flight".
    server->Logout();
    transport->posts.back()->Answer(Envelope("in flight", nullptr));  // not yet: the logout is queued
    Frame();
    EXPECT_EQ(counts.success, 1);
    // By now the log-out is the newest post, and its answer ends the session.
    transport->posts.back()->Answer(Envelope("", nullptr));
    Frame();
    ASSERT_FALSE(server->IsLoggedIn());

    server->SendRequest(Counted("queued", counts));
    // Must wait as well: at this point the newest post is still "queued", and the log-in goes out
    // in the frame that handles its answer.
    server->Login("hero");
    EXPECT_EQ(transport->LastCommand(), "queued") << "the log-in did not take the request's place";
    transport->posts.back()->Answer(Envelope("queued", nullptr));
    Frame();
    // Both requests share the counter, so 2 means that neither answer was lost.
    EXPECT_EQ(counts.success, 2);
    EXPECT_NE(transport->posts.back()->url.find("game/login"), std::string::npos);
}

TEST_F(ServerQueue, ALogInAnswerWithoutASessionFailsAndLeavesTheClockAlone) {
    // The first row is an error answer, the second has an id but no "t", and the third has a "t"
    // with a line break, which cannot stand in a header line. None of them may open a session.
    const struct {
        const char* name;
        std::shared_ptr<VarnObject> payload;
    } cases[] = {
        {"err01",
         [] {
             auto p = Payload("err02", "Wrong password");
             p->PutObj("err01", std::int16_t{3}, VarnDataType::Short);
             return p;
         }()},
        {"no token", Payload("id", "player")},
        {"token with a line break", Payload("t", "a\r\nX-Evil: 1")},
    };
    for (const auto& [name, payload] : cases) {
        SCOPED_TRACE(name);
        auto* server = Server::Instance();
        std::optional<bool> outcome;
        const int id =
            server->OnLoginEvent.Add([&outcome](bool success, const std::string&) { outcome = success; });
        server->Login("hero");
        transport->posts.back()->Answer(Envelope("", payload));
        Frame();
        server->OnLoginEvent.Remove(id);
        // An optional without a value does not equal false, so this also requires that the event
        // was raised.
        EXPECT_EQ(outcome, false);
        EXPECT_FALSE(server->IsLoggedIn());
        EXPECT_FALSE(ServerTime::IsKnown());
    }
}

TEST_F(ServerQueue, ServerErrorCodesReadTheStatusThatTheTextBeginsWith) {
    // The status must be the very start of the text: " 503" with a space before it gives -1, while
    // "503 whatever" gives 503 and its fixed message. A 404 is a status without a message of its
    // own and gets the general one. An empty text is no error: code 0 and no message.
    const struct {
        const char* text;
        int code;
        bool completion;
        const char* message;
    } cases[] = {
        {"", 0, false, ""},
        {"404 Not Found", 404, true, "An error occured! (404 Not Found)"},
        {"Couldn't resolve host", -1, false, "An error occured! (Couldn't resolve host)"},
        {" 503", -1, false, "An error occured! ( 503)"},
        {"503 whatever", 503, true, "Request couldn't be parsed!"},
    };
    for (const auto& [text, code, completion, message] : cases) {
        const ServerErrorCode error(text);
        EXPECT_EQ(error.errorCode, code) << text;
        EXPECT_EQ(ServerErrorCode::IsCompletionError(text), completion) << text;
        EXPECT_EQ(error.errorMessage, message) << text;
    }
    // The second line, with the player id, comes only when an id is given.
    EXPECT_EQ(ServerErrorCode("418 x", "P7").errorMessage,
              "There was an issue logging in!\nPlease contact suppport (Player ID: P7)");
}

TEST(RequestBodies, CarryTheirKeysAndLeaveOutEmptyOnes) {
    const auto login = VarnObject::FromByteArray(
        std::span<const std::uint8_t>(LoginRequest("hero", "", nullptr).GetRequest()));
    // The empty text and the null argument leave no key behind, so the name under "u" is the whole
    // body.
    EXPECT_EQ(login.GetKeys(), std::vector<std::string>{"u"});
    const ClientRequest command("start", std::make_shared<VarnObject>());
    const auto body = VarnObject::FromByteArray(std::span<const std::uint8_t>(command.GetRequest()));
    EXPECT_EQ(body.GetKeys(), (std::vector<std::string>{"c", "p"}));
    // A command without a name is refused when the object is built, before it could reach a queue.
    // An empty parameter object is fine, as the request above shows.
    EXPECT_THROW(ClientRequest("", std::make_shared<VarnObject>()), std::logic_error);
    EXPECT_THROW(UserCreateRequest("a", "b", ""), std::logic_error);
}

}  // namespace
}  // namespace corvel::testing

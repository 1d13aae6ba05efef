/*
 * Runs the game's chat client against a real chat server over loopback, with a hand-driven peer as
 * the second player. The fixture starts the server, writes its port into the app's configuration
 * and logs Alda in; the game server's side stays a fake transport whose requests a test answers by
 * hand. Until is the motor of these tests: it steps the game and polls the peer together, since
 * neither moves on its own. The first tests cover messages, histories, friends, ignores and
 * restarts; the later ones cover refused log-ins, where chat and game must not both report the
 * same lost session.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../../standin/ChatPeer.h"
#include "ClientFixture.h"
#include "PlayerStore.h"
#include "StandIn.h"
#include "chat/ChatHub.h"
#include "client/platform/SaveState.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/server/ServerErrorCode.h"
#include "data/character/Character.h"
#include "data/time/ServerTime.h"
#include "engine/scene/ResourceStore.h"
#include "social/chat/ChatController.h"
#include "social/chat/ChatServer.h"
#include "social/chat/ChatServerRequestHandler.h"
#include "social/chat/ChatServerResponseHandler.h"
#include "social/chat/ChatViews.h"
#include "support/StandInServer.h"

namespace corvel::testing {
namespace {

using namespace std::chrono_literals;

/// Agrees to every agreement.
class AcceptingChatViews final : public ChatViews {
public:
    bool IsInBattle() const override { return false; }
    // Agrees before it returns, so whatever waits for the agreement goes on within the same call.
    void ShowAgreement(const std::string&, const std::string&, std::function<void()> onAgreed) override {
        onAgreed();
    }
};

/// The game's chat client for Alda, and a hand-written peer for Brann, both on a stand-in over loopback.
class ChatLoopback : public ClientTest {
protected:
    // The server comes first because the configuration text needs its port. Choices are accepted
    // automatically, which is how the friend invitation is answered later. The character's id and
    // name are set to match the record the server keeps for Alda.
    ChatLoopback() {
        StartServer(0);
        app.Resources().AddText("Config/app-info",
                                R"({"gameName":"Corvel","contentURL":"","phpURL":"","companyURL":"",
                                    "serverURL":"http://config.test/server.json",
                                    "chatConfig":{"hostname":"http://127.0.0.1","port":)" +
                                    std::to_string(port) + R"(},"forumURL":"","discordURL":""})");
        ChatViews::Install(app, chatViews);
        views->acceptChoices = true;
        LogIn("token-alda", "alda-1");
        auto& character = Corvel2::Instance().character();
        character.ID = "alda-1";
        character.Name = "Alda";
        SaveState::SetAgreedToChatAgeAndToS(true);
    }

    // Port 0 lets the system pick a free port, and the one it picked is kept in port. The restart
    // test calls this again with that port and the same folder, so the client's configuration
    // still fits and the saved data is found. Brann is made a moderator so that he may mute.
    void StartServer(std::uint16_t onPort) {
        standin::Settings settings;
        settings.chatModerators = {"brann"};
        server = std::make_unique<StandInServer>(folder / "standin", settings, onPort);
        port = server->Port();
        auto& players = server->StandIn().Players();
        for (const auto& [id, user, token, name] : {std::tuple{"alda-1", "alda", "token-alda", "Alda"},
                                                    std::tuple{"brann-2", "brann", "token-brann", "Brann"}}) {
            // After a restart the records are already there. Writing them afresh would replace
            // what the server saved about the two players.
            if (players.FindById(id)) continue;
            players.Save(standin::PlayerRecord{
                id, user, "", token,
                R"({"character":{"_id":")" + std::string(id) + R"(","name":")" + name + "\"}}"});
        }
    }

    // Connects and logs in the peer, and returns once the server has answered the log-in. The game
    // is stepped meanwhile, so a chat connection begun before this call moves on too. A failed
    // wait is reported, but the peer is still returned.
    std::unique_ptr<ChatPeer> Brann() {
        auto peer = std::make_unique<ChatPeer>(server->Url() + "/chat/");
        EXPECT_TRUE(Until([&] { return peer->socket->IsConnected(); }, *peer));
        peer->Login("brann-2", "token-brann");
        EXPECT_TRUE(Until([&] { return peer->Find("login").has_value(); }, *peer));
        return peer;
    }

    /// Steps the game and polls the peer until the condition holds or ten seconds have passed.
    bool Until(const std::function<bool()>& condition, ChatPeer& peer,
               std::chrono::milliseconds limit = 10s) {
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= giveUp) return false;
            Frame(1.0 / 30);
            peer.Poll();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    /// The game's next request that has not been answered yet, once the given command is sent; null if it
    /// never is.
    std::shared_ptr<FakeWebRequest> GameAsks(std::string_view command, ChatPeer& peer) {
        std::shared_ptr<FakeWebRequest> asked;
        Until(
            [&] {
                for (const auto& post : transport->posts)
                    if (!post->done && FakeTransport::CommandOf(*post) == command) asked = post;
                return asked != nullptr;
            },
            peer);
        return asked;
    }

    /// Answers the game's check of its session as a game server that still holds it.
    void GameSessionHolds(ChatPeer& peer) {
        const auto check = GameAsks("time", peer);
        ASSERT_TRUE(check) << "the game's session was not checked";
        auto payload = std::make_shared<VarnObject>();
        payload->PutFloat("cli0", 0);
        payload->PutLong("serv0", 1'600'000'000'000);
        check->Answer(Envelope("time", payload));
    }

    ChatController& Chat() { return ChatController::Instance(); }
    ChatServer& Connection() { return *ChatServer::Instance(); }

    std::unique_ptr<StandInServer> server;
    std::uint16_t port = 0;
    std::shared_ptr<AcceptingChatViews> chatViews = std::make_shared<AcceptingChatViews>();
};

const std::string TRICKY = R"(He said "hi" \ then left \"quietly\" 🐉 \u0041)";

TEST_F(ChatLoopback, TwoPlayersTalkInARoomAndInPrivateAndTextsSurviveHistory) {
    int histories = 0;
    const auto token = std::make_shared<int>(0);
    Chat().PublicMessages().OnPublicMessagesReceived.Add(token, [&] { ++histories; });
    Chat().Connect();
    auto brann = Brann();
    // Waits for the first history as well as the connection, so that what Brann says next arrives
    // as a message and not as part of that history.
    ASSERT_TRUE(Until([&] { return Chat().IsConnected() && histories == 1; }, *brann));
    // Brann has to be in the rooms before he can speak in them.
    brann->Request("join_rooms");
    ASSERT_TRUE(Until([&] { return brann->Reply("join_rooms").has_value(); }, *brann));

    std::vector<std::string> heardByAlda;
    // The room can carry other kinds of record, so only those that really are public messages are
    // noted.
    Chat().PublicMessages().OnMessage.Add(token, [&](const std::shared_ptr<AbstractChatData>& record) {
        if (const auto* message = dynamic_cast<const ChatPublicMessageData*>(record.get()))
            heardByAlda.push_back(message->name + ": " + message->message);
    });
    brann->Say("World", TRICKY);
    ASSERT_TRUE(Until([&] { return heardByAlda.size() == 1; }, *brann));
    EXPECT_EQ(heardByAlda[0], "Brann: " + TRICKY);
    // The sender hears her own message back from the server, which is why Alda's count goes to 2.
    Connection().Request().SendPublicMessage(ChatRooms::World, "well met");
    ASSERT_TRUE(Until([&] { return heardByAlda.size() == 2; }, *brann));
    // Looks for the text and not just for a public message, because Brann may already hold others,
    // such as his own.
    EXPECT_TRUE(Until(
        [&] {
            return brann
                ->Find("public_message",
                       [](const ChatPeer::Heard& heard) {
                           return ChatPeer::Data(heard).at("message").as_string() == "well met";
                       })
                .has_value();
        },
        *brann));

    // The province history travels encoded twice; quotes, backslashes and emoji must come back whole.
    brann->Request("join_highest_unlocked_province_room");
    brann->Say("Province", TRICKY);
    ASSERT_TRUE(Until([&] { return heardByAlda.size() == 3; }, *brann));
    std::vector<std::string> provinceHistory;
    Connection().Response().OnJoinPublicRooms.Add(token, [&](const ChatRoomHistories& rooms) {
        for (const auto& [room, records] : rooms)
            for (const auto& record : records)
                if (const auto* message = dynamic_cast<const ChatPublicMessageData*>(record.get()))
                    provinceHistory.push_back(message->message);
    });
    // Joins after Brann has spoken, so his line has to come back through the room's history.
    Connection().Request().JoinHighestUnlockedProvinceRoom();
    ASSERT_TRUE(Until([&] { return !provinceHistory.empty(); }, *brann));
    EXPECT_EQ(provinceHistory, std::vector<std::string>{TRICKY});

    std::vector<std::string> privateToAlda;
    Chat().PrivateMessages().OnMessage.Add(
        token, [&](const std::shared_ptr<ChatPrivateMessageData>& message) {
            privateToAlda.push_back(message->senderCharID + ": " + message->message);
        });
    Connection().Request().SendPrivateMessage("brann-2", TRICKY);
    ASSERT_TRUE(Until([&] { return brann->Find("private_message").has_value(); }, *brann));
    EXPECT_EQ(ChatPeer::Data(*brann->Find("private_message")).at("message").as_string(), TRICKY);
    brann->Tell("alda-1", "and to you");
    // Two messages, because Alda's own private message also comes back to her. The first entry is
    // therefore hers and Brann's answer stands at index 1.
    ASSERT_TRUE(Until([&] { return privateToAlda.size() == 2; }, *brann));
    EXPECT_EQ(privateToAlda[1], "brann-2: and to you");
    EXPECT_TRUE(Chat().ChatNotifications().IsCharIDInMissedChatMessages("brann-2"));

    std::vector<std::string> history;
    int calls = 0;
    // Asks twice without a frame in between, so the second request may not displace the first
    // one's callback: both have to be called. The list is cleared on every call and so holds one
    // history, not two joined together.
    for (int i = 0; i < 2; ++i) {
        Chat().PrivateMessages().GetMessages("brann-2", [&](const ChatPrivateMessageHistory& messages) {
            ++calls;
            history.clear();
            for (const auto& message : messages) history.push_back(message->message);
        });
    }
    ASSERT_TRUE(Until([&] { return calls == 2; }, *brann));
    EXPECT_EQ(history, (std::vector<std::string>{TRICKY, "and to you"}));
}

TEST_F(ChatLoopback, FriendsAndIgnoresOutlastARestartOfTheChatServer) {
    Chat().Connect();
    auto brann = Brann();
    ASSERT_TRUE(Until([&] { return Chat().IsConnected(); }, *brann));

    // No test code accepts the invitation: the fixture's accepted choices answer the prompt, and
    // the peer then hears accept_friend_invite.
    brann->Request("send_friend_invite", {{"charID", "alda-1"}});
    ASSERT_TRUE(Until([&] { return brann->Find("accept_friend_invite").has_value(); }, *brann));
    EXPECT_EQ(views->choices, std::vector<std::string>{
                                  "Friend Request Invite: Brann wants to be your friend [Accept/Decline]"});
    ASSERT_TRUE(Until([&] { return Chat().Friends.ContainsCharID("brann-2"); }, *brann));
    EXPECT_FALSE(Chat().Invites.ContainsCharID("brann-2"));
    EXPECT_EQ(views->sceneBoxes, std::vector<std::string>{"Accepted: Friend request accepted!"});
    EXPECT_EQ(ChatPeer::Data(*brann->Find("accept_friend_invite")).at("_id").as_string(), "alda-1");

    bool ignored = false;
    const auto token = std::make_shared<int>(0);
    Connection().Response().OnIgnorePlayer.Add(token, [&](const ChatIgnoreData& data) {
        ignored = data.charID == "brann-2" && data.name == "Brann";
    });
    Connection().Request().IgnorePlayer("brann-2");
    ASSERT_TRUE(Until([&] { return ignored; }, *brann));
    int privateHeard = 0;
    Chat().PrivateMessages().OnMessage.Add(token, [&](const auto&) { ++privateHeard; });
    brann->Tell("alda-1", "are you there?");
    // Brann hears his own message back, which shows that the server has handled it. The further
    // 200 ms give a wrongly delivered copy time to reach Alda before the count is read.
    ASSERT_TRUE(Until([&] { return brann->Find("private_message").has_value(); }, *brann));
    Until([] { return false; }, *brann, 200ms);
    EXPECT_EQ(privateHeard, 0) << "an ignored player's message reached the player";

    // The chat server goes away and comes back on the same port with the same saves.
    brann.reset();
    server.reset();
    // Until needs a peer to poll, but the server is gone, so a throwaway one is pointed at a port
    // where no chat server answers.
    ASSERT_TRUE(
        Until([&] { return !Chat().IsConnected(); }, *std::make_unique<ChatPeer>("http://127.0.0.1:1/")));
    // The same port, because the client's configuration still names it.
    StartServer(port);
    auto again = Brann();
    // A longer limit, because the client waits more than eleven game seconds before it tries to
    // connect again.
    ASSERT_TRUE(Until([&] { return Chat().IsConnected(); }, *again, 30s));
    EXPECT_TRUE(Chat().Friends.ContainsCharID("brann-2"));
    EXPECT_TRUE(Chat().IgnoredPlayers.ContainsCharID("brann-2"));
    // The user travels as JSON text inside the JSON answer and so has to be parsed a second time.
    const auto user = boost::json::parse(again->Find("login")->argument.at("user").as_string()).as_object();
    EXPECT_EQ(user.at("friends").as_array().at(0).as_object().at("name").as_string(), "Alda");
    // Brann was back first, so he hears when his friend comes online.
    EXPECT_TRUE(Until([&] { return again->Find("online_status").has_value(); }, *again));
    EXPECT_EQ(boost::json::serialize(ChatPeer::Data(*again->Find("online_status"))),
              R"({"charID":"alda-1","online":true})");
}

TEST_F(ChatLoopback, ReconnectsElevenToTwelveSecondsAfterTheServerDropsItButNeverAfterItsOwnClose) {
    Chat().Connect();
    auto brann = Brann();
    ASSERT_TRUE(Until([&] { return Chat().IsConnected(); }, *brann));
    const auto clients = server->StandIn().Chat().Admitted();
    // Drops every admitted client from the server's side, Brann included, so that Alda's client
    // sees a close it did not ask for.
    for (const auto client : clients) server->StandIn().Chat().Disconnect(client);
    ASSERT_TRUE(Until([&] { return !Chat().IsConnected(); }, *brann));
    int frames = 0;
    // Counts game frames directly, so the result does not depend on real time: 11 seconds are 330
    // frames and 12 are 360, with one more for rounding. The cap of 400 ends the loop if no
    // attempt is ever made.
    while (Chat().CurrentStatus() == ChatController::Status::NotConnected && frames < 400) {
        Frame(1.0 / 30);
        ++frames;
    }
    EXPECT_GE(frames, 11 * 30);
    EXPECT_LE(frames, 12 * 30 + 1);
    ASSERT_TRUE(Until([&] { return Chat().IsConnected(); }, *brann));
    // Once logged in again, the connection must hold no log-in handlers; any left over would pile
    // up with each reconnection.
    EXPECT_EQ(Connection().OnConnected.Count(), 0u);
    EXPECT_EQ(Connection().OnLogin.Count(), 0u);

    Chat().Disconnect();
    EXPECT_EQ(Chat().CurrentStatus(), ChatController::Status::NotConnected);
    // Fifteen game seconds go past the latest moment at which a reconnection would have begun.
    for (int i = 0; i < 15 * 30; ++i) Frame(1.0 / 30);
    EXPECT_EQ(Chat().CurrentStatus(), ChatController::Status::NotConnected)
        << "its own close brought a reconnection";
}

TEST_F(ChatLoopback, ARefusedLogInShowsTheReasonAndLeavesNoHandlerBehind) {
    // The chat server no longer takes the token that the client holds, though the game server does.
    auto& players = server->StandIn().Players();
    auto alda = *players.FindById("alda-1");
    // The record is a local copy, so the new token counts for the server once it has been saved.
    // The client goes on using token-alda.
    alda.token = "token-rotated";
    players.Save(alda);
    auto brann = Brann();
    // The second attempt would show the reason twice if the first had left a handler behind, hence
    // the exact comparison of the boxes.
    for (int attempt = 0; attempt < 2; ++attempt) {
        views->boxes.clear();
        Chat().Connect();
        // The client asks whether the game's session still holds before it shows the refusal.
        // Answered with success, the refusal is the chat's own affair and its reason is shown.
        GameSessionHolds(*brann);
        ASSERT_TRUE(Until([&] { return !views->boxes.empty(); }, *brann));
        EXPECT_EQ(views->boxes, std::vector<std::string>{"Error: Invalid token"});
        EXPECT_EQ(Chat().CurrentStatus(), ChatController::Status::NotConnected);
        EXPECT_EQ(Connection().OnLogin.Count(), 0u);
        EXPECT_EQ(Connection().OnConnected.Count(), 0u);
    }
}

TEST_F(ChatLoopback, AMutedPlayerIsToldForHowLongAndMayNotPostUntilItEnds) {
    // Sets the client's server clock to the present, against which the rest of the mute is worked
    // out.
    ServerTime::SetServerTime(DateTime::UtcNow());
    Chat().Connect();
    auto brann = Brann();
    ASSERT_TRUE(Until([&] { return Chat().IsConnected(); }, *brann));
    EXPECT_TRUE(Chat().CanSendMessage());
    brann->Request(
        "mute_player",
        {{"charID", "alda-1"}, {"status", "Mute"}, {"durationSeconds", 90}, {"reason", "Spamming"}});
    ASSERT_TRUE(Until([&] { return !views->boxes.empty(); }, *brann));
    // The time left changes from run to run, so only the fixed text before it and the reason at
    // the end are compared.
    EXPECT_EQ(views->boxes[0].substr(0, 31), "Error: You have been muted for:");
    EXPECT_TRUE(views->boxes[0].ends_with("\nreason: Spamming")) << views->boxes[0];
    EXPECT_EQ(Chat().Account()->chatStatus, ChatStatus::Mute);
    views->boxes.clear();
    // Asking is not without effect: while muted, the call itself shows a box. The list is emptied
    // beforehand so that exactly this one is counted.
    EXPECT_FALSE(Chat().CanSendMessage());
    ASSERT_EQ(views->boxes.size(), 1u);
    EXPECT_TRUE(views->boxes[0].starts_with("Error: Muted for ")) << views->boxes[0];
}

TEST_F(ChatLoopback, ALogInRefusedWhileTheGamesConnectionIsLostWaitsQuietlyForTheGamesNextSession) {
    // The game's connection went, and its token with it: the chat still carries the old one.
    auto& players = server->StandIn().Players();
    auto alda = *players.FindById("alda-1");
    alda.token = "token-after-the-loss";
    players.Save(alda);
    // The game reports its lost connection before the chat tries to log in, so there is already
    // one box when the refusal arrives.
    Server::Instance()->OnConnectionLostShowDialog(ServerErrorCode("The connection to the server was lost."));
    ASSERT_EQ(views->boxes.size(), 1u);
    auto brann = Brann();
    Chat().Connect();
    ASSERT_TRUE(
        Until([&] { return Chat().CurrentStatus() == ChatController::Status::NotConnected; }, *brann));
    // Leaves time for a late second box after the status has changed.
    Until([] { return false; }, *brann, 200ms);
    EXPECT_EQ(views->boxes.size(), 1u) << "only the lost connection is told: " << views->boxes.back();

    // The game logs in anew, to a session that the chat server knows, and the chat follows it.
    alda.token = "token-alda";
    players.Save(alda);
    // Raised by hand in place of the game's own log-in. The server must know the client's token
    // again by then, or the chat that follows would be refused once more.
    Server::Instance()->OnReconnected.Raise();
    ASSERT_TRUE(Until([&] { return Chat().IsConnected(); }, *brann));
    EXPECT_EQ(views->boxes.size(), 1u);
}

TEST_F(ChatLoopback, ALogInRefusedBeforeTheGameHearsThatItsSessionEndedLeavesTheGamesBoxAlone) {
    // A second copy of the game logged in on the account: the chat server knows of the new session before
    // the game, whose next request is turned away.
    const auto owner = std::make_shared<int>();
    // Makes a lost connection show the game's dialog. Here the loss comes from a failed request,
    // not from a direct call to the dialog as in the test before.
    Server::Instance()->OnConnectionLostEvent.Add(
        owner, [](const ServerErrorCode& code) { Server::Instance()->OnConnectionLostShowDialog(code); });
    auto& players = server->StandIn().Players();
    auto alda = *players.FindById("alda-1");
    alda.token = "token-of-the-second-copy";
    players.Save(alda);
    auto brann = Brann();
    Chat().Connect();
    // The refused chat log-in makes the client check the game's session first. As long as this
    // request is open, nothing may be shown.
    const auto check = GameAsks("time", *brann);
    ASSERT_TRUE(check) << "the game's session was not checked; boxes: " << views->boxes.size();
    // The streamed text is evaluated only when the check fails, and then there is a first box to
    // read.
    EXPECT_TRUE(views->boxes.empty()) << "the chat spoke before the game: " << views->boxes.front();
    // The game learns of the loss through this answer, and the one box that follows must be its
    // own. The chat's "Invalid token" must not join it.
    check->Fail("401 Unauthorized");
    ASSERT_TRUE(Until([&] { return !views->boxes.empty(); }, *brann));
    Until([] { return false; }, *brann, 200ms);
    EXPECT_EQ(views->boxes, std::vector<std::string>{"Error: No auth token set!"});
    EXPECT_EQ(Chat().CurrentStatus(), ChatController::Status::NotConnected);

    // The box's OK logs the game in anew, and the chat follows it.
    alda.token = "token-alda";
    players.Save(alda);
    // Saving the old token first makes the server accept the session that this log-in gives the
    // client; raising OnReconnected then lets the chat try again.
    LogIn("token-alda", "alda-1");
    Server::Instance()->OnReconnected.Raise();
    ASSERT_TRUE(Until([&] { return Chat().IsConnected(); }, *brann));
    EXPECT_EQ(views->boxes.size(), 1u);
}

}  // namespace
}  // namespace corvel::testing

/*
 * Feeds replies and events straight into the chat's dispatcher and stores and checks which events
 * come out and what the stores then hold. A reply goes by its request's name through
 * HandleRequest, which raises that request's success or error event, while live public messages
 * enter through the server's OnPublicMessage event. Chat records travel as JSON text inside the
 * JSON reply and name their type in __serializedType, so reading one takes at least two parses.
 * The controller and server are reached through Instance(), and tests that need friends,
 * invitations or ignored players set those lists up before raising anything.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "ClientFixture.h"
#include "foundation/binary/Zip.h"
#include "social/chat/ChatController.h"
#include "social/chat/ChatServer.h"
#include "social/chat/ChatServerResponseHandler.h"
#include "social/chat/ChatViews.h"
#include "world/records/InstanceTileData.h"

namespace corvel::testing {
namespace {

// Returns the record as text, not as an object, because replies and events carry records as
// strings. Room 1 is read back as ChatRooms::World and room 2 as ChatRooms::Province.
std::string PublicRecord(const std::string& charID, const std::string& message, int room = 1) {
    return boost::json::serialize(boost::json::object{{"__serializedType", "ChatPublicMessageData"},
                                                      {"timestamp", 1},
                                                      {"name", charID},
                                                      {"message", message},
                                                      {"charID", charID},
                                                      {"room", room},
                                                      {"userStatus", {{"_itemName", "Normal"}}}});
}

boost::json::object Reply(std::string_view json) {
    return boost::json::parse(json).as_object();
}

/// The chat's stores and reply dispatcher, fed the server's replies and events directly.
class ChatReplies : public ClientTest {
protected:
    ChatServerResponseHandler& Response() { return ChatServer::Instance()->Response(); }
    ChatController& Chat() { return ChatController::Instance(); }

    // The record is wrapped unparsed, so a test can also pass text that is not JSON at all.
    void PublicMessage(const std::string& record) {
        ChatServer::Instance()->OnPublicMessage.Raise(
            boost::json::object{{"success", true}, {"data", record}});
    }

    std::shared_ptr<int> token = std::make_shared<int>(0);
};

TEST_F(ChatReplies, RoomJoinsReportTheirHistoriesByRoom) {
    std::vector<ChatRoomHistories> reported;
    Response().OnJoinPublicRooms.Add(token,
                                     [&](const ChatRoomHistories& rooms) { reported.push_back(rooms); });
    // Two records joined by a comma without the surrounding brackets, a form the history reader
    // has to accept beside the bracketed list used in the next test.
    const auto two = PublicRecord("a", "one") + "," + R"({"__serializedType":"Nothing","timestamp":2})";
    // Of the three rooms one is reported: "world" matches its room despite the lower case, while
    // the unknown "Nowhere" and the empty "None" are left out.
    Response().HandleRequest(
        "join_rooms",
        boost::json::object{{"messageHistory", {{"world", two}, {"Nowhere", "[]"}, {"None", ""}}}});
    // A join reply without any messageHistory still counts as a success and raises the same event
    // with an empty list, so a listener is told of the join either way.
    Response().HandleRequest("join_guild_room", {});
    ASSERT_EQ(reported.size(), 2u);
    ASSERT_EQ(reported[0].size(), 1u);
    EXPECT_EQ(reported[0][0].first, ChatRooms::World);
    ASSERT_EQ(reported[0][0].second.size(), 2u);
    EXPECT_NE(reported[0][0].second[0], nullptr);
    EXPECT_EQ(reported[0][0].second[1], nullptr) << "an unknown tag stays a null entry";
    EXPECT_TRUE(reported[1].empty());
}

TEST_F(ChatReplies, EncodedHistoriesKeepQuotesBackslashesAndEmoji) {
    const std::string text = R"(say "hi" \ \" 🐉)";
    const auto list = "[" + PublicRecord("a", text, 2) + "]";
    // Serializing the list a second time makes the history a quoted JSON string that holds the
    // list's text. A quote in the message is then escaped twice: " becomes \" in the record and
    // \\\" here. Undoing one level too few or too many would change the text or make it
    // unreadable.
    const auto encoded = boost::json::serialize(boost::json::value(list));
    std::vector<std::string> messages;
    Response().OnJoinPublicRooms.Add(token, [&](const ChatRoomHistories& rooms) {
        for (const auto& record : rooms.at(0).second)
            messages.push_back(dynamic_cast<const ChatPublicMessageData&>(*record).message);
    });
    Response().HandleRequest("join_highest_unlocked_province_room",
                             boost::json::object{{"messageHistory", encoded}});
    EXPECT_EQ(messages, std::vector<std::string>{text});
}

TEST_F(ChatReplies, RefusalsAndUnreadableRepliesRaiseOnlyTheErrorEvent) {
    // The error key decides, not its value: a null error is still a refusal, with an empty text.
    // The other rows are replies whose shape is wrong: a history cut off in the middle, a history
    // that is absent, and a charID sent as a number. Unlike join_guild_room above,
    // join_group_instance_room may not leave its history out.
    const struct {
        const char* request;
        const char* reply;
        const char* error;
    } cases[] = {
        {"mute_player", R"({"error":"Not allowed"})", "Not allowed"},
        {"mute_player", R"({"error":null})", ""},
        {"join_group_instance_room", R"({"messageHistory":"[{\"broken\""})",
         "The chat server sent an unreadable reply."},
        {"join_group_instance_room", R"({})", "The chat server sent an unreadable reply."},
        {"private_message_history", R"({"charID":7,"messages":[]})",
         "The chat server sent an unreadable reply."},
    };
    std::vector<std::string> errors;
    int successes = 0;
    Response().OnMutePlayerError.Add(token, [&](const std::string& error) { errors.push_back(error); });
    Response().OnJoinGroupInstanceRoomError.Add(token,
                                                [&](const std::string& error) { errors.push_back(error); });
    Response().OnPrivateMessageHistoryError.Add(token,
                                                [&](const std::string& error) { errors.push_back(error); });
    Response().OnMutePlayer.Add(token, [&] { ++successes; });
    Response().OnJoinGroupInstanceRoom.Add(token, [&](const auto&) { ++successes; });
    for (const auto& [request, reply, error] : cases) {
        errors.clear();
        Response().HandleRequest(request, Reply(reply));
        // Comparing the whole list also proves that the error is raised once for each reply.
        EXPECT_EQ(errors, std::vector<std::string>{error}) << request << " " << reply;
    }
    EXPECT_EQ(successes, 0);
    logged.clear();
    Response().HandleRequest("no_such_request", {});
    EXPECT_EQ(logged, std::vector<std::string>{"Missing handler for server request: no_such_request"});
}

TEST_F(ChatReplies, GroupInvitesKeepTheirDefaultsWhereTheServerSendsNull) {
    std::vector<GroupInstanceInviteData> invites;
    Response().OnSendGroupInstancePublicInvite.Add(
        token, [&](const GroupInstanceInviteData& data) { invites.push_back(data); });
    // A null where a number belongs must not make the whole reply unreadable: guildInvite stays at
    // 0 while worldInvite beside it is still read as 5.
    Response().HandleRequest(
        "send_public_group_instance_invite",
        Reply(R"({"inviteData":{"friendInvites":null,"worldInvite":5,"guildInvite":null}})"));
    ASSERT_EQ(invites.size(), 1u);
    EXPECT_EQ(invites[0].worldInvite, 5);
    EXPECT_EQ(invites[0].guildInvite, 0);
}

TEST_F(ChatReplies, ARoomKeepsItsNewestHundredButAHistoryStaysWholeUntilTheNextMessage) {
    auto& rooms = Chat().PublicMessages();
    // The messages are "0" to "100", one more than a room keeps, so the oldest is dropped and "1"
    // moves to the front.
    for (int i = 0; i < 101; ++i) PublicMessage(PublicRecord("a", std::to_string(i)));
    auto world = rooms.GetMessages(ChatRooms::World);
    ASSERT_EQ(world.size(), 100u);
    EXPECT_EQ(dynamic_cast<const ChatPublicMessageData&>(*world.front()).message, "1");

    std::vector<std::shared_ptr<AbstractChatData>> history;
    for (int i = 0; i < 150; ++i) {
        auto record = std::make_shared<ChatPublicMessageData>();
        record->room = ChatRooms::Province;
        history.push_back(record);
    }
    // Storing a history does not trim it. The limit is applied when a message is added, and then
    // it must cut down to 100 rather than drop a single entry: 150 and the new one make 151, so 51
    // go.
    rooms.HandleHistories({{ChatRooms::Province, history}});
    EXPECT_EQ(rooms.GetMessages(ChatRooms::Province).size(), 150u);
    PublicMessage(PublicRecord("a", "next", 2));
    EXPECT_EQ(rooms.GetMessages(ChatRooms::Province).size(), 100u);
    EXPECT_THROW(rooms.SetMessages(ChatRooms::Province, {}), std::invalid_argument);
}

TEST_F(ChatReplies, IgnoredPlayersAndUnreadableMessagesAreDroppedSilently) {
    auto ignored = std::make_shared<std::vector<ChatIgnoreData>>(1);
    ignored->front().charID = "pest";
    Chat().IgnoredPlayers.Setup(ignored);
    int heard = 0;
    Chat().PublicMessages().OnMessage.Add(token, [&](const auto&) { ++heard; });
    // The messages dropped here are one from an ignored player, a record of another type, one
    // without a type tag, a text that is not JSON, and a private message sent as a public one.
    // None of them may throw out of Raise or reach the listener.
    PublicMessage(PublicRecord("pest", "buy gold"));
    PublicMessage(R"({"__serializedType":"ChatGuildInviteData","charID":"pest","room":1})");
    PublicMessage(R"({"charID":"friend","room":1})");
    PublicMessage("not json at all");
    PublicMessage(R"({"__serializedType":"ChatPrivateMessageData","senderCharID":"x"})");
    EXPECT_EQ(heard, 0);
    // Shows that the listener does work; without this, a count of zero above would prove nothing.
    PublicMessage(PublicRecord("friend", "hello"));
    EXPECT_EQ(heard, 1);
}

TEST_F(ChatReplies, AHistoryErrorLetsEveryWaiterGoSoThatTheNextRequestAsksAgain) {
    auto& conversations = Chat().PrivateMessages();
    int called = 0;
    int abandoned = 0;
    conversations.OnHistoryAbandoned.Add(token, [&] { ++abandoned; });
    // Nothing is stored for this friend yet, so the callback is kept as a waiter until a history
    // reply arrives.
    conversations.GetMessages("friend", [&](const ChatPrivateMessageHistory&) { ++called; });
    EXPECT_TRUE(conversations.IsWaitingFor("friend"));
    // The error reply carries no charID, so the store cannot tell which conversation failed and
    // has to release all waiters. One left behind would keep its conversation marked as waiting.
    Response().HandleRequest("private_message_history", Reply(R"({"error":"Too many requests"})"));
    EXPECT_FALSE(conversations.IsWaitingFor("friend"));
    EXPECT_EQ(abandoned, 1);
    EXPECT_EQ(views->boxes, std::vector<std::string>{"Error: Too many requests"});

    // The first callback would add 1 for being called and this one adds the number of messages,
    // here also 1. A total of 1 therefore means that the abandoned callback stayed silent.
    conversations.GetMessages(
        "friend", [&](const ChatPrivateMessageHistory& messages) { called += int(messages.size()); });
    Response().HandleRequest(
        "private_message_history",
        Reply(
            R"({"charID":"friend","messages":"[{\"__serializedType\":\"ChatPrivateMessageData\",\"message\":\"hi\"}]"})"));
    EXPECT_EQ(called, 1) << "only the waiter after the error is answered";
    conversations.GetMessages("other", {});
    conversations.ClearMessages();
    EXPECT_EQ(abandoned, 2) << "a disconnect lets waiters go too";
}

TEST_F(ChatReplies, TheProfanityListsUnpackFromByteTextsAndABadByteIsLoggedAsZero) {
    const std::string lists = R"({"words":["bad"],"allowed":["badge"]})";
    std::vector<std::string> raw;
    // The server sends the compressed bytes as decimal texts, so a byte of 31 arrives as "31".
    for (const auto byte : Zip::Compress(lists)) raw.push_back(std::to_string(byte));
    EXPECT_EQ(ChatServer::CreateProfanityFilterJson(raw), lists);

    // 256 is one above the largest byte and "x" is no number. Each is logged and replaced by zero,
    // and since both stand after the end of the compressed stream the unpacked text stays the
    // same.
    raw.push_back("256");
    raw.push_back("x");
    logged.clear();
    EXPECT_EQ(ChatServer::CreateProfanityFilterJson(raw), lists) << "bytes after the stream are ignored";
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_TRUE(logged[0].starts_with("Failed to convert to byte 256 ")) << logged[0];
    // Bytes that form no compressed stream give an empty text instead of an exception.
    EXPECT_EQ(ChatServer::CreateProfanityFilterJson({"1", "2", "3"}), "");
}

TEST_F(ChatReplies, AFailedFriendAcceptanceIsSettledSoThatTheNextSuccessBefriendsTheRightPlayer) {
    views->acceptChoices = true;  // Every friend request is accepted.
    Chat().Friends.Setup(std::make_shared<std::vector<ChatFriendData>>());
    Chat().Invites.Setup(std::make_shared<std::vector<ChatFriendData>>());
    Chat().Connect();  // Only to subscribe: no frame runs, so the connection never gets anywhere.
    auto* server = ChatServer::Instance();
    server->OnSendFriendInvite.Raise(Reply(R"({"data":"{\"_id\":\"first\",\"name\":\"First\"}"})"));
    Response().HandleRequest("accept_friend_invite", Reply(R"({"error":"That request has expired"})"));
    EXPECT_EQ(views->boxes, std::vector<std::string>{"Error: That request has expired"});
    server->OnSendFriendInvite.Raise(Reply(R"({"data":"{\"_id\":\"second\",\"name\":\"Second\"}"})"));
    // The reply does not say whose request was accepted, so the controller has to match it with
    // the acceptances still pending. If the error above had not settled "first", this success
    // would be credited to that player instead of "second".
    Response().HandleRequest("accept_friend_invite", {});
    EXPECT_TRUE(Chat().Friends.ContainsCharID("second"));
    EXPECT_FALSE(Chat().Friends.ContainsCharID("first"));
    // A failed acceptance leaves the invitation in the list.
    EXPECT_TRUE(Chat().Invites.ContainsCharID("first"));
    EXPECT_EQ(views->sceneBoxes, std::vector<std::string>{"Accepted: Friend request accepted!"});
    Chat().Disconnect();
}

}  // namespace
}  // namespace corvel::testing

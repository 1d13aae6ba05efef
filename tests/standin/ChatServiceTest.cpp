#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "ChatPeer.h"
#include "PlayerStore.h"
#include "StandIn.h"
#include "support/StandInServer.h"

namespace corvel::testing {
namespace {

using namespace std::chrono_literals;

/// A stand-in whose chat knows three players, one of them a moderator, and peers to speak for them.
class ChatService : public ::testing::Test {
protected:
    ChatService()
        : folder(std::filesystem::temp_directory_path() /
                 ("corvel-chat-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // The seed and test name can repeat from one run to the next, so anything a former run
        // left there is cleared before the server opens the folder.
        std::filesystem::remove_all(folder);
        standin::Settings settings;
        // Moderators are listed by user name, not by the character id "mona-1" that the requests
        // use.
        settings.chatModerators = {"mona"};
        server = std::make_unique<StandInServer>(folder, settings);
        for (const auto& [id, user, name] :
             {std::tuple{"mona-1", "mona", "Mona"}, std::tuple{"ivo-2", "ivo", "Ivo"},
              std::tuple{"una-3", "una", "Una"}}) {
            // The token is "token-" and the user name, a form that LoggedIn relies on. The state
            // becomes, for Mona, {"character":{"_id":"mona-1","name":"Mona"}}.
            server->StandIn().Players().Save(standin::PlayerRecord{
                id, user, "", std::string("token-") + user,
                R"({"character":{"_id":")" + std::string(id) + R"(","name":")" + name + "\"}}"});
        }
    }
    ~ChatService() override {
        // The peers go first, while their server still exists, and the folder goes last, once the
        // server that uses it is gone.
        peers.clear();
        server.reset();
        std::filesystem::remove_all(folder);
    }

    // Sends the log-in but does not wait for its answer, so it also serves tests that expect a
    // refusal.
    ChatPeer& Peer(const std::string& id, const std::string& token) {
        peers.push_back(std::make_unique<ChatPeer>(server->Url() + "/chat/"));
        auto& peer = *peers.back();
        EXPECT_TRUE(Until([&] { return peer.socket->IsConnected(); }));
        peer.Login(id, token);
        return peer;
    }
    ChatPeer& LoggedIn(const std::string& id, const std::string& user) {
        auto& peer = Peer(id, "token-" + user);
        EXPECT_TRUE(Heard(peer, "login").argument.at("success").as_bool());
        // Waiting for this reply means that the peer has joined its rooms before the test goes on;
        // otherwise a message said to a room straight away might pass it by.
        peer.Request("join_rooms");
        Answer(peer, "join_rooms");
        return peer;
    }

    // Polls all the peers, not just the one waited for, because what one peer does often shows up
    // as an event at another.
    bool Until(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s) {
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= giveUp) return false;
            for (const auto& peer : peers) peer->Poll();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    /// The peer's reply to the named request, waited for; a reply that never comes fails the test and
    /// reads as an empty map, whose lookups throw rather than read past the end.
    boost::json::object Answer(ChatPeer& peer, std::string_view request, std::size_t from = 0) {
        // The second lookup finds the same reply as the wait did, since events are only added at
        // the end. A reply before the index from is ignored, which keeps an earlier answer of the
        // same name from being taken for the new one.
        if (Until([&] { return peer.Reply(request, from).has_value(); })) return *peer.Reply(request, from);
        ADD_FAILURE() << "no reply to " << request;
        return {};
    }
    /// The first event of that name the peer hears, waited for in the same way.
    ChatPeer::Heard Heard(ChatPeer& peer, std::string_view event) {
        // Searches from the beginning, so it cannot wait for a second event of the same name; Find
        // with a start index does that.
        if (Until([&] { return peer.Find(event).has_value(); })) return *peer.Find(event);
        ADD_FAILURE() << "never heard " << event;
        return {};
    }
    // Gives an event that must not arrive 150 ms to show itself before a test checks that it is
    // absent.
    void Settle() {
        Until([] { return false; }, 150ms);
    }

    std::filesystem::path folder;
    std::unique_ptr<StandInServer> server;
    // Held by pointer because each ChatPeer's handlers capture its address and tests keep
    // references to peers while more are added.
    std::vector<std::unique_ptr<ChatPeer>> peers;
};

TEST_F(ChatService, RefusesALogInWhoseTokenIsNotTheGameServersAndReadsNothingElseFromIt) {
    // Another player's token, an empty token, and a known token under an id that no player has.
    const struct {
        const char* id;
        const char* token;
    } cases[] = {{"ivo-2", "token-una"}, {"ivo-2", ""}, {"nobody", "token-ivo"}};
    for (const auto& [id, token] : cases) {
        // A new connection for each case, so the first "login" event in its list is the answer to
        // this case.
        auto& peer = Peer(id, token);
        const auto answer = Heard(peer, "login").argument;
        EXPECT_FALSE(answer.at("success").as_bool()) << id << " with " << token;
        EXPECT_EQ(answer.at("error").as_string(), "Invalid token");
        peer.Request("join_rooms");
        Settle();
        EXPECT_FALSE(peer.Reply("join_rooms")) << "a refused client was answered";
    }
}

TEST_F(ChatService, OnlyAModeratorMutesAndAMutedPlayerIsRefusedUntilUnmuted) {
    auto& mona = LoggedIn("mona-1", "mona");
    auto& ivo = LoggedIn("ivo-2", "ivo");
    auto& una = LoggedIn("una-3", "una");
    // The "user" field is JSON text within the event's JSON, so it is parsed once more. The status
    // comes from the moderator list in the settings.
    EXPECT_EQ(boost::json::serialize(
                  boost::json::parse(Heard(mona, "login").argument.at("user").as_string()).at("userStatus")),
              R"({"_itemName":"Mod"})");

    // The same kind of request that succeeds for Mona below; only the sender's rights differ.
    ivo.Request("mute_player",
                {{"charID", "una-3"}, {"status", "Mute"}, {"durationSeconds", 600}, {"reason", "x"}});
    EXPECT_EQ(Answer(ivo, "mute_player").at("error").as_string(), "Permission denied");
    ivo.Request("mute_player_list");
    EXPECT_TRUE(Answer(ivo, "mute_player_list").contains("error"));

    mona.Request("mute_player",
                 {{"charID", "una-3"}, {"status", "Mute"}, {"durationSeconds", 600}, {"reason", "Spamming"}});
    // Una asked for nothing here: the server pushes the new status to the muted player.
    ASSERT_TRUE(Until([&] { return una.Find("chat_status").has_value(); }));
    const auto status = ChatPeer::Data(*una.Find("chat_status"));
    EXPECT_EQ(boost::json::serialize(status.at("chatStatus")), R"({"_itemName":"Mute"})");
    EXPECT_EQ(status.at("muteReason").as_string(), "Spamming");

    una.Say("World", "let me speak");
    ASSERT_TRUE(Until([&] { return una.Find("public_message").has_value(); }));
    EXPECT_FALSE(una.Find("public_message")->argument.at("success").as_bool());
    // The refusal carries the muteTime that was announced with the mute, so trying to speak does
    // not alter it.
    EXPECT_EQ(ChatPeer::Data(*una.Find("public_message")).at("muteTime"), status.at("muteTime"));
    mona.Request("mute_player_list");
    const auto list =
        boost::json::parse(Answer(mona, "mute_player_list").at("muteList").as_string()).as_array();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].at("charID").as_string(), "una-3");
    EXPECT_EQ(list[0].at("name").as_string(), "Una");

    // The mute already left a chat_status in Una's list, so the search for the one that follows
    // the unmuting starts after it.
    const auto before = una.heard.size();
    mona.Request("unmute_player", {{"charID", "una-3"}});
    ASSERT_TRUE(Until([&] { return una.Find("chat_status", {}, before).has_value(); }));
    una.Say("World", "thank you");
    // Matches on the text, so that another public message in Ivo's list would not satisfy the
    // wait.
    ASSERT_TRUE(Until([&] {
        return ivo
            .Find("public_message",
                  [](const ChatPeer::Heard& heard) {
                      return ChatPeer::Data(heard).at("message").as_string() == "thank you";
                  })
            .has_value();
    }));
}

TEST_F(ChatService, AShadowMutedPlayerHearsThemselvesButNobodyElseDoes) {
    auto& mona = LoggedIn("mona-1", "mona");
    auto& ivo = LoggedIn("ivo-2", "ivo");
    mona.Request(
        "mute_player",
        {{"charID", "ivo-2"}, {"status", "ShadowMute"}, {"durationSeconds", 300}, {"reason", "Cursing"}});
    ivo.Say("World", "hello?");
    ivo.Tell("mona-1", "hello??");
    // The sender gets both messages back as if they had been delivered, which is what hides a
    // shadow mute from the player.
    ASSERT_TRUE(Until([&] { return ivo.Find("public_message") && ivo.Find("private_message"); }));
    EXPECT_TRUE(ivo.Find("public_message")->argument.at("success").as_bool());
    EXPECT_FALSE(ivo.Find("chat_status")) << "a shadow mute was told to the player";
    // Ivo's echoes say nothing about what is still on its way to Mona, so time is allowed before
    // her list is checked.
    Settle();
    EXPECT_FALSE(mona.Find("public_message"));
    EXPECT_FALSE(mona.Find("private_message"));
}

TEST_F(ChatService, FriendRequestsAreAnsweredOnlyByThePlayerAskedAndRemovalEndsBothSides) {
    auto& ivo = LoggedIn("ivo-2", "ivo");
    auto& una = LoggedIn("una-3", "una");
    // Una has not asked Ivo yet, so there is nothing to accept.
    ivo.Request("accept_friend_invite", {{"charID", "una-3"}});
    EXPECT_EQ(Answer(ivo, "accept_friend_invite").at("error").as_string(), "No such friend request");

    ivo.Request("send_friend_invite", {{"charID", "una-3"}});
    ASSERT_TRUE(Until([&] { return una.Find("send_friend_invite").has_value(); }));
    // The invitation describes the player who sent it. Comparing the serialized text fixes the
    // order of the fields as well as their values.
    EXPECT_EQ(boost::json::serialize(ChatPeer::Data(*una.Find("send_friend_invite"))),
              R"({"_id":"ivo-2","name":"Ivo","online":true})");
    // The one who was asked names the one who asked, here "ivo-2".
    una.Request("accept_friend_invite", {{"charID", "ivo-2"}});
    ASSERT_TRUE(Until([&] { return ivo.Find("accept_friend_invite").has_value(); }));

    una.Request("remove_friend", {{"charID", "ivo-2"}});
    // Una's removal reaches Ivo as a pushed event, whereas her own confirmation is a reply to her
    // request.
    ASSERT_TRUE(Until([&] { return ivo.Find("remove_friend").has_value(); }));
    EXPECT_EQ(Answer(una, "remove_friend").at("removed").as_string(), "ivo-2");
    // Ivo never removed anyone himself, so this refusal shows that Una's removal ended his side
    // too.
    ivo.Request("remove_friend", {{"charID", "una-3"}});
    EXPECT_EQ(Answer(ivo, "remove_friend").at("error").as_string(), "Not a friend");
}

TEST_F(ChatService, GuildRoomsFollowTheGuildsThatTheGameCommandsSaved) {
    auto& ivo = LoggedIn("ivo-2", "ivo");
    ivo.Request("join_guild_room", {{"mongoID", "guild-1"}});
    EXPECT_EQ(Answer(ivo, "join_guild_room").at("error").as_string(), "You are not in a guild");
    ivo.Request("kick_user_from_guild_room", {{"charID", "una-3"}});
    EXPECT_TRUE(Answer(ivo, "kick_user_from_guild_room").contains("error"));

    // Ivo founds a guild that Una joins as a recruit, as the guild commands save it.
    auto& store = server->StandIn().Players();
    // The guilds travel in the second argument, beside a player record that is saved unchanged.
    // Mona's record is merely the one passed along: she is not among the members, and is refused
    // below.
    store.Save(*store.FindById("mona-1"), R"({"guilds":{"guild-1":{"_id":"guild-1","name":"Hollowmere",
        "level":2,"members":[{"charID":"ivo-2","rank":"Leader"},{"charID":"una-3","rank":"Recruit"}],
        "guildRanks":{"rankPermissions":{"Recruit":[]}}}}})");
    auto& una = LoggedIn("una-3", "una");
    auto& mona = LoggedIn("mona-1", "mona");
    for (ChatPeer* member : {&ivo, &una}) {
        // Ivo already has a refusal to join_guild_room in his list, so the search must begin after
        // it. He has not logged in again either, which shows that the saved guild counts for a
        // player already connected.
        const auto from = member->heard.size();
        member->Request("join_guild_room", {{"mongoID", "guild-1"}});
        EXPECT_TRUE(Answer(*member, "join_guild_room", from).contains("messageHistory"));
    }
    mona.Request("join_guild_room", {{"mongoID", "guild-1"}});
    EXPECT_EQ(Answer(mona, "join_guild_room").at("error").as_string(), "You are not in a guild");
    // Una's rank is Recruit, whose permission list in the saved guild is empty.
    una.Request("kick_user_from_guild_room", {{"charID", "ivo-2"}});
    EXPECT_EQ(Answer(una, "kick_user_from_guild_room").at("error").as_string(), "Permission denied")
        << "a recruit may not kick";
}

TEST_F(ChatService, AGroupInstanceIsPostedAndItsFriendsInvitedOnceACooldownAndThePostNamesItsContent) {
    auto& store = server->StandIn().Players();
    store.Save(
        *store.FindById("mona-1"),
        R"({"groupInstances":{"g-1":{"_id":"g-1","contentID":"barrow_of_kings","instanceType":"Group"}}})");
    auto ivoRecord = *store.FindById("ivo-2");
    // Replaces the whole state, so the character has to be repeated beside the new friend list.
    // The record is a copy of the stored one and keeps its other fields, the token included.
    ivoRecord.state = R"({"character":{"_id":"ivo-2","name":"Ivo"},"chat":{"friends":["una-3"]}})";
    store.Save(ivoRecord);
    auto& ivo = LoggedIn("ivo-2", "ivo");
    auto& una = LoggedIn("una-3", "una");
    const boost::json::object ref{{"instanceType", "Group"}, {"mongoID", "g-1"}};
    // The record of invitations is JSON text inside the reply. A reply holding only an error has
    // no "inviteData", and the lookup would throw, hence the assertion before its first use.
    const auto invitation = [](const boost::json::object& reply) {
        return boost::json::parse(reply.at("inviteData").as_string()).as_object();
    };

    ivo.Request("send_public_group_instance_invite", {{"room", "World"}, {"instanceRef", ref}});
    const auto posted = Answer(ivo, "send_public_group_instance_invite");
    ASSERT_TRUE(posted.contains("inviteData")) << boost::json::serialize(posted);
    EXPECT_GT(invitation(posted).at("worldInvite").to_number<std::int64_t>(), 0);
    const auto heard = Heard(una, "public_message");
    const auto record = boost::json::parse(heard.argument.at("data").as_string()).as_object();
    // The request gave only the instance's type and id, so the content's name must come from the
    // saved instance.
    EXPECT_EQ(record.at("instanceContentID"), "barrow_of_kings");
    const auto from = ivo.heard.size();
    ivo.Request("send_public_group_instance_invite", {{"room", "World"}, {"instanceRef", ref}});
    // Only the fixed words are looked for, not the rest of the message.
    EXPECT_NE(std::string(Answer(ivo, "send_public_group_instance_invite", from).at("error").as_string())
                  .find("again in"),
              std::string::npos);
    const auto unknown = ivo.heard.size();
    // Ivo's cooldown for g-1 is still running, yet an unknown id is answered with its own error.
    ivo.Request("send_public_group_instance_invite",
                {{"room", "World"},
                 {"instanceRef", boost::json::object{{"instanceType", "Group"}, {"mongoID", "g-9"}}}});
    EXPECT_EQ(Answer(ivo, "send_public_group_instance_invite", unknown).at("error").as_string(),
              "There is no such group instance");

    // The public post just made does not hold this back: friends are invited under a cooldown of
    // their own.
    ivo.Request("send_group_instance_friend_invites", {{"charIDs", {"una-3"}}, {"instanceRef", ref}});
    const auto invited = invitation(Answer(ivo, "send_group_instance_friend_invites"));
    ASSERT_EQ(invited.at("friendInvites").as_array().size(), 1u);
    EXPECT_EQ(invited.at("friendInvites").as_array()[0].at("charID"), "una-3");
    EXPECT_GT(invited.at("friendInvites").as_array()[0].at("time").to_number<std::int64_t>(), 0);
    // The time of the earlier public post is still there beside the friend's entry.
    EXPECT_GT(invited.at("worldInvite").to_number<std::int64_t>(), 0) << "one record for the instance";
    const auto again = ivo.heard.size();
    ivo.Request("send_group_instance_friend_invites", {{"charIDs", {"una-3"}}, {"instanceRef", ref}});
    EXPECT_TRUE(Answer(ivo, "send_group_instance_friend_invites", again).contains("error"));
}

}  // namespace
}  // namespace corvel::testing

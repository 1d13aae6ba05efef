// The player acts on other players met in chat: befriends one, answers another's friend request, looks at a
// profile, ignores and stops ignoring, mutes and lifts a mute as a moderator and is muted by another, and
// reads a raid's leaderboard. The other players are scripted: their game side by direct requests, their chat
// side by a hand-written chat client.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../standin/ChatPeer.h"
#include "../../standin/GameClient.h"
#include "StandIn.h"
#include "client/Windows.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/character/Character.h"
#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/text/Text.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "foundation/util/Base64.h"
#include "foundation/util/TimeUtil.h"
#include "journeys/allies/AllyJourney.h"
#include "screens/ScreenWindows.h"
#include "screens/chat/ChatOptionsWindow.h"
#include "screens/chat/ChatPlayerLists.h"
#include "screens/chat/ChatReply.h"
#include "screens/chat/ChatWindow.h"
#include "screens/chat/ExternalPlayerProfile.h"
#include "screens/world/town/Town.h"
#include "social/chat/ChatController.h"
#include "social/chat/ChatViews.h"
#include "social/guild/GuildCache.h"
#include "social/guild/GuildRequests.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/Reading.h"
#include "support/StandInServer.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel::testing {
namespace {

using namespace allies;

/// The install id of the game's device, which the stand-in takes as the player's user name.
constexpr const char* PLAYER_USER = "a11ce0000000000000000000000000aa";
constexpr const char* OPTIONS = "ChatOptions/Frame";

/// A scratch folder of the test's own, so that the device's id is known before the game starts.
struct Scratch {
    Scratch() {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path / "data");
        std::ofstream(path / "data" / "install-id") << PLAYER_USER;
    }
    ~Scratch() { std::filesystem::remove_all(path); }
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("corvel-chat-players-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

GameDriver::Options Launch(const Scratch& scratch) {
    auto options = GameLaunch();
    options.scratch = scratch.path;
    options.standInChatModerators = {PLAYER_USER, "brann-device"};
    return options;
}

/// Another player: an account on the game side with a chosen name, and a chat client once asked for.
struct OtherPlayer {
    OtherPlayer(GameDriver& driver, const std::string& user, const std::string& name)
        : game([&driver](const standin::HttpRequest& request) { return driver.StandIn()->Handle(request); }) {
        EXPECT_EQ(game.Login(user).status, 200);
        VarnObject look;
        look.PutUtfString("char03", name);
        VarnObjectExtensions::PutJsonText(look, "char05", R"("They")");
        VarnObjectExtensions::PutJsonText(
            look, "char02", R"({"gender":"Female","skinID":4,"headID":1,"hairColorID":7,"hairID":8})");
        EXPECT_FALSE(game.Send("char_custom", look).IsError());
    }

    ChatPeer& Chat(GameDriver& driver) {
        if (!chat) {
            chat = std::make_unique<ChatPeer>(driver.StandInUrl() + "/chat/");
            driver.WaitUntil(
                [&] {
                    chat->Poll();
                    return chat->socket->IsConnected();
                },
                "the other player's chat connection");
            chat->Login(game.id, game.token);
            driver.WaitUntil(
                [&] {
                    chat->Poll();
                    return chat->Find("login").has_value();
                },
                "the other player's chat log-in");
        }
        return *chat;
    }

    standin::testing::GameClient game;
    std::unique_ptr<ChatPeer> chat;
};

std::string OwnID() {
    return Corvel2::Instance().character().ID.value_or("");
}

std::string ButtonText(GameDriver& driver, std::string_view path) {
    auto* node = driver.WaitFor(path);
    auto* button = node ? node->GetComponent<StandardCorvelButtonSpawnerBehaviour>() : nullptr;
    return button && button->Text() ? *button->Text() : std::string();
}

/// The texts of the rows of a list, each row's text at the path.
std::vector<std::string> ColumnOf(GameDriver& driver, std::string_view rows, std::string_view column) {
    std::vector<std::string> shown;
    for (const auto* row : RowsOf(driver, rows)) {
        const auto* node = row->Find(column);
        const auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
        shown.push_back(text ? text->GetText() : std::string());
    }
    return shown;
}

/// Saves the screen at 20:9, 4:3 and 16:9, in that order, ending at the size the test plays at.
void SnapshotAtEachShape(GameDriver& driver, const std::string& name) {
    for (const glm::ivec2 screen : {glm::ivec2{2400, 1080}, glm::ivec2{960, 720}, glm::ivec2{1280, 720}}) {
        driver.SetScreen(screen);
        driver.WaitUntilIdle("the window at this width");
        driver.Snapshot(name + "-" + std::to_string(screen.x));
    }
}

/// Taps the chat bar and agrees to the chat's agreements; the window opens on the stored room.
void OpenTheChat(GameDriver& driver) {
    driver.WaitUntil([&] { return driver.App().FindObjectOfType<ChatBar>() != nullptr; }, "the chat bar");
    auto* bar = driver.App().FindObjectOfType<ChatBar>();
    ASSERT_NE(bar, nullptr);
    driver.Click(bar->Owner().Path() + "/Button");
    for (int agreement = 0; agreement < 2; ++agreement) {
        ASSERT_NE(driver.WaitFor("AgreementWindow/Frame/Buttons/Agree", GameDriver::LONG_WAIT), nullptr);
        driver.WaitUntilIdle("the agreement");
        driver.Click("AgreementWindow/Frame/Buttons/Agree");
        driver.WaitForGone("AgreementWindow/Frame");
        PauseAfterClosing(driver);
    }
    ASSERT_NE(driver.WaitFor("ChatWindow/Frame/SendBox/Send", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the chat window");
}

/// Taps the chat bar once the agreements are given; the window opens at once.
void ReopenTheChat(GameDriver& driver) {
    auto* bar = driver.App().FindObjectOfType<ChatBar>();
    ASSERT_NE(bar, nullptr);
    driver.Click(bar->Owner().Path() + "/Button");
    ASSERT_NE(driver.WaitFor("ChatWindow/Frame/SendBox/Send", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the chat window");
}

constexpr const char* FRIEND_ROWS = "ChatWindow/Frame/Pages/MessagingPage/Friends/Viewport/Rows";

/// The messaging pane's rows, top down: the friend requests' row, then each friend's name.
std::vector<std::string> FriendRows(GameDriver& driver) {
    std::vector<std::string> shown;
    auto* rows = driver.Find(FRIEND_ROWS);
    if (!rows) return shown;
    for (const auto& row : rows->Children()) {
        if (!row->ActiveSelf()) continue;
        const auto* label = row->Find("Label");
        shown.push_back(TextOf(label ? label : row->Find("Name")));
    }
    return shown;
}

/// The row of the friend requests, while the pane shows one.
engine::Node* FriendRequestsRow(GameDriver& driver) {
    auto* pane = driver.App().FindObjectOfType<ChatPrivateMessages>();
    auto* row = pane ? pane->FriendRequestsRow() : nullptr;
    return row ? &row->Owner() : nullptr;
}

/// The line of the chat window's province page that reads the text, or null.
engine::Node* LineSaying(GameDriver& driver, std::string_view said) {
    auto* list = driver.Find("ChatWindow/Frame/Pages/ProvincePage/Viewport/Lines");
    if (!list) return nullptr;
    for (const auto& child : list->Children()) {
        auto* text = child->ActiveSelf() ? child->GetComponent<engine::Text>() : nullptr;
        if (text && text->Parsed().PlainText().find(said) != std::string::npos) return child.get();
    }
    return nullptr;
}

/// Two quick clicks on the control, once it takes a press.
void DoubleClickOn(GameDriver& driver, std::string_view path) {
    if (auto* node = driver.WaitUntilReachable(path)) DoubleClick(driver, *node);
}

void OpenTheOptionsFor(GameDriver& driver, const OtherPlayer& other, const std::string& name) {
    Windows::Open(ChatWindows::PLAYER_OPTIONS, other.game.id, name);
    driver.WaitUntilReachable(std::string(OPTIONS) + "/Body/Main/Actions/Profile");
    driver.WaitUntilIdle("the player options");
}

void CloseWithEscape(GameDriver& driver, std::string_view window) {
    driver.Press(engine::Key::Escape);
    driver.WaitForGone(window);
    driver.WaitUntilIdle("the window under it");
    PauseAfterClosing(driver);
}

/// Presses Yes in the box that asks.
void Confirm(GameDriver& driver, std::string_view question) {
    EXPECT_EQ(AwaitMessage(driver), question);
    DismissTheBox(driver);
}

/// Opens the dropdown and clicks its option of that text, as a player picks one.
void Pick(GameDriver& driver, std::string_view dropdown, std::string_view option) {
    driver.Click(dropdown);
    engine::Node* item = nullptr;
    driver.WaitUntil(
        [&] {
            for (const auto& control : driver.ReachableControls()) {
                auto* node = driver.Find(control.path);
                auto* label = node ? node->FindInSubtree("Label") : nullptr;
                auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
                if (text && text->GetText() == option) item = node;
            }
            return item != nullptr;
        },
        "the dropdown's option");
    if (item) driver.ClickAt(driver.ScreenPointOf(*item));
    driver.WaitUntilIdle("the chosen option");
    PauseAfterClosing(driver);
}

/// Steps the game, letting the other players' chat clients hear, until the condition holds.
bool Until(GameDriver& driver, std::vector<OtherPlayer*> others, const std::function<bool()>& condition,
           std::string_view what) {
    return driver.WaitUntil(
        [&] {
            for (auto* other : others)
                if (other->chat) other->chat->Poll();
            return condition();
        },
        what);
}

void WaitForTheChat(GameDriver& driver) {
    driver.WaitUntil([] { return ChatController::Instance().IsConnected(); }, "the chat log-in",
                     GameDriver::LONG_WAIT);
}

TEST(ChatPlayersJourney, BefriendsLooksAtIgnoresAndMutesAnotherPlayerAndAnswersFriendRequests) {
    Scratch scratch;
    GameDriver driver(Launch(scratch));
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    WaitForTheChat(driver);
    OtherPlayer brann(driver, "brann-device", "Brann");
    OtherPlayer cora(driver, "cora-device", "Cora");
    OtherPlayer dara(driver, "dara-device", "Dara");
    auto& brannChat = brann.Chat(driver);

    // The options: the other player's name, and the moderators' part for a moderator.
    OpenTheOptionsFor(driver, brann, "Brann");
    EXPECT_EQ(TextAt(driver, std::string(OPTIONS) + "/Body/Main/NamePlate/PlayerName"),
              engine::RichText::Escape("Brann"));
    EXPECT_NE(driver.Find(std::string(OPTIONS) + "/Body/Moderation"), nullptr) << "the player is a moderator";
    EXPECT_FALSE(driver.TakesAPress(std::string(OPTIONS) + "/Body/Main/Actions/GuildInvite"))
        << "in no guild";
    EXPECT_FALSE(driver.TakesAPress(std::string(OPTIONS) + "/Body/Main/Actions/InstanceInvite"));
    SnapshotAtEachShape(driver, "chat-options");
    CloseWithEscape(driver, "ChatOptions");

    // A tap on another player's line in the chat opens the same options.
    brannChat.Request("join_rooms");
    brannChat.Request("join_highest_unlocked_province_room");
    ASSERT_TRUE(Until(
        driver, {&brann}, [&] { return brannChat.Reply("join_highest_unlocked_province_room").has_value(); },
        "the other player in the rooms"));
    brannChat.Say("Province", "Anyone for the Wolfden?");
    OpenTheChat(driver);
    engine::Node* line = nullptr;
    ASSERT_TRUE(driver.WaitUntil(
        [&] {
            line = LineSaying(driver, "Anyone for the Wolfden?");
            return line != nullptr;
        },
        "the other player's line"));
    DoubleClick(driver, *line);
    driver.WaitUntilReachable(std::string(OPTIONS) + "/Body/Main/Actions/Profile");
    driver.WaitUntilIdle("the options from the line");
    EXPECT_EQ(driver.App().FindObjectsOfType<ChatOptionsWindow>().size(), 1u)
        << "one window for a double tap";
    EXPECT_EQ(TextAt(driver, std::string(OPTIONS) + "/Body/Main/NamePlate/PlayerName"),
              engine::RichText::Escape("Brann"));
    CloseWithEscape(driver, "ChatOptions");
    CloseWithEscape(driver, "ChatWindow");

    // Friend, pressed twice quickly, asks once; Yes sends the request, which the other player hears.
    OpenTheOptionsFor(driver, brann, "Brann");
    DoubleClickOn(driver, std::string(OPTIONS) + "/Body/Main/Actions/Friend");
    SnapshotAtEachShape(driver, "chat-friend-question");
    Confirm(driver, "Send a Friend Request?");
    EXPECT_EQ(AwaitMessage(driver), "Friend Request Has Been Sent.");
    DismissTheBox(driver);
    ASSERT_TRUE(Until(
        driver, {&brann}, [&] { return brannChat.Find("send_friend_invite").has_value(); },
        "the friend request to reach the other player"));
    EXPECT_EQ(ButtonText(driver, std::string(OPTIONS) + "/Body/Main/Actions/Friend"), "Friend")
        << "the other player must accept first";

    brannChat.Request("accept_friend_invite", {{"charID", OwnID()}});
    ASSERT_TRUE(Until(
        driver, {&brann}, [&] { return ChatController::Instance().Friends.ContainsCharID(brann.game.id); },
        "the other player to accept"));
    CloseWithEscape(driver, "ChatOptions");
    OpenTheOptionsFor(driver, brann, "Brann");
    EXPECT_EQ(ButtonText(driver, std::string(OPTIONS) + "/Body/Main/Actions/Friend"), "Unfriend");

    // Profile: the name and the power level; without a guild, no guild block.
    driver.Click(std::string(OPTIONS) + "/Body/Main/Actions/Profile");
    ASSERT_NE(driver.WaitFor("ExternalPlayerProfile/Frame/Facts/Power/Value"), nullptr);
    WaitUntilSettled(driver, "the profile");
    EXPECT_EQ(TextAt(driver, "ExternalPlayerProfile/Frame/Facts/Name/Value"),
              engine::RichText::Escape("Brann"));
    const auto power = TextAt(driver, "ExternalPlayerProfile/Frame/Facts/Power/Value");
    EXPECT_FALSE(power.empty());
    EXPECT_TRUE(std::ranges::all_of(power, [](char c) { return c >= '0' && c <= '9'; })) << power;
    EXPECT_EQ(driver.Find("ExternalPlayerProfile/Frame/Facts/Guild"), nullptr) << "no guild block";
    SnapshotAtEachShape(driver, "chat-profile");
    CloseWithEscape(driver, "ExternalPlayerProfile");

    // Ignore turns the button into Unignore; the ignore list lifts it, and the options offer Ignore again.
    driver.Click(std::string(OPTIONS) + "/Body/Main/Actions/Ignore");
    ASSERT_TRUE(driver.WaitUntil(
        [&] { return ButtonText(driver, std::string(OPTIONS) + "/Body/Main/Actions/Ignore") == "Unignore"; },
        "the ignore to be answered"));
    CloseWithEscape(driver, "ChatOptions");
    Windows::Open(ChatWindows::IGNORE_LIST);
    ASSERT_NE(driver.WaitFor("ChatIgnore/Frame/List/Rows/IgnoredLine"), nullptr);
    WaitUntilSettled(driver, "the ignore list");
    EXPECT_EQ(ColumnOf(driver, "ChatIgnore/Frame/List/Rows", "Name"), std::vector<std::string>{"Brann"});
    SnapshotAtEachShape(driver, "chat-ignore-list");
    DoubleClickOn(driver, "ChatIgnore/Frame/List/Rows/IgnoredLine/Remove");
    ASSERT_TRUE(driver.WaitUntil([&] { return RowsOf(driver, "ChatIgnore/Frame/List/Rows").empty(); },
                                 "the row to go"));
    WaitUntilSettled(driver, "the emptied ignore list");
    EXPECT_FALSE(ChatController::Instance().IgnoredPlayers.ContainsCharID(brann.game.id));
    CloseWithEscape(driver, "ChatIgnore");
    OpenTheOptionsFor(driver, brann, "Brann");
    EXPECT_EQ(ButtonText(driver, std::string(OPTIONS) + "/Body/Main/Actions/Ignore"), "Ignore");

    // An answer that comes after its window has closed still counts, without reaching the window.
    driver.Click(std::string(OPTIONS) + "/Body/Main/Actions/Ignore");
    for (auto* root : driver.App().FindObjectsOfType<ChatOptionsWindow>())
        if (auto window = root->TypedAsset()) window->Close();
    ASSERT_TRUE(driver.WaitUntil(
        [&] { return ChatController::Instance().IgnoredPlayers.ContainsCharID(brann.game.id); },
        "the answer to the closed window's request"));
    ASSERT_TRUE(driver.WaitForGone("ChatOptions"));
    WaitUntilSettled(driver, "the town");
    EXPECT_FALSE(LoadingScreen::IsShowing());
    OpenTheOptionsFor(driver, brann, "Brann");
    EXPECT_EQ(ButtonText(driver, std::string(OPTIONS) + "/Body/Main/Actions/Ignore"), "Unignore");
    driver.Click(std::string(OPTIONS) + "/Body/Main/Actions/Ignore");
    ASSERT_TRUE(driver.WaitUntil(
        [&] { return ButtonText(driver, std::string(OPTIONS) + "/Body/Main/Actions/Ignore") == "Ignore"; },
        "the unignore to be answered"));

    // A mute with the chosen length and reason; the muted player's next line is refused.
    Pick(driver, std::string(OPTIONS) + "/Body/Moderation/Duration", "10 Minutes");
    Pick(driver, std::string(OPTIONS) + "/Body/Moderation/Reason", "Cursing");
    driver.Click(std::string(OPTIONS) + "/Body/Moderation/Mute");
    EXPECT_EQ(AwaitMessage(driver), "Player muted");
    DismissTheBox(driver);
    brannChat.Request("join_rooms");
    brannChat.Say("World", "Can anyone hear me?");
    ASSERT_TRUE(Until(
        driver, {&brann},
        [&] {
            return brannChat
                .Find("public_message",
                      [](const ChatPeer::Heard& heard) {
                          return heard.argument.contains("success") &&
                                 !heard.argument.at("success").as_bool();
                      })
                .has_value();
        },
        "the muted line to be refused"));
    CloseWithEscape(driver, "ChatOptions");

    // The mute list, reached from the ignore list: the name, the reason and the time left; the cross lifts
    // it.
    Windows::Open(ChatWindows::IGNORE_LIST);
    driver.Click("ChatIgnore/Frame/Buttons/MuteList");
    ASSERT_NE(driver.WaitFor("ChatMute/Frame/List/Rows/MutedLine"), nullptr);
    WaitUntilSettled(driver, "the mute list");
    EXPECT_EQ(ColumnOf(driver, "ChatMute/Frame/List/Rows", "Name"), std::vector<std::string>{"Brann"});
    EXPECT_EQ(ColumnOf(driver, "ChatMute/Frame/List/Rows", "Reason"), std::vector<std::string>{"Cursing"});
    const auto left = ColumnOf(driver, "ChatMute/Frame/List/Rows", "TimeLeft");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0] == "10 Minutes" || left[0] == "9 Minutes") << left[0];
    SnapshotAtEachShape(driver, "chat-mute-list");
    driver.Click("ChatMute/Frame/List/Rows/MutedLine/Remove");
    EXPECT_EQ(AwaitMessage(driver), "Player has been unmuted.");
    DismissTheBox(driver);
    EXPECT_TRUE(RowsOf(driver, "ChatMute/Frame/List/Rows").empty());
    CloseWithEscape(driver, "ChatMute");
    CloseWithEscape(driver, "ChatIgnore");

    // A shadow mute silences a player for everyone else, and does not tell them.
    auto& coraChat = cora.Chat(driver);
    OpenTheOptionsFor(driver, cora, "Cora");
    driver.Click(std::string(OPTIONS) + "/Body/Moderation/ShadowMute");
    EXPECT_EQ(AwaitMessage(driver), "Player muted");
    DismissTheBox(driver);
    CloseWithEscape(driver, "ChatOptions");
    coraChat.Request("join_rooms");
    ASSERT_TRUE(Until(
        driver, {&cora}, [&] { return coraChat.Reply("join_rooms").has_value(); },
        "the muted player to join the rooms"));
    const auto heardByBrann = brannChat.heard.size();
    coraChat.Say("World", "Is anyone there?");
    const auto said = [](const ChatPeer::Heard& heard) {
        return heard.argument.contains("success") && heard.argument.at("success").as_bool() &&
               ChatPeer::Data(heard).at("message") == "Is anyone there?";
    };
    ASSERT_TRUE(Until(
        driver, {&brann, &cora}, [&] { return coraChat.Find("public_message", said).has_value(); },
        "the muted player to see their own line"));
    driver.PassTime(1.0);
    brannChat.Poll();
    EXPECT_FALSE(brannChat.Find("public_message", said, heardByBrann)) << "nobody else sees it";
    EXPECT_FALSE(coraChat.Find("chat_status")) << "a shadow mute is not told";

    // The other player, a moderator too, mutes this one: the next send is stopped with the time left.
    brannChat.Request(
        "mute_player",
        {{"charID", OwnID()}, {"status", "Mute"}, {"durationSeconds", 600}, {"reason", "Spamming"}});
    ASSERT_TRUE(Until(
        driver, {&brann},
        [] {
            const auto& account = ChatController::Instance().Account();
            return account && ChatStatusExtensions::IsMuted(account->chatStatus);
        },
        "the mute to reach the player"));
    // The time left is the mute's end less the game's clock, in whole seconds cut short: a fresh mute of ten
    // minutes reads 9 as soon as the game's clock stands a moment past the server's, as it does when its
    // frames cost less than their time.
    const auto muted = AwaitMessage(driver);
    EXPECT_TRUE(muted == engine::RichText::Escape("You have been muted for: 10 Minutes\nreason: Spamming") ||
                muted == engine::RichText::Escape("You have been muted for: 9 Minutes\nreason: Spamming"))
        << muted;
    DismissTheBox(driver);
    EXPECT_FALSE(ChatController::Instance().CanSendMessage());
    EXPECT_NE(AwaitMessage(driver).find("Muted for "), std::string::npos);
    DismissTheBox(driver);

    // A friend request that came while the player was away waits behind a row of the messaging pane,
    // above the friends; the row counts the requests of each log-in. (A request that comes while the player
    // is in the chat is announced by a box of its own, which answers it.)
    const auto sendWhileAway = [&](OtherPlayer& other) {
        ChatController::Instance().Disconnect();
        auto& otherChat = other.Chat(driver);
        otherChat.Request("send_friend_invite", {{"charID", OwnID()}});
        ASSERT_TRUE(Until(
            driver, {&other}, [&] { return otherChat.Reply("send_friend_invite").has_value(); },
            "the request to be stored"));
        ChatController::Instance().Connect();
        WaitForTheChat(driver);
    };
    sendWhileAway(cora);
    ASSERT_EQ(ChatController::Instance().Invites.DataCollection().size(), 1u);
    ReopenTheChat(driver);
    DoubleClickOn(driver, "ChatWindow/Frame/Tabs/Messaging");
    ASSERT_NE(driver.WaitFor(std::string(FRIEND_ROWS) + "/FriendRequestsRow"), nullptr);
    WaitUntilSettled(driver, "the messaging pane");
    EXPECT_EQ(FriendRows(driver), (std::vector<std::string>{"Friend Requests (1)", "Brann"}));
    SnapshotAtEachShape(driver, "chat-friend-requests-row");
    // The pane stays open while the chat is away and back; the new log-in's requests rebuild it.
    sendWhileAway(dara);
    ASSERT_EQ(ChatController::Instance().Invites.DataCollection().size(), 2u);
    ASSERT_TRUE(driver.WaitUntil(
        [&] { return FriendRows(driver) == std::vector<std::string>{"Friend Requests (2)", "Brann"}; },
        "the pane after the log-in"));
    WaitUntilSettled(driver, "the rebuilt pane");

    // The row opens the list, once for a double click; Decline asks first.
    const auto requestsRow = [&] { return FriendRequestsRow(driver); };
    ASSERT_NE(requestsRow(), nullptr);
    DoubleClick(driver, *requestsRow());
    ASSERT_NE(driver.WaitFor("ChatFriendInviteListWindow/Frame/List/Rows/RequestLine"), nullptr);
    WaitUntilSettled(driver, "the friend requests");
    EXPECT_EQ(driver.App().FindObjectsOfType<ChatFriendInviteListWindow>().size(), 1u)
        << "one list for a double click";
    const std::string rows = "ChatFriendInviteListWindow/Frame/List/Rows";
    EXPECT_EQ(ColumnOf(driver, rows, "Name"),
              (std::vector<std::string>{engine::RichText::Escape("Cora"), engine::RichText::Escape("Dara")}));
    SnapshotAtEachShape(driver, "chat-friend-requests");
    const auto lineOf = [&](std::size_t index) {
        return std::string(RowsOf(driver, rows).at(index)->Path());
    };
    driver.Click(lineOf(0) + "/Decline");
    EXPECT_EQ(AwaitMessage(driver), "Are you sure? Can not be undone.");
    driver.Click("MessageBox/Frame/Body/Buttons/Cancel");
    driver.WaitForGone("MessageBox/Frame");
    PauseAfterClosing(driver);
    EXPECT_TRUE(driver.TakesAPress(lineOf(0) + "/Decline")) << "No leaves the line as it was";
    DoubleClickOn(driver, lineOf(0) + "/Decline");
    Confirm(driver, "Are you sure? Can not be undone.");
    EXPECT_EQ(AwaitMessage(driver), "Friend request has been declined.");
    DismissTheBox(driver);
    EXPECT_EQ(ColumnOf(driver, rows, "Name"), std::vector<std::string>{engine::RichText::Escape("Dara")});
    EXPECT_FALSE(ChatController::Instance().Invites.ContainsCharID(cora.game.id));

    // Escape closes the list over a row that counts what is left; accepting the last request closes the
    // list, and the row goes with it.
    CloseWithEscape(driver, "ChatFriendInviteListWindow");
    EXPECT_EQ(FriendRows(driver), (std::vector<std::string>{"Friend Requests (1)", "Brann"}));
    ASSERT_NE(requestsRow(), nullptr);
    DoubleClick(driver, *requestsRow());
    ASSERT_NE(driver.WaitFor("ChatFriendInviteListWindow/Frame/List/Rows/RequestLine"), nullptr);
    WaitUntilSettled(driver, "the friend requests again");
    DoubleClickOn(driver, lineOf(0) + "/Accept");
    EXPECT_EQ(AwaitMessage(driver), "Friend Request Accepted!");
    DismissTheBox(driver);
    ASSERT_TRUE(driver.WaitForGone("ChatFriendInviteListWindow")) << "the last request answered";
    WaitUntilSettled(driver, "the messaging pane again");
    EXPECT_TRUE(ChatController::Instance().Invites.DataCollection().empty());
    EXPECT_TRUE(ChatController::Instance().Friends.ContainsCharID(dara.game.id));
    EXPECT_FALSE(ChatController::Instance().Friends.ContainsCharID(cora.game.id));
    EXPECT_EQ(requestsRow(), nullptr);
    EXPECT_EQ(FriendRows(driver), (std::vector<std::string>{"Brann", "Dara"}));
    SnapshotAtEachShape(driver, "chat-friend-requests-answered");
    CloseWithEscape(driver, "ChatWindow");

    // Unfriend asks first, then ends the friendship and closes the options.
    OpenTheOptionsFor(driver, brann, "Brann");
    EXPECT_EQ(ButtonText(driver, std::string(OPTIONS) + "/Body/Main/Actions/Friend"), "Unfriend");
    driver.Click(std::string(OPTIONS) + "/Body/Main/Actions/Friend");
    Confirm(driver, "Remove friend?");
    ASSERT_TRUE(driver.WaitForGone("ChatOptions"));
    EXPECT_FALSE(ChatController::Instance().Friends.ContainsCharID(brann.game.id));
    WaitUntilSettled(driver, "the town");
    PauseAfterClosing(driver);

    // A request sent while the chat is down fails at once, and one whose connection drops before its
    // answer fails then: neither leaves the loading screen up.
    OpenTheOptionsFor(driver, brann, "Brann");
    driver.Click(std::string(OPTIONS) + "/Body/Main/Actions/Ignore");
    ChatController::Instance().Disconnect();
    EXPECT_EQ(AwaitMessage(driver), engine::RichText::Escape(ChatReply::NOT_CONNECTED));
    EXPECT_FALSE(LoadingScreen::IsShowing());
    DismissTheBox(driver);
    driver.Click(std::string(OPTIONS) + "/Body/Main/Actions/Ignore");
    EXPECT_EQ(AwaitMessage(driver), ChatReply::NOT_CONNECTED);
    EXPECT_FALSE(LoadingScreen::IsShowing());
    DismissTheBox(driver);
    EXPECT_EQ(ButtonText(driver, std::string(OPTIONS) + "/Body/Main/Actions/Ignore"), "Ignore");
}

/// The running guild raid of the calendar, which the sample world always has.
std::optional<RaidCalendarEntry> RunningGuildRaid() {
    for (auto& entry : RaidCalendarPage::GetActiveRaids()) {
        const auto raid = Codex::RaidBook().Lookup(entry.raidContentID);
        if (raid && raid->type == RaidType::Guild) return entry;
    }
    return std::nullopt;
}

TEST(ChatPlayersJourney, ReadsARaidsLeaderboardThenBefriendsWithinTheLimitsAndInvitesIntoAGuild) {
    Scratch scratch;
    GameDriver driver(Launch(scratch));
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    const auto raid = RunningGuildRaid();
    ASSERT_TRUE(raid) << "the sample calendar runs a guild raid";
    OtherPlayer brann(driver, "brann-device", "Brann");
    brann.game.Send("guild_gt");  // As the other player's game does at its start: the guilds know the name.
    VarnObject occurrence;
    occurrence.PutUtfString("raidid", raid->raidContentID);
    occurrence.PutLong("raiddate", TimeUtil::DateTimeToMilliseconds(raid->startTime));
    ASSERT_FALSE(brann.game.Send("raid_leaderboard", occurrence).IsError())
        << "asking enters the other player";

    // Asked twice at once, the board opens once: A stands in the list and in its own block.
    Windows::Open(ScreenWindows::RAID_LEADERBOARD, raid->raidContentID, raid->startTime);
    Windows::Open(ScreenWindows::RAID_LEADERBOARD, raid->raidContentID, raid->startTime);
    ASSERT_NE(driver.WaitFor("Leaderboard/Frame/List/Rows/EntryLine"), nullptr);
    WaitUntilSettled(driver, "the leaderboard");
    EXPECT_EQ(driver.App().FindObjectsOfType<Leaderboard>().size(), 1u);
    const auto& ownName = Corvel2::Instance().character().Name;
    EXPECT_EQ(ColumnOf(driver, "Leaderboard/Frame/List/Rows", "RankAndName"),
              (std::vector<std::string>{"1 : Brann", "2 : " + ownName.value_or("")}));
    EXPECT_EQ(ColumnOf(driver, "Leaderboard/Frame/List/Rows", "Points"),
              (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(ColumnOf(driver, "Leaderboard/Frame/Own/Entry", "RankAndName"),
              std::vector<std::string>{"2 : " + ownName.value_or("")});
    SnapshotAtEachShape(driver, "leaderboard");

    // The player's own entries open nothing; the other player's opens their profile.
    const auto rows = RowsOf(driver, "Leaderboard/Frame/List/Rows");
    ASSERT_EQ(rows.size(), 2u);
    DoubleClick(driver, *rows[1]);
    driver.Click("Leaderboard/Frame/Own/Entry/OwnLine");
    driver.WaitUntilIdle("nothing to open");
    EXPECT_EQ(driver.Find("ExternalPlayerProfile"), nullptr);
    driver.ClickAt(driver.ScreenPointOf(*rows[0]));
    ASSERT_NE(driver.WaitFor("ExternalPlayerProfile/Frame/Facts/Name/Value"), nullptr);
    WaitUntilSettled(driver, "the profile");
    EXPECT_EQ(TextAt(driver, "ExternalPlayerProfile/Frame/Facts/Name/Value"),
              engine::RichText::Escape("Brann"));
    CloseWithEscape(driver, "ExternalPlayerProfile");
    CloseWithEscape(driver, "Leaderboard");

    // Without a personal rank there is no own block; a refusal opens the board empty, without a word.
    LeaderboardAsset::CreateAndShowInScene({{{brann.game.id, "Brann", 1, 40}}, std::nullopt});
    ASSERT_NE(driver.WaitFor("Leaderboard/Frame/List/Rows/EntryLine"), nullptr);
    WaitUntilSettled(driver, "the board without a rank");
    EXPECT_EQ(driver.Find("Leaderboard/Frame/Own"), nullptr);
    EXPECT_EQ(ColumnOf(driver, "Leaderboard/Frame/List/Rows", "Points"), std::vector<std::string>{"40"});
    CloseWithEscape(driver, "Leaderboard");
    driver.Server()->InjectFault("raid_leaderboard: error 4, once");
    Windows::Open(ScreenWindows::RAID_LEADERBOARD, raid->raidContentID, raid->startTime);
    ASSERT_NE(driver.WaitFor("Leaderboard/Frame/List/Empty"), nullptr);
    WaitUntilSettled(driver, "the empty board");
    EXPECT_EQ(driver.Find("MessageBox"), nullptr);
    EXPECT_EQ(driver.Find("Leaderboard/Frame/Own"), nullptr);
    SnapshotAtEachShape(driver, "leaderboard-empty");
    CloseWithEscape(driver, "Leaderboard");
    EXPECT_FALSE(LeaderboardAsset::RequestPending());

    // An answer that holds no board at all shows the empty board as well.
    driver.Server()->ReplaceAnswer("raid_leaderboard", [](standin::HttpAnswer served) {
        const auto envelope = boost::json::parse(served.body).as_object();
        const auto& data = envelope.at("data").as_string();
        auto answer = VarnObject::FromByteArray(*Base64::Decode(std::string_view(data.data(), data.size())));
        answer.PutVarnObject("p", std::make_shared<VarnObject>());
        return standin::HttpAnswer::Json(
            boost::json::serialize(boost::json::object{{"data", Base64::Encode(answer.ToBinary().Bytes())}}));
    });
    Windows::Open(ScreenWindows::RAID_LEADERBOARD, raid->raidContentID, raid->startTime);
    ASSERT_NE(driver.WaitFor("Leaderboard/Frame/List/Empty"), nullptr);
    WaitUntilSettled(driver, "the board of an answer without one");
    EXPECT_EQ(driver.Find("MessageBox"), nullptr);
    EXPECT_EQ(driver.Find("Leaderboard/Frame/Own"), nullptr);
    CloseWithEscape(driver, "Leaderboard");

    // Nobody befriends themselves, nor anyone past the hundredth friend; the ninety-ninth still asks.
    WaitForTheChat(driver);
    Windows::Open(ChatWindows::PLAYER_OPTIONS, OwnID(), Corvel2::Instance().character().Name.value_or(""));
    driver.Click(std::string(OPTIONS) + "/Body/Main/Actions/Friend");
    EXPECT_EQ(AwaitMessage(driver), "You can not friend yourself.");
    DismissTheBox(driver);
    CloseWithEscape(driver, "ChatOptions");
    auto& friends = ChatController::Instance().Friends;
    for (int count = 0; count < 100; ++count) {
        ChatFriendData other;
        other.charID = "friend-" + std::to_string(count);
        other.name = "Friend" + std::to_string(count);
        friends.AddChatData(other);
        if (count < 98) continue;
        OpenTheOptionsFor(driver, brann, "Brann");
        driver.Click(std::string(OPTIONS) + "/Body/Main/Actions/Friend");
        EXPECT_EQ(AwaitMessage(driver),
                  count == 98 ? "Send a Friend Request?" : "You can not have more then 100 friends.")
            << friends.DataCollection().size() << " friends";
        if (count == 98)
            driver.Click("MessageBox/Frame/Body/Buttons/Cancel");
        else
            DismissTheBox(driver);
        driver.WaitForGone("MessageBox/Frame");
        PauseAfterClosing(driver);
        CloseWithEscape(driver, "ChatOptions");
    }

    // A founder invites the other player from the chat's options; the invitation waits in their mailbox.
    Server::Instance()->SendRequest(std::make_shared<CreateGuildRequest>("Emberwake"));
    ASSERT_TRUE(driver.WaitUntil([] { return GuildCache::Current() && GuildCache::Current()->IsInGuild(); },
                                 "the guild to be founded", GameDriver::LONG_WAIT));
    WaitUntilSettled(driver, "the founded guild");
    OpenTheOptionsFor(driver, brann, "Brann");
    DoubleClickOn(driver, std::string(OPTIONS) + "/Body/Main/Actions/GuildInvite");
    EXPECT_EQ(AwaitMessage(driver), "Send a guild invite to :\n " + engine::RichText::Escape("Brann"));
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Send A Guild Invite");
    SnapshotAtEachShape(driver, "chat-guild-invite");
    DismissTheBox(driver);
    EXPECT_EQ(AwaitMessage(driver), "The guild invitation has been sent.");
    DismissTheBox(driver);
    const auto mail = brann.game.Send("mal_gt").Json("mal").as_array();
    const auto invitation = std::ranges::find_if(mail, [](const boost::json::value& each) {
        return each.at("title") == "An invitation from Emberwake";
    });
    ASSERT_NE(invitation, mail.end());
    EXPECT_EQ(invitation->at("claimable"), true);
}

}  // namespace
}  // namespace corvel::testing

namespace corvel::testing {
namespace {

TEST(ChatPlayersJourney, APlayerWhoIsNoModeratorIsOfferedNeitherMutesNorTheMuteList) {
    Scratch scratch;
    auto options = Launch(scratch);
    options.standInChatModerators.clear();
    GameDriver driver(std::move(options));
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    WaitForTheChat(driver);
    OtherPlayer brann(driver, "brann-device", "Brann");

    OpenTheOptionsFor(driver, brann, "Brann");
    EXPECT_EQ(driver.Find(std::string(OPTIONS) + "/Body/Moderation"), nullptr);
    EXPECT_NE(driver.Find(std::string(OPTIONS) + "/Body/Main/Actions/Ignore"), nullptr);
    SnapshotAtEachShape(driver, "chat-options-player");
    CloseWithEscape(driver, "ChatOptions");

    Windows::Open(ChatWindows::IGNORE_LIST);
    ASSERT_NE(driver.WaitFor("ChatIgnore/Frame/List/Empty"), nullptr);
    WaitUntilSettled(driver, "the empty ignore list");
    EXPECT_EQ(driver.Find("ChatIgnore/Frame/Buttons/MuteList"), nullptr);
    SnapshotAtEachShape(driver, "chat-ignore-list-empty");
    CloseWithEscape(driver, "ChatIgnore");
}

}  // namespace
}  // namespace corvel::testing

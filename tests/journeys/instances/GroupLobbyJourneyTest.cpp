// A group instance from the nav bar's summon button: the instances window, the chat agreement, the lobby
// with a second player, its posts and invitations, dismissing, starting, and the lobby as a member, by
// clicks against the stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "StandIn.h"
#include "chat/ChatHub.h"
#include "client/Windows.h"
#include "client/requests/ItemRequests.h"
#include "client/root/Corvel2.h"
#include "data/character/Character.h"
#include "data/formulas/PowerLevel.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "journeys/GroupSteps.h"
#include "journeys/allies/AllyJourney.h"
#include "screens/chat/ChatInviteTiles.h"
#include "screens/chat/ChatWindow.h"
#include "screens/instances/GroupInstanceLobby.h"
#include "screens/instances/InstancesWindow.h"
#include "screens/world/preinstance/PreInstanceSelectDisplay.h"
#include "social/chat/ChatController.h"
#include "social/chat/ChatServer.h"
#include "social/chat/ChatServerRequestHandler.h"
#include "standin/ChatPeer.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/LoopbackHttp.h"
#include "support/Reading.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/widgets/ButtonColors.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "world/WorldWindows.h"
#include "world/requests/InstanceRunRequests.h"

namespace corvel::testing {
namespace {

using namespace allies;

constexpr const char* TILES = "InstancesWindow/Frame/List/Rows";
constexpr const char* LOBBY = "GroupInstanceLobbyWindow/Frame";

std::string InLobby(std::string_view path) {
    return std::string(LOBBY) + "/" + std::string(path);
}

/// What a player reads of a rich label's text.
std::string Shown(const std::string& markup) {
    return engine::RichText::Parse(markup).PlainText();
}

/// The texts of the tiles' nodes of that name, in the list's order.
std::vector<std::string> TileTexts(GameDriver& driver, std::string_view path, std::string_view node) {
    std::vector<std::string> texts;
    for (const auto* row : RowsOf(driver, path)) texts.push_back(Shown(TextOf(row->Find(node))));
    return texts;
}

/// The game beside a stand-in whose clock runs with the game's, so that the lobby's minute and the
/// invitations' cooldowns pass alike on both sides.
GameDriver::Options Launch() {
    auto options = GameLaunch();
    options.standInFollowsGameClock = true;
    return options;
}

/// Opens the group instances from the town's nav bar.
void OpenTheGroupInstances(GameDriver& driver) {
    driver.SetScreen({1280, 720});
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    driver.Click("Strip/Summon");
    ASSERT_NE(driver.WaitFor(TILES, GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the instances window");
}

/// Summons the first tile and agrees to the chat's two agreements, when they come, up to the lobby.
void SummonTheFirstTile(GameDriver& driver, bool agreements) {
    const auto rows = RowsOf(driver, TILES);
    ASSERT_FALSE(rows.empty());
    // A quick hand's double click summons one group.
    driver.DoubleClickAt(driver.ScreenPointOf(*rows.front()->Find("Action")));
    if (agreements) {
        for (const char* title : {"Required Chat Age", "Chat Terms of Service"}) {
            ASSERT_NE(driver.WaitFor("AgreementWindow/Frame/Buttons/Agree", GameDriver::LONG_WAIT), nullptr);
            driver.WaitUntil([&] { return TextOf(driver, "AgreementWindow/Frame/Heading") == title; }, title);
            WaitUntilSettled(driver, title);
            driver.Click("AgreementWindow/Frame/Buttons/Agree");
            driver.WaitUntil(
                [&] {
                    return driver.Find("AgreementWindow/Frame/Heading") == nullptr ||
                           TextOf(driver, "AgreementWindow/Frame/Heading") != title;
                },
                "the agreement to close");
        }
    }
    ASSERT_NE(driver.WaitFor(InLobby("MemberCount"), GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the lobby");
}

/// The lobby that is open, or null.
GroupInstanceLobbyUIAsset* OpenLobby(GameDriver& driver) {
    auto* root = driver.App().FindObjectOfType<GroupInstanceLobby>();
    return root && root->TypedAsset() ? root->TypedAsset().get() : nullptr;
}

/// The other player: a device of its own for the game and a chat connection of its own.
struct OtherPlayer {
    standin::testing::GameClient game;
    std::unique_ptr<ChatPeer> chat;
};

OtherPlayer LogInTheOtherPlayer(GameDriver& driver, const std::string& device) {
    OtherPlayer other{LoopbackPlayer(driver.StandInUrl()), nullptr};
    EXPECT_EQ(other.game.Login(device).status, 200);
    other.chat = std::make_unique<ChatPeer>(driver.StandInUrl() + "/chat/");
    auto& peer = *other.chat;
    driver.WaitUntil(
        [&] {
            peer.Poll();
            return peer.socket->IsConnected();
        },
        "the other player's chat");
    peer.Login(other.game.id, other.game.token);
    driver.WaitUntil(
        [&] {
            peer.Poll();
            return peer.Find("login").has_value();
        },
        "the other player's chat log-in");
    peer.Request("join_rooms");
    driver.WaitUntil(
        [&] {
            peer.Poll();
            return peer.Reply("join_rooms").has_value();
        },
        "the other player's rooms");
    return other;
}

/// Lets a minute of real time pass, so that the lobby asks for its group again, and waits for the answer.
void PassTheLobbyRefresh(GameDriver& driver) {
    driver.PassTime(61);
    driver.WaitUntilIdle("the lobby's refresh");
}

/// Waits for a box with that message, or one that ends so, and presses its OK.
void ExpectBox(GameDriver& driver, std::string_view message, bool endsWith = false) {
    SCOPED_TRACE(std::string(message));
    const auto shown = Shown(AwaitMessage(driver));
    if (endsWith)
        EXPECT_TRUE(shown.size() >= message.size() && shown.ends_with(message)) << shown;
    else
        EXPECT_EQ(shown, message);
    DismissTheBox(driver);
}

TEST(GroupLobbyJourney, TheSummonButtonListsTheBarrowOfKingsAndItsSummonOpensTheLobbyAfterTheChatAgreements) {
    GameDriver driver(Launch());
    OpenTheGroupInstances(driver);
    EXPECT_EQ(TitleOf(driver, "InstancesWindow"), "Group Instances");
    EXPECT_EQ(TileTexts(driver, TILES, "InstanceName"), std::vector<std::string>{"Barrow of Kings"});
    const auto description = TileTexts(driver, TILES, "Description");
    ASSERT_EQ(description.size(), 1u);
    const auto& shown = description.front();
    EXPECT_NE(shown.find("Instance Type: Group"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Boss: Barrow Warden"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Recomended Power Level: 400"), std::string::npos) << shown;
    const auto rows = RowsOf(driver, TILES);
    EXPECT_EQ(TextOf(rows.front()->Find("Action")), "Summon");
    SnapshotAtEverySize(driver, "group-instances");

    SummonTheFirstTile(driver, true);
    driver.WaitUntilIdle("anything a second press would bring");
    EXPECT_EQ(driver.App().CountActiveObjectsOfType<GroupInstanceLobby>(), 1);
    EXPECT_EQ(TitleOf(driver, "GroupInstanceLobbyWindow"), "Group Instance Lobby");
    EXPECT_EQ(TextOf(driver, InLobby("MemberCount")), "group:1/4");
    const auto players = RowsOf(driver, InLobby("PlayerPanel/Players"));
    ASSERT_EQ(players.size(), 1u);
    const auto hero = Corvel2::Instance().character().Name.value_or("");
    EXPECT_EQ(Shown(TextOf(players.front()->Find("PlayerName"))), "Player Name : " + hero);
    // The hero's power level as the hero's own profile gives it: stats and worn pieces at the hero's level.
    EXPECT_EQ(TextOf(players.front()->Find("PowerLevel")),
              "PL: " + std::to_string(PowerLevel::CalculatePowerLevelForCharacterVisual(
                           Corvel2::Instance().character())));
    EXPECT_NE(TextOf(players.front()->Find("PowerLevel")), "PL: 0");
    SnapshotAtEverySize(driver, "lobby");
    driver.Press(engine::Key::Escape);
    EXPECT_TRUE(driver.WaitForGone(LOBBY));
    PauseAfterClosing(driver);

    // The guild's list, which the guild activities open: a player of no guild has no guild's level, and
    // the Hall of Echoes asks for the second.
    Windows::Open(WorldWindows::INSTANCES, InstanceType::Guild);
    ASSERT_NE(driver.WaitFor("InstancesWindow/Frame/List/Empty", GameDriver::LONG_WAIT), nullptr);
    EXPECT_EQ(TitleOf(driver, "InstancesWindow"), "Guild Instances");
    EXPECT_TRUE(RowsOf(driver, TILES).empty());
    driver.Click("InstancesWindow/Frame/CloseButton");
    EXPECT_TRUE(driver.WaitForGone("InstancesWindow/Frame"));
    PauseAfterClosing(driver);

    // An invitation to content that the game does not know opens no lobby.
    Windows::Open(WorldWindows::GROUP_INSTANCE_LOBBY, InstanceRef(InstanceType::Group, "g-unknown"),
                  std::string("no_such_instance"), std::string("someone"));
    EXPECT_EQ(Shown(AwaitMessage(driver)), "This instance is not known to the game. Please try again later.");
    DismissTheBox(driver);
    driver.WaitUntilIdle("anything the invitation would bring");
    EXPECT_EQ(driver.Find(LOBBY), nullptr);
}

TEST(GroupLobbyJourney, ASecondPlayerJoinsAndIsInvitedPostedToAndDismissed) {
    GameDriver driver(Launch());
    OpenTheGroupInstances(driver);
    SummonTheFirstTile(driver, true);
    auto* lobby = OpenLobby(driver);
    ASSERT_NE(lobby, nullptr);
    const auto instanceRef = lobby->GetInstanceRef();
    ASSERT_TRUE(driver.WaitUntil([] { return ChatController::Instance().IsConnected(); }, "the hero's chat",
                                 GameDriver::LONG_WAIT));

    // The other player joins; the lobby shows them at its next refresh.
    auto other = LogInTheOtherPlayer(driver, "device-mate");
    ASSERT_FALSE(other.game.Send("grpin_join", InstanceParameters(instanceRef)).IsError());
    PassTheLobbyRefresh(driver);
    EXPECT_EQ(TextOf(driver, InLobby("MemberCount")), "group:2/4");
    ASSERT_EQ(RowsOf(driver, InLobby("PlayerPanel/Players")).size(), 2u);
    SnapshotAtEverySize(driver, "lobby-two");

    // Posted to the world room, which the other player hears with the instance's content; again is too soon,
    // also after a refresh.
    auto& peer = *other.chat;
    const auto heardBefore = peer.heard.size();
    driver.Click(InLobby("Invitations/WorldPost"));
    ExpectBox(driver, "Group instance invite has been sent");
    ASSERT_TRUE(driver.WaitUntil(
        [&] {
            peer.Poll();
            return peer.Find("public_message", {}, heardBefore).has_value();
        },
        "the post in the world room"));
    const auto post = ChatPeer::Data(*peer.Find("public_message", {}, heardBefore));
    EXPECT_EQ(post.at("instanceContentID"), "barrow_of_kings");
    driver.Click(InLobby("Invitations/WorldPost"));
    ExpectBox(driver, " until an invite can be sent again", true);
    PassTheLobbyRefresh(driver);
    driver.Click(InLobby("Invitations/WorldPost"));
    ExpectBox(driver, " until an invite can be sent again", true);

    // Befriended by requests, the other player is invited from the friends' window; reopened after a
    // refresh, their tile is marked and refuses a second invitation.
    ChatServer::Instance()->Request().SendFriendInvite(other.game.id);
    const auto heroID = Corvel2::Instance().character().ID.value_or("");
    ASSERT_TRUE(driver.WaitUntil(
        [&] {
            peer.Poll();
            return peer.Find("send_friend_invite").has_value();
        },
        "the friend request"));
    peer.Request("accept_friend_invite", {{"charID", heroID}});
    ASSERT_TRUE(driver.WaitUntil(
        [&] {
            peer.Poll();
            return ChatController::Instance().Friends.ContainsCharID(other.game.id);
        },
        "the friendship"));
    driver.Click(InLobby("Invitations/InviteFriends"));
    ASSERT_NE(driver.WaitFor("InviteFriendsList/Frame/List/Rows", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the friends to invite");
    auto friends = RowsOf(driver, "InviteFriendsList/Frame/List/Rows");
    ASSERT_EQ(friends.size(), 1u);
    EXPECT_FALSE(friends.front()->Find("Checkmark")->ActiveInHierarchy());
    driver.Click(friends.front()->Path() + "/Card");
    SnapshotAtEverySize(driver, "invite-friends");
    driver.Click("InviteFriendsList/Frame/Buttons/Invite");
    ExpectBox(driver, "Friend invites have been sent");
    EXPECT_TRUE(driver.WaitForGone("InviteFriendsList/Frame"));
    PassTheLobbyRefresh(driver);
    driver.Click(InLobby("Invitations/InviteFriends"));
    ASSERT_NE(driver.WaitFor("InviteFriendsList/Frame/List/Rows", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the friends to invite again");
    friends = RowsOf(driver, "InviteFriendsList/Frame/List/Rows");
    ASSERT_EQ(friends.size(), 1u);
    EXPECT_TRUE(friends.front()->Find("Checkmark")->ActiveInHierarchy());
    SnapshotAtEverySize(driver, "invite-friends-invited");
    driver.Click(friends.front()->Path() + "/Card");
    ExpectBox(driver, " until an invite can be sent again", true);
    driver.Press(engine::Key::Escape);
    EXPECT_TRUE(driver.WaitForGone("InviteFriendsList/Frame"));
    PauseAfterClosing(driver);

    // Dismissed: the other tile, Dismiss, Yes; the other player's next look at the group is refused.
    engine::Node* otherTile = nullptr;
    for (auto* row : RowsOf(driver, InLobby("PlayerPanel/Players")))
        if (Shown(TextOf(row->Find("PlayerName"))) !=
            "Player Name : " + Corvel2::Instance().character().Name.value_or(""))
            otherTile = row;
    ASSERT_NE(otherTile, nullptr);
    // The tiles share their name: the other one is pressed where it is drawn.
    driver.ClickAt(driver.ScreenPointOf(*otherTile));
    driver.Click(InLobby("Actions/Dismiss"));
    driver.WaitFor("MessageBox/Frame/Body/Buttons/Okay");
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Dismiss Players");
    EXPECT_EQ(Shown(AwaitMessage(driver)), "Are you sure? Can not be undone");
    driver.Click("MessageBox/Frame/Body/Buttons/Okay");
    ExpectBox(driver, "Player(s) have been dismissed.");
    EXPECT_EQ(TextOf(driver, InLobby("MemberCount")), "group:1/4");
    EXPECT_EQ(RowsOf(driver, InLobby("PlayerPanel/Players")).size(), 1u);
    EXPECT_EQ(other.game.Send("grpin_get", InstanceParameters(instanceRef)).ErrorCode(), 12);
}

TEST(GroupLobbyJourney, TheSummonersStartLeadsThroughTheFormationChoiceIntoTheGroupWhichTheTrackerLists) {
    GameDriver driver(Launch());
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    // A solo run, started earlier with a formation of its own.
    auto save = std::make_shared<SaveFormationRequest>(
        "iron_wedge", false, std::vector<std::string>{"brannoc", "sefa", "ilvaine"});
    std::optional<bool> saved;
    save->OnSaved.Add([&] { saved = true; });
    save->OnSaveError.Add(
        [&](std::int16_t, const ClientRequestWithResponseHandler::Reason&) { saved = false; });
    Server::Instance()->SendRequest(save);
    ASSERT_TRUE(driver.WaitUntil([&] { return saved.has_value(); }, "the second formation"));
    ASSERT_TRUE(*saved);
    auto solo = std::make_shared<StartNewSoloInstanceRunRequest>("wolfden", "iron_wedge");
    std::optional<bool> soloStarted;
    solo->OnSuccess.Add([&] { soloStarted = true; });
    solo->OnError.Add(
        [&](std::int16_t, const ClientRequestWithResponseHandler::Reason&) { soloStarted = false; });
    Server::Instance()->SendRequest(solo);
    ASSERT_TRUE(driver.WaitUntil([&] { return soloStarted.has_value(); }, "the solo run"));
    ASSERT_TRUE(*soloStarted);

    OpenTheGroupInstances(driver);
    SummonTheFirstTile(driver, true);
    // A quick hand's double press starts the group once.
    driver.DoubleClickAt(driver.ScreenPointOf(*driver.WaitUntilReachable(InLobby("Actions/Start"))));
    ASSERT_NE(driver.WaitFor("PreInstanceSelect/Frame/Enter", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the formation choice");
    EXPECT_EQ(driver.Find(LOBBY), nullptr) << "the lobby closed at the start";
    EXPECT_EQ(driver.Find("MessageBox/Frame"), nullptr) << "a second start was refused";
    driver.Click("PreInstanceSelect/Frame/Enter");
    ASSERT_TRUE(driver.WaitUntil(
        [&] {
            auto* root = driver.App().FindObjectOfType<GroupInstanceUIAssetRoot>();
            return CurrentSceneName() == "GroupInstance" && root && !root->MapView()->LoadingBackground() &&
                   LoadingCoverGone();
        },
        "the group's map", GameDriver::LONG_WAIT));
    driver.WaitUntilIdle("the group's map");

    // Paused, back on the map, the tracker lists both runs: the group with its time left.
    ClickBack(driver);
    driver.WaitFor("InstanceBackPopup/Frame/Buttons/Pause", GameDriver::LONG_WAIT);
    WaitUntilSettled(driver, "the way out");
    driver.Click("InstanceBackPopup/Frame/Buttons/Pause");
    ASSERT_TRUE(driver.WaitUntil([] { return CurrentSceneName() != "GroupInstance" && LoadingCoverGone(); },
                                 "the map", GameDriver::LONG_WAIT));
    driver.Click("Strip/Instances");
    ASSERT_NE(driver.WaitFor(TILES, GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the tracker");
    EXPECT_EQ(TitleOf(driver, "InstancesWindow"), "Active");
    std::vector<std::string> names = TileTexts(driver, TILES, "InstanceName");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Barrow of Kings", "The Wolfden"}));
    for (auto* row : RowsOf(driver, TILES)) {
        EXPECT_EQ(TextOf(row->Find("Action")), "Go Now");
        if (TextOf(row->Find("InstanceName")) != "Barrow of Kings") continue;
        auto* remaining = row->Find("Time/Remaining");
        ASSERT_NE(remaining, nullptr);
        EXPECT_TRUE(remaining->ActiveInHierarchy());
        const auto before = TextOf(remaining);
        driver.PassTime(2);
        EXPECT_NE(TextOf(remaining), before) << "the count-down runs";
        EXPECT_EQ(TextOf(remaining).rfind("Ends in:", 0), 0u) << TextOf(remaining);
    }
    SnapshotAtEverySize(driver, "tracker");
    driver.Press(engine::Key::Escape);
    EXPECT_TRUE(driver.WaitForGone("InstancesWindow/Frame"));
}

TEST(GroupLobbyJourney, TheLobbysChatCarriesTheRoomsLinesBothWaysHoldsASpammerAndRejoinsAfterAnOutage) {
    GameDriver driver(Launch());
    OpenTheGroupInstances(driver);
    SummonTheFirstTile(driver, true);
    ASSERT_TRUE(driver.WaitUntil([] { return ChatController::Instance().IsConnected(); }, "the hero's chat",
                                 GameDriver::LONG_WAIT));
    const auto heroConnections = driver.StandIn()->Chat().Admitted();
    const auto instanceRef = OpenLobby(driver)->GetInstanceRef();
    EXPECT_EQ(driver.Find(InLobby("Chat/Status")), nullptr) << "joined, the status is hidden";

    // The other player, in the group and its room, speaks; the panel shows the line.
    auto other = LogInTheOtherPlayer(driver, "device-chat-mate");
    ASSERT_FALSE(other.game.Send("grpin_join", InstanceParameters(instanceRef)).IsError());
    auto& peer = *other.chat;
    const auto joinedFrom = peer.heard.size();
    peer.Request("join_group_instance_room", {{"mongoID", *instanceRef.mongoID}, {"instanceType", "Group"}});
    ASSERT_TRUE(driver.WaitUntil(
        [&] {
            peer.Poll();
            return peer.Reply("join_group_instance_room", joinedFrom).has_value();
        },
        "the other player in the room"));
    peer.Say("GroupInstance", "Well met at the barrow");
    const auto lines = [&] {
        std::vector<std::string> shown;
        if (auto* list = driver.Find(InLobby("Chat/Messages/Lines")))
            for (const auto& line : list->Children())
                if (line->ActiveSelf()) shown.push_back(Shown(TextOf(line.get())));
        return shown;
    };
    const auto shows = [&](std::string_view text) {
        for (const auto& line : lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    };
    ASSERT_TRUE(driver.WaitUntil(
        [&] {
            peer.Poll();
            return shows("Well met at the barrow");
        },
        "the other player's line"));

    // A line typed and sent reaches the other player; a fourth within five seconds is held.
    const auto say = [&](const std::string& text) {
        driver.WaitUntil(
            [&] {
                peer.Poll();
                return driver.TakesAPress(InLobby("Chat/SendBox/Send"));
            },
            "the send box");
        driver.Click(InLobby("Chat/SendBox/Input"));
        driver.Type(text);
        driver.Click(InLobby("Chat/SendBox/Send"));
    };
    const auto heardFrom = peer.heard.size();
    say("Hello from the lobby");
    ASSERT_TRUE(driver.WaitUntil(
        [&] {
            peer.Poll();
            return peer
                .Find(
                    "public_message",
                    [](const ChatPeer::Heard& heard) {
                        return ChatPeer::Data(heard).at("message") == "Hello from the lobby";
                    },
                    heardFrom)
                .has_value();
        },
        "the hero's line at the other player"));
    ASSERT_TRUE(driver.WaitUntil([&] { return shows("Hello from the lobby"); }, "the hero's own line"));
    SnapshotAtEverySize(driver, "lobby-chat");
    say("Second");
    say("Third");
    say("Fourth");
    EXPECT_EQ(Shown(AwaitMessage(driver)), "Please don't spam the chat.");
    DismissTheBox(driver);

    // The hero's chat is cut: the panel says so and takes no line; back, it joins the room again and
    // takes lines at the join's reply.
    for (const auto client : heroConnections) driver.StandIn()->Chat().Disconnect(client);
    ASSERT_NE(driver.WaitFor(InLobby("Chat/Status")), nullptr);
    EXPECT_EQ(TextOf(driver, InLobby("Chat/Status")), "Reconnecting to chat server");
    EXPECT_FALSE(driver.TakesAPress(InLobby("Chat/SendBox/Send")));
    SnapshotAtEverySize(driver, "lobby-chat-reconnecting");
    // A post that no chat would answer is refused at once, and nothing covers the screen.
    driver.Click(InLobby("Invitations/WorldPost"));
    EXPECT_EQ(Shown(AwaitMessage(driver)), "Not connected to the chat server. Please try again shortly.");
    EXPECT_FALSE(LoadingScreen::IsShowing());
    DismissTheBox(driver);
    driver.PassTime(13);
    ASSERT_TRUE(driver.WaitUntil([] { return ChatController::Instance().IsConnected(); }, "the chat back",
                                 GameDriver::LONG_WAIT));
    ASSERT_TRUE(driver.WaitForGone(InLobby("Chat/Status")));
    EXPECT_TRUE(driver.WaitUntil([&] { return driver.TakesAPress(InLobby("Chat/SendBox/Send")); },
                                 "the send box at the join's reply"));
}

/// A group that the other player summons; its reference.
InstanceRef SummonedBy(standin::testing::GameClient& summoner) {
    VarnObject summon;
    summon.PutUtfString("instyp", "\"Group\"");
    summon.PutUtfString("inst01", "barrow_of_kings");
    const auto answer = summoner.Send("grpin_sum", summon);
    EXPECT_FALSE(answer.IsError());
    if (answer.IsError()) return {};
    return InstanceRef(InstanceType::Group, std::string(answer.Json("insts").at("_id").as_string()));
}

/// Posts the group to the World room from the other player's chat, as its lobby's World post does.
void PostToTheWorld(GameDriver& driver, OtherPlayer& other, const InstanceRef& instanceRef) {
    auto& peer = *other.chat;
    const auto from = peer.heard.size();
    peer.Request(
        "send_public_group_instance_invite",
        {{"room", "World"},
         {"instanceRef", {{"instanceType", "Group"}, {"mongoID", instanceRef.mongoID.value_or("")}}}});
    ASSERT_TRUE(driver.WaitUntil(
        [&] {
            peer.Poll();
            return peer.Reply("send_public_group_instance_invite", from).has_value();
        },
        "the post in the world room"));
}

/// Taps the chat bar twice quickly, agrees to the chat's agreements the first time, and turns to the World
/// room.
void OpenTheWorldRoom(GameDriver& driver, bool agreements) {
    driver.WaitUntil([&] { return driver.App().FindObjectOfType<ChatBar>() != nullptr; }, "the chat bar");
    auto* bar = driver.App().FindObjectOfType<ChatBar>()->Owner().Find("Button");
    ASSERT_NE(bar, nullptr);
    driver.DoubleClickAt(driver.ScreenPointOf(*bar));
    if (agreements) {
        for (const char* title : {"Required Chat Age", "Chat Terms of Service"}) {
            ASSERT_NE(driver.WaitFor("AgreementWindow/Frame/Buttons/Agree", GameDriver::LONG_WAIT), nullptr);
            driver.WaitUntil([&] { return TextOf(driver, "AgreementWindow/Frame/Heading") == title; }, title);
            WaitUntilSettled(driver, title);
            driver.Click("AgreementWindow/Frame/Buttons/Agree");
            driver.WaitUntil(
                [&] {
                    return driver.Find("AgreementWindow/Frame/Heading") == nullptr ||
                           TextOf(driver, "AgreementWindow/Frame/Heading") != title;
                },
                "the agreement to close");
        }
    }
    ASSERT_NE(driver.WaitFor("ChatWindow/Frame/Tabs/World", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the chat window");
    EXPECT_EQ(driver.App().FindObjectsOfType<ChatWindow>().size(), 1u) << "a double tap opened two chats";
    driver.DoubleClickAt(driver.ScreenPointOf(*driver.Find("ChatWindow/Frame/Tabs/World")));
    WaitUntilSettled(driver, "the World room");
}

/// The invitation tile of the group in the chat's open room, once it is shown, or null.
GroupInstanceInviteListItem* InvitationTo(GameDriver& driver, const InstanceRef& instanceRef) {
    GroupInstanceInviteListItem* found = nullptr;
    driver.WaitUntil(
        [&] {
            for (auto* tile : driver.App().FindObjectsOfType<GroupInstanceInviteListItem>())
                if (tile->Owner().ActiveInHierarchy() && tile->Invite() && tile->Invite()->instanceRef &&
                    tile->Invite()->instanceRef->mongoID == instanceRef.mongoID)
                    found = tile;
            return found != nullptr;
        },
        "the invitation in the World room", GameDriver::LONG_WAIT);
    return found;
}

/// Presses the invitation's Join twice quickly: the chat closes and one lobby opens.
void JoinFrom(GameDriver& driver, GroupInstanceInviteListItem& invitation) {
    driver.DoubleClickAt(driver.ScreenPointOf(*invitation.Owner().Find("Join")));
    ASSERT_NE(driver.WaitFor(InLobby("MemberCount"), GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the lobby");
    EXPECT_EQ(driver.Find("ChatWindow/Frame"), nullptr) << "the chat closed at the join";
    EXPECT_EQ(driver.App().CountActiveObjectsOfType<GroupInstanceLobby>(), 1);
}

/// Waits until whatever a second press would have brought has come, and sees that no box did.
void ExpectNoSecondBox(GameDriver& driver, std::string_view what) {
    driver.WaitUntilIdle(what);
    EXPECT_EQ(driver.Find("MessageBox/Frame"), nullptr) << what;
}

StandardCorvelButtonSpawnerBehaviour& LobbyButton(GameDriver& driver, std::string_view path) {
    return *driver.Find(InLobby(path))->GetComponent<StandardCorvelButtonSpawnerBehaviour>();
}

TEST(GroupLobbyJourney, AMemberJoinsFromTheWorldRoomEntersOnceStartedLeavesAnotherAndIsDismissedFromAThird) {
    GameDriver driver(Launch());
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    ASSERT_TRUE(driver.WaitUntil([] { return ChatController::Instance().IsConnected(); }, "the hero's chat",
                                 GameDriver::LONG_WAIT));
    auto summoner = LogInTheOtherPlayer(driver, "device-summoner");
    const auto summonerID = summoner.game.id;
    // Both are new players: the one figure that their own profiles show.
    const auto power =
        "PL: " +
        std::to_string(PowerLevel::CalculatePowerLevelForCharacterVisual(Corvel2::Instance().character()));

    // The first group, posted to the World room: its tile tells of the instance, and Escape closes the
    // chat with the tile left in the room.
    const auto first = SummonedBy(summoner.game);
    PostToTheWorld(driver, summoner, first);
    OpenTheWorldRoom(driver, true);
    auto* invitation = InvitationTo(driver, first);
    ASSERT_NE(invitation, nullptr);
    EXPECT_EQ(TextOf(invitation->Owner().Find("Info")), "Barrow of Kings, Hollowfen");
    EXPECT_EQ(TextOf(invitation->Owner().Find("Power")), "PL: 400     Type: Group");
    const auto* boss = invitation->Owner().Find("Boss")->GetComponent<engine::Image>();
    EXPECT_TRUE(driver.WaitUntil([&] { return boss->GetSprite() != nullptr; }, "the boss's portrait"));
    SnapshotAtEverySize(driver, "chat-group-invitation");
    driver.Press(engine::Key::Escape);
    ASSERT_TRUE(driver.WaitForGone("ChatWindow/Frame"));
    PauseAfterClosing(driver);
    OpenTheWorldRoom(driver, false);
    invitation = InvitationTo(driver, first);
    ASSERT_NE(invitation, nullptr);

    // Joined from the tile, Enter waits in gray, and a press does nothing, until the summoner starts; after
    // a refresh it turns purple, and a quick double press enters once.
    JoinFrom(driver, *invitation);
    EXPECT_EQ(TextOf(driver, InLobby("MemberCount")), "group:2/4");
    EXPECT_EQ(TileTexts(driver, InLobby("PlayerPanel/Players"), "PowerLevel"),
              (std::vector<std::string>{power, power}));
    EXPECT_EQ(TextOf(driver, InLobby("Actions/Start")), "Enter");
    EXPECT_EQ(LobbyButton(driver, "Actions/Start").Color(), StandardColor::Gray);
    EXPECT_FALSE(LobbyButton(driver, "Actions/Start").Interactable());
    EXPECT_EQ(driver.Find(InLobby("Actions/Dismiss")), nullptr) << "only the summoner dismisses";
    EXPECT_EQ(driver.Find(InLobby("Actions/Disband")), nullptr);
    SnapshotAtEverySize(driver, "lobby-member");
    driver.DoubleClickAt(driver.ScreenPointOf(*driver.Find(InLobby("Actions/Start"))));
    ExpectNoSecondBox(driver, "anything a press of the gray Enter would bring");
    EXPECT_NE(driver.Find(LOBBY), nullptr);
    EXPECT_EQ(driver.Find("PreInstanceSelect/Frame"), nullptr);
    ASSERT_FALSE(summoner.game.Send("grpin_strt", InstanceParameters(first)).IsError());
    PassTheLobbyRefresh(driver);
    EXPECT_EQ(LobbyButton(driver, "Actions/Start").Color(), StandardColor::Purple);
    ASSERT_TRUE(driver.WaitUntil([&] { return driver.TakesAPress(InLobby("Actions/Start")); },
                                 "Enter to take a press"));
    driver.DoubleClickAt(driver.ScreenPointOf(*driver.Find(InLobby("Actions/Start"))));
    ASSERT_NE(driver.WaitFor("PreInstanceSelect/Frame/Enter", GameDriver::LONG_WAIT), nullptr)
        << "the member's way in is the formation choice";
    WaitUntilSettled(driver, "the formation choice");
    EXPECT_EQ(driver.Find(LOBBY), nullptr);
    EXPECT_EQ(driver.App().FindObjectsOfType<PreInstanceSelectDisplay>().size(), 1u);
    driver.Press(engine::Key::Escape);
    EXPECT_TRUE(driver.WaitForGone("PreInstanceSelect/Frame"));
    PauseAfterClosing(driver);

    // The second: Escape closes its lobby and leaves the member in the group, whose tile opens it again;
    // Leave, pressed twice quickly, takes the member out once.
    const auto second = SummonedBy(summoner.game);
    PostToTheWorld(driver, summoner, second);
    OpenTheWorldRoom(driver, false);
    invitation = InvitationTo(driver, second);
    ASSERT_NE(invitation, nullptr);
    JoinFrom(driver, *invitation);
    driver.Press(engine::Key::Escape);
    ASSERT_TRUE(driver.WaitForGone(LOBBY));
    PauseAfterClosing(driver);
    OpenTheWorldRoom(driver, false);
    invitation = InvitationTo(driver, second);
    ASSERT_NE(invitation, nullptr);
    JoinFrom(driver, *invitation);
    EXPECT_EQ(TextOf(driver, InLobby("MemberCount")), "group:2/4") << "joined once, however often opened";
    driver.DoubleClickAt(driver.ScreenPointOf(*driver.Find(InLobby("Actions/Leave"))));
    ExpectBox(driver, "You have been removed from the group instance");
    EXPECT_TRUE(driver.WaitForGone(LOBBY));
    ExpectNoSecondBox(driver, "anything a second Leave would bring");
    EXPECT_EQ(summoner.game.Send("grpin_get", InstanceParameters(second))
                  .Json("insts")
                  .at("activePlayers")
                  .as_array()
                  .size(),
              1u);

    // The third: dismissed by the summoner, the member learns it at the next refresh, and the lobby closes
    // at Okay, pressed twice quickly.
    const auto third = SummonedBy(summoner.game);
    PostToTheWorld(driver, summoner, third);
    OpenTheWorldRoom(driver, false);
    invitation = InvitationTo(driver, third);
    ASSERT_NE(invitation, nullptr);
    JoinFrom(driver, *invitation);
    VarnObject dismiss = InstanceParameters(third);
    dismiss.PutUtfStringArray("charids", {Corvel2::Instance().character().ID.value_or("")});
    ASSERT_FALSE(summoner.game.Send("grpin_dismiss_plyrs", dismiss).IsError());
    PassTheLobbyRefresh(driver);
    ASSERT_NE(driver.WaitFor("MessageBox/Frame/Body/Message", GameDriver::LONG_WAIT), nullptr);
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Dismissed");
    EXPECT_EQ(Shown(AwaitMessage(driver)), "You have been dismissed from the group instance lobby.");
    EXPECT_EQ(TextOf(driver, "MessageBox/Frame/Body/Buttons/Okay"), "Okay");
    SnapshotAtEverySize(driver, "lobby-dismissed");
    driver.DoubleClickAt(driver.ScreenPointOf(*driver.Find("MessageBox/Frame/Body/Buttons/Okay")));
    EXPECT_TRUE(driver.WaitForGone(LOBBY));
    EXPECT_TRUE(driver.WaitForGone("MessageBox/Frame"));
    ExpectNoSecondBox(driver, "anything a second Okay would bring");
    EXPECT_EQ(CurrentSceneName(), "Town");
}

}  // namespace
}  // namespace corvel::testing

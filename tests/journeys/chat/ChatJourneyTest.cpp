// The chat by clicks against the stand-in: the bar, its agreements, the rooms, private messages and a
// guild's advert. The other player, Brann, is a device of his own for the game (LoopbackPlayer) and a
// hand-written chat client (ChatPeer).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/Windows.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/character/Character.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/text/Text.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "journeys/allies/AllyJourney.h"
#include "screens/chat/ChatInviteTiles.h"
#include "screens/chat/ChatListItems.h"
#include "screens/chat/ChatWindow.h"
#include "screens/world/settings/AgreementWindow.h"
#include "screens/world/town/Town.h"
#include "social/chat/ChatController.h"
#include "social/chat/ChatViews.h"
#include "social/guild/GuildCache.h"
#include "standin/ChatPeer.h"
#include "standin/GameClient.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/LoopbackHttp.h"
#include "support/Reading.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel::testing {
namespace {

using namespace allies;
using standin::testing::GameClient;

// The chat window's root. The tests also take its absence as the sign that the chat is closed.
constexpr const char* WINDOW = "ChatWindow/Frame";

// Makes a full path from one inside the window: "SendBox/Send" becomes
// "ChatWindow/Frame/SendBox/Send".
std::string In(std::string_view path) {
    return std::string(WINDOW) + "/" + std::string(path);
}

/// The chat bar of the screen shown, in the currency bar or the battle's HUD.
std::string Bar(GameDriver& driver, std::string_view part) {
    // The bar is looked up at each call, because its path depends on the screen that holds it. If
    // none turns up in time, the bare part is returned and the caller's own lookup has to fail on
    // it.
    driver.WaitUntil([&] { return driver.App().FindObjectOfType<ChatBar>() != nullptr; }, "the chat bar");
    auto* bar = driver.App().FindObjectOfType<ChatBar>();
    return bar ? bar->Owner().Path() + "/" + std::string(part) : std::string(part);
}

/// The screen at 4:3, 16:9 and 20:9, each once the town's places and the windows stand still again.
void LookAtEveryWidth(GameDriver& driver, const std::string& name) {
    for (const auto screen : SCREENS) {
        driver.SetScreen(screen);
        // The town lays its places out again for the new width, some frames after the screen has changed.
        driver.WaitUntil([&] { return driver.IsStill() && driver.CoveredPlaces().empty(); },
                         "the screen at this width");
        // The width in the name keeps the shots of one moment apart.
        driver.Snapshot(name + "-" + std::to_string(screen.x));
    }
    // Callers go on at 16:9, so the screen is put back and given time to settle before the next
    // click.
    driver.SetScreen({1280, 720});
    driver.WaitUntilStill("the screen back at 16:9");
}

/// "char_custom" as the game writes it: the hero's name, pronoun and look.
VarnObject Shaped(const std::string& name) {
    VarnObject parameters;
    parameters.PutUtfString("char03", name);
    // These two fields carry JSON text and not plain strings, so the pronoun keeps its own
    // quotation marks inside the raw literal.
    VarnObjectExtensions::PutJsonText(parameters, "char05", R"("He")");
    VarnObjectExtensions::PutJsonText(
        parameters, "char02", R"({"gender":"Male","skinID":2,"headID":1,"hairColorID":3,"hairID":2})");
    return parameters;
}

/// Brann: a player of his own on the stand-in, with his chat client logged in and in the rooms.
struct OtherPlayer {
    // Its log-in supplies the id and token with which the chat client logs in afterwards.
    GameClient game;
    // Null until Brann() makes it. Being on the heap, the peer keeps its address when the struct
    // is moved, so the tests can hold a plain reference to it for as long as the struct lives.
    std::unique_ptr<ChatPeer> chat;
};

// The order matters: the game's log-in yields the id and token, the hero's name is set before he
// enters the chat, and the socket must be connected before the chat's log-in is sent. EXPECT is
// used throughout because ASSERT cannot stand in a function that returns a value.
OtherPlayer Brann(GameDriver& driver) {
    OtherPlayer brann{LoopbackPlayer(driver.StandInUrl()), nullptr};
    EXPECT_EQ(brann.game.Login("device-brann").status, 200);
    EXPECT_FALSE(brann.game.Send("char_custom", Shaped("Brann")).IsError());
    brann.chat = std::make_unique<ChatPeer>(driver.StandInUrl() + "/chat/");
    auto& peer = *brann.chat;
    driver.WaitUntil(
        [&] {
            peer.Poll();
            return peer.socket->IsConnected();
        },
        "Brann's chat connection");
    peer.Login(brann.game.id, brann.game.token);
    peer.Request("join_rooms");
    peer.Request("join_highest_unlocked_province_room");
    // The province's room is asked for last, so its reply is the one waited for before Brann
    // counts as present.
    driver.WaitUntil(
        [&] {
            peer.Poll();
            return peer.Reply("join_highest_unlocked_province_room").has_value();
        },
        "Brann in the rooms");
    return brann;
}

/// Waits, hearing Brann's chat meanwhile.
bool WaitHearing(GameDriver& driver, ChatPeer& peer, const std::function<bool()>& condition,
                 std::string_view what) {
    // Brann's client is polled before the condition is tried, so a condition about what he has
    // heard sees the newest messages. The result is false when the time runs out.
    return driver.WaitUntil(
        [&] {
            peer.Poll();
            return condition();
        },
        what);
}

/// The lines of a pane as the player reads them.
std::vector<std::string> LinesOf(GameDriver& driver, std::string_view page) {
    // The page may be a path: "MessagingPage/Conversation" leads to
    // "ChatWindow/Frame/Pages/MessagingPage/Conversation/Viewport/Lines".
    std::vector<std::string> lines;
    auto* list = driver.Find(In("Pages/" + std::string(page) + "/Viewport/Lines"));
    // A pane that is not there yet gives an empty list, so a wait for a number of lines can begin
    // before the pane has loaded.
    if (!list) return lines;
    for (const auto& child : list->Children()) {
        // Children that are switched off are left out, and markup is stripped, so both the count
        // and the text match what is on the screen.
        if (!child->ActiveSelf()) continue;
        if (auto* text = child->GetComponent<engine::Text>()) lines.push_back(text->Parsed().PlainText());
    }
    return lines;
}

bool Heard(ChatPeer& peer, std::string_view event, std::string_view message) {
    return peer
        .Find(event,
              [&](const ChatPeer::Heard& heard) {
                  return ChatPeer::Data(heard).at("message").as_string() == message;
              })
        .has_value();
}

// A node that is absent and one that is hidden both give false, so a negative check accepts
// either.
bool Shows(GameDriver& driver, std::string_view path) {
    const auto* node = driver.Find(path);
    return node && node->ActiveInHierarchy();
}

// Dereferences the node and its component directly, so the path must already exist: callers wait
// for the window first.
StandardCorvelButtonSpawnerBehaviour& Button(GameDriver& driver, std::string_view path) {
    return *driver.Find(path)->GetComponent<StandardCorvelButtonSpawnerBehaviour>();
}

// The click gives the input the focus that typing needs. Nothing is waited for after Send and
// nothing is cleared before typing; both are the caller's business.
void Say(GameDriver& driver, std::string_view text) {
    driver.Click(In("SendBox/Input"));
    driver.Type(text);
    driver.Click(In("SendBox/Send"));
}

/// Arrives in town as Alda, with Brann in the rooms.
OtherPlayer ArriveInTown(GameDriver& driver) {
    driver.SetScreen({1280, 720});
    EXPECT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    // Alda's name is set through the running game's own server link, whereas Brann's goes through
    // his separate client.
    auto shaped =
        Server::Instance()->SendRequest("char_custom", std::make_shared<VarnObject>(Shaped("Alda")));
    bool answered = false;
    // The callback writes to a local by reference, so the wait for the answer has to come before
    // this function returns.
    shaped->OnAnyResponse.Add([&] { answered = true; });
    driver.WaitUntil([&] { return answered; }, "Alda's name");
    // Alda's own chat is logged in before Brann arrives, so that lines he sends from then on have
    // someone to reach.
    driver.WaitUntil([] { return ChatController::Instance().IsConnected(); }, "the chat's log-in");
    return Brann(driver);
}

/// Taps the bar and agrees to both agreements; the window opens on the stored room.
void OpenTheChatTheFirstTime(GameDriver& driver) {
    // A failed ASSERT in here leaves this helper alone, and the test that called it runs on.
    auto* bar = driver.WaitFor(Bar(driver, "Button"));
    ASSERT_NE(bar, nullptr);
    // Two quick taps on the bar must raise one gate, which the count below checks.
    DoubleClick(driver, *bar);
    ASSERT_NE(driver.WaitFor("AgreementWindow/Frame/Buttons/Agree"), nullptr);
    driver.WaitUntilIdle("the first agreement");
    EXPECT_EQ(driver.App().FindObjectsOfType<AgreementWindow>().size(), 1u) << "one gate for a double tap";
    EXPECT_EQ(TextAt(driver, "AgreementWindow/Frame/Heading"), "Required Chat Age");
    LookAtEveryWidth(driver, "chat-age");

    // Escape turns the gate away with nothing done; the bar asks again.
    driver.Press(engine::Key::Escape);
    ASSERT_TRUE(driver.WaitForGone("AgreementWindow/Frame"));
    // Input right after a window closes may come too early, so the bar is tapped again after a
    // pause.
    PauseAfterClosing(driver);
    EXPECT_EQ(driver.Find(WINDOW), nullptr);
    driver.Click(Bar(driver, "Button"));
    // Both agreements use the same path for their Agree button, so the second press of this double
    // tap could land on the terms. If it did, the terms would be accepted unseen and the window
    // count below would not be one.
    DoubleClick(driver, *driver.WaitFor("AgreementWindow/Frame/Buttons/Agree"));
    ASSERT_TRUE(driver.WaitUntil(
        [&] { return TextAt(driver, "AgreementWindow/Frame/Heading") == "Chat Terms of Service"; },
        "the terms"));
    driver.WaitUntilIdle("the terms");
    EXPECT_EQ(driver.App().FindObjectsOfType<AgreementWindow>().size(), 1u)
        << "the second tap of Agree did not agree to the terms unseen";
    LookAtEveryWidth(driver, "chat-terms");
    // A single click this time, for the terms have been shown and looked at.
    driver.Click("AgreementWindow/Frame/Buttons/Agree");
    ASSERT_NE(driver.WaitFor(In("Pages/ProvincePage"), GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the chat window");
}

TEST(ChatJourney, TheBarOpensTheChatAfterItsAgreementsAndALineIsHeardThenFadesAndSpamIsHeld) {
    GameDriver driver(GameLaunch());
    auto brann = ArriveInTown(driver);
    auto& peer = *brann.chat;
    LookAtEveryWidth(driver, "chat-bar-town");
    OpenTheChatTheFirstTime(driver);

    // The province's room is chosen and named after the highest province; no guild, no Guild tab.
    EXPECT_TRUE(Shows(driver, In("Pages/ProvincePage")));
    EXPECT_EQ(Button(driver, In("Tabs/Province")).Text(), "Hearthmoor");
    // The Guild tab is there but cannot be used, while World, which needs no guild, can.
    EXPECT_FALSE(Button(driver, In("Tabs/Guild")).Interactable());
    EXPECT_TRUE(Button(driver, In("Tabs/World")).Interactable());
    EXPECT_FALSE(Shows(driver, In("Status"))) << "the status line is hidden while the chat is live";

    Say(driver, "Well met, Hearthmoor!");
    // The line is followed to both ends: first Brann must hear it, then it must appear in Alda's
    // own pane.
    ASSERT_TRUE(WaitHearing(
        driver, peer, [&] { return Heard(peer, "public_message", "Well met, Hearthmoor!"); },
        "Brann to hear the line"));
    ASSERT_TRUE(driver.WaitUntil([&] { return LinesOf(driver, "ProvincePage").size() == 1; }, "the line"));
    const auto line = LinesOf(driver, "ProvincePage").front();
    EXPECT_TRUE(line.starts_with(" Alda ")) << line;
    EXPECT_TRUE(line.ends_with(": Well met, Hearthmoor!")) << line;
    // The time itself changes from run to run, so its width is checked instead: 6 characters for "
    // Alda ", 8 for the time, 2 for ": " and 21 for the message make 37. An hour written as "9"
    // and not "09" would give 36.
    EXPECT_EQ(line.size(), std::string(" Alda 00:00:00: Well met, Hearthmoor!").size())
        << "the time is HH:mm:ss";
    EXPECT_TRUE(Button(driver, In("SendBox/Send")).Interactable()) << "the line came back";
    // The cast is needed because the bar hands out a const text and Parsed() is not const. The bar
    // leaves the time out, so here the whole line can be compared.
    EXPECT_EQ(const_cast<engine::Text&>(driver.App().FindObjectOfType<ChatBar>()->LastChatMessage())
                  .Parsed()
                  .PlainText(),
              " Alda: Well met, Hearthmoor!")
        << "the bar under the window has the line too";
    LookAtEveryWidth(driver, "chat-window");

    // Brann's line, tapped, opens his options; Alda's own line opens nothing; Settings, the ignore list.
    peer.Say("Province", "Hail, Alda");
    ASSERT_TRUE(WaitHearing(
        driver, peer, [&] { return LinesOf(driver, "ProvincePage").size() == 2; }, "Brann's line"));
    auto* lines = driver.Find(In("Pages/ProvincePage/Viewport/Lines"));
    // New lines are added at the end, so the last child is Brann's and the first one Alda's.
    driver.ClickAt(driver.ScreenPointOf(*lines->Children().back()));
    ASSERT_NE(driver.WaitFor("ChatOptions/Frame/Body/Main/NamePlate/PlayerName"), nullptr);
    WaitUntilSettled(driver, "Brann's options");
    // The raw text still has its noparse tags, which keep a name that contains markup from being
    // drawn as such.
    EXPECT_EQ(TextOf(driver.Find("ChatOptions/Frame/Body/Main/NamePlate/PlayerName")),
              "<noparse>Brann</noparse>")
        << "the name is shown as written";
    driver.Press(engine::Key::Escape);
    ASSERT_TRUE(driver.WaitForGone("ChatOptions/Frame"));
    PauseAfterClosing(driver);
    DoubleClick(driver, *lines->Children().front());
    // Gives a wrongly opened window the time to appear before the two checks that nothing did.
    driver.WaitUntilIdle("a tap on Alda's own line");
    EXPECT_EQ(driver.Find("ChatOptions/Frame"), nullptr) << "Alda's own line opened her options";
    EXPECT_EQ(driver.Find("MessageBox/Frame"), nullptr) << "Alda's own line opened something";
    driver.Click(In("Settings"));
    ASSERT_NE(driver.WaitFor("ChatIgnore/Frame"), nullptr);
    WaitUntilSettled(driver, "the ignore list");
    driver.Press(engine::Key::Escape);
    ASSERT_TRUE(driver.WaitForGone("ChatIgnore/Frame"));
    PauseAfterClosing(driver);

    // Outside, the bar shows the line, and lets it fade after ten seconds.
    driver.Press(engine::Key::Escape);
    ASSERT_TRUE(driver.WaitForGone(WINDOW));
    // Fetched once and kept while the bar stays on the town's screen, so that the same text can be
    // read before, during and after its fade.
    auto* bar = driver.App().FindObjectOfType<ChatBar>();
    auto* shown = const_cast<engine::Text*>(&bar->LastChatMessage());
    EXPECT_EQ(shown->Parsed().PlainText(), " Brann: Hail, Alda") << "the room's newest line";
    peer.Say("Province", "Off to the den");
    ASSERT_TRUE(WaitHearing(
        driver, peer,
        [&] {
            // The line must be visible and also be the new one, since the text of the line before
            // could still stand there.
            return Shows(driver, Bar(driver, "Line")) &&
                   shown->Parsed().PlainText() == " Brann: Off to the den";
        },
        "the next line on the bar"));
    LookAtEveryWidth(driver, "chat-bar-town-line");
    EXPECT_FLOAT_EQ(shown->GetColor().a, 1.0f);
    // After 8.5 seconds the line is still whole; the 2 seconds that follow bring the total past
    // 10, by which time it must have faded out fully.
    driver.PassTime(8.5);
    EXPECT_FLOAT_EQ(shown->GetColor().a, 1.0f) << "nine seconds whole";
    driver.PassTime(2);
    EXPECT_FLOAT_EQ(shown->GetColor().a, 0.0f);
    // The line is looked at one frame after its alpha has reached zero, which leaves the bar a
    // frame to hide the node.
    driver.Frame();
    EXPECT_FALSE(Shows(driver, Bar(driver, "Line"))) << "the faded line goes";

    // Four lines within five seconds: the fourth is held, and Send with it for five seconds.
    driver.Click(Bar(driver, "Button"));
    ASSERT_NE(driver.WaitFor(In("SendBox/Send"), GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the chat window again");
    EXPECT_TRUE(Shows(driver, In("Pages/ProvincePage"))) << "the stored room";
    for (int i = 1; i <= 3; ++i) {
        const auto text = "line " + std::to_string(i);
        Say(driver, text);
        ASSERT_TRUE(WaitHearing(driver, peer, [&] { return Heard(peer, "public_message", text); }, text));
        // Send is off until the line has come back. Without this wait the next click could fall on
        // a button that is off, and fewer lines would count towards the limit.
        driver.WaitUntil([&] { return Button(driver, In("SendBox/Send")).Interactable(); }, "Send back");
    }
    Say(driver, "line 4");
    // The message is parsed first, so that the comparison does not depend on any markup around the
    // words.
    EXPECT_EQ(engine::RichText::Parse(AwaitMessage(driver)).PlainText(), "Please don't spam the chat.");
    LookAtEveryWidth(driver, "chat-spam");
    DismissTheBox(driver);
    // Closing the box does not end the hold: Send stays off, and the refused line stays in the
    // input to be sent again.
    EXPECT_FALSE(Button(driver, In("SendBox/Send")).Interactable());
    EXPECT_EQ(driver.Find(In("SendBox/Input"))->GetComponent<engine::InputField>()->GetText(), "line 4");
    // A quarter of a second more than the five of the hold, so the check does not fall on its very
    // edge.
    driver.PassTime(5.25);
    EXPECT_TRUE(Button(driver, In("SendBox/Send")).Interactable());
    EXPECT_FALSE(Heard(peer, "public_message", "line 4"));

    // Only characters that the chat refuses.
    driver.Find(In("SendBox/Input"))->GetComponent<engine::InputField>()->SetText("");
    Say(driver, "$$$");
    EXPECT_EQ(AwaitMessage(driver),
              "Message can not contain urls, phone numbers, emails or special characters.");
    DismissTheBox(driver);
    // A refused message is not cleared away, so the player can correct it.
    EXPECT_EQ(driver.Find(In("SendBox/Input"))->GetComponent<engine::InputField>()->GetText(), "$$$");
}

/// Taps the bar; agrees to the agreements when they come first. The window opens on the stored room.
void OpenTheChat(GameDriver& driver) {
    // Serves a player who has agreed already as well as one who has not, by waiting for whichever
    // comes first: the Send button or an agreement.
    driver.Click(Bar(driver, "Button"));
    driver.WaitUntil([&] { return driver.Find(In("SendBox/Send")) || driver.Find("AgreementWindow/Frame"); },
                     "the chat or its agreements", GameDriver::LONG_WAIT);
    // Runs at most twice, once for the age and once for the terms. When the chat has been opened
    // before, no agreement window is found and the loop is skipped.
    for (int agreement = 0; agreement < 2 && driver.Find("AgreementWindow/Frame"); ++agreement) {
        driver.WaitUntilIdle("the agreement");
        driver.Click("AgreementWindow/Frame/Buttons/Agree");
        driver.WaitUntil(
            [&] { return driver.Find(In("SendBox/Send")) || driver.Find("AgreementWindow/Frame"); },
            "what follows the agreement", GameDriver::LONG_WAIT);
        PauseAfterClosing(driver);
    }
    // Whichever way was taken, the helper ends on an open window that has come to rest, so callers
    // can click its tabs at once.
    ASSERT_NE(driver.WaitFor(In("SendBox/Send"), GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the chat window");
}

// Escape closes the topmost window, so no message box or options may be open over the chat when
// this is called.
void CloseTheChat(GameDriver& driver) {
    driver.Press(engine::Key::Escape);
    ASSERT_TRUE(driver.WaitForGone(WINDOW));
    PauseAfterClosing(driver);
}

// Gives an empty string when the character has no id yet; the tests call it after the arrival in
// town.
std::string AldaID() {
    return Corvel2::Instance().character().ID.value_or("");
}

/// The friend rows of the private pane, by the friend's name.
engine::Node* FriendRow(GameDriver& driver, std::string_view name) {
    // Null means that the pane is not there yet, or that no visible row bears the name, so the
    // function can be polled. The row belongs to the window, and the test looks it up again once
    // the chat has been closed and reopened.
    auto* rows = driver.Find(In("Pages/MessagingPage/Friends/Viewport/Rows"));
    if (!rows) return nullptr;
    for (const auto& row : rows->Children())
        if (auto* item = row->GetComponent<ChatFriendItem>();
            item && row->ActiveSelf() && item->Name() == name)
            return row.get();
    return nullptr;
}

TEST(ChatJourney, PrivateMessagesTravelBothWaysAndTheBadgeWaitsUntilTheConversationIsOpened) {
    GameDriver driver(GameLaunch());
    auto brann = ArriveInTown(driver);
    auto& peer = *brann.chat;

    // Brann asks to be a friend; Alda accepts from the box.
    peer.Request("send_friend_invite", {{"charID", AldaID()}});
    // The request travels from Brann's client through the server to Alda's game, so his socket is
    // polled while the box is awaited.
    ASSERT_TRUE(WaitHearing(
        driver, peer, [&] { return driver.Find("MessageBox/Frame/Body/Buttons/Okay"); },
        "the friend request"));
    EXPECT_EQ(engine::RichText::Parse(ShownMessage(driver)).PlainText(), "Brann wants to be your friend");
    driver.WaitUntilIdle("the friend request");
    // The box takes a double tap here; one answer to Brann and one confirmation are then looked
    // for.
    DoubleClick(driver, *driver.Find("MessageBox/Frame/Body/Buttons/Okay"));
    ASSERT_TRUE(WaitHearing(
        driver, peer, [&] { return peer.Find("accept_friend_invite").has_value(); },
        "Brann to hear the answer"));
    EXPECT_EQ(engine::RichText::Parse(AwaitMessage(driver)).PlainText(), "Friend request accepted!");
    DismissTheBox(driver);

    OpenTheChat(driver);
    DoubleClick(driver, *driver.Find(In("Tabs/Messaging")));
    ASSERT_TRUE(driver.WaitUntil([&] { return FriendRow(driver, "Brann") != nullptr; }, "Brann's row"));
    auto* row = FriendRow(driver, "Brann");
    // Brann's client is still connected, so his row has to show him as online.
    EXPECT_TRUE(row->Find("Status")->GetComponent<ChatStatusIcon>()->ShowsOnline());
    EXPECT_FALSE(Shows(driver, In("Status")));
    LookAtEveryWidth(driver, "chat-messaging");

    // A message each way in the open conversation.
    driver.Click(std::string(row->Path()));
    WaitUntilSettled(driver, "the conversation");
    Say(driver, "Hello Brann");
    ASSERT_TRUE(WaitHearing(
        driver, peer, [&] { return Heard(peer, "private_message", "Hello Brann"); }, "Brann to hear Alda"));
    peer.Tell(AldaID(), "Hello Alda");
    // Both lines are waited for together, and the order is checked after: Alda wrote first, so
    // hers is at the front.
    ASSERT_TRUE(WaitHearing(
        driver, peer, [&] { return LinesOf(driver, "MessagingPage/Conversation").size() == 2; },
        "both lines in the conversation"));
    const auto heard = LinesOf(driver, "MessagingPage/Conversation");
    EXPECT_TRUE(heard.front().starts_with(" Alda ") && heard.front().ends_with(": Hello Brann"))
        << heard.front();
    EXPECT_TRUE(heard.back().starts_with(" Brann ") && heard.back().ends_with(": Hello Alda"))
        << heard.back();
    // Brann's message arrived while his conversation was open, so it counts as read and leaves no
    // mark on the bar.
    EXPECT_FALSE(Shows(driver, Bar(driver, "Badge/Mark")));

    // With another tab open, Brann's next message waits unread: on the bar's badge, then on his row.
    driver.Click(In("Tabs/World"));
    driver.WaitUntilIdle("the world's room");
    // The World tab is open now, so this message reaches Alda without being seen.
    peer.Tell(AldaID(), "Are you there?");
    ASSERT_TRUE(WaitHearing(
        driver, peer,
        [&] {
            // The chat's own record of unread senders is checked first; the bar's badge and the
            // mark on the row are looked at after it.
            return ChatController::Instance().ChatNotifications().IsCharIDInMissedChatMessages(brann.game.id);
        },
        "the unread mark"));
    CloseTheChat(driver);
    ASSERT_TRUE(driver.WaitUntil([&] { return Shows(driver, Bar(driver, "Badge/Mark")); }, "the badge"));
    LookAtEveryWidth(driver, "chat-badge");
    OpenTheChat(driver);
    driver.Click(In("Tabs/Messaging"));
    ASSERT_TRUE(driver.WaitUntil(
        [&] {
            // The rows may not be there right after the tab is opened, so the row is tested before
            // its path is read.
            return FriendRow(driver, "Brann") &&
                   Shows(driver, std::string(FriendRow(driver, "Brann")->Path()) + "/Alert");
        },
        "Brann's row marked"));
    driver.Click(std::string(FriendRow(driver, "Brann")->Path()));
    // Three lines: the two from before and the one that came in while another tab was open. The
    // earlier ones survived the closing of the window.
    ASSERT_TRUE(driver.WaitUntil([&] { return LinesOf(driver, "MessagingPage/Conversation").size() == 3; },
                                 "the whole conversation"));
    EXPECT_TRUE(LinesOf(driver, "MessagingPage/Conversation").back().ends_with(": Are you there?"));
    // Opening the conversation is what clears the mark. The badge is checked once more after the
    // window has closed, when the bar is in view again.
    EXPECT_FALSE(ChatController::Instance().ChatNotifications().IsCharIDInMissedChatMessages(brann.game.id));
    CloseTheChat(driver);
    EXPECT_FALSE(Shows(driver, Bar(driver, "Badge/Mark")));
}

TEST(ChatJourney, AGuildsAdvertTellsOfTheGuildAndItsJoinTakesThePlayerIntoIt) {
    GameDriver driver(GameLaunch());
    auto brann = ArriveInTown(driver);
    auto& peer = *brann.chat;
    VarnObject found;
    found.PutUtfString("guildname", "Brannsmoot");
    // Brann founds the guild through his game client, and the recruiting text is set afterwards,
    // because it belongs to a guild that must exist first. Both are done before the advert goes
    // out.
    ASSERT_FALSE(brann.game.Send("guild_crt", found).IsError());
    VarnObject recruit;
    recruit.PutUtfString("msg", "All are welcome at the <b>moot</b>.");
    ASSERT_FALSE(brann.game.Send("guild_st_rcrt", recruit).IsError());

    OpenTheChat(driver);
    driver.Click(In("Tabs/World"));
    // The advert is sent to the World room, so that tab is opened first; a tile on a hidden page
    // would not be active in the hierarchy.
    driver.WaitUntilIdle("the world's room");
    peer.Request("send_public_guild_invite", {{"room", "World"}});
    GuildInviteListItem* tile = nullptr;
    ASSERT_TRUE(WaitHearing(
        driver, peer,
        [&] {
            tile = driver.App().FindObjectOfType<GuildInviteListItem>();
            // Finding the tile is not enough: it must also be visible and have its advert, since
            // the labels below are read from it.
            return tile && tile->Owner().ActiveInHierarchy() && tile->Advert();
        },
        "the advert"));
    // Looks inside this tile and not from the scene's root, so the short names cannot match a node
    // elsewhere.
    const auto label = [&](std::string_view node) {
        return tile->Owner().Find(node)->GetComponent<engine::Text>()->GetText();
    };
    EXPECT_EQ(label("Name"), "Brannsmoot");
    EXPECT_EQ(label("Level"), "Level 1");
    // Brann is the one member so far, as Alda joins further down.
    EXPECT_EQ(label("Members"), "Members: 1 of 10");
    LookAtEveryWidth(driver, "chat-advert");

    DoubleClick(driver, *tile->Owner().Find("Info"));
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Guild Info");
    // The tags are still there after parsing, which shows that the guild's own text is displayed
    // literally and not as bold type.
    EXPECT_EQ(engine::RichText::Parse(AwaitMessage(driver)).PlainText(),
              "All are welcome at the <b>moot</b>.");
    driver.Press(engine::Key::Escape);
    driver.WaitUntil([&] { return driver.Find("MessageBox/Frame") == nullptr; }, "the box to close");
    PauseAfterClosing(driver);
    EXPECT_NE(driver.Find(WINDOW), nullptr) << "Escape closed the box, not the chat";

    // The second tap must do no harm: one join is expected, followed by one change of scene.
    DoubleClick(driver, *tile->Owner().Find("Join"));
    ASSERT_TRUE(driver.WaitUntil([] { return GuildCache::Current() && GuildCache::Current()->IsInGuild(); },
                                 "the guild to be joined", GameDriver::LONG_WAIT));
    // Membership comes first and the scene after it, so the two are waited for in turn. The
    // loading cover must be gone too, or the next clicks could land on it.
    ASSERT_TRUE(driver.WaitUntil([] { return CurrentSceneName() == "GuildScene" && LoadingCoverGone(); },
                                 "the guild scene", GameDriver::LONG_WAIT));
    EXPECT_EQ(driver.Find(WINDOW), nullptr) << "the chat closed";
    EXPECT_EQ(GuildCache::Current()->cachedGuild.Name, "Brannsmoot");
    driver.WaitUntilIdle("the guild scene");
    // The agreements were given earlier in this test, so the chat opens directly. The Guild tab,
    // which is off for a player without a guild, can now be used.
    OpenTheChat(driver);
    EXPECT_TRUE(Button(driver, In("Tabs/Guild")).Interactable()) << "a member has the Guild tab";
}

}  // namespace
}  // namespace corvel::testing

// The chat bar in a battle: the room's last line reaches it, and a tap on it opens the chat above the
// board, which Escape closes again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/platform/SaveState.h"
#include "client/root/Corvel2.h"
#include "data/character/Character.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "journeys/battle/BattleJourney.h"
#include "journeys/battle/BattlePlay.h"
#include "screens/chat/ChatWindow.h"
#include "social/chat/ChatController.h"
#include "social/chat/ChatServer.h"
#include "social/chat/ChatServerRequestHandler.h"
#include "standin/ChatPeer.h"
#include "standin/GameClient.h"
#include "support/GameDriver.h"
#include "support/LoopbackHttp.h"

namespace corvel::testing {
namespace {

// 4:3, 16:9 and 20:9 at one height of 720, so just the width changes between the shots.
constexpr glm::ivec2 SCREENS[] = {{960, 720}, {1280, 720}, {1600, 720}};

// Adds nothing to the battle fixture but a suite name of its own, under which these tests are
// reported.
class ChatBattleJourney : public BattleJourney {};

TEST_F(ChatBattleJourney, TheBarShowsTheRoomsLastLineAboveTheBoardAndOpensTheChat) {
    // Alda agreed to the chat on an earlier day, so she is in the rooms.
    SaveState::SetAgreedToChatAgeAndToS(true);
    // The join request below needs a live connection, so the chat is waited for before the rooms
    // are asked for and the battle is entered.
    ASSERT_TRUE(driver->WaitUntil([] { return ChatController::Instance().IsConnected(); }, "the chat"));
    ChatServer::Instance()->Request().JoinPublicRooms();
    auto* scene = EnterBattleAt("fight_1");
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(driver->WaitUntil([&] { return WaitsForTheCards(*driver, *scene->Battle()); },
                                  "the first turn", GameDriver::LONG_WAIT));

    auto brann = LoopbackPlayer(driver->StandInUrl());
    ASSERT_EQ(brann.Login("device-brann").status, 200);
    ChatPeer peer(driver->StandInUrl() + "/chat/");
    // Polls Brann's socket before each look at the condition, so that his chat takes in its
    // messages while the game's frames run.
    const auto hearing = [&](const std::function<bool()>& condition, std::string_view what) {
        return driver->WaitUntil(
            [&] {
                peer.Poll();
                return condition();
            },
            what);
    };
    ASSERT_TRUE(hearing([&] { return peer.socket->IsConnected(); }, "Brann's chat"));
    peer.Login(brann.id, brann.token);
    peer.Request("join_highest_unlocked_province_room");
    // Brann speaks only after the reply has come. A line sent earlier might reach the server
    // before he is in the room.
    ASSERT_TRUE(hearing([&] { return peer.Reply("join_highest_unlocked_province_room").has_value(); },
                        "Brann in the province's room"));
    peer.Say("Province", "Good hunting in the den!");

    // Filled in by the wait below and used to the end of the test; the ASSERT makes sure that it
    // is not null afterwards.
    const ChatBar* bar = nullptr;
    ASSERT_TRUE(hearing(
        [&] {
            bar = driver->App().FindObjectOfType<ChatBar>();
            return bar &&
                   bar->LastChatMessage().GetText().find("Good hunting in the den!") != std::string::npos;
        },
        "the line on the bar"));
    for (const auto screen : SCREENS) {
        driver->SetScreen(screen);
        const auto problems = driver->Snapshot("chat-bar-battle-" + std::to_string(screen.x));
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
    driver->SetScreen({1280, 720});

    const auto path = bar->Owner().Path() + "/Button";
    const auto line = bar->Owner().Path() + "/Line";
    EXPECT_NE(driver->Find(line), nullptr);
    // A double tap must still open a single chat window, which the count below proves.
    driver->DoubleClickAt(driver->ScreenPointOf(*driver->Find(path)));
    ASSERT_NE(driver->WaitFor("ChatWindow/Frame/SendBox/Send", GameDriver::LONG_WAIT), nullptr);
    driver->WaitUntilAtRest("ChatWindow/Frame");
    EXPECT_EQ(driver->App().FindObjectsOfType<ChatWindow>().size(), 1u);
    EXPECT_EQ(driver->Find(line), nullptr) << "the line stands aside under the window";
    driver->Press(engine::Key::Escape);
    ASSERT_TRUE(driver->WaitForGone("ChatWindow/Frame"));
    // Closing the chat brings the bar's button back and leaves the player in the battle.
    EXPECT_NE(driver->Find(path), nullptr);
    EXPECT_EQ(CurrentSceneName(), "Battle");
}

}  // namespace
}  // namespace corvel::testing

/*
 * Opens the chat window with no server behind it and plays the server's part by hand, by raising
 * errors and filling the friend and invite lists on the shared ChatController. The tests then
 * check how the window answers: controls off, a message box, a loading screen that ends, and rows
 * that follow the data. Lists are set up before the window opens, so the first display already has
 * them. The last test runs on the app's simulated time, which it steps forward itself.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/PlatformServices.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/text/Text.h"
#include "screens/chat/ChatPlayerLists.h"
#include "screens/chat/ChatWindow.h"
#include "screens/world/start/LocalLoginScene.h"
#include "social/chat/ChatController.h"
#include "social/chat/ChatStores.h"
#include "ui/PackageSupport.h"
#include "ui/UIManager.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/messages/MessageBox.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel::testing {
namespace {

ChatFriendData Player(std::string charID, std::string name) {
    ChatFriendData player;
    player.charID = std::move(charID);
    player.name = std::move(name);
    return player;
}

/// The chat window on a screen, with no chat server to speak to.
class ChatWindowOffline : public PackageTest {
protected:
    ChatWindowOffline() {
        // A run that broke off may have left a folder of the same name, and its stored chat would
        // show up in these tests.
        std::filesystem::remove_all(folder);
        engine::PlatformServices::Install(app, folder);
        Load(R"(<Scene><Node name="UI" use="Prefab/UI/Root"/></Scene>)");
        UIManager::Initialize();
        LocalLoginScene::Show("", "");
        WaitForScene();
    }

    ~ChatWindowOffline() override { std::filesystem::remove_all(folder); }

    ChatController& Chat() { return ChatController::Instance(); }

    // The process id in the name keeps test processes that run side by side out of each other's
    // files. The initialiser runs before the constructor's body, so the path is ready for the
    // removal there.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("corvel-chat-window-" + std::to_string(::getpid()));
};

TEST_F(ChatWindowOffline, OpensDisabledAndSaysItIsReconnecting) {
    ChatWindowAsset::CreateAndShowInScene();
    auto* window = OpenedWindow<ChatWindow>();
    ASSERT_NE(window, nullptr);
    const auto* status = window->Find("Frame/Status");
    ASSERT_TRUE(status->ActiveInHierarchy());
    EXPECT_EQ(status->GetComponent<engine::Text>()->GetText(), "Reconnecting to chat server");
    for (const char* control :
         {"Frame/Tabs/World", "Frame/Tabs/Messaging", "Frame/Settings", "Frame/SendBox/Send"})
        EXPECT_FALSE(
            window->Find(control)->GetComponent<StandardCorvelButtonSpawnerBehaviour>()->Interactable())
            << control;
}

TEST_F(ChatWindowOffline, ARefusedMessageGivesSendBackAndSaysHowLongTheMuteLasts) {
    ChatWindowAsset::CreateAndShowInScene();
    auto* window = OpenedWindow<ChatWindow>();
    ASSERT_NE(window, nullptr);
    auto* send = window->Find("Frame/SendBox/Send")->GetComponent<StandardCorvelButtonSpawnerBehaviour>();
    // Send starts disabled because there is no connection, so the check after the refusal proves
    // that the refusal itself turned it on.
    ASSERT_FALSE(send->Interactable());
    ChatMessageError refusal;
    // The test does not fix how a mute time of 0 is worded; it checks only what comes before and
    // after it.
    refusal.muteTime = 0;
    refusal.muteReason = "<b>Spamming</b>";
    Chat().PublicMessages().OnMessageError.Raise(refusal);
    EXPECT_TRUE(send->Interactable());
    ASSERT_NE(OpenedWindow<MessageBox>(), nullptr);
    // The reason is compared after the mark-up parse, so its <b> tags must have been kept as plain
    // characters.
    const auto shown =
        engine::RichText::Parse(app.FindObjectOfType<MessageBox>()->TypedAsset()->MessageText()).PlainText();
    EXPECT_TRUE(shown.starts_with("Muted for: ")) << shown;
    EXPECT_TRUE(shown.ends_with("\nreason: <b>Spamming</b>")) << shown;
}

TEST_F(ChatWindowOffline, TheConversationsLoadingScreenGoesWhenItsHistoryWillNotCome) {
    // The 1 is a count: the list starts with one empty friend, whose fields are filled in below.
    auto friends = std::make_shared<std::vector<ChatFriendData>>(1);
    (*friends)[0].charID = "char-brann";
    (*friends)[0].name = "Brann";
    Chat().Friends.Setup(friends);
    ChatWindowAsset::CreateAndShowInScene();
    auto* window = OpenedWindow<ChatWindow>();
    ASSERT_NE(window, nullptr);
    window->GetComponent<ChatWindow>()->SetTab(ChatRooms::Messaging);
    auto* pane = window->Find("Frame/Pages/MessagingPage")->GetComponent<ChatPrivateMessages>();
    ASSERT_EQ(pane->Friends().size(), 1u);
    engine::PointerEventData press;
    pane->Friends().front()->OnPointerClick(press);
    // The press has chosen the friend and asked for the history. The loading screen is up while
    // that request is open, and no server will ever answer it.
    EXPECT_TRUE(LoadingScreen::IsShowing());
    EXPECT_TRUE(Chat().PrivateMessages().IsWaitingFor("char-brann"));
    // Stands in for the server's refusal. It has to end the wait and the loading screen without
    // undoing the choice of friend.
    Chat().PrivateMessages().HandleHistoryError("The history is not available.");
    EXPECT_TRUE(WaitUntil([] { return !LoadingScreen::IsShowing(); }, "the loading screen to go"));
    EXPECT_EQ(pane->CurrentFriend()->CharID(), "char-brann") << "the friend stays chosen";
}

TEST_F(ChatWindowOffline, FriendRequestsLeadTheFriendsInARowThatFollowsTheirCountAndOpensTheirList) {
    auto friends = std::make_shared<std::vector<ChatFriendData>>(1);
    (*friends)[0].charID = "char-brann";
    (*friends)[0].name = "Brann";
    Chat().Friends.Setup(friends);
    auto invites = std::make_shared<std::vector<ChatFriendData>>(1);
    (*invites)[0].charID = "char-cora";
    (*invites)[0].name = "Cora";
    Chat().Invites.Setup(invites);
    ChatWindowAsset::CreateAndShowInScene();
    auto* window = OpenedWindow<ChatWindow>();
    ASSERT_NE(window, nullptr);
    window->GetComponent<ChatWindow>()->SetTab(ChatRooms::Messaging);
    auto* pane = window->Find("Frame/Pages/MessagingPage")->GetComponent<ChatPrivateMessages>();
    auto* rows = window->Find("Frame/Pages/MessagingPage/Friends/Viewport/Rows");
    // The rows shown, top down: the request row's label, then the friends' names.
    const auto shown = [&] {
        std::vector<std::string> texts;
        for (const auto& child : rows->Children()) {
            if (!child->ActiveSelf()) continue;
            const auto* label = child->Find("Label");
            if (!label) label = child->Find("Name");
            texts.push_back(label->GetComponent<engine::Text>()->GetText());
        }
        return texts;
    };
    EXPECT_EQ(shown(), (std::vector<std::string>{"Friend Requests (1)", "Brann"}));

    // The row follows the requests as they come and go, and goes with the last.
    Chat().Invites.AddChatData(Player("char-dara", "Dara"));
    // No frame runs between the change and this check, so the rows must be updated within the call
    // that changed the list.
    EXPECT_EQ(shown(), (std::vector<std::string>{"Friend Requests (2)", "Brann"}));
    Chat().Invites.RemoveChatData("char-cora");
    EXPECT_EQ(shown(), (std::vector<std::string>{"Friend Requests (1)", "Brann"}));
    Chat().Invites.RemoveChatData("char-dara");
    EXPECT_EQ(shown(), std::vector<std::string>{"Brann"});
    EXPECT_EQ(pane->FriendRequestsRow(), nullptr);

    // A press opens the list; the list's close rebuilds the pane, which the row does not outlive.
    Chat().Invites.AddChatData(Player("char-cora", "Cora"));
    // After the list closes, this pointer may no longer lead to a live row. It is used from then
    // on only to compare addresses.
    auto* row = pane->FriendRequestsRow();
    ASSERT_NE(row, nullptr);
    engine::PointerEventData press;
    row->OnPointerClick(press);
    auto* list = OpenedWindow<ChatFriendInviteListWindow>();
    ASSERT_NE(list, nullptr);
    list->GetComponent<ChatFriendInviteListWindow>()->TypedAsset()->Close();
    ASSERT_NE(pane->FriendRequestsRow(), nullptr);
    EXPECT_NE(pane->FriendRequestsRow(), row) << "the pane was built anew";
    EXPECT_EQ(shown(), (std::vector<std::string>{"Friend Requests (1)", "Brann"}));
}

TEST_F(ChatWindowOffline, TheFourthMessageWithinFiveSecondsIsRefusedAndEachRefusalRestartsTheLock) {
    ChatWindowAsset::CreateAndShowInScene();
    auto* window = OpenedWindow<ChatWindow>();
    ASSERT_NE(window, nullptr);
    auto& box = *window->Find("Frame/SendBox")->GetComponent<ChatMessageSendButton>();
    const double start = app.Time().scaledTime;
    // Steps the app by 0.05 s until the given time after the start. A step can overshoot by up to
    // 0.05 s, so the times below keep further than that from the limits they test.
    const auto at = [&](double seconds) {
        while (app.Time().scaledTime < start + seconds) app.Step(0.05);
    };
    // At 3 s the sends at 0, 1 and 2 fill the window, so the fourth is refused, and so is the one
    // at 4.5. At 5.2 the first is older than five seconds and only two remain. Refused tries do
    // not count, or the one at 5.2 would fail too.
    const struct {
        double at;
        bool allowed;
    } sends[] = {{0, true}, {1, true}, {2, true}, {3, false}, {4.5, false}, {5.2, true}};
    for (const auto& [when, allowed] : sends) {
        at(when);
        // This check goes by the recent sends and not by the button's lock, which is why the call
        // at 5.2 s passes while the lock still runs.
        EXPECT_EQ(box.CheckMessageSpamming(), allowed) << "at " << when << " s";
    }
    EXPECT_EQ(app.FindObjectsOfType<MessageBox>().size(), 2u) << "each refusal says so";
    // The last refusal came at 4.5 s, so the lock ends at 9.5. Counted from the first refusal at 3
    // s it would have ended at 8, and the button would already be on at 9.3.
    at(9.3);
    EXPECT_FALSE(box.Interactable()) << "the lock runs five seconds from the last refusal";
    at(9.8);
    EXPECT_TRUE(box.Interactable());
}

}  // namespace
}  // namespace corvel::testing

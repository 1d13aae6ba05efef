/*
 * Checks the colour, name, time and filtered text that ChatMessageFormat gives for a chat message.
 * Its functions take just the message, so the rest comes from global state: the fixture sets the
 * player's own ID and name, and the tests fill the friend list or the word lists before they ask.
 */
#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "client/root/Corvel2.h"
#include "data/character/Character.h"
#include "data/codex/Codex.h"
#include "social/chat/ChatController.h"
#include "social/chat/ChatMessageFormat.h"

namespace corvel::testing {
namespace {

class ChatMessageText : public ClientTest {
protected:
    ChatMessageText() {
        auto& character = Corvel2::Instance().character();
        character.ID = "me";
        character.Name = "Alda";
    }
};

TEST_F(ChatMessageText, OwnMessagesAreGreenAndOthersColouredByRole) {
    // The sender's ID is weighed before the role: the first two rows are both Admin, but "me" gets
    // the green of own messages.
    const struct {
        const char* sender;
        UserStatus status;
        const char* color;
    } cases[] = {{"me", UserStatus::Admin, "#4AE23D"},
                 {"you", UserStatus::Admin, "#F76F00"},
                 {"you", UserStatus::Mod, "#D439B8"},
                 {"you", UserStatus::Normal, "#4D92F7"},
                 {"you", UserStatus::None, "#4D92F7"}};
    for (const auto& [sender, status, color] : cases) {
        ChatPublicMessageData message;
        message.charID = sender;
        message.userStatus = status;
        EXPECT_EQ(ChatMessageFormat::MessageColor(message), color) << sender;
    }
    ChatPrivateMessageData whisper;
    whisper.senderCharID = "me";
    EXPECT_EQ(ChatMessageFormat::MessageColor(whisper), "#4AE23D");
}

TEST_F(ChatMessageText, APrivateMessageWithoutANameIsNamedByItsSenderWhereKnown) {
    auto friends = std::make_shared<std::vector<ChatFriendData>>(1);
    friends->front().charID = "friend";
    friends->front().name = "Brann";
    ChatController::Instance().Friends.Setup(friends);
    // The order of the sources is the name in the message, then the player's own character, then
    // the friend list. A sender found in none of them gives an empty name.
    const struct {
        const char* sender;
        const char* name;
        const char* shown;
    } cases[] = {{"x", "Given", "Given"}, {"me", "", "Alda"}, {"friend", "", "Brann"}, {"stranger", "", ""}};
    for (const auto& [sender, name, shown] : cases) {
        ChatPrivateMessageData message;
        message.senderCharID = sender;
        message.name = name;
        EXPECT_EQ(ChatMessageFormat::Name(message), shown) << sender;
    }
}

TEST_F(ChatMessageText, ShowsTheUtcTimeOfDayAndMasksBannedWords) {
    ChatPublicMessageData message;
    message.timestamp = 1'700'000'000'123;  // 2023-11-14 22:13:20 UTC
    message.message = "a bad day!";
    // The timestamp counts milliseconds, so the trailing 123 is dropped.
    EXPECT_EQ(ChatMessageFormat::FormattedTimestamp(message), "22:13:20");
    EXPECT_EQ(ChatMessageFormat::FilteredMessage(message), "a bad day!");
    Codex::ProfanityFilter().Load(R"({"words":["bad"],"allowed":[]})");
    EXPECT_EQ(ChatMessageFormat::FilteredMessage(message), "a *** day!");
    // An allowed entry equal to the banned word cancels it.
    Codex::ProfanityFilter().Load(R"({"words":["bad"],"allowed":["bad"]})");
    EXPECT_EQ(ChatMessageFormat::FilteredMessage(message), "a bad day!")
        << "a content update applies at once";
    // A time too large for a calendar date gives an empty text, not a wrong time.
    message.timestamp = INT64_MAX;
    EXPECT_EQ(ChatMessageFormat::FormattedTimestamp(message), "");
}

}  // namespace
}  // namespace corvel::testing

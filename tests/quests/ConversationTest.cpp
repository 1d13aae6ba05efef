/*
 * Drives conversations with NPCs through ConversationState and reads the outcome from the posted
 * commands, the last payload and the controller's pending actions. Accepting and finishing a quest
 * send a request directly, while a talk only joins the pending actions. Server replies are fed in
 * by hand, so the order of conversation record, quest states and answers decides what each call
 * may do. The dialogue text case stands apart and needs only the codex and a character.
 */
#include <gtest/gtest.h>

#include "QuestFixture.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/server/ServerResponseHandler.h"
#include "data/character/CharacterData.h"
#include "data/codex/Codex.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "quests/QuestController.h"
#include "quests/dialogue/ConversationState.h"
#include "quests/dialogue/DialogueUtil.h"

namespace corvel::testing {
namespace {

// Q is accepted and ended at N but completed by talking to M, so each phase has its own condition.
// The second quest starts without an NPC and is the counterexample for accepting.
constexpr std::string_view QUESTS = R"([
  {"questContentID": "Q",
   "startCriteria": {"__serializedType": "AcceptQuestFromNPCCriteriaData", "npcID": "N"},
   "completionCriteria": {"__serializedType": "TalkToNPCQuestCriteriaData", "npcID": "M"},
   "endCriteria": {"__serializedType": "EndQuestWithNPCCriteriaData", "npcID": "N"}},
  {"questContentID": "auto", "startCriteria": {"__serializedType": "AutoQuestCriteriaData"}}
])";

class Conversation : public QuestTest {
protected:
    Conversation() {
        LoadQuests(QUESTS);
        conversation = Corvel2::Instance().Part<ConversationState>();
        controller = QuestController::Current();
    }

    // Delivers the record as a server response that no request in the test has asked for.
    void ConversationRecord(std::string json) {
        Server::Response()->OnServerResponse("get_conv_state", JsonPayload("convstate", std::move(json)));
    }

    std::shared_ptr<ConversationState> conversation;
    std::shared_ptr<QuestController> controller;
};

TEST_F(Conversation, AcceptAndFinishNeedTheQuestInTheirPhaseWithAnNPCCondition) {
    ConversationRecord(R"({"npcsTalkedTo": [], "_id": "x", "charID": "c1"})");
    StartBundleQuests("[" + State("Q", 1) + "," + State("auto", 1) + "]");
    // Each of the three refusals breaks one condition: an ID with no quest, a start of another
    // kind, and the right NPC in the wrong phase. None of them posts anything, as the single
    // command after the accept shows.
    EXPECT_FALSE(conversation->AcceptQuestFromNPC("N", "unknown"));
    EXPECT_FALSE(conversation->AcceptQuestFromNPC("N", "auto")) << "its start is not accepting at an NPC";
    EXPECT_FALSE(conversation->FinishQuestWithNPC("N", "Q")) << "not Completed";
    EXPECT_TRUE(conversation->AcceptQuestFromNPC("N", "Q"));
    ASSERT_EQ(Commands(), std::vector<std::string>{"update_quests"}) << "an accept leaves at once";
    // The closing bracket is part of the search text, so a match also proves that the accept is
    // the only action listed under Q.
    EXPECT_NE(
        VarnObjectExtensions::GetJsonText(LastPayload(), "questprogupdates")
            ->find(
                R"("Q":[{"__serializedType":"AcceptQuestFromNPCQuestActionData","npcID":"N","questID":"Q"}])"),
        std::string::npos);

    // The reply moves Q straight to the phase in which it can be finished, without a talk to M.
    Answer("update_quests", JsonPayload("queststates", "[" + State("Q", 3) + "]"));
    EXPECT_TRUE(conversation->FinishQuestWithNPC("N", "Q"));
    EXPECT_EQ(Commands().size(), 2u);
}

TEST_F(Conversation, ATalkWaitsForTheBatchAndAFirstTalkIsRecordedByTheServerFirst) {
    conversation->TalkToNPC("M");
    EXPECT_TRUE(controller->PendingQuestActions().empty()) << "no listener before the first record";
    ASSERT_EQ(Commands(), std::vector<std::string>{"track_talk_to_npc"});
    EXPECT_EQ(LastPayload().GetUtfString("npcid"), "M");
    EXPECT_FALSE(conversation->HasTalkedToNPC("M"));

    // M stands twice in the record, yet only one action is pending once the tracking request is
    // answered.
    ConversationRecord(R"({"npcsTalkedTo": ["M", "M"]})");
    transport->posts.back()->Answer(Envelope("track_talk_to_npc", Payload("npcid", "M")));
    Frame();
    EXPECT_TRUE(conversation->HasTalkedToNPC("M"));
    EXPECT_EQ(controller->PendingQuestActions().size(), 1u);
    conversation->TalkToNPC("M");
    EXPECT_EQ(Commands().size(), 1u) << "a known NPC is not recorded again";
    EXPECT_EQ(controller->PendingQuestActions().size(), 2u) << "but every talk counts";

    ConversationRecord(R"({"npcsTalkedTo": []})");
    // The count goes from 2 to 3. A listener attached again by the second record would have made
    // it 4.
    conversation->TrackTalkedToNPC("M");
    EXPECT_EQ(controller->PendingQuestActions().size(), 3u) << "a second record does not attach twice";
}

TEST_F(Conversation, DialogueTextTakesTheNameAndThePronounsWordInThreeCases) {
    DialogueConversionBook::Content conversions;
    // The cases below use the word after the token for Pronoun::None and the last word for
    // Pronoun::She.
    conversions.insert_or_assign(
        "they", std::make_shared<DialogueConversionContentData>("$they", "they", "he", "she"));
    conversions.insert_or_assign("empty", std::make_shared<DialogueConversionContentData>("", "x", "y", "z"));
    Codex::DialogueConversionBook().SetContent(std::move(conversions));
    CharacterData hero;
    hero.name = "Ada";
    const struct {
        Pronoun pronoun;
        std::string text;
    } cases[] = {{Pronoun::She, "Well met, Ada (ADA): she, SHE, $They."},
                 {Pronoun::None, "Well met, Ada (ADA): they, THEY, $They."}};
    // For She, $they becomes she and $THEY becomes SHE, while the mixed form $They stays as
    // written. The name follows the same idea: %Name% gives Ada and %NAME% gives ADA.
    for (const auto& [pronoun, text] : cases) {
        hero.pronoun = pronoun;
        EXPECT_EQ(DialogueUtil::Convert("Well met, %Name% (%NAME%): $they, $THEY, $They.", hero), text);
    }
}

}  // namespace
}  // namespace corvel::testing

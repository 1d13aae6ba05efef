/*
 * Checks the tutorial rules from the stored record outwards: which guided step comes next, which
 * pop-ups are due, what is posted and tracked, and which quest instance counts as the tutorial's.
 * A test first plants a record as if the server had sent it, then acts through the controller or
 * the world hooks and reads the recorded views, posts and analytics events. Replies replace the
 * stored record, so the order of records, actions and answers decides each result. The hint texts
 * are tested here as well, without a record.
 */
#include <gtest/gtest.h>

#include "QuestFixture.h"
#include "client/server/Server.h"
#include "client/server/ServerResponseHandler.h"
#include "client/tracking/TrackingController.h"
#include "data/codex/Codex.h"
#include "engine/scene/ResourceStore.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "foundation/json/JsonUtilFacade.h"
#include "quests/QuestController.h"
#include "quests/tutorial/TutorialController.h"
#include "world/WorldQuestHooks.h"

namespace corvel::testing {
namespace {

class Tutorial : public QuestTest {
protected:
    // The base constructor has logged the client in by the time this takes the controller.
    Tutorial() : controller(*TutorialController::Instance()) {}

    // Gives the record straight to the response handler, so nothing is posted and Commands() still
    // shows only what the test itself caused.
    void Record(std::string json) {
        auto part = JsonPayload("tut_state", std::move(json));
        GetTutorialRequest().HandleResponse(*part);
    }

    TutorialController& controller;
};

TEST_F(Tutorial, RecordsReadNamesOrNumbersAndAbsentListsOrRepliesKeepWhatIsSafe) {
    // Names match in any letter case, and 2 and "shop" are the same kind, so three entries give
    // two. The additional members are ignored.
    Record(
        R"({"highestGuidedTutorial": "town", "triggeredTutorial": [2, "World", "shop"], "_id": "i", "charID": "c"})");
    EXPECT_EQ(controller.GetData().ToString(),
              "highestGuidedTutorial: Town\ntriggeredTutorial: [Shop, World]");
    // A record without the list clears the earlier one instead of merging with it.
    Record(R"({"highestGuidedTutorial": 4})");
    EXPECT_TRUE(controller.GetData().triggeredTutorial.empty());
    EXPECT_TRUE(controller.GuidedTutorial().IsComplete());

    GetTutorialRequest().HandleResponse(VarnObject{});
    EXPECT_TRUE(controller.GuidedTutorial().IsComplete()) << "a reply without a record keeps the stored one";
}

TEST_F(Tutorial, ScreenKindsWaitForTheWholeGuidedTutorialAndBattleKindsForItsBattle) {
    using enum TriggeredTutorialType;
    // Shop waits until Instance is stored, while AbilityDetails is due from Battle on. In the last
    // row both have been triggered already, so neither is due although the guided part is
    // complete.
    const struct {
        std::string_view record;
        bool shop, abilityDetails;
    } cases[] = {
        {R"({"highestGuidedTutorial": "None"})", false, false},
        {R"({"highestGuidedTutorial": "Battle"})", false, true},
        {R"({"highestGuidedTutorial": "CharacterCreate"})", false, true},
        {R"({"highestGuidedTutorial": "Instance"})", true, true},
        {R"({"highestGuidedTutorial": "Instance", "triggeredTutorial": ["Shop", "AbilityDetails"]})", false,
         false},
    };
    for (const auto& row : cases) {
        Record(std::string(row.record));
        EXPECT_EQ(controller.TriggeredTutorial().NeedToShow(Shop), row.shop) << row.record;
        EXPECT_EQ(controller.TriggeredTutorial().NeedToShow(AbilityDetails), row.abilityDetails)
            << row.record;
    }
}

TEST_F(Tutorial, ADueScreenTutorialIsShownAndReportedAndItsReplyStored) {
    TrackingController::Instance()->SetInfo("p1");
    Record(R"({"highestGuidedTutorial": "Instance"})");
    controller.TriggeredTutorial().ShowAndCompleteIfNeeded(TriggeredTutorialType::World);
    controller.TriggeredTutorial().ShowAndCompleteIfNeeded(TriggeredTutorialType::Shop);
    EXPECT_EQ(tutorialViews->popups, (std::vector<TriggeredTutorialType>{TriggeredTutorialType::World,
                                                                         TriggeredTutorialType::Shop}));
    // Both pop-ups appear at once, but the reports go one at a time: Shop's is held back until
    // World's is answered.
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(LastPayload().GetUtfString("tut_trig_st"), "World");
    // The 5 in the reply is World, the same number the tracking event gives as its step. Storing
    // the reply is what stops World from being due again.
    Answer("tut_up", JsonPayload("tut_state", R"({"highestGuidedTutorial":4,"triggeredTutorial":[5]})"));
    EXPECT_FALSE(controller.TriggeredTutorial().NeedToShow(TriggeredTutorialType::World));
    // The newest event is still World's, although Shop's report has been posted by now.
    const auto& [event, properties] = AnalyticsClients::Current().events.back();
    EXPECT_EQ(event, "tutorial_step");
    const auto property = [&properties](std::string_view name) {
        for (const auto& [key, value] : properties)
            if (key == name) return value;
        return TrackingValue{};
    };
    EXPECT_EQ(property("tutorial_type"), TrackingValue{std::string("triggered")});
    EXPECT_EQ(property("step_number"), TrackingValue{std::int64_t{5}});
    EXPECT_EQ(property("step_name"), TrackingValue{std::string("World")});
    EXPECT_EQ(LastPayload().GetUtfString("tut_trig_st"), "Shop");
    // This reply carries no "tut_state", so the record from the reply before must survive it.
    Answer("tut_up", std::make_shared<VarnObject>());
    EXPECT_TRUE(controller.GetData().HasTriggered(TriggeredTutorialType::World)) << "no record, nothing lost";
}

TEST_F(Tutorial, TheInstanceStepsRunsAreToldAsItsSubStepsOnlyWhileTheGuidedTutorialRuns) {
    TrackingController::Instance()->SetInfo("p1");
    auto* hooks = WorldQuestHooks::Current();
    ASSERT_NE(hooks, nullptr);
    // Reads the log anew on each call and keeps the order of the events, so the check covers the
    // sequence as well as the names.
    const auto subSteps = [] {
        std::vector<TrackingValue> names;
        for (const auto& [event, properties] : AnalyticsClients::Current().events) {
            if (event != "tutorial_step") continue;
            for (const auto& [key, value] : properties)
                if (key == "step_name") names.push_back(value);
        }
        return names;
    };
    Record(R"({"highestGuidedTutorial": "Town"})");
    hooks->ReportGuidedTutorialInstanceStart();
    hooks->ReportGuidedTutorialInstanceEnd();
    // The guided tutorial is complete from here on. The second pair of calls must add nothing,
    // which is why one start and one end are expected from four calls.
    Record(R"({"highestGuidedTutorial": "Instance"})");
    hooks->ReportGuidedTutorialInstanceStart();
    hooks->ReportGuidedTutorialInstanceEnd();
    EXPECT_EQ(subSteps(), (std::vector<TrackingValue>{TrackingValue{std::string("InstanceStart")},
                                                      TrackingValue{std::string("InstanceEnd")}}));
}

TEST_F(Tutorial, StepsRunInOrderAndTheLastRunsTheCompletionActionOnce) {
    Record(R"({"highestGuidedTutorial": "CharacterCreate"})");
    int completions = 0;
    auto& guided = controller.GuidedTutorial();
    // The step started is the one after the stored one: CharacterCreate is stored, so Town starts.
    guided.TryAndStart([&completions] { ++completions; });
    EXPECT_EQ(tutorialViews->steps, std::vector<GuidedTutorialType>{GuidedTutorialType::Town});

    guided.CompleteAndStartNext(GuidedTutorialType::CharacterCreate);
    EXPECT_TRUE(Commands().empty()) << "a step at or below the stored one is not reported";
    guided.CompleteAndStartNext(GuidedTutorialType::Town);
    // The next step does not wait for the reply. Town's report is still unanswered when Instance
    // starts.
    EXPECT_EQ(tutorialViews->steps.back(), GuidedTutorialType::Instance) << "before the server answers";
    EXPECT_EQ(LastPayload().GetUtfString("tut_guide_st"), "Town");
    guided.CompleteAndStartNext(GuidedTutorialType::Instance);
    // Completing the last step again must not run the action a second time, so the count stays at
    // one.
    guided.CompleteAndStartNext(GuidedTutorialType::Instance);
    EXPECT_EQ(completions, 1);

    Record(R"({"highestGuidedTutorial": "Instance"})");
    // With a complete record the new action is not kept, so the step completed next has nothing to
    // run.
    guided.TryAndStart([&completions] { ++completions; });
    guided.DoCompleteStep();
    EXPECT_EQ(completions, 1) << "a complete tutorial keeps no action";
    // The step after the last is a plain 5 with no name; the result is not held at Instance.
    EXPECT_EQ(GuidedTutorialTypeExtensions::NextStep(GuidedTutorialType::Instance), GuidedTutorialType{5});
}

TEST_F(Tutorial, OnlyAStartedTutorialQuestMakesItsInstanceTheTutorials) {
    // Both quests share one instance. The first AutoQuestCriteriaData decides: "other" has false
    // before true and never counts, while "wolves" counts although a criteria of another type
    // comes first.
    LoadQuests(R"([
      {"questContentID": "other", "questInstanceID": "p1_t1_a2",
       "unlockCriterias": [{"__serializedType": "AutoQuestCriteriaData", "isTutorial": false},
                           {"__serializedType": "AutoQuestCriteriaData", "isTutorial": true}]},
      {"questContentID": "wolves", "questInstanceID": "p1_t1_a2",
       "unlockCriterias": [{"__serializedType": "UnlockOnQuestCriteriaData", "questID": "x"},
                           {"__serializedType": "AutoQuestCriteriaData", "isTutorial": true}]}])");
    Record(R"({"highestGuidedTutorial": "Town"})");
    const struct {
        int otherPhase, wolvesPhase;
        bool active;
    } cases[] = {{2, 1, false}, {2, 4, false}, {1, 2, true}, {3, 3, true}};
    // "wolves" must be in phase 2 or 3. With {2, 1} only "other" has started, and with {2, 4}
    // "wolves" is already completed, so both give false.
    for (const auto& [other, wolves, active] : cases) {
        StartBundleQuests("[" + State("other", other) + "," + State("wolves", wolves) + "]");
        EXPECT_EQ(controller.IsTutorialInstanceActive("p1_t1_a2"), active) << other << ", " << wolves;
        // Instance IDs are compared with their letter case.
        EXPECT_FALSE(controller.IsTutorialInstanceActive("P1_T1_A2"));
    }
    // The quests are still in phase 3 from the last row; the complete record alone turns the
    // answer to false.
    Record(R"({"highestGuidedTutorial": "Instance"})");
    EXPECT_FALSE(controller.IsTutorialInstanceActive("p1_t1_a2"));
}

TEST_F(Tutorial, HintsSkipBlankLinesAndCarriageReturns) {
    // Without the text the hint is empty, and that must not stick once the text is added.
    EXPECT_EQ(HintsAndTips::GetRandomHint(), "");
    app.Resources().AddText("Data/BattleHintsAndTips", "Block first.\r\n\r\nHeal late.\n\n");
    // The draw is random, so one would prove little. Split at line feeds the text has five pieces,
    // three of them blank; if those were kept, twenty even draws would miss them all about once in
    // a hundred million runs.
    for (int draw = 0; draw < 20; ++draw) {
        const auto hint = HintsAndTips::GetRandomHint();
        EXPECT_TRUE(hint == "Block first." || hint == "Heal late.") << hint;
    }
}

}  // namespace
}  // namespace corvel::testing

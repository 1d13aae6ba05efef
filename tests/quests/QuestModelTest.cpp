/*
 * Checks the quest model by itself: what a phase opens and shows, which progress models it
 * exposes, how saved progress is laid over them, and how quest lists are sorted. Most tests load a
 * small quest book, create a quest from its record and then apply a state read from JSON, in that
 * order, since creation looks the record up. The sorting test builds bare quests directly and
 * needs no book.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "QuestFixture.h"
#include "data/codex/Codex.h"
#include "foundation/json/JsonUtilFacade.h"
#include "quests/Quest.h"
#include "quests/QuestProgress.h"

namespace corvel::testing {
namespace {

// The three NPCs differ, so a test can tell which criteria a name came from. Of the four unlock
// entries, the null and the unknown type yield no model, which leaves two.
constexpr std::string_view NPC_QUEST = R"([{
    "questContentID": "wolves", "npcID": "anton", "powerLevel": 10,
    "unlockCriterias": [{"__serializedType": "AutoQuestCriteriaData"}, null,
                        {"__serializedType": "NoSuchCriteria"},
                        {"__serializedType": "UnlockOnQuestCriteriaData", "questID": "intro"}],
    "startCriteria": {"__serializedType": "AcceptQuestFromNPCCriteriaData", "npcID": "anton"},
    "completionCriteria": {"__serializedType": "TalkToNPCQuestCriteriaData", "npcID": "mira"},
    "endCriteria": {"__serializedType": "EndQuestWithNPCCriteriaData", "npcID": "brom"},
    "rewards": [{"item": {"itemType": 1, "itemID": "gold"}, "quantity": 50}]
}])";

template <class T>
std::shared_ptr<T> Action() {
    return std::make_shared<T>();
}

// Call LoadQuests with a "wolves" record first. Each call makes a fresh quest, so no progress
// carries over between checks.
std::shared_ptr<Quest> QuestIn(int phase, std::string_view extra = "") {
    auto quest = Quest::Create(Codex::QuestBook().Lookup("wolves"));
    quest->SetState(JsonUtilFacade::ReadFromJson<QuestStateData>(State("wolves", phase, extra)));
    return quest;
}

void SortBy(std::vector<std::shared_ptr<Quest>>& quests, QuestSort sort, QuestSortOrder order) {
    const auto comparer = Quest::GetQuestComparer(sort, order);
    // std::sort takes its comparator by value; the wrapper hands it a reference, so the comparer
    // itself is not copied. The pointer above must outlive the sort.
    std::sort(quests.begin(), quests.end(), std::cref(*comparer));
}

using QuestModel = QuestTest;

TEST_F(QuestModel, PhasesDecideOpennessAndWhichNPCsShowInEndCompleteAcceptOrder) {
    LoadQuests(NPC_QUEST);
    const struct {
        int phase;
        bool open, completed;
        std::optional<std::string> active;
        // The list grows at the front as phases pass, and it stays whole after completion, when no
        // NPC is active any more. Phase 4 is both completed and open; only phase 5 closes the
        // quest.
        std::vector<std::optional<std::string>> visible;
    } cases[] = {
        {0, false, false, std::nullopt, {}},
        {1, true, false, "anton", {"anton"}},
        {2, true, false, "mira", {"mira", "anton"}},
        {3, true, false, "brom", {"brom", "mira", "anton"}},
        {4, true, true, std::nullopt, {"brom", "mira", "anton"}},
        {5, false, true, std::nullopt, {"brom", "mira", "anton"}},
    };
    for (const auto& row : cases) {
        const auto quest = QuestIn(row.phase);
        EXPECT_EQ(quest->IsOpen(), row.open) << "phase " << row.phase;
        EXPECT_EQ(quest->IsCompleted(), row.completed) << "phase " << row.phase;
        EXPECT_EQ(quest->ActiveNPC(), row.active) << "phase " << row.phase;
        EXPECT_EQ(quest->VisibleNPCs(), row.visible) << "phase " << row.phase;
    }
}

TEST_F(QuestModel, UnknownAndNullCriteriaAreSkippedAndEachPhaseHasItsModels) {
    LoadQuests(NPC_QUEST);
    // Four unlock entries less the null and the unknown one make two. Phase 2 exposes the
    // completion model instead, and phase 4 exposes none.
    EXPECT_EQ(QuestIn(0)->GetCurrentPhaseProgressions().size(), 2u);
    const auto started = QuestIn(2)->GetCurrentPhaseProgressions();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NE(dynamic_cast<TalkToNPCQuestProgress*>(started[0].get()), nullptr);
    EXPECT_TRUE(QuestIn(4)->GetCurrentPhaseProgressions().empty());
}

TEST_F(QuestModel, UnlockProgressAppliesOnlyWhileLockedAndCompletionProgressOnlyBeforeEnded) {
    LoadQuests(NPC_QUEST);
    auto ended = Action<UnlockOnQuestActionData>();
    ended->questID = "intro";
    const std::string unlockDone =
        R"("unlockCriteriaProgresses":[null,{"__serializedType":"BooleanQuestProgressData","done":true}])";
    // Saved progress pairs with the models that were kept, not with the record's entries: index 1
    // is the UnlockOnQuest model, although that criteria stands at index 3 in the JSON. As it is
    // already done, the matching action no longer affects it.
    EXPECT_FALSE(QuestIn(0, unlockDone)->GetCurrentPhaseProgressions()[1]->ProgressAffectedBy(*ended));
    EXPECT_TRUE(QuestIn(0)->GetCurrentPhaseProgressions()[1]->ProgressAffectedBy(*ended));

    auto talk = Action<TalkToNPCQuestActionData>();
    talk->npcID = "mira";
    const std::string talked =
        R"("completionCriteriaProgress":{"__serializedType":"BooleanQuestProgressData","done":true})";
    // The same action is tried on finished progress, on none, and in phase 4. Only the started
    // quest without saved progress still reacts to it.
    EXPECT_FALSE(QuestIn(2, talked)->CompletionProgressAffectedBy(*talk));
    EXPECT_TRUE(QuestIn(2)->CompletionProgressAffectedBy(*talk));
    EXPECT_FALSE(QuestIn(4, talked)->CompletionProgressAffectedBy(*talk));
}

TEST_F(QuestModel, AStateForAQuestWithoutCompletionModelOrGoneFromTheBookKeepsWhatItHas) {
    LoadQuests(R"([{"questContentID": "bare"}])");
    auto bare = Quest::Create(Codex::QuestBook().Lookup("bare"));
    const auto progress = State(
        "bare", 2, R"("completionCriteriaProgress":{"__serializedType":"CountQuestProgressData","count":3})");
    // The count has no completion model to go to and is dropped, but the phase from the same state
    // must still be applied.
    bare->SetState(JsonUtilFacade::ReadFromJson<QuestStateData>(progress));
    EXPECT_EQ(bare->Phase, QuestProgressionPhase::Started);
    EXPECT_TRUE(bare->GetCurrentPhaseProgressions().empty());

    LoadQuests(NPC_QUEST);
    auto gone = QuestIn(2);
    // The quest was created while its record existed. A later state must move it to phase 3 with
    // the criteria it already holds, hence "brom" as the active NPC.
    LoadQuests("[]");
    gone->SetState(JsonUtilFacade::ReadFromJson<QuestStateData>(State("wolves", 3)));
    EXPECT_EQ(gone->ActiveNPC(), "brom");
}

TEST_F(QuestModel, ComparersOrderWholeValuesEvenWhereA32BitDifferenceWouldWrap) {
    const auto quest = [](std::int64_t power, std::int64_t ticks) {
        auto made = std::make_shared<Quest>();
        made->PowerLevel = power;
        made->DateCreated = DateTime::FromTicks(ticks);
        return made;
    };
    // The low 32 bits of 1 << 32 are all zero, so its difference to 10, cut to 32 bits, would be
    // -10 and put the strongest quest below the weaker one. The -1 covers the sign.
    std::vector<std::shared_ptr<Quest>> quests{quest(10, 3), quest(30, 1), quest(20, 2),
                                               quest(std::int64_t{1} << 32, 4), quest(-1, 5)};
    const auto powers = [&] {
        std::vector<std::int64_t> order;
        for (const auto& q : quests) order.push_back(q->PowerLevel);
        return order;
    };
    // For power, Ascending puts the highest value first and Descending the lowest. For dates,
    // Ascending puts the oldest first, so the two comparers run in opposite directions.
    SortBy(quests, QuestSort::PowerLevel, QuestSortOrder::Ascending);
    EXPECT_EQ(powers(), (std::vector<std::int64_t>{std::int64_t{1} << 32, 30, 20, 10, -1}));
    SortBy(quests, QuestSort::PowerLevel, QuestSortOrder::Descending);
    EXPECT_EQ(powers(), (std::vector<std::int64_t>{-1, 10, 20, 30, std::int64_t{1} << 32}));
    SortBy(quests, QuestSort::Date, QuestSortOrder::Ascending);
    EXPECT_EQ(powers(), (std::vector<std::int64_t>{30, 20, 10, std::int64_t{1} << 32, -1}));
    // A sort order outside the enum must throw rather than fall back to one of the two directions.
    EXPECT_THROW(QuestPowerLevelComparer(static_cast<QuestSortOrder>(7)).Compare(*quests[0], *quests[1]),
                 std::logic_error);
}

}  // namespace
}  // namespace corvel::testing

/*
 * Opens the quest log on quests made by each test and checks what it shows: the empty state, the
 * chosen quest, the sorting and a refused finish. A test first describes its quests with Content,
 * which only collects them, and then calls Open with the matching server states. Open puts the
 * collected book and the states in place before it builds the window, and the asset it keeps is
 * what the tests ask for the current quest.
 */
#include <gtest/gtest.h>

#include "data/codex/Codex.h"
#include "data/quests/NPCRecords.h"
#include "data/quests/QuestRecords.h"
#include "engine/scene/Node.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/text/Text.h"
#include "quests/QuestController.h"
#include "screens/quests/QuestTracker.h"
#include "ui/PackageSupport.h"
#include "ui/assets/UIAssetRoot.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel::testing {
namespace {

/// The quest log's scene over a quest book of the test's making, with the server's states applied.
class QuestLog : public PackageTest {
protected:
    // The id doubles as the display name, so a test can check a label against the id. The goal is
    // 10 kills for each quest, which is the 10 in "3 / 10". The record goes into the book only
    // when Open is called.
    std::shared_ptr<QuestContentData> Content(const std::string& id, const std::string& npcID,
                                              std::int64_t powerLevel) {
        auto content = std::make_shared<QuestContentData>();
        content->questContentID = id;
        content->displayName = id;
        content->npcID = npcID;
        content->powerLevel = powerLevel;
        auto kills = std::make_shared<KillCompletionCriteriaData>();
        kills->count = 10;
        content->completionCriteria = kills;
        contents.insert_or_assign(id, content);
        return content;
    }

    // The count is the player's progress, kept apart from the goal in the quest's content; the log
    // joins the two by quest id.
    static QuestStateData State(const std::string& id, QuestProgressionPhase phase, std::int64_t count) {
        QuestStateData state;
        state.questID = id;
        state.phase = phase;
        auto progress = std::make_shared<CountQuestProgressData>();
        progress->count = count;
        state.completionCriteriaProgress = progress;
        return state;
    }

    // The order matters: the book comes first, then the server's states that refer to it by id,
    // and the window last, since it picks its first quest while being set up. Content added after
    // this call does not reach the window.
    engine::Node& Open(const std::vector<QuestStateData>& states) {
        Codex::QuestBook().SetContent(contents);
        QuestController::Current()->SetupQuestStorage(states);
        auto roots = engine::SceneLoader(app.Resources())
                         .LoadScene(*app.Resources().Locate("Scenes/QuestTracker", {".xml"}));
        for (auto& root : roots) app.ActiveScene().AddRoot(root);
        asset = std::make_shared<QuestTrackerAsset>();
        auto& window = UIAssetRoot<>::Setup(*roots.front(), asset, false);
        // One frame lets the new window run before a test reads it.
        Frame();
        return window;
    }

    static std::string TextOf(engine::Node& window, std::string_view name) {
        return window.FindInSubtree(name)->GetComponent<engine::Text>()->GetText();
    }

    static bool Interactable(engine::Node& window, std::string_view name) {
        return window.FindInSubtree(name)
            ->GetComponent<StandardCorvelButtonSpawnerBehaviour>()
            ->Interactable();
    }

    QuestBook::Content contents;
    std::shared_ptr<QuestTrackerAsset> asset;
};

// A Looted quest no longer counts as in progress, so the log is empty although the book and the
// server both know a quest.
TEST_F(QuestLog, WithoutAQuestInProgressSaysSoAndOffersNoSortOrFilter) {
    Content("done", "warden_holt", 10);
    auto& window = Open({State("done", QuestProgressionPhase::Looted, 10)});
    EXPECT_FALSE(window.FindInSubtree("Details")->ActiveSelf());
    EXPECT_TRUE(window.FindInSubtree("NoQuests")->ActiveSelf());
    EXPECT_FALSE(Interactable(window, "Sort"));
    EXPECT_FALSE(Interactable(window, "Filter"));
    EXPECT_FALSE(window.FindInSubtree("GoNow")->ActiveSelf()) << "Go Now leads nowhere without a quest";
    WaitUntilStill("the window");
    Snapshot("quest-log-empty");
}

// The NPC id is missing from the book on purpose. The quest must still open, with an empty name
// and a hidden headshot in place of the NPC's details.
TEST_F(QuestLog, ShowsTheFirstQuestWithItsCountAndNoNameOrPictureForAnNPCTheBookLacks) {
    Content("hunt", "nobody_known", 30);
    Content("later", "warden_holt", 20);
    auto& window = Open({State("hunt", QuestProgressionPhase::Started, 3),
                         State("later", QuestProgressionPhase::Completed, 10)});
    ASSERT_TRUE(window.FindInSubtree("Details")->ActiveSelf());
    EXPECT_EQ(asset->CurrentQuestContentData->questContentID, "hunt");
    EXPECT_EQ(TextOf(window, "QuestName"), "hunt");
    EXPECT_EQ(TextOf(window, "NPCName"), "");
    EXPECT_FALSE(window.FindInSubtree("Headshot")->ActiveSelf());
    EXPECT_EQ(TextOf(window, "Progress"), "Progress: 3 / 10");
    EXPECT_EQ(window.FindInSubtree("Details")->Find("PowerLevel")->GetComponent<engine::Text>()->GetText(),
              "Quest PL: 30");
    EXPECT_FALSE(window.FindInSubtree("ScrollRewards")->ActiveSelf()) << "no rewards, nothing to scroll";
}

// A Completed quest is still listed next to the Started ones. By the expected lists, Descending
// puts the lowest power level first, 10, 20, 30, and Ascending the highest.
TEST_F(QuestLog, SortsLowestPowerLevelFirstAndChoosesTheFirstAgain) {
    Content("high", "warden_holt", 30);
    Content("low", "warden_holt", 10);
    Content("middle", "warden_holt", 20);
    auto& window = Open({State("high", QuestProgressionPhase::Started, 0),
                         State("low", QuestProgressionPhase::Started, 0),
                         State("middle", QuestProgressionPhase::Completed, 0)});
    EXPECT_EQ(asset->CurrentQuestContentData->questContentID, "high") << "the book's order at first";
    const auto ids = [](const std::vector<std::shared_ptr<Quest>>& quests) {
        std::vector<std::string> read;
        for (const auto& quest : quests) read.push_back(quest->QuestID);
        return read;
    };
    EXPECT_EQ(ids(asset->Sort(QuestSort::PowerLevel, QuestSortOrder::Ascending)),
              (std::vector<std::string>{"high", "middle", "low"}));
    EXPECT_EQ(ids(asset->Sort(QuestSort::PowerLevel, QuestSortOrder::Descending)),
              (std::vector<std::string>{"low", "middle", "high"}));

    // Index 1 is the "PowerLevel Descending" option. Choosing it must also select the new first
    // quest, so the current quest moves from "high" to "low" and the details follow.
    window.FindInSubtree("SortDropdown")->GetComponent<engine::Dropdown>()->SetValue(1);
    EXPECT_EQ(asset->CurrentQuestContentData->questContentID, "low");
    EXPECT_EQ(TextOf(window, "QuestName"), "low");
    EXPECT_EQ(window.FindInSubtree("Sort")->GetComponent<StandardCorvelButtonSpawnerBehaviour>()->Text(),
              "Sort: PowerLevel Descending");
}

// The quest has reached its goal, so the button reads "Complete", but pressing it only brings up a
// message.
TEST_F(QuestLog, CompleteOnAQuestNotTurnedInAtAnNPCSaysItCannotBeFinished) {
    Content("collected", "warden_holt", 10);
    auto& window = Open({State("collected", QuestProgressionPhase::Completed, 10)});
    EXPECT_EQ(window.FindInSubtree("GoNow")->GetComponent<StandardCorvelButtonSpawnerBehaviour>()->Text(),
              "Complete");
    asset->OnClickFinish();
    WaitUntilStill("what the press brings");
    bool told = false;
    // The message box is not part of the window's own nodes that the other tests search, so the
    // whole application is searched, active nodes only. Once the text is found, told stays true
    // whatever is visited afterwards.
    app.VisitAllNodes(engine::Search::ActiveOnly, [&](const engine::Node& node) {
        const auto* text = node.GetComponent<engine::Text>();
        told = told || (text && text->GetText() == "Unable to finish quest!");
        return !told;
    });
    EXPECT_TRUE(told) << "no box said the quest cannot be finished";
}

}  // namespace
}  // namespace corvel::testing

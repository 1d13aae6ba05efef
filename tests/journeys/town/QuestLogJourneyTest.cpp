#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/root/Corvel2.h"
#include "client/tracking/TrackingController.h"
#include "data/character/Character.h"
#include "data/inventory/Inventory.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/text/Text.h"
#include "journeys/RoadSteps.h"
#include "journeys/battle/BattlePlay.h"
#include "quests/Quest.h"
#include "quests/QuestController.h"
#include "quests/QuestStorage.h"
#include "screens/quests/QuestTracker.h"
#include "screens/world/town/Town.h"
#include "support/GameLaunch.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel::testing {
namespace {

using namespace road;

std::string TextAt(GameDriver& driver, std::string_view path) {
    const auto* node = driver.WaitFor(path);
    const auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : std::string();
}

/// Pictures the screen at 4:3, 20:9 and 16:9, and leaves it at 16:9.
void SnapshotAtEachShape(GameDriver& driver, const std::string& name) {
    for (const glm::ivec2 screen : {glm::ivec2{960, 720}, glm::ivec2{1600, 720}, glm::ivec2{1280, 720}}) {
        driver.SetScreen(screen);
        const auto problems = driver.Snapshot(name);
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
}

QuestProgressionPhase PhaseOf(std::string_view questID) {
    const auto quest = QuestController::Current()->questStorage().ByID(std::string(questID));
    return quest ? quest->Phase : QuestProgressionPhase::Locked;
}

/// The names on the log's tiles, top to bottom.
std::vector<std::string> QuestsListed(GameDriver& driver) {
    std::vector<std::string> names;
    auto* tiles = driver.Find("QuestTracker/Frame/Quests/Tiles");
    if (!tiles) return names;
    for (std::size_t i = 0; i < tiles->ChildCount(); ++i) {
        const auto& tile = *tiles->Child(i);
        if (!tile.ActiveSelf()) continue;
        if (const auto* name = tile.FindInSubtree("Name"))
            names.push_back(name->GetComponent<engine::Text>()->GetText());
    }
    return names;
}

engine::Node* TileOf(GameDriver& driver, std::string_view questName) {
    auto* tiles = driver.Find("QuestTracker/Frame/Quests/Tiles");
    for (std::size_t i = 0; tiles && i < tiles->ChildCount(); ++i) {
        auto* tile = tiles->Child(i);
        if (!tile->ActiveSelf()) continue;
        if (const auto* name = tile->FindInSubtree("Name");
            name && name->GetComponent<engine::Text>()->GetText() == questName)
            return tile;
    }
    return nullptr;
}

/// Whether the node is drawn wholly inside the other, as a row inside its list.
bool Within(GameDriver& driver, const engine::Node& node, const engine::Node& area) {
    const auto inner = node.Rect()->GetWorldCorners();
    const auto outer = area.Rect()->GetWorldCorners();
    return inner.Min().y >= outer.Min().y - 0.5f && inner.Max().y <= outer.Max().y + 0.5f;
}

/// Presses the quest's tile in the log's list.
void ClickTile(GameDriver& driver, std::string_view questName) {
    auto* tile = TileOf(driver, questName);
    ASSERT_NE(tile, nullptr) << questName << " is not listed";
    // The list shows three tiles whole; one further down is scrolled to first.
    const auto* list = driver.Find("QuestTracker/Frame/Quests");
    for (int turns = 0; turns < 10 && !Within(driver, *tile, *list); ++turns) {
        driver.Scroll("QuestTracker/Frame/Quests", -1);
        driver.WaitUntilStill("the list to come to rest");
    }
    ASSERT_TRUE(Within(driver, *tile, *list)) << questName << " cannot be scrolled to";
    driver.ClickAt(driver.ScreenPointOf(*tile));
    driver.WaitUntilIdle("the quest's details");
}

/// The entry of the open dropdown list that reads the text.
engine::Node* DropdownChoice(GameDriver& driver, std::string_view text) {
    engine::Node* found = nullptr;
    driver.App().VisitAllNodes(engine::Search::ActiveOnly, [&](const engine::Node& node) {
        const auto* label = node.GetComponent<engine::DropdownItem>();
        if (!label || !label->ItemText() || label->ItemText()->GetText() != text) return true;
        found = const_cast<engine::Node*>(&node);
        return false;
    });
    EXPECT_NE(found, nullptr) << "no choice reads " << text;
    return found;
}

/// The levels told to analytics as gained, in the order told.
std::vector<std::int64_t> LevelsReported() {
    std::vector<std::int64_t> levels;
    for (const auto& [name, properties] : AnalyticsClients::Current().events) {
        if (name != "level_up") continue;
        for (const auto& [key, value] : properties)
            if (key == "new_rank") levels.push_back(std::get<std::int64_t>(value));
    }
    return levels;
}

/// Go Now on the chosen quest, through its instance's window onto the run's map.
SoloInstanceUIAssetRoot* GoNowIntoTheRun(GameDriver& driver) {
    driver.Click("QuestTracker/Frame/GoNow");
    if (!driver.WaitFor("PreInstanceSelect/Frame/Enter", GameDriver::LONG_WAIT)) return nullptr;
    WaitUntilSettled(driver, "the pre-instance window");
    EXPECT_EQ(driver.Find("QuestTracker/Frame"), nullptr) << "the log stayed open";
    driver.Click("PreInstanceSelect/Frame/Enter");
    auto* run = WaitForInstanceMap(driver);
    if (run) EXPECT_EQ(run->Instance()->ContentID(), "wolfden");
    return run;
}

/// Accepts the reward window that is up and waits for it to go.
void AcceptTheLoot(GameDriver& driver) {
    driver.Click("QuestLoot/Frame/Accept");
    driver.WaitUntil([&] { return driver.Find("QuestLoot/Frame") == nullptr; }, "the reward window to close");
    WaitUntilSettled(driver, "the reward window's way out");
}

/// What the standard button placed at the path reads.
std::string ButtonText(GameDriver& driver, std::string_view path) {
    const auto* node = driver.WaitFor(path);
    const auto* button = node ? node->GetComponent<StandardCorvelButtonSpawnerBehaviour>() : nullptr;
    return button ? button->Text().value_or("") : std::string();
}

TEST(TownQuestLogJourney, TheLogListsSortsAndLeadsToItsQuestsWhoseRewardsAreTakenWhenTurnedIn) {
    GameDriver driver(GameLaunch(nullptr, DailyRewards::On));
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    // The day's reward meets the player on arrival; what it gave is shown, and put away.
    ASSERT_NE(driver.WaitFor("DailyLogin/Frame/Continue", GameDriver::LONG_WAIT), nullptr)
        << "no reward on arrival";
    WaitUntilSettled(driver, "the day's reward");
    driver.Click("DailyLogin/Frame/Continue");
    ASSERT_NE(driver.WaitFor("ItemsReceived/Frame/Continue", GameDriver::LONG_WAIT), nullptr);
    while (driver.Find("ItemsReceived/Frame/Continue")) {
        WaitUntilSettled(driver, "what the day gave");
        driver.Click("ItemsReceived/Frame/Continue");
        driver.WaitUntilIdle("whatever comes after it");
    }

    // The log opens from the nav bar; opening it is what "Read the Log" asked, so its reward comes over it.
    driver.Click("Strip/Quests");
    ASSERT_NE(driver.WaitFor("QuestTracker/Frame/CloseButton", GameDriver::LONG_WAIT), nullptr);
    ASSERT_NE(driver.WaitFor("QuestLoot/Frame/Accept", GameDriver::LONG_WAIT), nullptr)
        << "the page's quest brought no reward";
    WaitUntilSettled(driver, "the reward window");
    SnapshotAtEachShape(driver, "quest-loot");
    const auto points = Corvel2::Instance().inventory().GetCurrency("sp");
    AcceptTheLoot(driver);
    EXPECT_TRUE(driver.WaitUntil([&] { return PhaseOf("read_the_log") == QuestProgressionPhase::Looted; },
                                 "the page's quest to be looted"));
    EXPECT_EQ(Corvel2::Instance().inventory().GetCurrency("sp"), points + 2);

    // The log lists the quests in progress, the first chosen.
    const auto listed = QuestsListed(driver);
    EXPECT_EQ(listed, (std::vector<std::string>{"A Full Purse", "Read the Log", "First Blood",
                                                "Pelts for the Winter"}));
    EXPECT_EQ(TextAt(driver, "Details/QuestName"), "A Full Purse");

    // A quest of six rewards scrolls its strip with the button beside it.
    ClickTile(driver, "Pelts for the Winter");
    driver.WaitUntilIdle("the quest's details");
    EXPECT_EQ(TextAt(driver, "Details/QuestName"), "Pelts for the Winter");
    EXPECT_EQ(TextAt(driver, "Details/NPCName"), "Warden Holt");
    EXPECT_EQ(TextAt(driver, "Details/Location"), "Location: Wolfden");
    EXPECT_EQ(TextAt(driver, "Details/PowerLevel"), "Quest PL: 80");
    EXPECT_EQ(TextAt(driver, "Details/Progress"), "");
    EXPECT_EQ(ButtonText(driver, "QuestTracker/Frame/GoNow"), "Go Now");
    SnapshotAtEachShape(driver, "quest-log");
    auto* rewards = driver.WaitFor("Details/Rewards");
    ASSERT_NE(rewards, nullptr);
    auto* strip = rewards->GetComponent<engine::ScrollRect>();
    driver.Click("Details/ScrollRewards");
    EXPECT_TRUE(
        driver.WaitUntil([&] { return std::abs(strip->HorizontalNormalizedPosition() - 0.5f) < 0.002f; },
                         "the strip to move on by a tile"));
    SnapshotAtEachShape(driver, "quest-log-scrolled");

    // Sorted lowest power level first, the first quest is chosen again.
    driver.Click("QuestTracker/Frame/Sort");
    ASSERT_NE(driver.WaitFor("Dropdown List"), nullptr);
    driver.WaitUntilIdle("the list to open");
    SnapshotAtEachShape(driver, "quest-log-sort");
    driver.ClickAt(driver.ScreenPointOf(*DropdownChoice(driver, "PowerLevel Descending")));
    driver.WaitUntilIdle("the quests in their new order");
    EXPECT_EQ(QuestsListed(driver), (std::vector<std::string>{"Read the Log", "A Full Purse", "First Blood",
                                                              "Pelts for the Winter"}));
    EXPECT_EQ(TextAt(driver, "Details/QuestName"), "Read the Log");
    EXPECT_EQ(ButtonText(driver, "QuestTracker/Frame/Sort"), "Sort: PowerLevel Descending");

    // Go Now follows the quest's link to its instance.
    ClickTile(driver, "Pelts for the Winter");
    auto* run = GoNowIntoTheRun(driver);
    ASSERT_NE(run, nullptr);

    // The first fight wins First Blood, which waits to be turned in, and counts one kill of the pelts.
    driver.Click("Nodes/Node_fight_1");
    auto* scene = WaitForTheBattleScene(driver);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(FightByDrags(driver, *scene));
    ASSERT_NE(WaitForInstanceMap(driver), nullptr);
    ASSERT_TRUE(driver.WaitUntil([] { return PhaseOf("first_blood") == QuestProgressionPhase::Completed; },
                                 "the first quest to be completed"));
    QuitTheRun(driver);

    driver.Click("Strip/Quests");
    ASSERT_NE(driver.WaitFor("QuestTracker/Frame/CloseButton", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the quest log");
    ClickTile(driver, "Pelts for the Winter");
    EXPECT_EQ(TextAt(driver, "Details/Progress"), "Progress: 1 / 2");
    EXPECT_EQ(ButtonText(driver, "QuestTracker/Frame/GoNow"), "Go Now");
    ClickTile(driver, "First Blood");
    EXPECT_EQ(ButtonText(driver, "QuestTracker/Frame/GoNow"), "Complete");
    SnapshotAtEachShape(driver, "quest-log-complete");

    // Complete turns it in: its reward window comes, and what it gives lands in the bar.
    const auto gold = GoldShown(driver);
    driver.Click("QuestTracker/Frame/GoNow");
    ASSERT_NE(driver.WaitFor("QuestLoot/Frame/Accept", GameDriver::LONG_WAIT), nullptr)
        << "the turned-in quest gave no reward";
    WaitUntilSettled(driver, "the reward window");
    EXPECT_EQ(driver.Find("QuestTracker/Frame"), nullptr) << "the log stayed open";
    AcceptTheLoot(driver);
    EXPECT_TRUE(
        driver.WaitUntil([&] { return GoldShown(driver) == gold + 100; }, "the reward's gold in the bar"));
    EXPECT_EQ(PhaseOf("first_blood"), QuestProgressionPhase::Looted);

    // Back in for the second pelt: the run's end brings two levels, and the window that says so.
    driver.Click("Strip/Quests");
    ASSERT_NE(driver.WaitFor("QuestTracker/Frame/CloseButton", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the quest log");
    ClickTile(driver, "Pelts for the Winter");
    run = GoNowIntoTheRun(driver);
    ASSERT_NE(run, nullptr);
    for (const char* node : {"fight_1", "cache", "boss"}) {
        driver.Click(std::string("Nodes/Node_") + node);
        if (std::string_view(node) == "cache") {
            WaitForTheWalk(driver, *run);
            continue;
        }
        scene = WaitForTheBattleScene(driver);
        ASSERT_NE(scene, nullptr) << node;
        ASSERT_TRUE(FightByDrags(driver, *scene)) << node;
        if (std::string_view(node) == "fight_1") run = WaitForInstanceMap(driver);
    }
    EXPECT_TRUE(driver.WaitUntil(
        [] { return PhaseOf("pelts_for_the_winter") == QuestProgressionPhase::Completed; }, "the pelts"));
    const int level = Corvel2::Instance().character().Level();
    ASSERT_NE(driver.WaitFor("BattleVictory/Frame/Continue", GameDriver::LONG_WAIT), nullptr);
    driver.WaitUntilIdle("the victory's rows and pictures");
    driver.Click("BattleVictory/Frame/Continue");
    ASSERT_NE(driver.WaitFor("LevelUp/Frame/Continue", GameDriver::LONG_WAIT), nullptr)
        << "no level-up window";
    WaitUntilSettled(driver, "the level-up window");
    EXPECT_EQ(Corvel2::Instance().character().Level(), level + 2);
    EXPECT_EQ(LevelsReported(), (std::vector<std::int64_t>{level + 1, level + 2})) << "lowest first";
    SnapshotAtEachShape(driver, "level-up");
    driver.Click("LevelUp/Frame/Continue");
    driver.WaitUntil([&] { return driver.Find("LevelUp/Frame") == nullptr; }, "the level-up window to close");
}

}  // namespace
}  // namespace corvel::testing

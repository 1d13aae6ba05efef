// A quest's whole road through the town's windows, in legs that each begin where the one before ends: the
// day's reward on arrival, Warden Holt's window and his greeting, his quest accepted through its start
// dialogue, the quest log with its rewards and Go Now into the den; the den's fights, whose wolves count
// towards the quest and whose end brings levels; and back in town the quest turned in at the warden, the
// territory that it opens announced, his thanks and its rewards, whose gold lands in the bar.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "client/root/Corvel2.h"
#include "data/character/Character.h"
#include "data/codex/Codex.h"
#include "data/quests/QuestRecords.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "journeys/RoadSteps.h"
#include "journeys/battle/BattlePlay.h"
#include "journeys/town/TownSteps.h"
#include "quests/Quest.h"
#include "quests/QuestController.h"
#include "quests/QuestStorage.h"
#include "screens/items/ItemsReceivedWindow.h"
#include "screens/world/npcs/DialogueWindow.h"
#include "screens/world/npcs/NPCWindow.h"
#include "screens/world/town/Town.h"
#include "screens/world/town/TownButton.h"
#include "support/Reading.h"
#include "ui/toasts/ToastController.h"
#include "ui/toasts/ToastData.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel::testing {
namespace {

using namespace road;
using town::OpenDialogue;
using town::TitleOf;

constexpr const char* WOLVES = "the_wolfden";

/// What the standard button placed at the path reads.
std::string ButtonText(GameDriver& driver, std::string_view path) {
    const auto* node = driver.WaitFor(path);
    const auto* button = node ? node->GetComponent<StandardCorvelButtonSpawnerBehaviour>() : nullptr;
    return button ? button->Text().value_or("") : std::string();
}

/// The screen at 4:3, 16:9 and a tall 20:9, left at 16:9.
void LookAtEveryShape(GameDriver& driver, const std::string& name) {
    for (const glm::ivec2 screen : {glm::ivec2{960, 720}, glm::ivec2{2400, 1080}, glm::ivec2{1280, 720}}) {
        driver.SetScreen(screen);
        EXPECT_EQ(driver.Snapshot(name), std::vector<std::string>{}) << name;
    }
}

QuestProgressionPhase PhaseOf(std::string_view questID) {
    const auto quest = QuestController::Current()->questStorage().ByID(std::string(questID));
    return quest ? quest->Phase : QuestProgressionPhase::Locked;
}

/// The day's reward greets the player on arrival: Continue, then each items received window on top.
void CollectTheDaysReward(GameDriver& driver) {
    ASSERT_NE(driver.WaitFor("DailyLogin/Frame/Continue", GameDriver::LONG_WAIT), nullptr)
        << "the day's reward on arrival";
    WaitUntilSettled(driver, "the day's reward");
    EXPECT_EQ(TitleOf(driver, "DailyLogin"), "Daily Login: 1");
    driver.Click("DailyLogin/Frame/Continue");
    ASSERT_NE(driver.WaitFor("ItemsReceived/Frame/Continue", GameDriver::LONG_WAIT), nullptr)
        << "the day's items";
    for (int window = 0; window < 4 && driver.Find("ItemsReceived/Frame/Continue"); ++window) {
        const auto before = driver.App().FindObjectsOfType<ItemsReceivedWindow>().size();
        driver.WaitUntilIdle("the rows and their pictures");
        // Continue stands where the press before it stood, which closed a window: the game drops a
        // second press there that comes as quickly as a double click's, so the player's pause comes first.
        driver.PassTime(0.5);
        driver.Click("ItemsReceived/Frame/Continue");
        driver.WaitUntil(
            [&] { return driver.App().FindObjectsOfType<ItemsReceivedWindow>().size() < before; },
            "the items received to close");
    }
    EXPECT_EQ(driver.Find("ItemsReceived/Frame"), nullptr);
    EXPECT_EQ(driver.Find("DailyLogin/Frame"), nullptr);
    WaitUntilSettled(driver, "the town");
}

/// Taps the town's button of the NPC and waits for his window.
NPCWindow* VisitNPC(GameDriver& driver, std::string_view displayName) {
    engine::Node* place = nullptr;
    const auto shown = [&] {
        for (auto* button : driver.App().FindObjectsOfType<TownButton>())
            if (button->Data() && button->Data()->displayName == displayName &&
                button->Owner().ActiveInHierarchy())
                place = &button->Owner();
        return place != nullptr;
    };
    if (!driver.WaitUntil(shown, "the town to show " + std::string(displayName))) return nullptr;
    driver.ClickAt(driver.ScreenPointOf(*place));
    if (!driver.WaitFor("NPCWindow/Frame/CloseButton", GameDriver::LONG_WAIT)) return nullptr;
    return driver.App().FindObjectOfType<NPCWindow>();
}

/// Presses the dialogue's answer that reads the text and waits for the dialogue to close.
void AnswerAndLeave(GameDriver& driver, DialogueWindow& dialogue, std::string_view text) {
    engine::Node* answer = nullptr;
    for (const auto& button : dialogue.Buttons())
        if (button && TextOf(button->Owner().FindInSubtree("Label")) == text)
            answer = button->Owner().FindInSubtree("Label");
    ASSERT_NE(answer, nullptr) << "no answer \"" << text << "\"";
    driver.ClickAt(driver.ScreenPointOf(*answer));
    driver.WaitUntil([&] { return driver.App().FindObjectOfType<DialogueWindow>() == nullptr; },
                     "the dialogue to close", GameDriver::LONG_WAIT);
    WaitUntilSettled(driver, "the dialogue's way out");
}

engine::Node* ShownButton(NPCWindow& window, const std::string& questID, std::string_view name) {
    const auto found = window.QuestTiles().find(questID);
    if (found == window.QuestTiles().end() || !found->second) return nullptr;
    auto* button = found->second->Owner().FindInSubtree(name);
    return button && button->ActiveInHierarchy() ? button : nullptr;
}

/// The log's tile of the quest, among those shown.
engine::Node* LogTileOf(GameDriver& driver, std::string_view questName) {
    auto* tiles = driver.Find("QuestTracker/Frame/Quests/Tiles");
    for (std::size_t i = 0; tiles && i < tiles->ChildCount(); ++i) {
        auto* tile = tiles->Child(i);
        if (tile->ActiveSelf() && TextOf(tile->FindInSubtree("Name")) == questName) return tile;
    }
    return nullptr;
}

/// The reward tiles that the log's details show.
std::size_t RewardsShown(GameDriver& driver) {
    std::size_t shown = 0;
    const auto* tiles = driver.Find("Details/Rewards/Tiles");
    for (std::size_t i = 0; tiles && i < tiles->ChildCount(); ++i)
        if (tiles->Child(i)->ActiveSelf()) ++shown;
    return shown;
}

/// Wins the fight at the node and puts away what the win brings, top window first, counting the level-up
/// windows, until the scene named stands alone for two seconds: the run's map, or the territory after the
/// run's last fight.
bool WinTheFightAt(GameDriver& driver, std::string_view node, std::string_view backOn, int& levelUpsSeen) {
    driver.Click(std::string("Nodes/Node_") + std::string(node));
    auto* scene = WaitForTheBattleScene(driver);
    if (!scene || !FightByDrags(driver, *scene)) return false;
    // The level-up window stands over the run's own window, and both over the battle's.
    const char* const windows[] = {"LevelUp", "AllyVictory", "BattleVictory"};
    const auto windowUp = [&]() -> std::string {
        for (const char* window : windows)
            if (driver.Find(std::string(window) + "/Frame/Continue")) return window;
        return {};
    };
    const auto back = [&] { return CurrentSceneName() == backOn && !LoadingScreen::IsShowing(); };
    for (int step = 0; step < 12; ++step) {
        if (!driver.WaitUntil([&] { return !windowUp().empty() || back(); },
                              "the win's windows or the way back", GameDriver::LONG_WAIT))
            return false;
        if (const auto window = windowUp(); !window.empty()) {
            WaitUntilSettled(driver, window);
            // The levels that the win brings may have come over it meanwhile: the top one is pressed first.
            if (windowUp() != window) continue;
            if (window == "LevelUp" && levelUpsSeen++ == 0) LookAtEveryShape(driver, "level-up-on-the-road");
            const auto path = window + "/Frame/Continue";
            // One window's Continue stands where the last one's stood: a player's pause comes first, as
            // the game drops a press there that comes as quickly as a double click's second.
            driver.PassTime(0.5);
            driver.Click(path);
            // The levels that the win brings may come over the window just pressed, which then waits.
            driver.WaitUntil(
                [&] {
                    return driver.Find(path) == nullptr ||
                           (window != "LevelUp" && driver.Find("LevelUp/Frame/Continue") != nullptr);
                },
                path + " to close");
            continue;
        }
        driver.WaitUntilIdle("whatever else the win brings", GameDriver::LONG_WAIT);
        if (back() && windowUp().empty()) return true;
    }
    ADD_FAILURE() << "the windows after the fight at " << node << " kept coming";
    return false;
}

/// A launch without the day's reward, whose new player begins as the sample world's start of the name.
GameDriver::Options StartingAs(const char* start) {
    auto options = GameLaunch();
    options.standInStart = start;
    return options;
}

/// Opens the log from the nav bar and chooses the quest's tile.
void OpenTheLogAt(GameDriver& driver, std::string_view questName) {
    driver.Click("Strip/Quests");
    ASSERT_NE(driver.WaitFor("QuestTracker/Frame/CloseButton", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the quest log");
    auto* tile = LogTileOf(driver, questName);
    ASSERT_NE(tile, nullptr) << "the log does not list " << questName;
    driver.ClickAt(driver.ScreenPointOf(*tile));
    driver.WaitUntilIdle("the quest's details");
}

/// With a run under way, the log's Go Now leads from the town straight onto the run's map, where the party
/// stands on the node it reached.
SoloInstanceUIAssetRoot* GoNowBackIntoTheRun(GameDriver& driver, std::string_view standingOn) {
    if (!WaitForScreen<Town>(driver, "Town")) return nullptr;
    OpenTheLogAt(driver, "The Wolfden");
    if (::testing::Test::HasFatalFailure()) return nullptr;
    driver.Click("QuestTracker/Frame/GoNow");
    auto* run = WaitForInstanceMap(driver);
    if (!run) return nullptr;
    EXPECT_EQ(run->Instance()->ContentID(), "wolfden");
    EXPECT_EQ(run->Instance()->Run()->CurrentNodeID(), standingOn);
    return run;
}

TEST(TownQuestRoadJourney, TheWardensQuestIsTakenOnArrivalFoundInTheLogWithItsRewardsAndLedIntoTheDen) {
    GameDriver driver(GameLaunch(nullptr, DailyRewards::On));
    driver.SetScreen({1280, 720});
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    CollectTheDaysReward(driver);

    // The warden's window, with his greeting over it; the greeting answered, his quest accepted.
    auto* holt = VisitNPC(driver, "Warden Holt");
    ASSERT_NE(holt, nullptr);
    EXPECT_EQ(TitleOf(driver, "NPCWindow"), "Warden Holt Quests");
    auto* greeting = OpenDialogue(driver);
    ASSERT_NE(greeting, nullptr) << "no first-time dialogue";
    EXPECT_EQ(greeting->CurrentNPCID(), std::optional<std::string>("warden_holt"));
    AnswerAndLeave(driver, *greeting, "Thank you.");
    ASSERT_NE(ShownButton(*holt, WOLVES, "Accept"), nullptr);
    driver.ClickAt(driver.ScreenPointOf(*ShownButton(*holt, WOLVES, "Accept")));
    auto* start = OpenDialogue(driver);
    ASSERT_NE(start, nullptr) << "Accept opened no start dialogue";
    EXPECT_EQ(
        TextOf(driver.Find("Dialogue/Row/Text/Frame/Line")).rfind("Ash wolves have been taking sheep", 0),
        0u);
    AnswerAndLeave(driver, *start, "I will.");
    EXPECT_EQ(PhaseOf(WOLVES), QuestProgressionPhase::Started);
    ASSERT_NE(driver.App().FindObjectOfType<NPCWindow>(), nullptr) << "the warden's window closed";
    EXPECT_NE(ShownButton(*holt, WOLVES, "GoNow"), nullptr) << "the started quest's tile offers no Go Now";
    EXPECT_EQ(ShownButton(*holt, WOLVES, "Accept"), nullptr);
    driver.Click("NPCWindow/Frame/CloseButton");
    driver.WaitUntil([&] { return driver.App().FindObjectOfType<NPCWindow>() == nullptr; },
                     "the warden's window to close");

    // The log lists the quest with its rewards. Opening the log is itself a quest, whose reward comes first.
    driver.Click("Strip/Quests");
    ASSERT_NE(driver.WaitFor("QuestTracker/Frame/CloseButton", GameDriver::LONG_WAIT), nullptr);
    if (driver.WaitFor("QuestLoot/Frame/Accept")) {
        WaitUntilSettled(driver, "the log's own reward");
        driver.Click("QuestLoot/Frame/Accept");
        driver.WaitUntil([&] { return driver.Find("QuestLoot/Frame") == nullptr; }, "the log's reward to go");
    }
    WaitUntilSettled(driver, "the quest log");
    auto* tile = LogTileOf(driver, "The Wolfden");
    ASSERT_NE(tile, nullptr) << "the log does not list the accepted quest";
    driver.ClickAt(driver.ScreenPointOf(*tile));
    driver.WaitUntilIdle("the quest's details");
    EXPECT_EQ(TextOf(driver, "Details/QuestName"), "The Wolfden");
    EXPECT_EQ(TextOf(driver, "Details/NPCName"), "Warden Holt");
    const auto wolves = Codex::QuestBook().Lookup(WOLVES);
    ASSERT_NE(wolves, nullptr);
    EXPECT_EQ(RewardsShown(driver), wolves->rewards.size());
    LookAtEveryShape(driver, "log-with-the-wardens-quest");

    // Go Now into the den, whose first fight is won on the way to the six wolves asked for.
    driver.Click("QuestTracker/Frame/GoNow");
    ASSERT_NE(driver.WaitFor("PreInstanceSelect/Frame/Enter", GameDriver::LONG_WAIT), nullptr)
        << "Go Now went nowhere";
    WaitUntilSettled(driver, "the pre-instance window");
    driver.Click("PreInstanceSelect/Frame/Enter");
    auto* run = WaitForInstanceMap(driver);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->Instance()->ContentID(), "wolfden");
    int levelUpsSeen = 0;
    ASSERT_TRUE(WinTheFightAt(driver, "fight_1", "SoloInstance", levelUpsSeen));
    ASSERT_NE(WaitForInstanceMap(driver), nullptr);
}

TEST(TownQuestRoadJourney, TheDensAmbushIsWonOnTheWayToTheWolvesAskedFor) {
    // The quest taken and the den's first fight won, its wolf counted.
    GameDriver driver(StartingAs("wolves-one-down"));
    driver.SetScreen({1280, 720});
    auto* run = GoNowBackIntoTheRun(driver, "fight_1");
    ASSERT_NE(run, nullptr);
    int levelUpsSeen = 0;
    ASSERT_TRUE(WinTheFightAt(driver, "ambush", "SoloInstance", levelUpsSeen));
    ASSERT_NE(run = WaitForInstanceMap(driver), nullptr);
    EXPECT_TRUE(run->Instance()->Run()->HasCompletedNode("ambush"));
    EXPECT_EQ(PhaseOf(WOLVES), QuestProgressionPhase::Started) << "four wolves of the six asked for";
}

TEST(TownQuestRoadJourney, TheDensLastFightCountsTheQuestDoneAndItsEndBringsALevel) {
    // Four wolves of the six counted, the party standing where it won the ambush.
    GameDriver driver(StartingAs("wolves-four-down"));
    driver.SetScreen({1280, 720});
    ASSERT_NE(GoNowBackIntoTheRun(driver, "ambush"), nullptr);
    int levelUpsSeen = 0;
    const int levelBefore = Corvel2::Instance().character().Level();

    // The den's last fight holds the last wolves; the run ends on the territory, its levels shown on the way.
    ASSERT_TRUE(WinTheFightAt(driver, "boss", "Territory", levelUpsSeen));
    const int levelAfter = Corvel2::Instance().character().Level();
    EXPECT_GT(levelAfter, levelBefore) << "the den brought no level";
    EXPECT_GE(levelUpsSeen, 1) << "levels " << levelBefore << " to " << levelAfter << " came with no window";
    EXPECT_TRUE(driver.WaitUntil([] { return PhaseOf(WOLVES) == QuestProgressionPhase::Completed; },
                                 "the wolves to be counted"));
    driver.Click("Territory/Node_burdens_rest");
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
}

TEST(TownQuestRoadJourney, TheQuestDoneIsTurnedInFromTheLogForTheWardensThanksAndItsRewards) {
    // The six wolves counted and the den's levels gained.
    GameDriver driver(StartingAs("wolves-counted"));
    driver.SetScreen({1280, 720});
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);

    // Back in town the log shows the quest done, and Complete turns it in at the warden.
    OpenTheLogAt(driver, "The Wolfden");
    if (HasFatalFailure()) return;
    EXPECT_EQ(TextOf(driver, "Details/Progress"), "Progress: 6 / 6");
    EXPECT_EQ(ButtonText(driver, "QuestTracker/Frame/GoNow"), "Complete");
    const auto gold = GoldShown(driver);
    driver.Click("QuestTracker/Frame/GoNow");

    // The quest's end opens Greywater, whose node on the province map asks for it: a toast says so, below
    // the bar, clear of its buttons.
    ASSERT_TRUE(driver.WaitUntil(
        [] {
            const auto* toasts = ToastController::Instance();
            return toasts && dynamic_cast<const UnlockTerritoryToastData*>(toasts->Current().get());
        },
        "the toast of the territory that the quest opened"));
    const auto unlocked = ToastController::Instance()->Current();
    EXPECT_EQ(unlocked->TitleText, UnlockTerritoryToastData::TITLE);
    EXPECT_EQ(unlocked->FlavorText.value_or(""), "Greywater in Hearthmoor!");
    driver.WaitUntilAtRest("ToastLane/Toast");
    const auto toast = ToastController::Instance()->CurrentPanel()->Owner().Rect()->GetWorldCorners();
    const auto bar = driver.Find("CurrencyBar")->Rect()->GetWorldCorners();
    EXPECT_LE(toast.Max().y, bar.Min().y) << "the toast covers the bar";

    // The warden's thanks, and the quest's rewards over them, taken with Accept.
    auto* thanks = OpenDialogue(driver);
    ASSERT_NE(thanks, nullptr) << "Complete opened no turn-in dialogue";
    EXPECT_EQ(driver.Find("QuestTracker/Frame"), nullptr) << "the log stayed open";
    EXPECT_EQ(thanks->CurrentNPCID(), std::optional<std::string>("warden_holt"));
    EXPECT_EQ(TextOf(driver.Find("Dialogue/Row/Text/Frame/Line")),
              "The flocks are safe. Take this, with my thanks.");
    ASSERT_NE(driver.WaitFor("QuestLoot/Frame/Accept", GameDriver::LONG_WAIT), nullptr)
        << "the turned-in quest gave no reward";
    WaitUntilSettled(driver, "the quest's rewards");
    LookAtEveryShape(driver, "wardens-rewards-over-his-thanks");
    driver.Click("QuestLoot/Frame/Accept");
    driver.WaitUntil([&] { return driver.Find("QuestLoot/Frame") == nullptr; }, "the rewards to go");
    EXPECT_TRUE(
        driver.WaitUntil([&] { return GoldShown(driver) == gold + 250; }, "the reward's gold in the bar"));
    EXPECT_TRUE(driver.WaitUntil([] { return PhaseOf(WOLVES) == QuestProgressionPhase::Looted; },
                                 "the quest looted"));
    // The reward's experience may bring a level, whose window comes over the thanks.
    driver.WaitUntilIdle("whatever the reward brings", GameDriver::LONG_WAIT);
    if (driver.Find("LevelUp/Frame/Continue")) {
        WaitUntilSettled(driver, "the reward's level");
        LookAtEveryShape(driver, "level-up-over-the-wardens-thanks");
        driver.PassTime(0.5);
        driver.Click("LevelUp/Frame/Continue");
        driver.WaitUntil([&] { return driver.Find("LevelUp/Frame") == nullptr; },
                         "the level-up window to close");
    }
    WaitUntilSettled(driver, "the warden's thanks");
    LookAtEveryShape(driver, "wardens-thanks");
    AnswerAndLeave(driver, *thanks, "Happy to help.");
}

}  // namespace
}  // namespace corvel::testing

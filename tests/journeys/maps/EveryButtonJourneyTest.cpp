// Every button of the town, the nav bar, the currency bar and the maps answers a press that a player can
// see: its window or its place.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "journeys/RoadSteps.h"
#include "screens/world/maps/Province.h"
#include "screens/world/maps/Territory.h"
#include "screens/world/maps/World.h"
#include "screens/world/town/Town.h"
#include "screens/world/town/TownButton.h"
#include "support/Reading.h"
#include "ui/assets/GameScene.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel::testing {
namespace {

using road::ClickBack;
using road::WaitForScreen;

/// Closes the open window whose node is named by its close button.
void ExpectWindowCloses(GameDriver& driver, const std::string& window) {
    ASSERT_NE(driver.WaitFor(window + "/Frame/CloseButton", GameDriver::LONG_WAIT), nullptr)
        << window << " is not open";
    driver.WaitUntilIdle("the window's way in");
    driver.Click(window + "/Frame/CloseButton");
    driver.WaitUntil([&] { return driver.Find(window + "/Frame") == nullptr; }, window + " to close");
}

/// Presses the control and expects the window whose node is named, then closes it by its close button.
void ExpectWindow(GameDriver& driver, std::string_view control, const std::string& window) {
    SCOPED_TRACE(std::string(control));
    driver.Click(control);
    ExpectWindowCloses(driver, window);
}

void BackToTown(GameDriver& driver) {
    if (CurrentSceneName() != "Territory") ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);
    driver.Click("Territory/Node_burdens_rest");
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
}

TEST(EveryButtonJourney, EachButtonOfTheTownTheBarsAndTheMapsOpensItsWindowOrItsPlace) {
    const auto started = std::chrono::steady_clock::now();
    GameDriver driver(GameLaunch());
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);

    // The currency bar and the nav bar.
    ExpectWindow(driver, "Amounts/Gold", "CurrencyBarShopWindow");
    ExpectWindow(driver, "Amounts/Gems", "CurrencyBarShopWindow");
    ExpectWindow(driver, "Amounts/Honor", "PlayerConsumableWindow");
    ExpectWindow(driver, "Amounts/Stamina", "PlayerConsumableWindow");
    ExpectWindow(driver, "CurrencyBar/Settings", "SettingsWindow");
    ExpectWindow(driver, "CurrencyBar/Mail", "Mail");
    ExpectWindow(driver, "CurrencyBar/Portrait", "PlayerProfile");
    ExpectWindow(driver, "CurrencyBar/ChatBar", "AgreementWindow");
    ExpectWindow(driver, "Strip/Allies", "AllySelect");
    ExpectWindow(driver, "Strip/Formations", "Formation");
    ExpectWindow(driver, "Strip/Guild", "GuildList");
    ExpectWindow(driver, "Strip/Raids", "RaidList");
    ExpectWindow(driver, "Strip/Instances", "InstancesWindow");
    ExpectWindow(driver, "Strip/Summon", "InstancesWindow");
    // The quest log; opening it is what the page's quest asks, whose reward comes over it at once.
    driver.Click("Strip/Quests");
    ASSERT_NE(driver.WaitFor("QuestLoot/Frame/Accept", GameDriver::LONG_WAIT), nullptr)
        << "the log's quest gave no reward";
    driver.WaitUntilIdle("the reward's way in");
    driver.Click("QuestLoot/Frame/Accept");
    driver.WaitUntil([&] { return driver.Find("QuestLoot/Frame") == nullptr; }, "the reward window to close");
    driver.WaitUntil([] { return LoadingCoverGone(); }, "the loading screen to go", GameDriver::LONG_WAIT);
    driver.Click("QuestTracker/Frame/CloseButton");
    driver.WaitUntil([&] { return driver.Find("QuestTracker/Frame") == nullptr; }, "the log to close");

    // The nav bar folds away and out again, and Home keeps the player in the home town.
    for (int fold = 0; fold < 2; ++fold) {
        driver.Click("PlayerNavBar/Slide");
        driver.WaitUntilStill("the bar to slide");
    }
    ExpectWindow(driver, "Strip/Allies", "AllySelect");
    driver.Click("Strip/Home");
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);

    // The town's places: the NPC of the first quest greets the player over his window, the instance and
    // the way out.
    ASSERT_NE(TownPlace(driver, "Warden Holt"), nullptr) << "the first quest's NPC is not in town";
    driver.ClickAt(driver.ScreenPointOf(*TownPlace(driver, "Warden Holt")));
    ASSERT_NE(driver.WaitFor("Answers/AnswerTemplate", GameDriver::LONG_WAIT), nullptr)
        << "the NPC showed nothing";
    driver.WaitUntil([] { return LoadingCoverGone(); }, "the dialogue's pictures", GameDriver::LONG_WAIT);
    driver.Click("Answers/AnswerTemplate");
    driver.WaitUntil([&] { return driver.Find("Answers/AnswerTemplate") == nullptr; },
                     "the dialogue to close");
    ExpectWindowCloses(driver, "NPCWindow");
    ASSERT_NE(TownPlace(driver, "The Wolfden"), nullptr);
    driver.ClickAt(driver.ScreenPointOf(*TownPlace(driver, "The Wolfden")));
    ASSERT_NE(driver.WaitFor("PreInstanceSelect/Frame/CloseButton", GameDriver::LONG_WAIT), nullptr)
        << "the Wolfden's window";
    driver.WaitUntilIdle("the window's way in");
    driver.Click("PreInstanceSelect/Frame/CloseButton");
    driver.WaitUntil([&] { return driver.Find("PreInstanceSelect/Frame") == nullptr; },
                     "the window to close");
    ASSERT_NE(TownPlace(driver, "Shop"), nullptr);
    driver.ClickAt(driver.ScreenPointOf(*TownPlace(driver, "Shop")));
    ExpectWindowCloses(driver, "Shop");
    ASSERT_NE(TownPlace(driver, "Leave Town"), nullptr);
    driver.ClickAt(driver.ScreenPointOf(*TownPlace(driver, "Leave Town")));
    ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);

    // The territory: its instances open their windows, the group instance its lobby.
    driver.Click("Territory/Node_wolfden");
    ASSERT_NE(driver.WaitFor("PreInstanceSelect/Frame/CloseButton", GameDriver::LONG_WAIT), nullptr);
    driver.WaitUntilIdle("the window's way in");
    driver.Click("PreInstanceSelect/Frame/CloseButton");
    driver.WaitUntil([&] { return driver.Find("PreInstanceSelect/Frame") == nullptr; },
                     "the window to close");
    ExpectWindow(driver, "Territory/Node_barrow_of_kings", "GroupInstanceLobbyWindow");

    // The world: the raid's node enters the raid, whose Exit leads to its province, Hearthmoor.
    ClickBack(driver);
    ASSERT_NE(WaitForScreen<Province>(driver, "Province"), nullptr);
    ClickBack(driver);
    ASSERT_NE(WaitForScreen<World>(driver, "World"), nullptr);
    driver.Click("World/Node_old_ember_wakes");
    ASSERT_TRUE(driver.WaitUntil([] { return CurrentSceneName() == "RaidBattle" && LoadingCoverGone(); },
                                 "the raid", GameDriver::LONG_WAIT));
    driver.WaitUntilIdle("the raid");
    driver.Click("HUD/Exit");
    ASSERT_NE(WaitForScreen<Province>(driver, "Province"), nullptr);
    driver.Click("Province/Node_hollowfen");
    BackToTown(driver);

    const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    engine::Log::Info("Pressed every button of the town, the bars and the maps in {:.1f} s", took);
}

}  // namespace
}  // namespace corvel::testing

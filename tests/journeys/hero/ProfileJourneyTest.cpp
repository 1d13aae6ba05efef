/*
 * Plays the hero's profile through two launches of the game that share one scratch folder. The
 * first compares the profile with the character and inventory in memory, spends points on two
 * steps of health, with one refusal on the way, and visits the windows behind the info page's
 * buttons. The second starts from what was saved, checks that the health and the remaining points
 * are still there, and goes through the Equipment, Bag and Info tabs. The health before spending
 * and the points left over are carried from the first launch to the second, so the two parts can't
 * be reordered or run apart.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "assets/avatars/AvatarDisplay.h"
#include "assets/avatars/PlayerProfileDisplay.h"
#include "client/root/Corvel2.h"
#include "data/character/Character.h"
#include "data/formulas/StatPoint.h"
#include "data/inventory/Inventory.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/text/Text.h"
#include "journeys/RoadSteps.h"
#include "screens/world/town/Town.h"
#include "screens/world/town/TownButton.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/Reading.h"
#include "support/StandInServer.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel::testing {
namespace {

using namespace road;

// The tests below also use this path to tell which tab is open: while another page is shown,
// finding it is expected to give null.
constexpr const char* INFO = "PlayerProfile/Frame/Pages/InfoTab";
constexpr const char* SPEND = "StatPointDistributor/Frame";

// Two launches given the same folder share their saved state, which is what lets the second one
// find the points spent in the first.
GameDriver::Options Launch(const std::filesystem::path& folder) {
    auto options = GameLaunch();
    options.scratch = folder;
    return options;
}

/// The present screen at 4:3, 16:9 and a tall 20:9, back at 16:9 afterwards.
void LookAtEveryWidth(GameDriver& driver, const std::string& name) {
    // This function hides road::LookAtEveryWidth, which the using directive would otherwise bring
    // in, so calls in this file come here. The first pair is spelled out because the list's type
    // is deduced from it.
    for (const auto& [width, height] : {std::pair{960, 720}, {1280, 720}, {2400, 1080}}) {
        driver.SetScreen({width, height});
        driver.Snapshot(name);
    }
    // Later clicks and pictures count on this size, whatever the last one in the loop was.
    driver.SetScreen({1280, 720});
}

/// Opens the profile from the currency bar's portrait and waits until the hero's figure is dressed.
void OpenTheProfile(GameDriver& driver) {
    driver.Click("CurrencyBar/Portrait");
    ASSERT_NE(driver.WaitFor(std::string(INFO) + "/Facts/Level/LevelValue"), nullptr);
    // The display, its avatar and the avatar's readiness may each come later than the window's
    // texts, so all three are asked for again at each poll.
    ASSERT_TRUE(driver.WaitUntil(
        [&] {
            auto* display = driver.App().FindObjectOfType<PlayerProfileDisplay>();
            return display && display->Display() && display->Display()->Ready();
        },
        "the hero's figure"));
    driver.WaitUntilIdle("the profile's way in");
}

// The ASSERT macros return from the function they stand in without a value, so helpers that use
// them have to return void.
void CloseTheProfile(GameDriver& driver) {
    driver.Click("PlayerProfile/Frame/CloseButton");
    ASSERT_TRUE(driver.WaitUntil([&] { return driver.Find("PlayerProfile/Frame") == nullptr; },
                                 "the profile to close"));
}

// The stat's name completes the node's name: "Health" reads the value under Stats/StatHealth.
std::string StatRow(GameDriver& driver, const std::string& stat) {
    return TextOf(driver, std::string(INFO) + "/Stats/Stat" + stat + "/Value");
}

TEST(HeroProfileJourney, ShowsTheHeroAndKeepsTheStatPointsSpentOnHealthAfterANewLogIn) {
    // The process id keeps runs at the same time apart: process 4711 uses corvel-profile-4711.
    const auto folder =
        std::filesystem::temp_directory_path() / ("corvel-profile-" + std::to_string(getpid()));
    // Process ids come round again, and a run that stopped at a failed ASSERT never reaches the
    // removal at the end, so an old save could be lying here. Removing a folder that doesn't exist
    // is no error.
    std::filesystem::remove_all(folder);
    // Declared outside both blocks because the second launch is checked against them. The blocks
    // end the first driver before the second one starts on the same folder.
    std::int64_t health = 0;
    std::int64_t pointsLeft = 0;
    {
        GameDriver driver(Launch(folder));
        ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
        // Held by reference, so that the read after the confirmation sees the new stats. It must
        // not be used beyond this launch.
        const auto& character = Corvel2::Instance().character();
        OpenTheProfile(driver);

        auto* frame = driver.Find("PlayerProfile/Frame")->GetComponent<WindowFrameSpawner>();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(frame->Title().has_value());
        // The title may carry rich text markup, so its plain text is what is compared with the
        // name.
        EXPECT_EQ(engine::RichText::Parse(*frame->Title()).PlainText(), character.GetName());
        // Without this, an empty title and an empty name would pass as equal.
        EXPECT_FALSE(character.GetName().empty());
        EXPECT_EQ(TextOf(driver, std::string(INFO) + "/Facts/Level/LevelValue"),
                  std::to_string(character.Level()));
        EXPECT_FALSE(TextOf(driver, std::string(INFO) + "/Facts/Power/PowerValue").empty());
        EXPECT_EQ(TextOf(driver, std::string(INFO) + "/Facts/Guild/GuildValue"), "None");
        EXPECT_EQ(TextOf(driver, std::string(INFO) + "/Facts/Rank/RankValue"), "None");
        const std::int64_t points = Corvel2::Instance().inventory().GetCurrency("sp");
        EXPECT_EQ(TextOf(driver, std::string(INFO) + "/Facts/Points/PointsValue"), std::to_string(points));
        // The value before any point is spent; every later check of health is counted from it.
        health = character.Stats.at(StatType::Health);
        EXPECT_EQ(TextOf(driver, std::string(INFO) + "/Stats/StatHealth/Header"), "HEALTH");
        // A find from the end limited to position 0 matches only at the start. With a health of 40
        // the row has to begin "40 <color=green>+"; the size of the bonus after it is left open.
        EXPECT_EQ(StatRow(driver, "Health").rfind(std::to_string(health) + " <color=green>+", 0), 0u)
            << StatRow(driver, "Health");
        LookAtEveryWidth(driver, "profile-info");

        driver.Click(std::string(INFO) + "/Facts/SpendPoints");
        ASSERT_NE(driver.WaitFor(std::string(SPEND) + "/Stats/Health/More"), nullptr);
        driver.WaitUntilIdle("the stat points' window");
        EXPECT_EQ(TextOf(driver, std::string(SPEND) + "/Foot/PointsValue"), std::to_string(points));
        LookAtEveryWidth(driver, "stat-points");
        // Each press adds one step to the choice, and the wait lets the first show before the
        // second is made. Nothing is spent until Confirm.
        driver.Click(std::string(SPEND) + "/Stats/Health/More");
        driver.WaitUntilIdle("the first point to show");
        driver.Click(std::string(SPEND) + "/Stats/Health/More");
        driver.WaitUntilIdle("the second point to show");
        // Two steps of health need not cost two points, so the price comes from the game's own
        // formula for this level. If it were 3 of 10 points, the foot would have to read 7.
        const std::int64_t cost = StatPoint::CostToIncreaseStat(health, health + 2, character.Level());
        ASSERT_GT(cost, 0);
        // The hero must be able to afford both steps, or the figures checked below would mean
        // nothing.
        ASSERT_LE(cost, points);
        pointsLeft = points - cost;
        EXPECT_EQ(TextOf(driver, std::string(SPEND) + "/Stats/Health/Name"),
                  "HEALTH: <color=green>+2</color>");
        EXPECT_EQ(TextOf(driver, std::string(SPEND) + "/Foot/PointsValue"), std::to_string(pointsLeft));
        LookAtEveryWidth(driver, "stat-points-chosen");

        // A refused confirmation shows the server's reason and leaves the choice to confirm again.
        driver.Server()->InjectFault("char_spn_stats: error 4, once");
        // The injected fault holds for one request only: this press meets it, and the same press
        // further down goes through.
        driver.Click(std::string(SPEND) + "/Foot/Confirm");
        ASSERT_NE(driver.WaitFor("MessageBox/Frame/Body/Message"), nullptr);
        // The code in the box is the number of the injected error, which shows that the box tells
        // of this refusal and not of some other trouble.
        EXPECT_NE(TextOf(driver, "MessageBox/Frame/Body/Message").find("(code: 4)"), std::string::npos)
            << TextOf(driver, "MessageBox/Frame/Body/Message");
        driver.Click("MessageBox/Frame/Body/Buttons/Okay");
        ASSERT_TRUE(
            driver.WaitUntil([&] { return driver.Find("MessageBox/Frame") == nullptr; }, "the box to close"));
        // A refusal must cost nothing: the inventory still has all the points, while the window
        // still shows the two chosen steps.
        EXPECT_EQ(Corvel2::Instance().inventory().GetCurrency("sp"), points);
        EXPECT_EQ(TextOf(driver, std::string(SPEND) + "/Stats/Health/Name"),
                  "HEALTH: <color=green>+2</color>");

        driver.Click(std::string(SPEND) + "/Foot/Confirm");
        ASSERT_TRUE(
            driver.WaitUntil([&] { return driver.Find(SPEND) == nullptr; }, "the stat window to close"));
        // The stats and the currency in memory are checked first, then the info page beneath,
        // which has to show the new figures without being opened again.
        EXPECT_EQ(character.Stats.at(StatType::Health), health + 2);
        EXPECT_EQ(Corvel2::Instance().inventory().GetCurrency("sp"), pointsLeft);
        // The space after the number matters: from 40, "42 " doesn't match a row that begins with
        // 420.
        EXPECT_EQ(StatRow(driver, "Health").rfind(std::to_string(health + 2) + " ", 0), 0u)
            << StatRow(driver, "Health");
        EXPECT_EQ(TextOf(driver, std::string(INFO) + "/Facts/Points/PointsValue"),
                  std::to_string(pointsLeft));

        driver.Click(std::string(INFO) + "/Buttons/AllStats");
        ASSERT_NE(driver.WaitFor("PlayerProfileAllStats/Frame/Stats/StatGlanceMitigation"), nullptr);
        driver.WaitUntilIdle("the stats' window");
        EXPECT_EQ(TextOf(driver, "PlayerProfileAllStats/Frame/Stats/StatHealth/Value")
                      .rfind(std::to_string(health + 2) + " ", 0),
                  0u);
        LookAtEveryWidth(driver, "all-stats");
        driver.Click("PlayerProfileAllStats/Frame/CloseButton");
        // For each window, the button on the info page, the root of the window it opens and the
        // name of its pictures.
        const struct {
            const char* button;
            const char* scene;
            const char* picture;
        } others[] = {{"Bonuses", "PlayerProfileBonuses", "bonuses"},
                      {"Achievements", "Achievements", "achievements"}};
        for (const auto& [button, scene, picture] : others) {
            driver.Click(std::string(INFO) + "/Buttons/" + button);
            ASSERT_NE(driver.WaitFor(std::string(scene) + "/Frame/Panel"), nullptr) << scene;
            driver.WaitUntilIdle("the window's way in");
            LookAtEveryWidth(driver, picture);
            driver.Click(std::string(scene) + "/Frame/CloseButton");
            ASSERT_TRUE(driver.WaitUntil(
                [&] { return driver.Find(std::string(scene) + "/Frame") == nullptr; }, scene));
        }
        CloseTheProfile(driver);
    }
    {
        // Both programs start again from what they saved. The pre-instance window's loadout button opens
        // the profile on its Equipment tab.
        GameDriver driver(Launch(folder));
        ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
        // Read before any window is opened, so these are the values that came with the log in.
        EXPECT_EQ(Corvel2::Instance().character().Stats.at(StatType::Health), health + 2);
        EXPECT_EQ(Corvel2::Instance().inventory().GetCurrency("sp"), pointsLeft);
        auto* wolfden = TownPlace(driver, "The Wolfden");
        ASSERT_NE(wolfden, nullptr);
        driver.ClickAt(driver.ScreenPointOf(*wolfden));
        ASSERT_NE(driver.WaitFor("PreInstanceSelect/Frame/CloseButton", GameDriver::LONG_WAIT), nullptr);
        driver.WaitUntilIdle("the pre-instance window");
        driver.Click("PreInstanceSelect/Frame/Details/Loadout/LoadoutRow/EditLoadout");
        ASSERT_NE(driver.WaitFor("PlayerProfile/Frame/Pages/EquipmentTab"), nullptr);
        driver.WaitUntilIdle("the profile's equipment");
        // Only the open tab's page should be found, so the absence of the other two shows that the
        // profile opened on Equipment.
        EXPECT_EQ(driver.Find(INFO), nullptr) << "the Info tab is shown";
        EXPECT_EQ(driver.Find("PlayerProfile/Frame/Pages/BagTab"), nullptr);
        LookAtEveryWidth(driver, "profile-equipment");

        // Looks the display up afresh at each call, as it is asked on three tabs in turn. A figure
        // that exists but is inactive counts as not shown.
        const auto figureShown = [&] {
            auto* display = driver.App().FindObjectOfType<PlayerProfileDisplay>();
            return display && display->Display() && display->Display()->Owner().ActiveInHierarchy();
        };
        EXPECT_TRUE(figureShown());
        driver.Click("PlayerProfile/Frame/Pages/Tabs/TabBag");
        ASSERT_NE(driver.WaitFor("PlayerProfile/Frame/Pages/BagTab"), nullptr);
        EXPECT_EQ(driver.Find("PlayerProfile/Frame/Pages/EquipmentTab"), nullptr);
        driver.WaitUntilIdle("the bag");
        EXPECT_FALSE(figureShown()) << "the bag takes the figure's place";
        LookAtEveryWidth(driver, "profile-bag");

        driver.Click("PlayerProfile/Frame/Pages/Tabs/TabInfo");
        ASSERT_NE(driver.WaitFor(INFO), nullptr);
        driver.WaitUntilIdle("the info page");
        EXPECT_TRUE(figureShown()) << "the figure comes back beside the other pages";
        EXPECT_EQ(StatRow(driver, "Health").rfind(std::to_string(health + 2) + " ", 0), 0u)
            << StatRow(driver, "Health");
        // A confirmation with nothing chosen still goes to the server, which answers it, closing the window.
        driver.Click(std::string(INFO) + "/Facts/SpendPoints");
        ASSERT_NE(driver.WaitFor(std::string(SPEND) + "/Foot/Confirm"), nullptr);
        driver.WaitUntilIdle("the stat points' window");
        driver.Click(std::string(SPEND) + "/Foot/Confirm");
        ASSERT_TRUE(driver.WaitUntil([&] { return driver.Find(SPEND) == nullptr; },
                                     "the answer to close the window"));
        // With no step chosen the confirmation costs nothing, so the points are those left by the
        // first launch.
        EXPECT_EQ(Corvel2::Instance().inventory().GetCurrency("sp"), pointsLeft);
        CloseTheProfile(driver);
        EXPECT_NE(driver.Find("PreInstanceSelect/Frame"), nullptr) << "the pre-instance window stays beneath";
    }
    // Done after the block, when the driver that used the folder is gone.
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace corvel::testing

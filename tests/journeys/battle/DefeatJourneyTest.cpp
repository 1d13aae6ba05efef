#include <gtest/gtest.h>

#include <unistd.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "BattlePlay.h"
#include "battle/core/BattleReport.h"
#include "journeys/RoadSteps.h"
#include "screens/world/maps/Territory.h"
#include "screens/world/town/Town.h"
#include "support/GameLaunch.h"
#include "support/JsonFiles.h"
#include "support/StandInServer.h"

namespace corvel::testing {
namespace {

using namespace road;

/// The sample world, but with a beast in the Wolfden's first battle that no party of the new player
/// outlasts: the server builds the battle as it builds any other.
class DefeatJourney : public ::testing::Test {
protected:
    DefeatJourney() {
        std::filesystem::remove_all(world);
        std::filesystem::copy(SampleWorldWithoutDailyRewards(), world,
                              std::filesystem::copy_options::recursive);
        const auto templates = world / "codex" / "FighterTemplates.json";
        auto fighters = ReadJson(templates);
        auto beast = fighters.at("ash_wolf").as_object();
        beast["fighterTemplateID"] = "dread_alpha";
        beast["displayName"] = "Dread Alpha";
        beast["level"] = 30;
        auto& stats = beast["baseStats"].as_object();
        stats["baseHealth"] = 50000;
        stats["basePhysicalAttack"] = 5000;
        stats["basePhysicalDefense"] = 500;
        fighters.as_object()["dread_alpha"] = std::move(beast);
        WriteJson(templates, fighters);

        auto battles = ReadJson(world / "battles.json");
        // One wave of one beast; the lists are built one by one, since a braced list of one array copies it.
        boost::json::array wave;
        wave.push_back(boost::json::object{{"template", "dread_alpha"},
                                           {"x", 4},
                                           {"y", 1},
                                           {"abilities", boost::json::array{"savage_bite", "rend"}}});
        boost::json::array waves;
        waves.push_back(std::move(wave));
        battles.at("wolfden_1").as_object()["waves"] = std::move(waves);
        WriteJson(world / "battles.json", battles);
    }
    ~DefeatJourney() override {
        std::error_code ignored;
        std::filesystem::remove_all(world, ignored);
    }

    GameDriver::Options Launch() {
        auto options = GameLaunch();
        options.standInWorld = world;
        return options;
    }

    /// Goes back into the run from the territory; its map opens, since the run goes on.
    void BackIntoTheRun(GameDriver& driver) {
        ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);
        driver.Click("Territory/Node_wolfden");
        ASSERT_NE(WaitForInstanceMap(driver), nullptr);
    }

    const std::filesystem::path world =
        std::filesystem::temp_directory_path() / ("corvel-defeat-world-" + std::to_string(getpid()));
};

TEST_F(DefeatJourney, AFallenPartyMeetsTheDefeatWindowOnTheRunsMapWhoseButtonsReviveLeaveOrGoToTheMap) {
    GameDriver driver(Launch());
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    ClickBack(driver);
    ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);
    ASSERT_NE(EnterThroughThePreInstanceWindow(driver, "Territory/Node_wolfden"), nullptr);

    // The party walks into the beast's den and fights to the last ally by drags.
    driver.Click("Nodes/Node_fight_1");
    auto* scene = WaitForTheBattleScene(driver);
    ASSERT_NE(scene, nullptr);
    std::optional<BattleResultType> result;
    scene->Battle()->OnBattleLost.Add([&](BattleResultType type) { result = type; });
    ASSERT_TRUE(FightByDrags(driver, *scene));
    ASSERT_TRUE(driver.WaitUntil([] { return !InBattleScene(); }, "the battle scene to be left",
                                 GameDriver::LONG_WAIT));
    EXPECT_EQ(result, BattleResultType::Lost);

    // Back on the run's map the defeat window is up.
    ASSERT_NE(driver.WaitFor("AllyDefeat/Frame/Buttons/Revive", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the defeat window");
    EXPECT_EQ(CurrentSceneName(), "SoloInstance");
    const auto problems = driver.Snapshot("ally-defeat");
    EXPECT_TRUE(problems.empty()) << problems.front();

    // Revive hands the party to the run's ally consumables, which say that they are not built yet, and
    // closes the window.
    driver.Click("AllyDefeat/Frame/Buttons/Revive");
    ASSERT_TRUE(driver.WaitUntil([&] { return driver.Find("AllyDefeat/Frame") == nullptr; },
                                 "the defeat window to close"));
    auto* notice = driver.WaitFor("MessageBox/Frame/Body/Message");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetComponent<engine::Text>()->GetText(),
              "The ally consumables window is not available yet.");
    driver.Click("MessageBox/Frame/Body/Buttons/Okay");
    driver.WaitUntil([&] { return driver.Find("MessageBox/Frame") == nullptr; }, "the box to close");
    EXPECT_EQ(CurrentSceneName(), "SoloInstance");

    // Paused and entered again, the fallen party meets the window once more; its map button only leaves
    // the run's screens, and the run is still there to go back into.
    driver.Click("CurrencyBar/Back");
    driver.WaitFor("Buttons/Pause");
    WaitUntilSettled(driver, "the Back pop-up");
    driver.Click("Buttons/Pause");
    BackIntoTheRun(driver);
    ASSERT_NE(driver.WaitFor("AllyDefeat/Frame/Buttons/Map"), nullptr);
    WaitUntilSettled(driver, "the defeat window");
    driver.Click("AllyDefeat/Frame/Buttons/Map");
    BackIntoTheRun(driver);

    // Leave asks first, over the defeat window, and then ends the run: the den opens on its entry again.
    ASSERT_NE(driver.WaitFor("AllyDefeat/Frame/Buttons/Leave"), nullptr);
    WaitUntilSettled(driver, "the defeat window");
    driver.Click("AllyDefeat/Frame/Buttons/Leave");
    ASSERT_NE(driver.WaitFor("InstanceQuitConfirmation/Frame/Buttons/Confirm"), nullptr);
    WaitUntilSettled(driver, "the quit confirmation");
    EXPECT_NE(driver.Find("AllyDefeat/Frame"), nullptr) << "the defeat window waits under the question";
    driver.Click("InstanceQuitConfirmation/Frame/Buttons/Confirm");
    ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);
    driver.Click("Territory/Node_wolfden");
    EXPECT_NE(driver.WaitFor("PreInstanceSelect/Frame/Enter", GameDriver::LONG_WAIT), nullptr);
}

}  // namespace
}  // namespace corvel::testing

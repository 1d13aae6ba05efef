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
#include "screens/battle/AllyWindows.h"
#include "screens/consumables/InstanceAllyConsumableWindow.h"
#include "screens/world/instance/InstanceUICanvas.h"
#include "screens/world/maps/Territory.h"
#include "screens/world/town/Town.h"
#include "support/GameLaunch.h"
#include "support/JsonFiles.h"
#include "support/StandInServer.h"
#include "world/model/InstanceRun.h"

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

    // Revive opens the run's potions over the map and closes the window; Escape puts them away.
    driver.Click("AllyDefeat/Frame/Buttons/Revive");
    ASSERT_TRUE(driver.WaitUntil([&] { return driver.Find("AllyDefeat/Frame") == nullptr; },
                                 "the defeat window to close"));
    ASSERT_NE(driver.WaitFor("InstanceAllyConsumableWindow/Frame/List"), nullptr);
    WaitUntilSettled(driver, "the potions");
    driver.Press(engine::Key::Escape);
    ASSERT_TRUE(driver.WaitForGone("InstanceAllyConsumableWindow/Frame"));
    EXPECT_EQ(CurrentSceneName(), "SoloInstance");
    driver.PassTime(0.5);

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

/// The run's first ally, as the model has it.
std::shared_ptr<InstanceAlly> FirstAlly(SoloInstanceUIAssetRoot& root) {
    const auto& allies = root.Instance()->Run()->Allies();
    return allies.empty() ? nullptr : allies.front();
}

std::string TileText(GameDriver& driver, const std::string& potion, std::string_view part) {
    auto* node = driver.Find("Tiles/" + potion + "/" + std::string(part));
    auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : "(no " + potion + ")";
}

const InstanceAllyConsumableTile* Tile(const InstanceAllyConsumableWindow& window, std::string_view potion) {
    for (const auto& tile : window.Tiles())
        if (tile && tile->Owner().Name() == potion) return tile.Get();
    return nullptr;
}

TEST_F(DefeatJourney, ReviveOpensThePotionsOnTheFirstAllyWhomAFeatherRaisesAndARationThenHeals) {
    GameDriver driver(Launch());
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    ClickBack(driver);
    ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);
    auto* root = EnterThroughThePreInstanceWindow(driver, "Territory/Node_wolfden");
    ASSERT_NE(root, nullptr);
    driver.Click("Nodes/Node_fight_1");
    auto* scene = WaitForTheBattleScene(driver);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(FightByDrags(driver, *scene));
    ASSERT_NE(driver.WaitFor("AllyDefeat/Frame/Buttons/Revive", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the defeat window");
    root = driver.App().FindObjectOfType<SoloInstanceUIAssetRoot>();
    ASSERT_NE(root, nullptr);
    const auto first = FirstAlly(*root);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->CurrentHealth(), 0);

    // The first ally is down and selected; heals come before revives, and only the feather can be used.
    driver.Click("AllyDefeat/Frame/Buttons/Revive");
    ASSERT_NE(driver.WaitFor("InstanceAllyConsumableWindow/Frame/List"), nullptr);
    WaitUntilSettled(driver, "the potions");
    auto* window = driver.App().FindObjectOfType<InstanceAllyConsumableWindow>();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->Tiles().size(), 2u) << "the two potions on offer";
    EXPECT_EQ(window->Tiles()[0]->Owner().Name(), "trail_ration");
    EXPECT_EQ(window->Tiles()[1]->Owner().Name(), "phoenix_feather");
    const auto panels = window->AlliesDisplay()->GetAllyPanels();
    ASSERT_FALSE(panels.empty());
    EXPECT_TRUE(panels.front()->IsOn());
    for (std::size_t i = 1; i < panels.size(); ++i) EXPECT_FALSE(panels[i]->IsOn());
    EXPECT_EQ(TileText(driver, "trail_ration", "Description"), "+100 HP");
    EXPECT_EQ(TileText(driver, "trail_ration", "Quantity"), "Owned: 3/10");
    EXPECT_EQ(TileText(driver, "phoenix_feather", "Description"), "Revive +150 HP");
    EXPECT_EQ(TileText(driver, "phoenix_feather", "Quantity"), "Owned: 3/3");
    EXPECT_FALSE(Tile(*window, "trail_ration")->UseButton()->Interactable());
    EXPECT_TRUE(Tile(*window, "phoenix_feather")->UseButton()->Interactable());
    EXPECT_FALSE(Tile(*window, "phoenix_feather")->BuyButton()->Interactable()) << "three is the most";
    for (const glm::ivec2 screen : {glm::ivec2{960, 720}, glm::ivec2{2400, 1080}, glm::ivec2{1280, 720}}) {
        driver.SetScreen(screen);
        const auto problems = driver.Snapshot("ally-consumables-down");
        EXPECT_TRUE(problems.empty()) << problems.front();
    }

    // The feather raises the ally; now the ration can be used on it, and the feather not.
    driver.Click("Tiles/phoenix_feather/Use");
    ASSERT_TRUE(driver.WaitUntil([&] { return first->CurrentHealth() > 0; }, "the ally to rise"));
    WaitUntilSettled(driver, "the feather's use");
    EXPECT_EQ(first->CurrentHealth(), 150);
    EXPECT_EQ(TileText(driver, "phoenix_feather", "Quantity"), "Owned: 2/3");
    EXPECT_FALSE(Tile(*window, "phoenix_feather")->UseButton()->Interactable());
    EXPECT_TRUE(Tile(*window, "trail_ration")->UseButton()->Interactable());
    const float bar = panels.front()->HealthBar()->FillAmount();
    driver.Click("Tiles/trail_ration/Use");
    ASSERT_TRUE(driver.WaitUntil([&] { return first->CurrentHealth() > 150; }, "the ration to heal"));
    WaitUntilSettled(driver, "the ration's use");
    EXPECT_EQ(first->CurrentHealth(), 250);
    EXPECT_GT(panels.front()->HealthBar()->FillAmount(), bar) << "the health bar rises";
    EXPECT_EQ(TileText(driver, "trail_ration", "Quantity"), "Owned: 2/10");
    for (const glm::ivec2 screen : {glm::ivec2{960, 720}, glm::ivec2{2400, 1080}, glm::ivec2{1280, 720}}) {
        driver.SetScreen(screen);
        const auto problems = driver.Snapshot("ally-consumables-wounded");
        EXPECT_TRUE(problems.empty()) << problems.front();
    }

    // Another ally is selected by a tap; the selected one, tapped again, opens its details.
    if (panels.size() > 1) {
        driver.ClickAt(driver.ScreenPointOf(panels[1]->Owner()));
        driver.WaitUntil([&] { return panels[1]->IsOn(); }, "the second ally to be selected");
        EXPECT_FALSE(panels.front()->IsOn());
        EXPECT_FALSE(Tile(*window, "trail_ration")->UseButton()->Interactable()) << "the second is down";
        driver.PassTime(0.5);
        driver.ClickAt(driver.ScreenPointOf(panels.front()->Owner()));
        driver.WaitUntil([&] { return panels.front()->IsOn(); }, "the first ally to be selected again");
        driver.PassTime(0.5);
    }
    driver.ClickAt(driver.ScreenPointOf(panels.front()->Owner()));
    ASSERT_NE(driver.WaitFor("BattleAllyWindow/Frame"), nullptr) << "the selected ally's details";
    WaitUntilSettled(driver, "the ally's details");
    driver.Press(engine::Key::Escape);
    ASSERT_TRUE(driver.WaitForGone("BattleAllyWindow/Frame"));
    WaitUntilSettled(driver, "the details to close");
    EXPECT_NE(driver.Find("InstanceAllyConsumableWindow/Frame"), nullptr) << "one Escape, one window";
    driver.Press(engine::Key::Escape);
    ASSERT_TRUE(driver.WaitForGone("InstanceAllyConsumableWindow/Frame"));
    WaitUntilSettled(driver, "the potions to close");
    driver.PassTime(0.5);

    // On the map, a tap on the risen ally opens the potions on that ally.
    auto* hud = driver.App().FindObjectOfType<InstanceUICanvas>();
    ASSERT_NE(hud, nullptr);
    const auto onMap = hud->AlliesDisplay()->GetAllyPanels();
    ASSERT_FALSE(onMap.empty());
    driver.ClickAt(driver.ScreenPointOf(onMap.front()->Owner()));
    ASSERT_NE(driver.WaitFor("InstanceAllyConsumableWindow/Frame/List"), nullptr);
    WaitUntilSettled(driver, "the potions");
    window = driver.App().FindObjectOfType<InstanceAllyConsumableWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->AlliesDisplay()->GetAllyPanels().front()->IsOn());

    // A use that the server refuses shows its reason; the box takes the window with it.
    driver.Server()->InjectFault("inst_consume: error 17");
    driver.Click("Tiles/trail_ration/Use");
    ASSERT_NE(driver.WaitFor("MessageBox/Frame/Body/Buttons/Okay"), nullptr);
    WaitUntilSettled(driver, "the refusal");
    EXPECT_NE(driver.Find("InstanceAllyConsumableWindow/Frame"), nullptr) << "the window waits for the box";
    EXPECT_EQ(TileText(driver, "trail_ration", "Quantity"), "Owned: 2/10");
    driver.PassTime(0.5);
    driver.Click("MessageBox/Frame/Body/Buttons/Okay");
    ASSERT_TRUE(driver.WaitForGone("InstanceAllyConsumableWindow/Frame"));
    EXPECT_EQ(first->CurrentHealth(), 250);
}

}  // namespace
}  // namespace corvel::testing

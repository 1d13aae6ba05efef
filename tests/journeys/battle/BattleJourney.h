// The fixture of the battle journeys: the real client against the stand-in, with a scripted instance
// screen in place of the instance map, so that a run reaches its battles without walking the map.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/views/AppWorldViews.h"
#include "battle/core/Battle.h"
#include "battle/fighters/BattlePlayer.h"
#include "battle/fighters/EnemyFighter.h"
#include "battle/phases/TurnPhases.h"
#include "battle_view/scene/BattleScene.h"
#include "battle_view/scene/BattleSceneController.h"
#include "engine/core/Application.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "ui/UIManager.h"
#include "ui/loading/LoadingScreen.h"
#include "world/WorldViews.h"
#include "world/WorldWindows.h"
#include "world/controllers/SoloInstanceController.h"
#include "world/flows/InstanceUtil.h"
#include "world/maps/MapUtil.h"
#include "world/model/SoloInstance.h"

namespace corvel::testing {

/// The game's own screens, but for the instance map: opening an instance makes its model and controller
/// and the party arrives at once wherever it travels.
class BattleWorld final : public WorldViews {
public:
    void LoadWorldScene() override { views.LoadWorldScene(); }
    void LoadProvinceScene(const std::string& id) override { views.LoadProvinceScene(id); }
    void LoadTerritoryScene(const std::string& id) override {
        if (!openingInstanceScreen) shown.push_back("territory " + id);
        openingInstanceScreen = false;
        views.LoadTerritoryScene(id);
    }
    void LoadTownScene(const std::string& id) override {
        shown.push_back("town " + id);
        views.LoadTownScene(id);
    }
    void LoadGuildSceneIfInGuild(std::function<void()> elseCallback) override {
        views.LoadGuildSceneIfInGuild(std::move(elseCallback));
    }
    void LoadSoloInstanceScene(std::shared_ptr<const SoloInstanceContentData> content,
                               std::shared_ptr<const SoloInstanceStateData> state, bool) override {
        if (controller) controller->Dispose();
        controller = std::make_shared<SoloInstanceController>();
        controller->OnPlayerTravel().Add([this](const std::vector<NodeResult>& path) {
            for (const auto& step : path) controller->OnNodeArrival(step);
        });
        shown.push_back("instance " + content->instanceID);
        // The instance map's place on screen, so that the battle scene is left as it is in the game.
        openingInstanceScreen = true;
        TerritoryUtil::OpenTerritory("hollowfen");
        controller->Setup(SoloInstance::Create(content, *state));
    }
    void LoadGroupInstanceScene(std::shared_ptr<const BaseGroupInstanceContentData> content,
                                std::shared_ptr<const BaseGroupInstanceStateData> state) override {
        views.LoadGroupInstanceScene(std::move(content), std::move(state));
    }
    void LoadBattleFromInstanceNode(const std::shared_ptr<BaseInstance>& instance,
                                    const std::string& nodeID) override {
        shown.push_back("battle " + nodeID);
        views.LoadBattleFromInstanceNode(instance, nodeID);
    }
    void LoadGroupBattleFromInstanceNode(const std::shared_ptr<BaseInstance>& instance,
                                         const std::string& nodeID) override {
        views.LoadGroupBattleFromInstanceNode(instance, nodeID);
    }

    AppWorldViews views;
    std::shared_ptr<SoloInstanceController> controller;
    std::vector<std::string> shown;
    bool openingInstanceScreen = false;
};

class BattleJourney : public ::testing::Test {
protected:
    /// The game against the stand-in's sample world without its daily rewards, or against the world in the
    /// folder given.
    explicit BattleJourney(std::filesystem::path standInWorld = {}) {
        GameDriver::Options options;
        options.standInWorld =
            standInWorld.empty() ? SampleWorldWithoutDailyRewards() : std::move(standInWorld);
        options.boot = [this](engine::Application& app, GameDriver& driver) {
            BootTheGame(app, driver);
            WorldViews::Install(app, world);
            // The runs start by their requests, not through the formation choice.
            Windows::Register(WorldWindows::PRE_INSTANCE, [](auto, auto) {});
        };
        driver = std::make_unique<GameDriver>(options);
        WaitForStartUp(*driver);
        driver->WaitUntil(
            [this] {
                const auto scene = CurrentScene();
                return Shown("town burdens_rest") && scene && scene->SceneName() == "Town" &&
                       !LoadingScreen::IsShowing();
            },
            "the way home", GameDriver::LONG_WAIT);
    }
    ~BattleJourney() override {
        if (world->controller) world->controller->Dispose();
    }

    bool Shown(std::string_view line) const {
        return std::ranges::find(world->shown, line) != world->shown.end();
    }

    static std::shared_ptr<BattleScene> CurrentBattleScene() {
        return std::dynamic_pointer_cast<BattleScene>(CurrentScene());
    }

    /// Starts a run of the sample den and sends the party to the node, whose battle opens.
    BattleSceneController* EnterBattleAt(const std::string& nodeID) {
        OpenTheRun();
        world->controller->TravelToNode(nodeID);
        return WaitForBattle();
    }

    /// Starts a run of the sample den, or goes on with the one begun, and waits for its screen.
    void OpenTheRun() {
        if (!world->controller) {
            InstanceUtil::DoStartSoloInstanceRunFlow("wolfden", "line_of_three");
            driver->WaitUntil([&] { return world->controller != nullptr; }, "the instance");
        }
        driver->WaitUntil(
            [&] {
                const auto scene = CurrentScene();
                return scene && scene->SceneName() == "Territory" && !LoadingScreen::IsShowing();
            },
            "the instance's screen", GameDriver::LONG_WAIT);
    }

    BattleSceneController* WaitForBattle() {
        BattleSceneController* controller = nullptr;
        driver->WaitUntil(
            [&] {
                controller = driver->App().FindObjectOfType<BattleSceneController>();
                return CurrentBattleScene() && controller && controller->Battle() &&
                       !LoadingScreen::IsShowing();
            },
            "the battle scene", GameDriver::LONG_WAIT);
        return controller;
    }

    std::shared_ptr<BattleWorld> world = std::make_shared<BattleWorld>();
    std::unique_ptr<GameDriver> driver;
};

}  // namespace corvel::testing

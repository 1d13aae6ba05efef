#include "app/views/AppWorldViews.h"

#include "app/startup/ControlScheme.h"
#include "app/startup/StartupServices.h"
#include "assets/content/TutorialAssets.h"
#include "battle_view/scene/BattleScene.h"
#include "client/ClientViews.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/text/RichText.h"
#include "screens/battle/AllyWindows.h"
#include "screens/guild/GuildScene.h"
#include "screens/world/instance/InstanceScenes.h"
#include "screens/world/scenes/MapScenes.h"
#include "world/maps/MapUtil.h"

namespace corvel {

void AppWorldViews::LoadWorldScene() {
    WorldScene::LoadWorld();
}

void AppWorldViews::LoadProvinceScene(const std::string& provinceID) {
    ProvinceScene::Load(provinceID);
}

void AppWorldViews::LoadTerritoryScene(const std::string& territoryID) {
    TerritoryScene::Load(territoryID);
}

void AppWorldViews::LoadTownScene(const std::string& townID) {
    TownScene::Load(townID);
}

void AppWorldViews::LoadGuildSceneIfInGuild(std::function<void()> elseCallback) {
    GuildScene::LoadIfInGuild(std::move(elseCallback));
}

void AppWorldViews::LoadSoloInstanceScene(std::shared_ptr<const SoloInstanceContentData> content,
                                          std::shared_ptr<const SoloInstanceStateData> state, bool tutorial) {
    if (!content || !state) return;
    if (!tutorial) {
        SoloInstanceScene::Load(std::move(content), *state);
        return;
    }
    // Start-up has loaded the tutorial's asset; should it not be in, the run is not shown at all, and the
    // tutorial's instance is opened again at the next log-in.
    std::shared_ptr<TutorialAsset> asset;
    try {
        asset = TutorialAssets::TutorialAssetAsync().WaitForValue("Should have been preloaded at AutoStart");
    } catch (const std::exception& error) {
        engine::Log::Error("The tutorial's instance cannot be shown: {}", error.what());
    }
    if (!asset) {
        ClientViews::Current().LiftLoadingScreen();
        return;
    }
    SoloInstanceScene::LoadTutorial(std::move(content), *state, std::move(asset));
}

void AppWorldViews::LoadGroupInstanceScene(std::shared_ptr<const BaseGroupInstanceContentData> content,
                                           std::shared_ptr<const BaseGroupInstanceStateData> state) {
    if (content && state) GroupInstanceScene::Load(std::move(content), *state);
}

void AppWorldViews::LoadBattleFromInstanceNode(const std::shared_ptr<BaseInstance>& instance,
                                               const std::string& nodeID) {
    BattleScene::LoadFromInstanceNode(instance, nodeID);
}

void AppWorldViews::LoadGroupBattleFromInstanceNode(const std::shared_ptr<BaseInstance>& instance,
                                                    const std::string& nodeID) {
    BattleScene::LoadFromGroupBattleInstanceNode(instance, nodeID);
}

void AppWorldViews::Install(engine::Application& app) {
    WorldViews::Install(app, std::make_shared<AppWorldViews>());
    auto& services = StartupServices::Current();
    services.goHome = [] { HomeUtil::GoHome(); };
    services.loadGuildIfInGuild = [](std::function<void()> fallback) {
        WorldViews::Current().LoadGuildSceneIfInGuild(std::move(fallback));
    };
    // The world is the top of the Back chain, and a battle is left only by giving it up: there the back
    // key goes back no further (an Android device puts the game away instead).
    auto& topMost = BaseControlScheme::topMostGameStackScenes();
    for (const std::type_index type :
         {std::type_index(typeid(WorldScene)), std::type_index(typeid(BattleScene))})
        if (std::ranges::find(topMost, type) == topMost.end()) topMost.push_back(type);
}

}  // namespace corvel

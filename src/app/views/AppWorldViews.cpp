#include "app/views/AppWorldViews.h"

#include "app/startup/ControlScheme.h"
#include "app/startup/StartupServices.h"
#include "battle_view/scene/BattleScene.h"
#include "battle_view/windows/AllyWindows.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/text/RichText.h"
#include "screens/guild/GuildScene.h"
#include "screens/world/instance/InstanceScenes.h"
#include "screens/world/instance/InstanceWindows.h"
#include "screens/world/preinstance/PreInstanceSelectDisplay.h"
#include "screens/world/scenes/MapScenes.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "world/maps/MapUtil.h"

namespace corvel {

void AppWorldViews::ShowMessageBoxAsError(const std::string& title, const std::string& message,
                                          const std::string& button) {
    MessageBoxUIAsset::ShowAsError(title, engine::RichText::Escape(message), button);
}

void AppWorldViews::ShowChoiceBoxInScene(const std::string& title, const std::string& message,
                                         const std::string& okButton, const std::string& cancelButton,
                                         std::function<void()> onOk, std::function<void()> onCancel) {
    auto box =
        MessageBoxUIAsset::ShowInScene(title, engine::RichText::Escape(message), okButton,
                                       cancelButton.empty() ? std::nullopt : std::optional(cancelButton));
    if (onOk) box->OnOkayEvent.Add([onOk] { onOk(); });
    if (onCancel) box->OnCancelEvent.Add([onCancel] { onCancel(); });
}

void AppWorldViews::HoldLoadingScreen(const void* requestor) {
    auto& token = holds[requestor];
    if (!token) token = LoadingScreen::Token::CreateNew("a world request");
    LoadingScreen::Show(token);
}

void AppWorldViews::ReleaseLoadingScreen(const void* requestor) {
    const auto found = holds.find(requestor);
    if (found == holds.end()) return;
    LoadingScreen::Release(found->second);
    holds.erase(found);
}

void AppWorldViews::ShowLoadingScreen() {
    LoadingScreen::Show(hold);
}

void AppWorldViews::HideLoadingScreen() {
    holds.clear();
    LoadingScreen::Hide();
}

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
                                          std::shared_ptr<const SoloInstanceStateData> state, bool) {
    // The guided tutorial's way through an instance is not part of the game yet: every run is ordinary.
    if (content && state) SoloInstanceScene::Load(std::move(content), *state);
}

void AppWorldViews::LoadGroupInstanceScene(std::shared_ptr<const BaseGroupInstanceContentData> content,
                                           std::shared_ptr<const BaseGroupInstanceStateData> state) {
    if (content && state) GroupInstanceScene::Load(std::move(content), *state);
}

void AppWorldViews::ShowPreInstanceWindow(std::shared_ptr<const IInstanceStateData> state,
                                          std::shared_ptr<const BaseInstanceContentData> content) {
    PreInstanceSelectDisplayAsset::CreateAndShowInScene(std::move(state), std::move(content));
}

void AppWorldViews::ShowGroupInstanceLobby(const InstanceRef&, const std::string&, const std::string&) {}

void AppWorldViews::ShowInstancesWindow(InstanceType) {}

void AppWorldViews::ShowPlayerConsumableWindow(const std::string&) {}

void AppWorldViews::ShowVictoryWindow(const InstanceRef& instanceRef,
                                      const InstanceCompletionResults& results,
                                      std::optional<float> completionPercentage,
                                      std::function<void()> onClose) {
    auto window = AllyVictoryWindowAsset::CreateAndShowInScene(instanceRef, results, completionPercentage);
    if (onClose) window->OnClose.Add([onClose] { onClose(); });
}

void AppWorldViews::ShowInstanceFailureWindow(const InstanceRef& instanceRef,
                                              const InstanceCompletionResults& results,
                                              std::function<void()> onClose) {
    auto window = InstanceFailureWindowAsset::CreateAndShowInScene(instanceRef, results, std::nullopt);
    if (onClose) window->OnClose.Add([onClose] { onClose(); });
}

void AppWorldViews::LoadBattleFromInstanceNode(const std::shared_ptr<BaseInstance>& instance,
                                               const std::string& nodeID) {
    BattleScene::LoadFromInstanceNode(instance, nodeID);
}

void AppWorldViews::LoadGroupBattleFromInstanceNode(const std::shared_ptr<BaseInstance>& instance,
                                                    const std::string& nodeID) {
    BattleScene::LoadFromGroupBattleInstanceNode(instance, nodeID);
}

void AppWorldViews::LoadRaidBattleScene(std::shared_ptr<const RaidPlayerData>,
                                        std::shared_ptr<const FirstTimeRaidPlayerData>) {}

void AppWorldViews::Install(engine::Application& app) {
    WorldViews::Install(app, std::make_shared<AppWorldViews>());
    auto& services = StartupServices::Current();
    services.goHome = [] { HomeUtil::GoHome(); };
    services.loadGuildIfInGuild = [](std::function<void()> fallback) {
        WorldViews::Current().LoadGuildSceneIfInGuild(std::move(fallback));
    };
    // The world is the top of the Back chain, and a battle is left only by giving it up: there the
    // device's Back key puts the game away instead.
    auto& topMost = AndroidControlScheme::topMostGameStackScenes();
    for (const std::type_index type :
         {std::type_index(typeid(WorldScene)), std::type_index(typeid(BattleScene))})
        if (std::ranges::find(topMost, type) == topMost.end()) topMost.push_back(type);
}

}  // namespace corvel

#pragma once

#include <map>
#include <memory>

#include "ui/loading/LoadingScreen.h"
#include "world/WorldViews.h"

namespace corvel::engine {
class Application;
}

namespace corvel {

/// Shows what the world's rules ask for with the map, town and instance screens.
class AppWorldViews final : public WorldViews {
public:
    void ShowMessageBoxAsError(const std::string& title, const std::string& message,
                               const std::string& button) override;
    void ShowChoiceBoxInScene(const std::string& title, const std::string& message,
                              const std::string& okButton, const std::string& cancelButton,
                              std::function<void()> onOk, std::function<void()> onCancel) override;

    void HoldLoadingScreen(const void* requestor) override;
    void ReleaseLoadingScreen(const void* requestor) override;
    void ShowLoadingScreen() override;
    void HideLoadingScreen() override;

    void LoadWorldScene() override;
    void LoadProvinceScene(const std::string& provinceID) override;
    void LoadTerritoryScene(const std::string& territoryID) override;
    void LoadTownScene(const std::string& townID) override;
    void LoadGuildSceneIfInGuild(std::function<void()> elseCallback) override;

    void LoadSoloInstanceScene(std::shared_ptr<const SoloInstanceContentData> content,
                               std::shared_ptr<const SoloInstanceStateData> state, bool tutorial) override;
    void LoadGroupInstanceScene(std::shared_ptr<const BaseGroupInstanceContentData> content,
                                std::shared_ptr<const BaseGroupInstanceStateData> state) override;
    void ShowPreInstanceWindow(std::shared_ptr<const IInstanceStateData> state,
                               std::shared_ptr<const BaseInstanceContentData> content) override;
    void ShowGroupInstanceLobby(const InstanceRef& instanceRef, const std::string& instanceID,
                                const std::string& summonerID) override;
    void ShowInstancesWindow(InstanceType instanceType) override;
    void ShowPlayerConsumableWindow(const std::string& resourceType) override;
    void ShowVictoryWindow(const InstanceRef& instanceRef, const InstanceCompletionResults& results,
                           std::optional<float> completionPercentage, std::function<void()> onClose) override;
    void ShowInstanceFailureWindow(const InstanceRef& instanceRef, const InstanceCompletionResults& results,
                                   std::function<void()> onClose) override;
    void LoadBattleFromInstanceNode(const std::shared_ptr<BaseInstance>& instance,
                                    const std::string& instanceNodeID) override;
    void LoadGroupBattleFromInstanceNode(const std::shared_ptr<BaseInstance>& instance,
                                         const std::string& instanceNodeID) override;
    void LoadRaidBattleScene(std::shared_ptr<const RaidPlayerData> raidPlayerData,
                             std::shared_ptr<const FirstTimeRaidPlayerData> firstTimeRaidPlayerData) override;

    /// Installs the views, the way home and the scenes that the device's Back key leaves alone.
    static void Install(engine::Application& app);

private:
    std::shared_ptr<LoadingScreen::Token> hold = LoadingScreen::Token::CreateNew("the world");
    std::map<const void*, std::shared_ptr<LoadingScreen::Token>> holds;
};

}  // namespace corvel

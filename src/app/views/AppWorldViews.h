#pragma once

#include <memory>

#include "world/WorldViews.h"

namespace corvel::engine {
class Application;
}

namespace corvel {

/// Shows what the world's rules ask for with the map, town and instance screens.
class AppWorldViews final : public WorldViews {
public:
    void LoadWorldScene() override;
    void LoadProvinceScene(const std::string& provinceID) override;
    void LoadTerritoryScene(const std::string& territoryID) override;
    void LoadTownScene(const std::string& townID) override;
    void LoadGuildSceneIfInGuild(std::function<void()> elseCallback) override;

    void LoadSoloInstanceScene(std::shared_ptr<const SoloInstanceContentData> content,
                               std::shared_ptr<const SoloInstanceStateData> state, bool tutorial) override;
    void LoadGroupInstanceScene(std::shared_ptr<const BaseGroupInstanceContentData> content,
                                std::shared_ptr<const BaseGroupInstanceStateData> state) override;
    void LoadBattleFromInstanceNode(const std::shared_ptr<BaseInstance>& instance,
                                    const std::string& instanceNodeID) override;
    void LoadGroupBattleFromInstanceNode(const std::shared_ptr<BaseInstance>& instance,
                                         const std::string& instanceNodeID) override;

    /// Installs the views, the way home and the scenes that the device's Back key leaves alone.
    static void Install(engine::Application& app);
};

}  // namespace corvel

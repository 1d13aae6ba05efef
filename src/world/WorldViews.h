#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/world/InstanceRef.h"

namespace corvel {

namespace engine {
class Application;
}

class BaseInstance;
class BaseInstanceContentData;
class BaseGroupInstanceContentData;
class BaseGroupInstanceStateData;
class GroupInstance;
class IInstanceController;
class InstanceCompletionResults;
class SoloInstance;
class SoloInstanceContentData;
class SoloInstanceStateData;
class IInstanceStateData;

/// What the world's rules need shown beyond the boxes and the loading screen of ClientViews: the map and
/// instance scenes, the instance windows and the battle scenes. The app implements it with its screens; until
/// it does, each call is written to the log.
class WorldViews {
public:
    virtual ~WorldViews() = default;

    // Map levels.
    virtual void LoadWorldScene() = 0;
    virtual void LoadProvinceScene(const std::string& provinceID) = 0;
    virtual void LoadTerritoryScene(const std::string& territoryID) = 0;
    virtual void LoadTownScene(const std::string& townID) = 0;
    /// Opens the guild scene when the player is in a guild, else runs the fallback.
    virtual void LoadGuildSceneIfInGuild(std::function<void()> elseCallback) = 0;

    // Instances.
    virtual void LoadSoloInstanceScene(std::shared_ptr<const SoloInstanceContentData> content,
                                       std::shared_ptr<const SoloInstanceStateData> state, bool tutorial) = 0;
    virtual void LoadGroupInstanceScene(std::shared_ptr<const BaseGroupInstanceContentData> content,
                                        std::shared_ptr<const BaseGroupInstanceStateData> state) = 0;

    // Battles.
    /// Sends the start of the node's battle behind the loading screen and opens the battle scene; when
    /// the battle ends the scene reopens the instance by its reference.
    virtual void LoadBattleFromInstanceNode(const std::shared_ptr<BaseInstance>& instance,
                                            const std::string& instanceNodeID) = 0;
    /// The same for a co-operative boss battle.
    virtual void LoadGroupBattleFromInstanceNode(const std::shared_ptr<BaseInstance>& instance,
                                                 const std::string& instanceNodeID) = 0;

    static WorldViews& Current();
    static void Install(engine::Application& app, std::shared_ptr<WorldViews> views);
};

}  // namespace corvel

/*
 * Keeps the WorldViews in a service slot of the application and hands it out to callers. While
 * nothing is installed, the first lookup fills the slot with an implementation that logs the
 * requests, so callers need no null check.
 */
#include "world/WorldViews.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace corvel {

namespace {

/// Without screens each request to show something can only be reported.
class LoggedWorldViews final : public WorldViews {
public:
    void LoadWorldScene() override { engine::Log::Info("Opening the world map"); }
    void LoadProvinceScene(const std::string& id) override { engine::Log::Info("Opening province {}", id); }
    void LoadTerritoryScene(const std::string& id) override { engine::Log::Info("Opening territory {}", id); }
    void LoadTownScene(const std::string& id) override { engine::Log::Info("Opening town {}", id); }
    void LoadGuildSceneIfInGuild(std::function<void()> elseCallback) override {
        // Acts as if the player had no guild, so the caller's fallback still runs; an empty
        // function is skipped, since calling it would throw.
        if (elseCallback) elseCallback();
    }
    void LoadSoloInstanceScene(std::shared_ptr<const SoloInstanceContentData>,
                               std::shared_ptr<const SoloInstanceStateData>, bool) override {
        engine::Log::Info("Opening a solo instance");
    }
    void LoadGroupInstanceScene(std::shared_ptr<const BaseGroupInstanceContentData>,
                                std::shared_ptr<const BaseGroupInstanceStateData>) override {
        engine::Log::Info("Opening a group instance");
    }
    void LoadBattleFromInstanceNode(const std::shared_ptr<BaseInstance>&,
                                    const std::string& nodeID) override {
        engine::Log::Info("Starting the battle of node {}", nodeID);
    }
    void LoadGroupBattleFromInstanceNode(const std::shared_ptr<BaseInstance>&,
                                         const std::string& nodeID) override {
        engine::Log::Info("Starting the group battle of node {}", nodeID);
    }
};

struct WorldViewsSlot {
    std::shared_ptr<WorldViews> views;
};

}  // namespace

// Ask again for each use rather than keep the reference: Install releases the slot's hold on the
// earlier views.
WorldViews& WorldViews::Current() {
    auto& slot = engine::Application::Current().Service<WorldViewsSlot>();
    if (!slot.views) slot.views = std::make_shared<LoggedWorldViews>();
    return *slot.views;
}

void WorldViews::Install(engine::Application& app, std::shared_ptr<WorldViews> views) {
    // Installing null empties the slot, and the next Current() puts the logging views back.
    app.Service<WorldViewsSlot>().views = std::move(views);
}

}  // namespace corvel

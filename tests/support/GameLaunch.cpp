#include "support/GameLaunch.h"

#include "app/Boot.h"
#include "app/startup/AutoStart.h"
#include "ui/UIManager.h"
#include "ui/assets/GameScene.h"

namespace corvel::testing {

void BootTheGame(engine::Application& app, GameDriver& driver, const BootAdjustment& adjust) {
    BootOptions boot;
    boot.dataDir = driver.Scratch() / "data";
    if (adjust) adjust(boot, driver);
    Boot(app, boot);
}

GameDriver::Options GameLaunch(BootAdjustment adjust) {
    GameDriver::Options options;
    options.boot = [adjust = std::move(adjust)](engine::Application& app, GameDriver& driver) {
        BootTheGame(app, driver, adjust);
    };
    return options;
}

std::shared_ptr<GameScene> CurrentScene() {
    auto* manager = UIManager::InstanceExists() ? UIManager::Instance() : nullptr;
    return manager ? manager->CurrentScene() : nullptr;
}

std::string CurrentSceneName() {
    const auto scene = CurrentScene();
    return scene ? scene->SceneName() : std::string();
}

bool WaitForStartUp(GameDriver& driver, int frames) {
    return driver.WaitUntil([&] { return driver.App().FindObjectOfType<AutoStart>() == nullptr; },
                            "the start-up to hand over", frames);
}

}  // namespace corvel::testing

/*
 * Builds driver options that boot the whole client, and answers questions about the screen it
 * shows. The options carry a boot callback, which sets the data folder, lets the test adjust the
 * boot options and then starts the client. The scene and loading-cover queries accept a UI that
 * does not exist yet, so a test can poll them from the first frame.
 */
#include "support/GameLaunch.h"

#include <unistd.h>

#include <fmt/format.h>

#include "app/Boot.h"
#include "app/startup/AutoStart.h"
#include "engine/scene/Node.h"
#include "support/StandInServer.h"
#include "ui/UIManager.h"
#include "ui/assets/GameScene.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel::testing {

void BootTheGame(engine::Application& app, GameDriver& driver, const BootAdjustment& adjust) {
    BootOptions boot;
    boot.dataDir = driver.Scratch() / "data";
    // Runs after the default data folder is set, so an adjustment can replace it.
    if (adjust) adjust(boot, driver);
    Boot(app, boot);
}

const std::filesystem::path& SampleWorldWithoutDailyRewards() {
    struct CopiedWorld {
        CopiedWorld() {
            // Clears what an earlier process with the same id left behind, since the copy fails on
            // files that already exist.
            std::filesystem::remove_all(folder);
            std::filesystem::copy(StandInServer::SampleWorld(), folder,
                                  std::filesystem::copy_options::recursive);
            std::filesystem::remove(folder / "daily-login.json");
        }
        ~CopiedWorld() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
        std::filesystem::path folder =
            std::filesystem::temp_directory_path() / fmt::format("corvel-world-without-daily-{}", getpid());
    };
    // Copied on the first call and removed at process exit. Callers share the one folder, so an
    // edit to it reaches later tests too.
    static const CopiedWorld world;
    return world.folder;
}

GameDriver::Options GameLaunch(BootAdjustment adjust, DailyRewards dailyRewards) {
    GameDriver::Options options;
    if (dailyRewards == DailyRewards::Off) options.standInWorld = SampleWorldWithoutDailyRewards();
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

bool LoadingCoverGone() {
    return !LoadingScreen::InstanceExists() || !LoadingScreen::Instance().Owner().ActiveInHierarchy();
}

bool WaitForStartUp(GameDriver& driver, std::chrono::duration<double> within) {
    // Finding no AutoStart counts as handed over, so a call before one exists returns without
    // waiting for it.
    return driver.WaitUntil([&] { return driver.App().FindObjectOfType<AutoStart>() == nullptr; },
                            "the start-up to hand over", within);
}

}  // namespace corvel::testing

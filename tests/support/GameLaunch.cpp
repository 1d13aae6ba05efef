#include "support/GameLaunch.h"

#include "app/Boot.h"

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

}  // namespace corvel::testing

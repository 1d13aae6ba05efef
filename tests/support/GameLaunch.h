#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "support/GameDriver.h"

namespace corvel {
struct BootOptions;
class GameScene;
}  // namespace corvel

namespace corvel::testing {

/// Changes the boot's options before the client starts, knowing the driver (its stand-in's address, its
/// scratch folder).
using BootAdjustment = std::function<void(BootOptions&, GameDriver&)>;

/// Boots the whole client as a player starts it, against the driver's stand-in, with its preferences and
/// downloads in the driver's scratch folder.
void BootTheGame(engine::Application& app, GameDriver& driver, const BootAdjustment& adjust = nullptr);

/// Whether the sample world keeps its daily log-in calendar. Without it the server has no reward to give,
/// so no reward window meets the player on arrival in town: journeys about other screens play so.
enum class DailyRewards { Off, On };

/// A driver's options that play the whole client (BootTheGame), on a fresh scratch folder unless the test
/// sets another, against the sample world, without its daily rewards unless asked.
GameDriver::Options GameLaunch(BootAdjustment adjust = nullptr,
                               DailyRewards dailyRewards = DailyRewards::Off);

/// The sample world without its daily log-in calendar, copied once for the process.
const std::filesystem::path& SampleWorldWithoutDailyRewards();

/// The game's current screen, or none before its UI has one.
std::shared_ptr<GameScene> CurrentScene();
/// The current screen's name ("Town", "Territory"), or empty.
std::string CurrentSceneName();

/// Whether the loading screen has faded out whole. It stops showing as soon as its fade begins, but it
/// covers the screen and takes every touch until the fade has ended, which lasts the longer the more of it
/// had faded in: the longer the game waited behind it.
bool LoadingCoverGone();

/// Steps frames until the start-up has handed the game to its first screen.
bool WaitForStartUp(GameDriver& driver, std::chrono::duration<double> within = GameDriver::LONG_WAIT);

}  // namespace corvel::testing

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "screens/world/maps/Territory.h"
#include "screens/world/town/Town.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/RandomPlayer.h"
#include "ui/UIManager.h"
#include "ui/assets/GameScene.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel::testing {
namespace {

/// A number from the environment, for the long runs that a script asks for; the fallback otherwise.
long FromEnvironment(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtol(value, nullptr, 10) : fallback;
}

std::vector<std::uint64_t> Seeds() {
    std::vector<std::uint64_t> seeds;
    const long first = FromEnvironment("CORVEL_RANDOM_FIRST_SEED", 1);
    const long count = FromEnvironment("CORVEL_RANDOM_SEEDS", 3);
    for (long seed = first; seed < first + count; ++seed) seeds.push_back(static_cast<std::uint64_t>(seed));
    return seeds;
}

GameDriver::Options Launch(std::uint64_t seed) {
    auto options = GameLaunch();
    options.seed = seed;
    return options;
}

std::string LastMoves(const std::vector<std::string>& moves, std::size_t count) {
    const auto from = moves.size() > count ? moves.end() - static_cast<long>(count) : moves.begin();
    return fmt::format("{}", fmt::join(from, moves.end(), "\n  "));
}

TEST(RandomPlay, SeededClicksDragsAndEscapeMeetNoDeadEndAndNoError) {
    const int frames = static_cast<int>(FromEnvironment("CORVEL_RANDOM_FRAMES", 3000));
    for (const std::uint64_t seed : Seeds()) {
        SCOPED_TRACE(fmt::format("seed {}", seed));
        std::vector<std::string> moves;
        {
            GameDriver driver(Launch(seed));
            RandomPlayer player(driver, seed);
            player.Play(frames);
            EXPECT_TRUE(player.DeadEnds().empty()) << fmt::format("{}", fmt::join(player.DeadEnds(), "\n"));
            moves = player.Moves();
        }
        // The driver fails the test on an error in the log as it closes; the moves tell how it came.
        if (HasFailure())
            ADD_FAILURE() << "the last moves of seed " << seed << ":\n  " << LastMoves(moves, 25);
    }
}

/// Resident memory of this process, in bytes.
long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

/// Goes from the town to its territory and back, the given number of times, and reports the resident
/// memory after the fifth round and after the last. Run by the memory script on an optimised build;
/// without CORVEL_MEMORY_ROUNDS it plays a few rounds and checks only that each one arrives.
TEST(RandomPlay, ResidentMemoryStaysFlatOverManySceneChanges) {
    const long rounds = FromEnvironment("CORVEL_MEMORY_ROUNDS", 6);
    GameDriver driver(Launch(1));
    // A scene has arrived once it is current, its map picture is in place and the loading screen has gone.
    const auto arrive = [&]<class TRoot>(const char* scene, TRoot*) {
        return driver.WaitUntil(
            [&] {
                auto* root = driver.App().FindObjectOfType<TRoot>();
                return CurrentSceneName() == scene && root && !root->LoadingBackground() &&
                       !LoadingScreen::IsShowing();
            },
            scene, 1800);
    };
    Town* town = nullptr;
    Territory* territory = nullptr;
    ASSERT_TRUE(arrive("Town", town));
    long afterFifth = 0;
    for (long round = 1; round <= rounds; ++round) {
        driver.Frames(30);
        driver.Click("CurrencyBar/Back");
        ASSERT_TRUE(arrive("Territory", territory));
        driver.Frames(30);
        driver.Click("Territory/Node_burdens_rest");
        ASSERT_TRUE(arrive("Town", town));
        if (round == 5) afterFifth = ResidentBytes();
    }
    if (rounds < 50) return;
    const long growth = ResidentBytes() - afterFifth;
    std::cout << fmt::format("resident memory after round 5: {:.1f} MiB; grown by {:.2f} MiB over {} more\n",
                             afterFifth / 1048576.0, growth / 1048576.0, rounds - 5);
    EXPECT_LT(growth, 5L * 1024 * 1024);
}

}  // namespace
}  // namespace corvel::testing

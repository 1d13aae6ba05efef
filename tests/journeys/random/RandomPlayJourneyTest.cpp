#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <fmt/format.h>
#include <boost/json.hpp>

#include "engine/core/Application.h"
#include "journeys/RoadSteps.h"
#include "journeys/battle/BattlePlay.h"
#include "screens/world/maps/Territory.h"
#include "screens/world/town/Town.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/RandomPlayer.h"
#include "support/StandInServer.h"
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
    // A scene has arrived once it is current, its map picture is in place, the loading screen has faded
    // out and nothing more is on its way.
    const auto arrive = [&]<class TRoot>(const char* scene, TRoot*) {
        return driver.WaitUntil(
                   [&] {
                       auto* root = driver.App().FindObjectOfType<TRoot>();
                       return CurrentSceneName() == scene && root && !root->LoadingBackground() &&
                              LoadingCoverGone();
                   },
                   scene, GameDriver::LONG_WAIT) &&
               driver.WaitUntilIdle(scene);
    };
    Town* town = nullptr;
    Territory* territory = nullptr;
    ASSERT_TRUE(arrive("Town", town));
    long afterFifth = 0;
    for (long round = 1; round <= rounds; ++round) {
        driver.Click("CurrencyBar/Back");
        ASSERT_TRUE(arrive("Territory", territory));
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

/// The sample world with stamina for a hundred battles in a row, in a folder of its own.
class DeepStaminaWorld {
public:
    DeepStaminaWorld() {
        std::filesystem::remove_all(folder);
        std::filesystem::copy(SampleWorldWithoutDailyRewards(), folder,
                              std::filesystem::copy_options::recursive);
        Rewrite(folder / "codex" / "Resources.json", [](boost::json::value& book) {
            book.at("stamina").as_object()["maxQuantityBase"] = STAMINA;
        });
        Rewrite(folder / "new-player.json", [](boost::json::value& player) {
            for (auto& item : player.at("items").as_array())
                if (item.at("itemID") == "stamina") item.as_object()["quantity"] = STAMINA;
        });
    }
    ~DeepStaminaWorld() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    const std::filesystem::path& Folder() const { return folder; }

private:
    static constexpr int STAMINA = 400;

    static void Rewrite(const std::filesystem::path& file,
                        const std::function<void(boost::json::value&)>& edit) {
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        auto json = boost::json::parse(text.str());
        edit(json);
        std::ofstream(file, std::ios::trunc) << boost::json::serialize(json);
    }

    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / fmt::format("corvel-deep-stamina-{}", getpid());
};

/// Plays battles in a row, each entered from the territory through the den's pre-instance window, fought
/// to victory on the battle screen and left by quitting the run back to the territory, and reports the
/// resident memory after the fifth battle and after the last. Run by the memory script on an optimised
/// build; without CORVEL_MEMORY_BATTLES it fights one and checks only that it is won.
TEST(RandomPlay, ResidentMemoryStaysFlatOverManyBattlesInARow) {
    const long battles = FromEnvironment("CORVEL_MEMORY_BATTLES", 1);
    const DeepStaminaWorld world;
    auto options = Launch(1);
    options.standInWorld = world.Folder();
    GameDriver driver(options);
    ASSERT_NE(road::WaitForScreen<Town>(driver, "Town"), nullptr);
    road::ClickBack(driver);
    ASSERT_NE(road::WaitForScreen<Territory>(driver, "Territory"), nullptr);
    long afterFifth = 0;
    for (long battle = 1; battle <= battles; ++battle) {
        SCOPED_TRACE(fmt::format("battle {}", battle));
        ASSERT_NE(road::EnterThroughThePreInstanceWindow(driver, "Territory/Node_wolfden"), nullptr);
        driver.Click("Nodes/Node_fight_1");
        auto* scene = WaitForTheBattleScene(driver);
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(FightByDrags(driver, *scene));
        if (driver.Find("BattleVictory/Frame/Continue")) driver.Click("BattleVictory/Frame/Continue");
        auto* root = road::WaitForInstanceMap(driver);
        ASSERT_NE(root, nullptr);
        ASSERT_TRUE(root->Instance()->Run()->HasCompletedNode("fight_1")) << "the battle was not won";
        road::QuitTheRun(driver);
        if (battle == 5) afterFifth = ResidentBytes();
    }
    if (battles < 50) return;
    const long growth = ResidentBytes() - afterFifth;
    std::cout << fmt::format("resident memory after battle 5: {:.1f} MiB; grown by {:.2f} MiB over {} more\n",
                             afterFifth / 1048576.0, growth / 1048576.0, battles - 5);
    EXPECT_LT(growth, 5L * 1024 * 1024);
}

}  // namespace
}  // namespace corvel::testing

/*
 * Measures how long a battle's art takes to load and be placed once its archives are cached, and
 * reports an error when the slowest run goes over the limit. Archives are chosen by name prefix;
 * then each iteration starts a new application, requests everything at once and steps the
 * application until all of it is done. The cache has to be filled before the first of these
 * applications is made, and the clock leaves out their setup.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "../support/ServedArchives.h"
#include "app/Boot.h"
#include "assets/archives/AssetManager.h"
#include "assets/archives/AssetManagerUtil.h"
#include "assets/avatars/AvatarDisplay.h"
#include "assets/content/SystemAssets.h"
#include "data/character/CharacterData.h"
#include "engine/archive/Archive.h"
#include "engine/archive/ArchiveHash.h"
#include "engine/archive/ArchiveManifest.h"
#include "engine/archive/DownloadCache.h"
#include "engine/core/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HttpClient.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Node.h"

namespace corvel {
namespace {

namespace fs = std::filesystem;

/// The archives of one battle's art: its fighters, their portraits and ability effects, a backdrop.
std::vector<std::string> BattleArchives() {
    std::vector<std::string> names;
    std::map<std::string, int> taken;
    const std::pair<std::string, int> wanted[] = {
        {"monster_", 3}, {"ally_", 3}, {"allyheadshot_", 3}, {"ability_", 4}, {"dungeon_", 1}};
    std::vector<std::string> all;
    for (const auto& file : fs::directory_iterator(bench::ServedFolder()))
        all.push_back(file.path().filename().string());
    // The order of a directory listing is unspecified, so sorting makes every run take the same
    // archives from the same folder.
    std::sort(all.begin(), all.end());
    // Takes the first names that match each prefix, up to its count, so at most 14 in total. The
    // underscore keeps ally_ from matching the allyheadshot_ names. A folder with fewer matches
    // gives a shorter list without an error.
    for (const auto& [prefix, count] : wanted)
        for (const auto& name : all)
            if (name.starts_with(prefix) && taken[prefix] < count) {
                names.push_back(name);
                ++taken[prefix];
            }
    return names;
}

/// From a fresh start with the archives cached: the icon sheets, every fighter figure, portrait, effect
/// and backdrop of a battle, and the hero's doll, loaded and placed. Must stay within 300 ms.
void BM_BattleArtFromCachedArchives(benchmark::State& state) {
    const auto& session = bench::Cached();
    const auto names = BattleArchives();
    double worst = 0;
    for (auto _ : state) {
        engine::Application app{engine::Application::Options{{}, 1, true}};
        RegisterGameTypes(app);
        session.Serve(app);
        auto* manager = AssetManager::Instance();

        // Creating the application, registering the types and serving the archives come before
        // this point and are not counted.
        const auto start = std::chrono::steady_clock::now();
        SystemAssets::Instance().Init();
        std::vector<std::shared_ptr<AllAssetRequest<engine::Object>>> requests;
        for (const auto& name : names) requests.push_back(manager->LoadAll<engine::Object>(name, true));
        auto& stand = app.CreateNode("Hero");
        auto& hero = stand.AddComponent<AvatarDisplay>();
        const auto shown = hero.ShowAvatar(std::make_shared<HeadshotVisualData>(
                                               AppearanceData{Gender::Female, 3, 1, 4, 2}, EquippableSlots()),
                                           true);
        const auto allDone = [&] {
            for (const auto& request : requests)
                if (!request->IsDone()) return false;
            return SystemAssets::Instance().AllAssetsLoaded() && shown.IsDone();
        };
        while (!allDone()) app.Step();
        // Cloning the loaded nodes counts towards the time; assets that are not nodes fail the
        // cast and are passed over.
        for (const auto& request : requests)
            for (const auto& object : request->GetAllAssets())
                if (auto* figure = dynamic_cast<engine::Node*>(object.get()))
                    engine::Instantiate(*figure, nullptr, false);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The limit applies to the slowest iteration, which a mean could hide.
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
        if (!hero.Ready()) state.SkipWithError("the hero's doll was not dressed");
    }
    state.counters["archives"] = static_cast<double>(names.size());
    state.counters["worst_ms"] = worst * 1000;
    if (worst > 0.3) {
        // Static, so that the text outlives the call that passes its pointer on. The cast drops
        // the fraction: 0.3127 s reads as 312 ms.
        static std::string why;
        why = "a battle's art took " + std::to_string(static_cast<int>(worst * 1000)) + " ms, over 300 ms";
        state.SkipWithError(why.c_str());
    }
}
// With manual time the report uses the seconds given to SetIterationTime, so building and tearing
// down each application stays out of it.
BENCHMARK(BM_BattleArtFromCachedArchives)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace corvel

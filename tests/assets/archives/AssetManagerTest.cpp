/*
 * Drives the asset manager against a local archive server, from the manifest through downloads,
 * the disk cache and expiry to finished requests. Each client run takes the server and a data
 * folder; a second run on the same folder starts with empty memory but finds the cached archives.
 * The manifest has to be loaded before archives, because it supplies their hashes and
 * dependencies. Requests then finish while the run is stepped, and tests judge the outcome by the
 * asset, the error text and the number of fetches the server logged. Expiry and retry waits follow
 * the run's clock, which tests set by hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../../engine/platform/TemporaryFolder.h"
#include "ClientRun.h"
#include "assets/archives/AssetBundle.h"
#include "assets/archives/AssetCollection.h"
#include "assets/archives/AssetManager.h"
#include "assets/archives/AssetManagerUtil.h"
#include "engine/archive/DownloadCache.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/platform/HttpClient.h"

namespace corvel {
namespace {

using namespace std::chrono_literals;
using engine::testing::TemporaryFolder;
using testing::ArchiveServer;
using testing::ClientRun;
using testing::OtherAsset;
using testing::TextAsset;
using testing::ZipBuilder;

// Puts the error into the returned text, so a failed comparison shows why the asset is missing,
// for example "(none: no error)" when the archive loaded but held no such asset.
std::string TextIn(const std::shared_ptr<AssetRequest<TextAsset>>& request) {
    const auto asset = request->GetAsset();
    return asset ? asset->text : "(none: " + request->DownloadError().value_or("no error") + ")";
}

ZipBuilder Texts(std::initializer_list<std::pair<std::string, std::string>> entries) {
    ZipBuilder zip;
    for (const auto& [name, text] : entries) zip.Add(name, text);
    return zip;
}

TEST(AssetManager, AnArchiveAndItsDependenciesDownloadOnceAndComeFromTheCacheUntilTheirHashChanges) {
    ArchiveServer server;
    TemporaryFolder data;
    server.Publish("shared", Texts({{"Fur.txt", "grey fur"}}));
    server.Publish("monster_wolf", Texts({{"Prefab/Wolf.txt", "wolf v1"}}), {"shared"});
    {
        // The block ends this run before the next one opens the same data folder, so what is
        // carried over can come from disk alone.
        ClientRun run(server, data.Path());
        ASSERT_TRUE(run.LoadManifest()->GetAsset());
        // The entry is Prefab/Wolf.txt, but it is asked for as "Wolf": neither its folder nor its
        // extension is part of the asset name.
        const auto wolf = run.manager->Load<TextAsset>("monster_wolf", "Wolf");
        const auto fur = run.manager->Load<TextAsset>("shared", "Fur");
        // The first load starts shared and monster_wolf; the second finds shared already under way
        // and joins it, which leaves two loaders and not three.
        ASSERT_EQ(run.manager->Loaders().size(), 2u);
        EXPECT_EQ(run.manager->Loaders()[0]->BundleName(), "shared") << "dependencies start first";
        ASSERT_TRUE(run.StepUntil([&] { return wolf->IsDone() && fur->IsDone(); }));
        EXPECT_EQ(TextIn(wolf), "wolf v1");
        EXPECT_EQ(TextIn(fur), "grey fur");
        EXPECT_EQ(run.manager->PendingRequestCount(), 0u);

        // With both archives held, two requests become ready in the same pump and finish in queue order.
        const auto again = run.manager->Load<TextAsset>("monster_wolf", "Wolf");
        const auto furAgain = run.manager->Load<TextAsset>("shared", "Fur");
        std::vector<std::string> finished;
        // Handlers are added before the next step, because one added after completion would not
        // run.
        again->OnComplete.Add([&](AssetRequest<>& request) { finished.push_back(request.BundleName()); });
        furAgain->OnComplete.Add([&](AssetRequest<>& request) { finished.push_back(request.BundleName()); });
        ASSERT_TRUE(run.StepUntil([&] { return again->IsDone() && furAgain->IsDone(); }));
        EXPECT_EQ(finished, (std::vector<std::string>{"monster_wolf", "shared"})) << "queue order";
    }
    EXPECT_EQ(server.CountOf("monster_wolf"), 1u);
    EXPECT_EQ(server.CountOf("shared"), 1u);
    {
        ClientRun nextRun(server, data.Path());
        nextRun.LoadManifest();
        EXPECT_EQ(TextIn(nextRun.LoadText("monster_wolf", "Wolf")), "wolf v1");
    }
    // One fetch for each of the two runs: the manifest has to be fresh, as it tells whether the
    // cached archives still match.
    EXPECT_EQ(server.CountOf("Linux"), 2u) << "the manifest is always fetched";
    EXPECT_EQ(server.CountOf("monster_wolf"), 1u) << "the cache served the next run";
    EXPECT_EQ(server.CountOf("shared"), 1u);

    // New content gives a new hash in the manifest, so the cached copy of monster_wolf no longer
    // matches and is fetched again. The hash of shared is unchanged, so its count stays at 1.
    server.Publish("monster_wolf", Texts({{"Prefab/Wolf.txt", "wolf v2"}}), {"shared"});
    {
        ClientRun changed(server, data.Path());
        changed.LoadManifest();
        EXPECT_EQ(TextIn(changed.LoadText("monster_wolf", "Wolf")), "wolf v2");
    }
    EXPECT_EQ(server.CountOf("monster_wolf"), 2u);
    EXPECT_EQ(server.CountOf("shared"), 1u);
}

TEST(AssetManager, ArchivesAreReleasedAfterTheirExpiryAndComeBackForTheRequestsThatNeedThem) {
    ArchiveServer server;
    TemporaryFolder data;
    server.Publish("shared", Texts({{"Fur.txt", "grey fur"}}));
    server.Publish("monster_wolf", Texts({{"Wolf.txt", "wolf"}}), {"shared"});
    server.Publish("battleicons", Texts({{"Fire.txt", "fire"}}));
    ClientRun run(server, data.Path());
    run.LoadManifest();
    const auto start = run.clock;
    run.LoadText("monster_wolf", "Wolf");
    run.LoadText("battleicons", "Fire");
    // This replaces the expiry that the load has just set, and keeps battleicons through the pass
    // below.
    run.manager->SetBundleExpiration("battleicons", AssetManager::NEVER);
    // A load sets the expiry 300 s after the current time, so a load at the start gives start +
    // 300 s.
    EXPECT_EQ(run.manager->BundleExpirations().at("monster_wolf"), start + 300s);

    run.clock = start + 200s;
    // Loading an archive that is already held pushes its expiry to 200 + 300 = 500 s, which is
    // later than the earlier 300 s.
    run.manager->LoadBundle("monster_wolf");
    EXPECT_EQ(run.manager->BundleExpirations().at("monster_wolf"), start + 500s) << "the later expiry wins";
    EXPECT_EQ(run.manager->BundleExpirations().at("shared"), start + 500s)
        << "a load pushes its dependencies";

    // One second past the expiry of monster_wolf and shared. Moving the clock releases nothing by
    // itself; the steps below have to run an expiry pass.
    run.clock = start + 501s;
    run.Steps(300);  // At least one expiry pass.
    // The manifest archive expires like any other; the manifest taken from it stays.
    EXPECT_EQ(run.manager->AvailableBundleKeys(), std::vector<std::string>{"battleicons"});
    EXPECT_TRUE(run.manager->AssetBundleManifest());

    // A request for a released archive brings it back, with what it needs, from the cache.
    EXPECT_EQ(TextIn(run.LoadText("monster_wolf", "Wolf")), "wolf");
    // A dependency released under a loaded archive is loaded again by the next load of that archive.
    run.manager->UnloadBundle("shared", false);
    EXPECT_EQ(TextIn(run.LoadText("monster_wolf", "Wolf")), "wolf");
    // An archive released while a request waits for it is loaded again for that request.
    const auto waiting = run.manager->Load<TextAsset>("monster_wolf", "Wolf");
    // The request is still queued, as no step has run since it was made. Unloading must not drop
    // it or leave it waiting for good.
    run.manager->UnloadBundle("monster_wolf", true);
    ASSERT_TRUE(run.StepUntil([&] { return waiting->IsDone(); }));
    EXPECT_EQ(TextIn(waiting), "wolf");
    // The archive came back several times after being released, yet was downloaded once: releasing
    // it from memory leaves the cached file in place.
    EXPECT_EQ(server.CountOf("monster_wolf"), 1u);
}

TEST(AssetManager, EveryFailureFinishesItsRequestWithAClearError) {
    ArchiveServer server;
    TemporaryFolder data;
    server.Publish("fine", Texts({{"Ok.txt", "ok"}}));
    server.ListOnly("gone");
    server.Publish("short", Texts({{"A.txt", std::string(3000, 'a')}}));
    // Published first so that the manifest lists it, then the reply is replaced by one that
    // announces 9000 bytes and delivers two. The other order would put the good reply back.
    server.Set(ArchiveServer::PathOf("short"),
               {"HTTP/1.1 200 OK\r\nContent-Length: 9000\r\nConnection: close\r\n\r\nPK", false});
    // The archive itself is sound; its listed hash differs by one bit, so the check after the
    // download must refuse it.
    server.PublishBytes("tampered", Texts({{"A.txt", "a"}}).Bytes(), {}, false);
    server.Publish("loop_a", Texts({{"A.txt", "a"}}), {"loop_b"});
    server.Publish("loop_b", Texts({{"B.txt", "b"}}), {"loop_a"});
    // Its own archive can be downloaded, so the failure has to come from the dependency and must
    // name it.
    server.Publish("needs_gone", Texts({{"A.txt", "a"}}), {"gone"});
    // 65 << 20 is 68157440 bytes, 1 MiB above the limit of 64 MiB (67108864).
    server.Publish("bomb", ZipBuilder().Add("Z.txt", std::string(std::size_t{65} << 20, '\0')));
    server.Publish("escape", ZipBuilder().Add("../x.txt", "payload"));
    ClientRun run(server, data.Path());
    run.LoadManifest();

    const struct {
        const char* archive;
        const char* error;  // A part of the text.
    } cases[] = {
        {"gone", "/content/AssetBundles/Linux/gone: 404 Not Found"},
        {"short", "Archive \"short\" could not be downloaded"},
        {"tampered", "Archive \"tampered\" arrived with hash"},
        {"loop_a", "The dependencies of \"loop_a\" run in a loop: loop_a -> loop_b -> loop_a"},
        {"needs_gone", "gone: 404 Not Found"},
        {"bomb", "inflates to 68157440 bytes, more than the limit of 67108864"},
        {"escape", "holds an entry named \"../x.txt\", which could leave its folder"},
        {"unlisted", "the archive manifest does not list it"},
        {"../x", "Refused to load an archive whose name is not a plain file name"},
        {"a/b", "Refused to load"},
    };
    for (const auto& [archive, error] : cases) {
        // The same asset name serves all rows, even where the archive has no entry "A": the error
        // is expected from the archive, before an asset is looked up.
        const auto request = run.manager->Load<TextAsset>(archive, "A");
        int completions = 0;
        request->OnComplete.Add([&](AssetRequest<>&) { ++completions; });
        ASSERT_TRUE(run.StepUntil([&] { return request->IsDone(); })) << archive;
        EXPECT_FALSE(request->GetAsset()) << archive;
        // A missing error becomes an empty text, in which the expected part is not found, so the
        // check also fails when no error was set.
        EXPECT_NE(request->DownloadError().value_or("").find(error), std::string::npos)
            << archive << ": " << request->DownloadError().value_or("no error");
        EXPECT_EQ(completions, 1) << archive;
    }
    // A failed archive stays failed when asked for again at once, and a good one is unharmed by the others.
    EXPECT_FALSE(run.LoadText("gone", "A")->GetAsset());
    EXPECT_EQ(TextIn(run.LoadText("fine", "Ok")), "ok");
    // gone was needed three times, by its own row, through needs_gone and by the load just above,
    // but fetched once: the failure is remembered.
    EXPECT_EQ(server.CountOf("gone"), 1u);
    // Whatever was written must lie directly in the archives folder. A file elsewhere would mean
    // that an archive or entry name had been used as a path.
    for (const auto& file : std::filesystem::recursive_directory_iterator(data.Path()))
        if (file.is_regular_file()) EXPECT_EQ(file.path().parent_path(), data / "archives") << file.path();
    EXPECT_FALSE(std::filesystem::exists(data.Path().parent_path() / "x.txt"));
}

// A picture that failed once stayed away until the game was started again, and a place that asks for it
// each time it shows must not fetch it in a loop either.
TEST(AssetManager, AFailedDownloadIsFetchedAgainOnlyWhenAskedForAfterAWaitThatDoublesUpToTenMinutes) {
    ArchiveServer server;
    TemporaryFolder data;
    server.Publish("holt", Texts({{"Face.txt", "face"}}));
    server.Publish("needs_holt", Texts({{"A.txt", "a"}}), {"holt"});
    // Must follow the publishing of holt, which stores a good reply on the same path. The manifest
    // keeps listing the archive with its true hash, so the 503 is the one obstacle.
    server.Set(ArchiveServer::PathOf("holt"), testing::Reply::Answer(503, "Service Unavailable", "busy"));
    ClientRun run(server, data.Path());
    run.LoadManifest();
    const auto start = run.clock;

    // Each row asks at a time after the start and finds the archive there or not; the waits so far are 30 s,
    // then 60 s, 120 s, ... up to 600 s.
    const struct {
        std::chrono::seconds at;
        const char* archive;
        std::size_t fetchesOfHoltByThen;
    } asks[] = {
        {0s, "holt", 1},         // Fails: the next fetch waits until 30 s.
        {29s, "holt", 1},        // Within the wait, no fetch.
        {29s, "needs_holt", 1},  // Nor through a dependency.
        {30s, "holt", 2},        // Fails again: until 90 s.
        {89s, "needs_holt", 2},
        {90s, "needs_holt", 3},  // Fetched for the archive that needs it: until 210
                                 // s.
        {210s, "holt", 4},       // Until 450 s, 930 s, 1530 s, then 600 s at most.
        {450s, "holt", 5},
        {930s, "holt", 6},
        {1530s, "holt", 7},
        {2129s, "holt", 7},
        {2130s, "holt", 8},
    };
    for (const auto& [at, archive, fetches] : asks) {
        run.clock = start + at;
        const auto request = run.LoadText(archive, "A");
        EXPECT_FALSE(request->GetAsset()) << archive << " at " << at.count();
        // An ask within the wait finishes as well, with the error of the last fetch, so a caller
        // is not left hanging until the next attempt.
        EXPECT_NE(request->DownloadError().value_or("").find("503"), std::string::npos)
            << archive << " at " << at.count() << ": " << request->DownloadError().value_or("no error");
        EXPECT_EQ(server.CountOf("holt"), fetches) << archive << " at " << at.count();
    }

    // Once the server has it again, the first ask after the wait brings it, and it stays.
    server.Publish("holt", Texts({{"Face.txt", "face"}}));
    run.clock = start + 2129s;
    EXPECT_FALSE(run.LoadText("holt", "Face")->GetAsset()) << "fetched within the wait";
    // The last fetch failed at 2130 s, so 2130 + 600 = 2730 s is the first second at which a new
    // one may start.
    run.clock = start + 2730s;
    EXPECT_EQ(TextIn(run.LoadText("holt", "Face")), "face");
    EXPECT_EQ(TextIn(run.LoadText("needs_holt", "A")), "a");
    // Eight failed fetches and one that worked; needs_holt then uses the archive already held and
    // adds none.
    EXPECT_EQ(server.CountOf("holt"), 9u);

    // An archive that the manifest does not list is never fetched, however long the player waits.
    run.clock = start + 100h;
    EXPECT_FALSE(run.LoadText("unlisted", "A")->GetAsset());
    run.clock = start + 200h;
    EXPECT_NE(run.LoadText("unlisted", "A")->DownloadError().value_or("").find("does not list it"),
              std::string::npos);
    EXPECT_EQ(server.CountOf("unlisted"), 0u);
}

TEST(AssetManager, WithoutAManifestEveryRequestFinishesWithTheManifestsError) {
    ArchiveServer server;
    TemporaryFolder data;
    server.Publish("fine", Texts({{"Ok.txt", "ok"}}));
    // Has to come after publishing, which writes the manifest again. The archive itself stays on
    // the server, so the failure below is due to the manifest alone.
    server.Remove(ArchiveServer::PathOf("Linux"));
    ClientRun run(server, data.Path());
    const auto manifest = run.LoadManifest();
    EXPECT_FALSE(manifest->GetAsset());
    EXPECT_NE(manifest->DownloadError().value_or("").find("Linux/Linux: 404 Not Found"), std::string::npos);
    // The request does not wait for a manifest to turn up: it finishes with the manifest's error
    // behind the words "No archive manifest: ".
    const auto request = run.LoadText("fine", "Ok");
    EXPECT_FALSE(request->GetAsset());
    EXPECT_NE(request->DownloadError().value_or("").find("No archive manifest: "), std::string::npos)
        << request->DownloadError().value_or("");

    // A manifest that holds no manifest asset fails the same way.
    server.Set(ArchiveServer::PathOf("Linux"),
               testing::Reply::Answer(200, "OK", testing::AsTextOf(Texts({{"Other.txt", "x"}}).Bytes())));
    const auto empty = run.LoadManifest();
    EXPECT_EQ(empty->DownloadError().value_or(""), "Archive \"Linux\" holds no archive manifest");

    // Asking again, once the server has it, clears the old error.
    server.Publish("fine", Texts({{"Ok.txt", "ok"}}));
    EXPECT_TRUE(run.LoadManifest()->GetAsset());
    EXPECT_EQ(TextIn(run.LoadText("fine", "Ok")), "ok");
    // With a manifest already held, asking again finishes within one step and hands out the same
    // object.
    const auto dupe = run.manager->InitializeManifest();
    run.Steps(1);
    EXPECT_TRUE(dupe->IsDone());
    EXPECT_EQ(dupe->GetAsset(), run.manager->AssetBundleManifest());
}

TEST(AssetManager, RequestsFinishOnceForHandlersAwaitersAndRoutinesAlike) {
    ArchiveServer server;
    TemporaryFolder data;
    // Note.md has an extension that no loader takes, which matters for the count of assets below.
    server.Publish("items", Texts({{"Sword.txt", "sword"}, {"Shield.txt", "shield"}, {"Note.md", "x"}}));
    ClientRun run(server, data.Path());
    run.LoadManifest();

    const auto request = run.manager->Load<TextAsset>("items", "Sword");
    const auto again = run.manager->Load<TextAsset>("items", "Missing");
    EXPECT_EQ(run.manager->Loaders().size(), 1u) << "one download per archive";
    int early = 0;
    int late = 0;
    request->OnComplete.Add([&](AssetRequest<>& done) {
        ++early;
        // Both requests become ready together, but one is still queued while this handler runs. So
        // a request is taken out and completed before the next one is touched, and a handler sees
        // a queue without its own request.
        EXPECT_EQ(run.manager->PendingRequestCount(), 1u) << "it left the queue before its handlers ran";
        EXPECT_TRUE(done.IsDone());
    });
    // The request is passed as a parameter and not captured: a coroutine copies its parameters
    // into its frame, while captures live in the lambda object, which is gone once this statement
    // ends.
    auto awaited = [](std::shared_ptr<AssetRequest<TextAsset>> wanted) -> engine::Task<std::string> {
        const auto asset = co_await *wanted;
        co_return asset ? asset->text : "none";
    }(request);
    ASSERT_TRUE(run.StepUntil([&] { return request->IsDone() && again->IsDone(); }));
    request->OnComplete.Add([&](AssetRequest<>&) { ++late; });
    run.Steps(2);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 0) << "a handler added after completion never runs";
    ASSERT_TRUE(awaited.IsDone());
    EXPECT_EQ(awaited.Result(), "sword");
    EXPECT_FALSE(again->GetAsset());
    // Callers can tell the two cases apart: no asset and no error means that the archive loaded
    // but lacks the name.
    EXPECT_FALSE(again->DownloadError()) << "a missing asset is no download error";

    const auto all = run.manager->LoadAll<TextAsset>("items");
    ASSERT_TRUE(run.StepUntil([&] { return all->IsDone(); }));
    // The archive has three entries, and Note.md is left out.
    EXPECT_EQ(all->GetAllAssets().size(), 2u) << "entries without a loader are no assets";
    EXPECT_EQ(all->GetAsset("Shield")->text, "shield");
    // This compares pointers: the load of the whole archive returns the object that the single
    // request already made.
    EXPECT_EQ(all->GetAsset("Sword"), request->GetAsset()) << "an asset is made once";
}

TEST(AssetManager, APackagedArchiveIsReadFromThePackageAndNeverDownloaded) {
    ArchiveServer server;
    TemporaryFolder data;
    TemporaryFolder package;
    // The server offers a different text under the same name, so the text that comes back shows
    // which copy was read.
    server.Publish("battleicons", Texts({{"Fire.txt", "from the server"}}));
    std::filesystem::create_directories(package / "AssetBundles");
    engine::testing::WriteText(package / "AssetBundles" / "battleicons",
                               testing::AsTextOf(Texts({{"Fire.txt", "from the package"}}).Bytes()));
    // The package folder is the third argument, and the archive must lie in its AssetBundles
    // folder to be found.
    ClientRun run(server, data.Path(), package.Path());
    run.LoadManifest();
    EXPECT_EQ(AssetManagerUtil::GetURL("battleicons"), (package / "AssetBundles" / "battleicons").string());
    EXPECT_EQ(TextIn(run.LoadText("battleicons", "Fire")), "from the package");
    EXPECT_EQ(server.CountOf("battleicons"), 0u);
}

TEST(AssetCollection, ReleasesWhatItAskedForWithTheDependencies) {
    ArchiveServer server;
    TemporaryFolder data;
    server.Publish("shared", Texts({{"Fur.txt", "fur"}}));
    server.Publish("monster_wolf", Texts({{"Wolf.txt", "wolf"}}), {"shared"});
    server.Publish("dungeon_cave", Texts({{"Cave.txt", "cave"}}));
    ClientRun run(server, data.Path());
    run.LoadManifest();
    // The collection notes the archives it is asked for, so that one Cleanup can release them
    // together.
    const auto collection = std::make_shared<AssetCollection>();
    auto wolf = collection->LoadAsset<TextAsset>("monster_wolf", "Wolf");
    // An empty asset name gives a task that is finished at once with no asset, so the caller needs
    // no check of its own.
    auto nothing = collection->LoadAsset<TextAsset>("dungeon_cave", "");
    auto all = collection->LoadAllAsset<TextAsset>("dungeon_cave");
    EXPECT_TRUE(nothing.IsDone());
    EXPECT_FALSE(nothing.Result());
    ASSERT_TRUE(run.StepUntil([&] { return wolf.IsDone() && all.IsDone(); }));
    EXPECT_EQ(wolf.Result()->text, "wolf");
    ASSERT_EQ(all.Result().size(), 1u);
    // shared is not in the set although it was loaded: the collection records what it was asked
    // for, not the dependencies.
    EXPECT_EQ(collection->BundlesLoaded(), (std::set<std::string>{"dungeon_cave", "monster_wolf"}));

    const auto kept = wolf.Result();
    collection->Cleanup();
    // Cleanup released shared along with monster_wolf. The manifest archive stays, because the
    // collection did not ask for it.
    EXPECT_EQ(run.manager->AvailableBundleKeys(), std::vector<std::string>{"Linux"});
    EXPECT_TRUE(collection->BundlesLoaded().empty());
    EXPECT_EQ(kept->text, "wolf") << "what was taken out stays valid";
}

}  // namespace
}  // namespace corvel

namespace corvel {
namespace {

TEST(AssetRequest, ALazyAssetLoadsOnItsFirstAwaitAndARoutineWaitsForARequest) {
    ArchiveServer server;
    TemporaryFolder data;
    server.Publish("tutorial_tutorial", Texts({{"tutorial.txt", "steps"}}));
    ClientRun run(server, data.Path());
    run.LoadManifest();

    // Constructing the lazy asset sets the expiry of its archive but starts no load, which the
    // next checks confirm.
    LazyAsyncAsset<TextAsset> lazy("tutorial_tutorial", "tutorial", AssetManager::NEVER);
    EXPECT_EQ(run.manager->BundleExpirations().at("tutorial_tutorial"), AssetManager::NEVER);
    run.Steps(3);
    EXPECT_EQ(server.CountOf("tutorial_tutorial"), 0u) << "nothing loads before the first await";
    // The first call starts the load and returns its task; later calls return a task with the same
    // result instead of loading again.
    auto first = lazy.GetAwaiter();
    ASSERT_TRUE(run.StepUntil([&] { return first.IsDone(); }));
    EXPECT_EQ(first.Result()->text, "steps");
    EXPECT_EQ(lazy.GetAwaiter().Result(), first.Result()) << "later awaits share the task";
    // The load would set an expiry 300 s ahead, but the later one wins, so NEVER stays.
    EXPECT_EQ(run.manager->BundleExpirations().at("tutorial_tutorial"), AssetManager::NEVER);

    bool resumed = false;
    const auto host = std::make_shared<TextAsset>();
    const auto request = run.manager->Load<TextAsset>("tutorial_tutorial", "tutorial");
    // The routine gets the request and the address of the flag as parameters, for the frame to
    // keep. The flag itself is a local of the test and must outlive the routine.
    auto waiting = [](std::shared_ptr<AssetRequest<TextAsset>> wanted, bool* done) -> engine::Routine {
        // Yielding a request suspends the routine until the request is done, so the asset can be
        // read right after it.
        co_yield wanted;
        *done = wanted->GetAsset() != nullptr;
    }(request, &resumed);
    // The scheduler takes the routine over, and the steps of the run below then drive it to its
    // end.
    engine::Scheduler::Of(run.app).Start(engine::RoutineHost::Of(*host, "test"), std::move(waiting));
    ASSERT_TRUE(run.StepUntil([&] { return resumed; }));
}

TEST(AssetRequest, ASimulatedRequestIsDoneFromTheStartAndRefusesAMixedList) {
    engine::Application app{engine::Application::Options{{}, 1, true}};
    auto text = std::make_shared<TextAsset>();
    text->SetName("Note");
    auto other = std::make_shared<OtherAsset>();
    other->SetName("Other");
    // The list mixes two asset types on purpose, while the request is typed for TextAsset.
    // Building it does not fail; the mismatch shows when the assets are read.
    SimAllAssetRequest<TextAsset> request({text, other});
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.BundleName(), "");
    EXPECT_EQ(request.GetAsset("Note"), text);
    // Asked for by name, an asset of another type counts as not found. Asking for the whole list
    // throws instead, as leaving one out would hide the mistake.
    EXPECT_FALSE(request.GetAsset("Other"));
    EXPECT_THROW(request.GetAllAssets(), std::logic_error);
}

}  // namespace
}  // namespace corvel

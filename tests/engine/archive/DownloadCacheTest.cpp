/*
 * Runs the download cache against an HTTP server on the loopback address and a temporary folder on
 * disk. Tests ask for an archive with Fetch or ReadFile, get a download object back, then poll the
 * HTTP client and the cache in turn until that object is done. The outcome is judged from outside:
 * requests the server received, files left in the folder, logged warnings and error text. Archives
 * are built in memory and hashed from the same bytes that are served, so changed content also
 * means a changed hash.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "../platform/LoopbackServer.h"
#include "../platform/TemporaryFolder.h"
#include "ZipBuilder.h"
#include "engine/archive/DownloadCache.h"
#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"

namespace corvel::engine {
namespace {

using namespace std::chrono_literals;
using testing::AsText;
using testing::LoopbackServer;
using testing::ReceivedRequest;
using testing::Reply;
using testing::TemporaryFolder;
using testing::ZipBuilder;

/// A content server whose files the test changes while it runs.
class ContentServer {
public:
    ContentServer()
        : server([this](const ReceivedRequest& request) {
              // The reply is copied out under the lock, so a test can replace the entry for the
              // same path while an earlier answer is still being sent.
              std::lock_guard lock(mutex);
              const auto found = replies.find(request.target);
              return found == replies.end() ? Reply::Answer(404, "Not Found", "no such file") : found->second;
          }) {}

    void Serve(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        Set(path, Reply::Answer(200, "OK", AsText(bytes)));
    }
    void Set(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex);
        replies[path] = std::move(reply);
    }
    std::string Url(const std::string& path) const { return server.Url(path); }
    std::size_t Requests() const { return server.Received().size(); }

private:
    std::mutex mutex;
    std::map<std::string, Reply> replies;
    // Declared last because its handler uses the mutex and the map: members are built in this
    // order and destroyed in reverse, so both exist for as long as the server can call the
    // handler.
    LoopbackServer server;
};

/// One run of the program: its HTTP client and download cache over the same data folder.
struct ProgramRun {
    explicit ProgramRun(const std::filesystem::path& data) : cache(DataFolder(data), http) {}

    /// Polls as the frames would until the download is done; fails after ten seconds.
    void Finish(const ArchiveDownload& download) {
        const auto giveUp = std::chrono::steady_clock::now() + 10s;
        while (!download.IsDone() && std::chrono::steady_clock::now() < giveUp) {
            http.Poll();
            cache.Poll();
            std::this_thread::sleep_for(1ms);
        }
        // ASSERT_TRUE returns from the enclosing function on failure, so this method has to return
        // void; the test that called it still goes on with its next line.
        ASSERT_TRUE(download.IsDone());
    }

    // The cache is constructed from the client, so the client has to be declared first: it is then
    // built before the cache and destroyed after it.
    HttpClient http;
    DownloadCache cache;
};

// The version becomes an attribute inside the single entry, so "1" and "2" give archives with
// different bytes and therefore different hashes.
std::vector<std::uint8_t> WolfArchive(std::string_view version) {
    return ZipBuilder()
        .Add("Wolf.xml", std::string("<Template version=\"") + std::string(version) + "\"/>")
        .Bytes();
}

/// Every file under the folder, as paths relative to it.
std::vector<std::string> FilesUnder(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(std::filesystem::relative(entry.path(), folder).string());
    // Directory iteration has no set order, so sorting is what lets tests compare the list with an
    // exact one.
    std::sort(files.begin(), files.end());
    return files;
}

// Two program runs share one data folder, so what the second run finds can only have come through
// the disk. The request count tells the cases apart: 1 after the first fetch, still 1 after the
// kept copy is read, 2 after the hash changes.
TEST(DownloadCache, AnArchiveIsFetchedOnceKeptByHashAndFetchedAgainWhenItsHashChanges) {
    ContentServer server;
    TemporaryFolder data;
    const auto first = WolfArchive("1");
    const auto firstHash = ArchiveHash::Of(first);
    server.Serve("/Linux/monster_wolf", first);
    {
        ProgramRun run(data.Path());
        const auto download = run.cache.Fetch("monster_wolf", server.Url("/Linux/monster_wolf"), firstHash);
        EXPECT_FALSE(download->IsDone()) << "nothing arrives in the frame that asked";
        EXPECT_FALSE(run.cache.HasWorkDue()) << "a fetch waits for the server, not for the frame";
        run.Finish(*download);
        ASSERT_EQ(download->Error(), "");
        EXPECT_FALSE(download->CameFromCache());
        EXPECT_EQ(AsText(download->Result()->Read("Wolf.xml")), "<Template version=\"1\"/>");
        EXPECT_EQ(download->Progress(), 1.0f);
    }
    // The hash is part of the file name, so a new version gets a new path and cannot be mistaken
    // for the old one.
    const auto kept = "archives/monster_wolf-" + firstHash.ToString();
    EXPECT_EQ(FilesUnder(data.Path()), std::vector<std::string>{kept});
    EXPECT_EQ(testing::ModeOf(data / kept), 0600u);
    EXPECT_EQ(server.Requests(), 1u);

    {
        ProgramRun nextRun(data.Path());
        const auto download =
            nextRun.cache.Fetch("monster_wolf", server.Url("/Linux/monster_wolf"), firstHash);
        EXPECT_FALSE(download->IsDone());
        EXPECT_TRUE(nextRun.cache.HasWorkDue())
            << "the kept copy is read by the next frame, whenever it comes";
        nextRun.Finish(*download);
        EXPECT_TRUE(download->CameFromCache());
        EXPECT_EQ(AsText(download->Result()->Read("Wolf.xml")), "<Template version=\"1\"/>");
        EXPECT_EQ(server.Requests(), 1u);

        const auto second = WolfArchive("2");
        // The server changes first. The cache learns of the new version only from the hash in the
        // next Fetch, as the name and the address stay the same.
        server.Serve("/Linux/monster_wolf", second);
        const auto changed =
            nextRun.cache.Fetch("monster_wolf", server.Url("/Linux/monster_wolf"), ArchiveHash::Of(second));
        nextRun.Finish(*changed);
        EXPECT_FALSE(changed->CameFromCache());
        EXPECT_EQ(AsText(changed->Result()->Read("Wolf.xml")), "<Template version=\"2\"/>");
        EXPECT_EQ(server.Requests(), 2u);
        EXPECT_EQ(FilesUnder(data.Path()),
                  std::vector<std::string>{"archives/monster_wolf-" + ArchiveHash::Of(second).ToString()})
            << "the old version is removed";
    }
}

TEST(DownloadCache, WhereTheCacheCannotBeWrittenArchivesAreFetchedIntoMemoryAndItSaysSoOnce) {
    ContentServer server;
    TemporaryFolder data;
    // A regular file stands where the data folder would be, so no folder can be created below it
    // and storing an archive fails whichever user runs the test.
    testing::WriteText(data / "cache", "a file where the cache folder should be");
    const auto wolf = WolfArchive("1");
    const auto bear = ZipBuilder().Add("Bear.xml", "<Template/>").Bytes();
    server.Serve("/Linux/monster_wolf", wolf);
    server.Serve("/Linux/monster_bear", bear);
    std::vector<std::string> warnings;
    const ScopedLogSink sink([&warnings](LogLevel level, std::string_view message) {
        if (level >= LogLevel::Warning) warnings.emplace_back(message);
    });
    HttpClient http;
    DownloadCache cache(DataFolder(data / "cache"), http);
    // Two rounds over two archives make 4 fetches. The second round shows that an archive fetched
    // before is requested again, and that the warning is repeated neither for another archive nor
    // for another round.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [name, bytes] : {std::pair{"monster_wolf", wolf}, std::pair{"monster_bear", bear}}) {
            const auto download =
                cache.Fetch(name, server.Url(std::string("/Linux/") + name), ArchiveHash::Of(bytes));
            const auto giveUp = std::chrono::steady_clock::now() + 10s;
            while (!download->IsDone() && std::chrono::steady_clock::now() < giveUp) {
                http.Poll();
                cache.Poll();
                std::this_thread::sleep_for(1ms);
            }
            ASSERT_TRUE(download->IsDone()) << name;
            EXPECT_EQ(download->Error(), "") << name;
            ASSERT_NE(download->Result(), nullptr) << name;
            EXPECT_FALSE(download->CameFromCache()) << name;
        }
    }
    EXPECT_EQ(server.Requests(), 4u) << "nothing is kept, so each is fetched each time";
    EXPECT_EQ(FilesUnder(data.Path()), std::vector<std::string>{"cache"});
    ASSERT_EQ(warnings.size(), 1u) << "said once, not for every archive";
    EXPECT_NE(warnings[0].find("cannot be kept"), std::string::npos) << warnings[0];
}

TEST(DownloadCache, ALinkPlantedWhereAnArchiveArrivesIsNotWrittenThroughAndTheArchiveIsKept) {
    ContentServer server;
    TemporaryFolder data;
    const auto wolf = WolfArchive("1");
    server.Serve("/Linux/monster_wolf", wolf);
    const auto outside = data / "outside";
    testing::WriteText(outside, "the player's own file");
    ProgramRun run(data.Path());
    const auto kept = run.cache.CachedFile("monster_wolf", ArchiveHash::Of(wolf));
    std::filesystem::create_directories(kept.parent_path());
    // The += works on a copy, so kept still names the final file. It appends without a separator,
    // which puts the link beside that file under the same name followed by .tmp.
    std::filesystem::create_symlink(outside, std::filesystem::path(kept) += ".tmp");
    const auto download =
        run.cache.Fetch("monster_wolf", server.Url("/Linux/monster_wolf"), ArchiveHash::Of(wolf));
    run.Finish(*download);
    EXPECT_EQ(download->Error(), "");
    EXPECT_EQ(testing::ReadText(outside), "the player's own file");
    // symlink_status does not follow links, so a link left at the final path would fail here even
    // if its target were a regular file.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(kept)));
    EXPECT_EQ(testing::ModeOf(kept), 0600u);
}

TEST(DownloadCache, ADamagedCachedFileIsDroppedAndFetchedAgain) {
    ContentServer server;
    TemporaryFolder data;
    const auto bytes = WolfArchive("1");
    const auto hash = ArchiveHash::Of(bytes);
    server.Serve("/wolf", bytes);
    ProgramRun run(data.Path());
    const auto file = run.cache.CachedFile("monster_wolf", hash);
    std::filesystem::create_directories(file.parent_path());
    // The first 30 bytes are just the fixed part of the first local header, up to the entry's
    // name. The file is thus found under the right name while its contents cannot match the hash.
    testing::WriteText(file, AsText(bytes).substr(0, 30));

    std::vector<std::string> warnings;
    ScopedLogSink sink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Warning) warnings.emplace_back(text);
    });
    const auto download = run.cache.Fetch("monster_wolf", server.Url("/wolf"), hash);
    run.Finish(*download);
    // One download covers both steps: the damaged copy is reported as a warning only, and the
    // caller sees a normal fetch without an error.
    ASSERT_EQ(download->Error(), "");
    EXPECT_FALSE(download->CameFromCache());
    EXPECT_EQ(server.Requests(), 1u);
    EXPECT_EQ(testing::ReadText(file), AsText(bytes));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(
        warnings[0],
        "Dropped the cached copy of archive \"monster_wolf\" and fetching it again: its contents do not "
        "match its hash");
}

TEST(DownloadCache, EveryFailureFinishesWithAClearErrorAndKeepsNothing) {
    ContentServer server;
    TemporaryFolder data;
    const auto good = WolfArchive("1");
    // 65 << 20 is 68157440 zero bytes, one mebibyte above the limit of 67108864 (64 << 20) in the
    // expected text. Zeros deflate to a very small archive, so the served body stays short and
    // only the inflated size is too large.
    const auto bomb = ZipBuilder().Add("z", std::string(size_t{65} << 20, '\0')).Bytes();
    const auto escape = ZipBuilder().Add("../x", "payload").Bytes();
    // The case passes the true hash of these bytes, so the hash check succeeds and the failure has
    // to come from reading them as an archive.
    const std::vector<std::uint8_t> noise(500, 0x42);
    server.Serve("/good", good);
    server.Serve("/bomb", bomb);
    server.Serve("/escape", escape);
    server.Serve("/noise", noise);
    server.Set("/short", {"HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nConnection: close\r\n\r\n" +
                              AsText(good).substr(0, 40),
                          false});

    // Each error is matched as a part of the full text. The missing file has two rows because the
    // server's port, not known in advance, stands between the two parts. The rows with unusable
    // names ask for a path that the server would answer, so only the name can be the cause.
    const struct {
        const char* name;
        const char* path;
        std::optional<ArchiveHash> hash;
        const char* error;  // A part of the text.
    } cases[] = {
        {"missing", "/missing", std::nullopt, "could not be downloaded from http://127.0.0.1"},
        {"missing", "/missing", std::nullopt, "/missing: 404 Not Found"},
        {"short", "/short", std::nullopt, "Archive \"short\" could not be downloaded"},
        {"wrong", "/good", ArchiveHash{}, "arrived with hash "},
        {"noise", "/noise", ArchiveHash::Of(noise), "Archive \"noise\" is damaged"},
        {"bomb", "/bomb", ArchiveHash::Of(bomb),
         "inflates to 68157440 bytes, more than the limit of 67108864"},
        {"escape", "/escape", ArchiveHash::Of(escape), "holds an entry named \"../x\", which could leave"},
        {"../x", "/good", ArchiveHash::Of(good),
         "Refused to fetch an archive whose name is not a plain file name"},
        {"/etc/passwd", "/good", std::nullopt, "Refused to fetch"},
    };
    // The folder beside the data folder is the machine's shared one, where another program may have made
    // an "x" of its own: only one that the fetch makes counts.
    const auto beside = data.Path().parent_path() / "x";
    const bool besideBefore = std::filesystem::exists(beside);
    // One run serves all the cases, so a failed download must also leave the client and the cache
    // fit for the next one.
    ProgramRun run(data.Path());
    for (const auto& [name, path, hash, error] : cases) {
        const auto download = run.cache.Fetch(name, server.Url(path), hash);
        run.Finish(*download);
        EXPECT_NE(download->Error().find(error), std::string::npos) << name << ": " << download->Error();
        EXPECT_FALSE(download->Result());
    }
    EXPECT_TRUE(FilesUnder(data.Path()).empty()) << "nothing is kept of a failed download";
    EXPECT_EQ(std::filesystem::exists(beside), besideBefore) << "a name that leaves the folder was written";
    EXPECT_EQ(run.cache.ActiveCount(), 0u);
}

// Both fetches go through the same run, and the first is finished before the second starts, so the
// second request shows that the result is not reused from memory either.
TEST(DownloadCache, WithoutAHashAnArchiveIsAlwaysFetchedAndNeverKept) {
    ContentServer server;
    TemporaryFolder data;
    server.Serve("/Linux/Linux", WolfArchive("manifest"));
    ProgramRun run(data.Path());
    for (int i = 0; i < 2; ++i) {
        const auto download = run.cache.Fetch("Linux", server.Url("/Linux/Linux"), std::nullopt);
        run.Finish(*download);
        EXPECT_EQ(download->Error(), "");
    }
    EXPECT_EQ(server.Requests(), 2u);
    EXPECT_TRUE(FilesUnder(data.Path()).empty());
}

TEST(DownloadCache, AnAnswerThatDoesNotEndIsCutAtTheLimitAndLeavesNothingOnDisk) {
    ContentServer server;
    TemporaryFolder data;
    // Longer than the limit and announced by no length, as an endless body is.
    server.Set("/endless",
               {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(size_t{3} << 20, 'e'), false});
    // The body is 3 << 20 = 3145728 bytes against a limit of 1048576, so the cut comes after about
    // a third of it. The timeout of 30 seconds is longer than the 10 second wait below, so a
    // timeout cannot be what ends the download.
    HttpClient http({.timeout = 30s, .maxBodyBytes = size_t{1} << 20});
    DownloadCache cache(DataFolder(data.Path()), http);
    // A hash is given because a fetch without one is not stored in any case, which would make the
    // empty folder below prove nothing.
    const auto download = cache.Fetch("endless", server.Url("/endless"), ArchiveHash{});
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (!download->IsDone() && std::chrono::steady_clock::now() < giveUp) {
        http.Poll();
        cache.Poll();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(download->IsDone());
    EXPECT_NE(download->Error().find("Answer longer than the limit of 1048576 bytes"), std::string::npos)
        << download->Error();
    EXPECT_TRUE(FilesUnder(data.Path()).empty());
}

TEST(DownloadCache, APackagedArchiveIsReadFromItsFileAndADisposedDownloadIsAbandoned) {
    TemporaryFolder package;
    TemporaryFolder data;
    testing::WriteText(package / "battleicons", AsText(WolfArchive("packaged")));
    ProgramRun run(data.Path());
    const auto packaged = run.cache.ReadFile("battleicons", package / "battleicons");
    const auto missing = run.cache.ReadFile("gone", package / "gone");
    EXPECT_TRUE(run.cache.HasWorkDue());
    run.Finish(*packaged);
    run.Finish(*missing);
    EXPECT_FALSE(run.cache.HasWorkDue());
    EXPECT_EQ(AsText(packaged->Result()->Read("Wolf.xml")), "<Template version=\"packaged\"/>");
    EXPECT_EQ(missing->Error(), "Archive \"gone\" does not exist");

    // This server does not answer, so the download cannot finish on its own and only Dispose can
    // have ended it.
    LoopbackServer silent([](const ReceivedRequest&) { return Reply::Silence(); });
    const auto abandoned = run.cache.Fetch("slow", silent.Url("/slow"), std::nullopt);
    abandoned->Dispose();
    EXPECT_TRUE(abandoned->IsDone());
    EXPECT_EQ(abandoned->Error(), "Download abandoned");
    run.cache.Poll();
    EXPECT_EQ(run.cache.ActiveCount(), 0u);
}

}  // namespace
}  // namespace corvel::engine

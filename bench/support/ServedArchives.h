// The sample art as the content server serves it, cached in a data folder of the benchmarks' own, so that
// a benchmark loads archives as a player's second session does: from the download cache, with no network.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "BuildPaths.h"
#include "assets/archives/AssetManager.h"
#include "assets/archives/AssetManagerUtil.h"
#include "engine/archive/Archive.h"
#include "engine/archive/ArchiveManifest.h"
#include "engine/archive/DownloadCache.h"
#include "engine/core/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HttpClient.h"

namespace corvel::bench {

inline std::filesystem::path ServedFolder() {
    return std::filesystem::path(corvel::build::SERVED_ARCHIVES) / "Linux";
}

inline std::shared_ptr<engine::ArchiveManifest> ServedManifest() {
    const auto archive = engine::Archive::Open(ServedFolder() / "Linux");
    const auto bytes = archive->Read(std::string(engine::ArchiveManifest::ENTRY_NAME));
    return engine::ArchiveManifest::Parse({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

/// A data folder whose download cache already holds every served archive, as after an earlier session.
struct CachedSession {
    CachedSession() : manifest(ServedManifest()) {
        namespace fs = std::filesystem;
        data = fs::temp_directory_path() / ("corvel-bench-archives-" + std::to_string(::getpid()));
        fs::create_directories(data);
        engine::Application app{engine::Application::Options{{}, 1, true}};
        engine::HttpClient http;
        engine::DownloadCache cache(engine::DataFolder(data), http);
        for (const auto& file : fs::directory_iterator(ServedFolder())) {
            const auto name = file.path().filename().string();
            const auto hash = manifest->HashOf(name);
            if (!hash) continue;
            const auto target = cache.CachedFile(name, *hash);
            fs::create_directories(target.parent_path());
            fs::copy_file(file.path(), target, fs::copy_options::overwrite_existing);
        }
    }
    ~CachedSession() { std::filesystem::remove_all(data); }
    CachedSession(const CachedSession&) = delete;
    CachedSession& operator=(const CachedSession&) = delete;

    /// Gives the application the archive manager over this cache. Its content address leads nowhere:
    /// whatever is not cached fails to load.
    void Serve(engine::Application& app) const {
        auto http = std::make_shared<engine::HttpClient>();
        app.AddSystem(http);
        app.AddSystem(std::make_shared<engine::DownloadCache>(engine::DataFolder(data), *http));
        AssetManagerUtil::Configure(
            {"http://127.0.0.1:9/content/", corvel::build::BUILT_PACKAGE, RuntimePlatform::LinuxPlayer});
        AssetManager::Instance()->SetAssetBundleManifest(manifest);
    }

    std::filesystem::path data;
    std::shared_ptr<engine::ArchiveManifest> manifest;
};

/// The one cached session of the benchmark program, made when first asked for.
inline const CachedSession& Cached() {
    static const CachedSession session;
    return session;
}

}  // namespace corvel::bench

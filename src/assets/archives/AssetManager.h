#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/archives/AssetRequest.h"
#include "engine/core/Event.h"
#include "foundation/scene/Singleton.h"

namespace corvel::engine {
class ArchiveDownload;
class ArchiveManifest;
}  // namespace corvel::engine

namespace corvel {

class AssetBundle;

/// One archive download under way, as the loading bar and awaiting callers see it.
class AssetBundleLoader : public IAwaitable<> {
public:
    AssetBundleLoader(std::string bundleName, std::shared_ptr<engine::ArchiveDownload> download);

    const std::string& BundleName() const { return bundleName; }
    /// True once the download has ended, well or not; true when there is none.
    bool IsDone() const;
    float Progress() const;
    std::string Description() const { return "Loading Assets"; }
    engine::Task<> GetAwaiter() override;
    /// Lets the download go.
    void Complete();

    const std::shared_ptr<engine::ArchiveDownload>& Download() const { return download; }

private:
    std::string bundleName;
    std::shared_ptr<engine::ArchiveDownload> download;
};

/// The request for the manifest; when it finishes with one, the manager holds it.
class ManifestRequest : public AssetRequest<engine::ArchiveManifest> {
public:
    explicit ManifestRequest(std::string platformFolder);
    bool Update(AssetManager& manager) override;
    bool IsManifestRequest() const override { return true; }
};

/// Asked for while a manifest is held: finished at once with that manifest.
class DupeManifestRequest final : public ManifestRequest {
public:
    DupeManifestRequest(std::string platformFolder, std::shared_ptr<engine::ArchiveManifest> held);
    bool Update(AssetManager& manager) override { return true; }
};

/// The one service that owns the archive manifest, the loaded archives, the downloads under way and the
/// pending asset requests. Each frame its pump releases archives unasked for in the last 300 seconds
/// (on every 300th frame), takes in finished downloads and advances the requests in queue order. Every
/// request finishes: an archive that was released while requests still wait for it is loaded again, and
/// without a manifest (none held and none on its way) requests finish with an error. An archive whose
/// download failed fails every request at once; asked for once its wait is over (30 seconds after the
/// first failure, twice as long after each further one, ten minutes at most) it is fetched again. One
/// that cannot be fetched at all (a name refused, an archive the manifest lacks) stays failed for the run.
class AssetManager final : public Singleton<AssetManager> {
public:
    using Clock = std::chrono::system_clock;
    using TimePoint = Clock::time_point;

    static constexpr double DEFAULT_EXPIRATION_TIME = 300.0;
    /// An expiry that never comes.
    static constexpr TimePoint NEVER = TimePoint::max();
    static constexpr std::uint64_t EXPIRY_PASS_FRAMES = 300;
    /// How long an archive whose download failed is not fetched again: the first wait, doubled after each
    /// further failure up to the longest.
    static constexpr std::chrono::seconds FIRST_REFETCH_WAIT{30};
    static constexpr std::chrono::seconds LONGEST_REFETCH_WAIT{600};

    std::shared_ptr<ManifestRequest> InitializeManifest();

    template <class T>
    std::shared_ptr<AssetRequest<T>> Load(std::string bundleName, std::string assetName,
                                          bool suppressLoading = false) {
        auto request = std::make_shared<AssetRequest<T>>(bundleName, std::move(assetName));
        requests.push_back(request);
        LoadInternal(bundleName, false, suppressLoading);
        return request;
    }
    template <class T>
    std::shared_ptr<AllAssetRequest<T>> LoadAll(std::string bundleName, bool suppressLoading = false) {
        auto request = std::make_shared<AllAssetRequest<T>>(bundleName);
        requests.push_back(request);
        LoadInternal(bundleName, false, suppressLoading);
        return request;
    }
    /// Starts or joins the archive's download; none when it is loaded already, cannot be loaded, or no
    /// manifest is held.
    std::shared_ptr<AssetBundleLoader> LoadBundle(const std::string& bundleName,
                                                  bool suppressLoading = false);

    /// The archive when it and every archive it needs are loaded; else none, with the error that keeps
    /// it away in `error` (emptied when there is none).
    AssetBundle* GetBundle(const std::string& bundleName, std::string& error);
    /// The loaded archives that this one depends on.
    std::vector<AssetBundle*> LoadedDependenciesOf(const std::string& bundleName) const;
    void SetBundleExpiration(const std::string& bundleName, TimePoint expiration);
    bool IsActivelyLoadingBundles() const;

    void UnloadBundle(const std::string& bundleName, bool unloadDependencies);
    /// Releases every loaded archive; with force, template objects loaded from them are destroyed and the
    /// icon sheets are forgotten.
    void UnloadBundles(bool force);
    /// Drops the manifest and releases everything with force.
    void Reset();

    /// Raised with each download started without suppressLoading, before it joins the list.
    engine::Event<const std::shared_ptr<AssetBundleLoader>&> OnRequestLoadEvent;

    const std::string& ActiveVariant() const { return activeVarient; }
    void SetActiveVariant(std::string variant) { activeVarient = std::move(variant); }

    const std::shared_ptr<engine::ArchiveManifest>& AssetBundleManifest() const { return bundleManifest; }
    void SetAssetBundleManifest(std::shared_ptr<engine::ArchiveManifest> manifest);

    std::vector<std::string> AvailableBundleKeys() const;
    const std::map<std::string, TimePoint>& BundleExpirations() const { return bundleExpirations; }
    const std::vector<std::string>& DownloadingBundleKeys() const { return currentlyDownloading; }
    const std::map<std::string, std::string>& DownloadErrors() const { return bundleDownloadErrors; }
    const std::vector<std::shared_ptr<AssetBundleLoader>>& Loaders() const { return assetBundleLoaders; }
    std::size_t PendingRequestCount() const { return requests.size(); }

    /// The device's local clock by default; tests set their own.
    void SetClock(std::function<TimePoint()> clock) { now = std::move(clock); }

private:
    void Update() override;

    std::shared_ptr<AssetBundleLoader> LoadInternal(const std::string& bundleName, bool isManifest,
                                                    bool suppressLoading);
    /// Starts the download of one archive unless it is loaded or on its way; no dependencies.
    std::shared_ptr<AssetBundleLoader> LoadOne(const std::string& bundleName, const std::string& real,
                                               bool isManifest, bool suppressLoading);
    std::shared_ptr<engine::ArchiveDownload> StartDownload(const std::string& real, bool isManifest);
    void LoadDependencies(const std::string& real, bool suppressLoading);
    std::string RemapVariantName(const std::string& bundleName) const;
    void UpdateBundleExpiration(const std::string& bundleName);
    void ClearOutExpiredEntries();
    void UnloadDependencies(const std::string& bundleName);
    void TakeInFinishedDownloads();
    void AdvanceRequests();
    /// Loads again the archive of a request that waits for an archive nobody is bringing in.
    void KeepRequestSupplied(const AssetRequest<>& request);
    /// Whether the archive's failure still stands; one whose wait is over is forgotten, to be fetched again.
    bool StaysFailed(const std::string& bundleName);
    bool IsLoaded(const std::string& bundleName) const;
    bool IsDownloading(const std::string& bundleName) const;
    std::string ManifestName() const;

    std::shared_ptr<engine::ArchiveManifest> bundleManifest;
    std::map<std::string, std::shared_ptr<AssetBundle>> bundles;
    std::map<std::string, std::vector<std::string>> bundleDependencies;
    std::map<std::string, std::string> bundleDownloadErrors;
    /// Of the archives whose download failed: when each may be fetched again, and the wait after that.
    struct Refetch {
        TimePoint notBefore;
        std::chrono::seconds nextWait;
    };
    std::map<std::string, Refetch> refetches;
    std::vector<std::string> currentlyDownloading;
    std::vector<std::shared_ptr<AssetBundleLoader>> assetBundleLoaders;
    std::map<std::string, TimePoint> bundleExpirations;
    std::vector<std::shared_ptr<AssetRequest<>>> requests;
    std::string activeVarient;
    /// A manifest request is pending.
    bool manifestLoading = false;
    std::function<TimePoint()> now = [] { return Clock::now(); };
};

}  // namespace corvel

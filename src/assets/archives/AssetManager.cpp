/*
 * Loads archives on request, keeps the loaded ones by name and releases them once they expire.
 * Each Update first drops expired archives at intervals, then turns finished downloads into
 * bundles, and last lets the waiting requests look for their bundle through GetBundle. The
 * manifest must come first, through InitializeManifest, because other loads take their hashes,
 * dependencies and variants from it. A load that fails returns null and leaves its reason in
 * bundleDownloadErrors, from where GetBundle passes it on to the request.
 */
#include "assets/archives/AssetManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "assets/archives/ArchiveResources.h"
#include "assets/archives/AssetBundle.h"
#include "assets/archives/AssetManagerUtil.h"
#include "assets/content/SystemAssets.h"
#include "engine/archive/Archive.h"
#include "engine/archive/ArchiveManifest.h"
#include "engine/archive/ArchiveName.h"
#include "engine/archive/DownloadCache.h"
#include "engine/core/Log.h"

namespace corvel {

// ---- Requests ----

void AssetRequest<>::CompleteLoad() {
    if (OnComplete.Empty()) return;
    // The handlers are copied and cleared before they run, so each runs once, and one added by a
    // handler goes into the emptied list instead of the one being raised.
    const auto handlers = OnComplete;
    OnComplete.Clear();
    handlers.Raise(*this);
}

engine::Task<> AssetRequest<>::GetAwaiter() {
    // The wait holds the request itself, which must therefore be owned by a shared_ptr; it lives
    // on after the manager has dropped it from its list.
    return AsyncUtil::WhenTrue([self = shared_from_this()] { return self->IsDone(); });
}

// Null without an error means that the archive or one of its dependencies is still awaited. An
// error found earlier is kept when this call brings none.
AssetBundle* AssetRequest<>::FindBundle(AssetManager& manager) {
    std::string error;
    auto* bundle = manager.GetBundle(bundleName, error);
    if (!error.empty()) downloadError = std::move(error);
    return bundle;
}

std::shared_ptr<engine::Object> LoadFrom(AssetBundle& bundle, const std::string& assetName,
                                         bool (*accepts)(const engine::Object&),
                                         std::optional<std::string>& error) {
    try {
        return bundle.LoadAsset(assetName, accepts);
    } catch (const std::exception& failure) {
        // Turns the exception into text for the request, so that one broken asset does not stop
        // the manager's pass over the others. On success, error is left untouched.
        error = fmt::format("Archive \"{}\": asset \"{}\" cannot be loaded: {}", bundle.Name(), assetName,
                            failure.what());
        engine::Log::Warning("{}", *error);
        return nullptr;
    }
}

std::vector<std::shared_ptr<engine::Object>> LoadAllFrom(AssetBundle& bundle) {
    return bundle.LoadAllAssets();
}

// The manifest's archive is named after the platform folder, while the asset inside it has the
// same name on each platform.
ManifestRequest::ManifestRequest(std::string platformFolder)
    : AssetRequest<engine::ArchiveManifest>(std::move(platformFolder),
                                            std::string(engine::ArchiveManifest::ASSET_NAME)) {}

bool ManifestRequest::Update(AssetManager& manager) {
    if (!AssetRequest<engine::ArchiveManifest>::Update(manager)) return false;
    if (auto manifest = GetAsset()) {
        // The manager gets the manifest here, before AdvanceRequests calls CompleteLoad, so the
        // request's handlers can already load other archives.
        manager.SetAssetBundleManifest(std::move(manifest));
    } else if (!downloadError) {
        // Set only when no error is there yet, so that a download failure is not hidden behind
        // this more general text.
        downloadError = fmt::format("Archive \"{}\" holds no archive manifest", bundleName);
    }
    return true;
}

DupeManifestRequest::DupeManifestRequest(std::string platformFolder,
                                         std::shared_ptr<engine::ArchiveManifest> held)
    : ManifestRequest(std::move(platformFolder)) {
    // Finished from the start with the manifest already held; no download belongs to it.
    Finish(std::move(held));
}

// ---- Loaders ----

AssetBundleLoader::AssetBundleLoader(std::string bundleName,
                                     std::shared_ptr<engine::ArchiveDownload> download)
    : bundleName(std::move(bundleName)), download(std::move(download)) {}

bool AssetBundleLoader::IsDone() const {
    // A loader without a download counts as done, which also covers the time after Complete.
    return !download || download->IsDone();
}

float AssetBundleLoader::Progress() const {
    // Goes back to 0 once Complete has let the download go, so the end is told by IsDone and not
    // by a progress of 1.
    return download ? download->Progress() : 0.0f;
}

engine::Task<> AssetBundleLoader::GetAwaiter() {
    // The download, not the loader, is kept by the wait: the manager lets the loader go when it is done.
    return AsyncUtil::WhenTrue([download = download] { return !download || download->IsDone(); });
}

void AssetBundleLoader::Complete() {
    // Only a download still under way is disposed of; a finished one is simply released.
    if (download && !download->IsDone()) download->Dispose();
    download.reset();
}

// ---- The manager ----

std::string AssetManager::ManifestName() const {
    return AssetManagerUtil::GetPlatformName();
}

std::shared_ptr<ManifestRequest> AssetManager::InitializeManifest() {
    const auto name = ManifestName();
    if (bundleManifest) {
        auto request = std::make_shared<DupeManifestRequest>(name, bundleManifest);
        // Queued although it is already finished, so that the caller can still add handlers before
        // AdvanceRequests completes it.
        requests.push_back(request);
        return request;
    }
    // A failed manifest may be tried again; its old error would end the new request at once.
    bundleDownloadErrors.erase(name);
    // An older copy of the manifest archive would be taken for the new one.
    if (auto old = bundles.find(name); old != bundles.end()) {
        old->second->Unload(false);
        bundles.erase(old);
    }
    auto request = std::make_shared<ManifestRequest>(name);
    requests.push_back(request);
    // Until the manifest is in, this flag keeps GetBundle from reporting a missing manifest, which
    // would end the waiting requests.
    manifestLoading = true;
    LoadInternal(name, true, true);
    return request;
}

void AssetManager::SetAssetBundleManifest(std::shared_ptr<engine::ArchiveManifest> manifest) {
    bundleManifest = std::move(manifest);
}

std::shared_ptr<AssetBundleLoader> AssetManager::LoadBundle(const std::string& bundleName,
                                                            bool suppressLoading) {
    return LoadInternal(bundleName, false, suppressLoading);
}

// An error without a refetch time, such as a refused name, holds for as long as it is recorded.
// One from a failed download holds until notBefore; the first call after that erases it, so asking
// also clears the way for a new try. The refetch entry itself stays, so that another failure waits
// longer.
bool AssetManager::StaysFailed(const std::string& bundleName) {
    if (!bundleDownloadErrors.contains(bundleName)) return false;
    const auto refetch = refetches.find(bundleName);
    if (refetch == refetches.end() || now() < refetch->second.notBefore) return true;
    bundleDownloadErrors.erase(bundleName);
    return false;
}

bool AssetManager::IsLoaded(const std::string& bundleName) const {
    return bundles.contains(bundleName);
}

bool AssetManager::IsDownloading(const std::string& bundleName) const {
    return std::find(currentlyDownloading.begin(), currentlyDownloading.end(), bundleName) !=
           currentlyDownloading.end();
}

std::shared_ptr<AssetBundleLoader> AssetManager::LoadInternal(const std::string& bundleName, bool isManifest,
                                                              bool suppressLoading) {
    UpdateBundleExpiration(bundleName);
    if (!engine::IsSafeArchiveName(bundleName)) {
        // emplace keeps an error that is already recorded for the name.
        bundleDownloadErrors.emplace(bundleName,
                                     "Refused to load an archive whose name is not a plain file name");
        return nullptr;
    }
    // No error is recorded here: a waiting request is supplied later by KeepRequestSupplied, once
    // the manifest is there.
    if (!isManifest && !bundleManifest) return nullptr;
    // The manifest's archive skips variants and dependencies, since both are read from the
    // manifest itself.
    if (isManifest) return LoadOne(bundleName, bundleName, true, suppressLoading);
    if (StaysFailed(bundleName)) return nullptr;
    const auto real = RemapVariantName(bundleName);
    // Dependencies first, so that their downloads stand before this one. Every load of an archive also
    // pushes and, where they were released meanwhile, brings back the archives it needs.
    LoadDependencies(real, suppressLoading);
    if (bundleDownloadErrors.contains(bundleName)) return nullptr;
    return LoadOne(bundleName, real, false, suppressLoading);
}

// Starts at most one download per name. bundleName is the key under which the archive is kept and
// asked for, real the name that is fetched. Null is no sure sign of failure: it also comes back
// for an archive that is already loaded. A second caller during the download gets the first
// caller's loader.
std::shared_ptr<AssetBundleLoader> AssetManager::LoadOne(const std::string& bundleName,
                                                         const std::string& real, bool isManifest,
                                                         bool suppressLoading) {
    if (IsLoaded(bundleName)) return nullptr;
    if (IsDownloading(bundleName)) {
        for (const auto& loader : assetBundleLoaders)
            if (loader->BundleName() == bundleName) return loader;
        // Reached when a handler of OnRequestLoadEvent asks for the same archive, because the name
        // is listed before the event and the loader only after it.
        return nullptr;
    }
    if (StaysFailed(bundleName)) return nullptr;
    auto download = StartDownload(real, isManifest);
    if (!download) return nullptr;
    currentlyDownloading.push_back(bundleName);
    auto loader = std::make_shared<AssetBundleLoader>(bundleName, std::move(download));
    if (!suppressLoading) OnRequestLoadEvent.Raise(loader);
    assetBundleLoaders.push_back(loader);
    return loader;
}

// Picks the source: the manifest by URL, packaged archives from the files shipped with the
// program, and the rest from the CDN. Anything thrown on the way becomes a recorded error and a
// null result, with no refetch time set.
std::shared_ptr<engine::ArchiveDownload> AssetManager::StartDownload(const std::string& real,
                                                                     bool isManifest) {
    auto* cache = engine::Application::Current().System<engine::DownloadCache>();
    try {
        if (!cache) throw std::runtime_error("no download cache is set up");
        // Fetched without a hash, as the hashes of archives are listed in the manifest that is
        // only now being fetched.
        if (isManifest) return cache->Fetch(real, AssetManagerUtil::GetManifestURL(real), std::nullopt);
        if (AssetManagerUtil::IsPackaged(real))
            return cache->ReadFile(real, AssetManagerUtil::GetStreamingAssetsPath(real));
        // The manifest is present here, because LoadInternal turns other loads away without one.
        const auto hash = bundleManifest->HashOf(real);
        if (!hash) throw std::runtime_error("the archive manifest does not list it");
        return cache->Fetch(real, AssetManagerUtil::GetCDNPath(real), hash);
    } catch (const std::exception& error) {
        bundleDownloadErrors.emplace(real,
                                     fmt::format("Archive \"{}\" cannot be loaded: {}", real, error.what()));
        return nullptr;
    }
}

void AssetManager::LoadDependencies(const std::string& real, bool suppressLoading) {
    if (!bundleManifest) return;
    std::vector<std::string> dependencies;
    try {
        dependencies = bundleManifest->AllDependencies(real);
    } catch (const engine::ArchiveError& error) {
        // The failure is recorded under the archive that needs the dependencies, since their names
        // are not known.
        bundleDownloadErrors.emplace(real, error.what());
        return;
    }
    if (dependencies.empty()) return;
    // Recorded before the loads begin, so that GetBundle holds the archive back until each
    // dependency is in.
    bundleDependencies[real] = dependencies;
    // The list is complete, dependencies of dependencies included, so no load here recurses.
    for (const auto& dependency : dependencies) {
        UpdateBundleExpiration(dependency);
        LoadOne(dependency, RemapVariantName(dependency), false, suppressLoading);
    }
}

// Swaps a name for the archive of the active variant, comparing the text before the first dot and
// the text between the first and second. With activeVarient "hd" and the archives "wolf.sd" and
// "wolf.hd", both "wolf" and "wolf.sd" become "wolf.hd". The first match wins, and a name without
// one is returned unchanged.
std::string AssetManager::RemapVariantName(const std::string& bundleName) const {
    if (!bundleManifest) return bundleName;
    const auto base = bundleName.substr(0, bundleName.find('.'));
    for (const auto& candidate : bundleManifest->ArchivesWithVariant()) {
        const auto firstDot = candidate.find('.');
        const auto secondDot = candidate.find('.', firstDot + 1);
        if (candidate.substr(0, firstDot) == base &&
            candidate.substr(firstDot + 1,
                             secondDot == std::string::npos ? std::string::npos : secondDot - firstDot - 1) ==
                activeVarient)
            return candidate;
    }
    return bundleName;
}

// Has three outcomes: the bundle when it and its recorded dependencies are loaded, null with an
// error when one of them failed, and null with an empty error while something is still on its way.
// Callers have to tell the last two apart by the error.
AssetBundle* AssetManager::GetBundle(const std::string& bundleName, std::string& error) {
    error.clear();
    if (const auto failed = bundleDownloadErrors.find(bundleName); failed != bundleDownloadErrors.end()) {
        error = failed->second;
        return nullptr;
    }
    // While the manifest is loading the search goes on, as the manifest's own archive is found
    // through this method too.
    if (!bundleManifest && !manifestLoading) {
        const auto manifestError = bundleDownloadErrors.find(ManifestName());
        error = manifestError != bundleDownloadErrors.end()
                    ? "No archive manifest: " + manifestError->second
                    : std::string("No archive manifest is loaded or on its way");
        return nullptr;
    }
    const auto found = bundles.find(bundleName);
    const auto real = RemapVariantName(bundleName);
    if (const auto failed = bundleDownloadErrors.find(real); failed != bundleDownloadErrors.end()) {
        error = failed->second;
        return nullptr;
    }
    if (const auto recorded = bundleDependencies.find(real); recorded != bundleDependencies.end()) {
        for (const auto& dependency : recorded->second) {
            if (const auto failed = bundleDownloadErrors.find(dependency);
                failed != bundleDownloadErrors.end()) {
                error = failed->second;
                return nullptr;
            }
            // Held back until the dependencies are in, so that no asset is made while an archive
            // it may refer to is absent.
            if (!IsLoaded(dependency)) return nullptr;
        }
    }
    return found == bundles.end() ? nullptr : found->second.get();
}

void AssetManager::SetBundleExpiration(const std::string& bundleName, TimePoint expiration) {
    // Overwrites the expiry outright, so this call can also shorten it, which
    // UpdateBundleExpiration does not do.
    bundleExpirations[bundleName] = expiration;
}

void AssetManager::UpdateBundleExpiration(const std::string& bundleName) {
    // The default is a count of seconds as a double, and such a duration needs an explicit cast to
    // the clock's own unit.
    const auto expiry = now() + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(DEFAULT_EXPIRATION_TIME));
    auto [entry, added] = bundleExpirations.emplace(bundleName, expiry);
    // Never shortened: a later expiry, such as NEVER, stays.
    if (!added && entry->second < expiry) entry->second = expiry;
}

bool AssetManager::IsActivelyLoadingBundles() const {
    // A finished download that has not yet been taken in no longer counts as loading.
    return std::any_of(assetBundleLoaders.begin(), assetBundleLoaders.end(),
                       [](const auto& loader) { return !loader->IsDone(); });
}

void AssetManager::ClearOutExpiredEntries() {
    const auto current = now();
    // The names are copied first, because UnloadBundle erases entries from the map that this loop
    // walks.
    std::vector<std::string> expired;
    for (const auto& [name, expiry] : bundleExpirations)
        if (expiry < current) expired.push_back(name);
    for (const auto& name : expired) {
        if (IsDownloading(name)) {
            // Given a fresh term, so that the archive has not already expired when it arrives.
            UpdateBundleExpiration(name);
        } else if (IsLoaded(name)) {
            // Dependencies stay, as they have expiry times of their own.
            UnloadBundle(name, false);
        }
    }
}

// bundleName is read again after the erasures, so it must not refer to a key inside these maps;
// callers pass names from lists of their own.
void AssetManager::UnloadBundle(const std::string& bundleName, bool unloadDependencies) {
    std::string error;
    auto* bundle = GetBundle(bundleName, error);
    if (!bundle) return;
    // Comes before the erase, which may destroy the bundle. With false, objects already handed out
    // stay usable for their holders.
    bundle->Unload(false);
    bundles.erase(bundleName);
    bundleExpirations.erase(bundleName);
    if (unloadDependencies) UnloadDependencies(bundleName);
}

void AssetManager::UnloadDependencies(const std::string& bundleName) {
    const auto recorded = bundleDependencies.find(bundleName);
    if (recorded == bundleDependencies.end()) return;
    // The list holds the indirect dependencies too, so each is released here without recursion.
    const auto dependencies = recorded->second;
    // The list was copied above because this erase destroys it. Users of a dependency are not
    // counted: one that another archive needs is released too, and comes back with that archive's
    // next load.
    bundleDependencies.erase(recorded);
    for (const auto& dependency : dependencies) UnloadBundle(dependency, false);
}

void AssetManager::UnloadBundles(bool force) {
    // The map is moved out first, so code that runs during Unload finds no bundle that is being
    // released. The clear is needed because a moved-from map may still hold entries.
    auto released = std::move(bundles);
    bundles.clear();
    for (auto& [name, bundle] : released) bundle->Unload(force);
    // The icon sheets came from released archives: the next use loads them afresh.
    if (force) SystemAssets::ClearInstance();
}

void AssetManager::Reset() {
    // Without a manifest, other archives cannot be loaded until InitializeManifest has fetched a
    // new one. Requests, running downloads and recorded errors are left as they are.
    bundleManifest.reset();
    manifestLoading = false;
    UnloadBundles(true);
}

std::vector<std::string> AssetManager::AvailableBundleKeys() const {
    std::vector<std::string> names;
    for (const auto& [name, bundle] : bundles) names.push_back(name);
    return names;
}

// Dependencies that are not loaded at the moment are left out. The manager owns the bundles, so
// the pointers hold only until the next release.
std::vector<AssetBundle*> AssetManager::LoadedDependenciesOf(const std::string& bundleName) const {
    std::vector<AssetBundle*> loaded;
    const auto found = bundleDependencies.find(RemapVariantName(bundleName));
    if (found == bundleDependencies.end()) return loaded;
    for (const auto& dependency : found->second)
        if (const auto bundle = bundles.find(dependency); bundle != bundles.end())
            loaded.push_back(bundle->second.get());
    return loaded;
}

void AssetManager::Update() {
    // The expiry pass runs on frames whose number is a multiple of EXPIRY_PASS_FRAMES, frame 0
    // included.
    if (engine::Application::Current().Time().frame % EXPIRY_PASS_FRAMES == 0) ClearOutExpiredEntries();
    // Stands before AdvanceRequests, so that a request can find its archive in the same frame in
    // which it is taken in.
    TakeInFinishedDownloads();
    AdvanceRequests();
}

void AssetManager::TakeInFinishedDownloads() {
    for (std::size_t i = 0; i < assetBundleLoaders.size();) {
        // A copy of the pointer, which keeps the loader and its name alive after it is erased from
        // the list below.
        const auto loader = assetBundleLoaders[i];
        if (!loader->IsDone()) {
            ++i;
            continue;
        }
        const auto& name = loader->BundleName();
        if (const auto& download = loader->Download()) {
            if (download->Error().empty()) {
                // Kept under the name that was asked for, which may differ from the variant
                // actually fetched.
                bundles[name] = std::make_shared<AssetBundle>(download->Result());
                OfferArchiveResources(*bundles[name]);
                // Forgets the waits, so a later failure starts again from the shortest one.
                refetches.erase(name);
            } else {
                bundleDownloadErrors[name] = download->Error();
                // What the server or the way to it failed to bring may come another time, but not at once:
                // a place that asks again each time it shows must not fetch in a loop.
                auto& refetch = refetches.try_emplace(name, Refetch{{}, FIRST_REFETCH_WAIT}).first->second;
                // Successive failures wait w, 2w, 4w and so on, with w for FIRST_REFETCH_WAIT, up
                // to LONGEST_REFETCH_WAIT.
                const auto wait = refetch.nextWait;
                refetch.notBefore = now() + wait;
                refetch.nextWait = std::min(2 * wait, LONGEST_REFETCH_WAIT);
                engine::Log::Warning("{}; it is fetched anew if asked for after {} s", download->Error(),
                                     wait.count());
            }
        }
        std::erase(currentlyDownloading, name);
        assetBundleLoaders.erase(assetBundleLoaders.begin() + static_cast<std::ptrdiff_t>(i));
        // Comes last, because it drops the download whose result and error were read above.
        loader->Complete();
    }
}

void AssetManager::AdvanceRequests() {
    // Handlers add requests and start loads while this runs: an index, re-read each time, and no
    // reference into the list.
    for (std::size_t i = 0; i < requests.size();) {
        const auto request = requests[i];
        if (request->Update(*this)) {
            // The index is not advanced, since the next request moves into this place. Erasing
            // before CompleteLoad keeps handlers from finding the finished request in the list.
            requests.erase(requests.begin() + static_cast<std::ptrdiff_t>(i));
            if (request->IsManifestRequest() && !std::dynamic_pointer_cast<DupeManifestRequest>(request))
                manifestLoading = std::any_of(requests.begin(), requests.end(), [](const auto& other) {
                    // The flag stays set while another request still waits for a manifest
                    // download; duplicates wait for none and do not count. It is worked out before
                    // the handlers run, so that a handler calling InitializeManifest can set it
                    // again.
                    return other->IsManifestRequest() &&
                           !std::dynamic_pointer_cast<DupeManifestRequest>(other);
                });
            request->CompleteLoad();
        } else {
            KeepRequestSupplied(*request);
            ++i;
        }
    }
}

// Starts what a waiting request lacks: an archive asked for before the manifest was there, or one
// that was released while the request waited, dependencies included. It runs on each pass, but
// calls LoadInternal only when something is neither loaded nor downloading, and StaysFailed there
// holds back archives whose failure still stands.
void AssetManager::KeepRequestSupplied(const AssetRequest<>& request) {
    if (request.IsManifestRequest() || !bundleManifest) return;
    const auto& name = request.BundleName();
    const auto real = RemapVariantName(name);
    bool missing = !IsLoaded(name) && !IsDownloading(name);
    if (const auto recorded = bundleDependencies.find(real); recorded != bundleDependencies.end())
        for (const auto& dependency : recorded->second)
            missing = missing || (!IsLoaded(dependency) && !IsDownloading(dependency));
    // Suppresses OnRequestLoadEvent, as this load comes from the manager and not from a new
    // demand.
    if (missing) LoadInternal(name, false, true);
}

}  // namespace corvel

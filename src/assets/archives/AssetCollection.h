#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assets/archives/AssetManager.h"
#include "engine/async/Task.h"
#include "foundation/async/LazyAsync.h"

namespace corvel {

/// The archives that one screen asked for, so that it can release them all when it closes. The battle
/// and raid scenes derive their art sets from it.
class AssetCollection : public std::enable_shared_from_this<AssetCollection> {
public:
    virtual ~AssetCollection() = default;

    template <class T>
    std::shared_ptr<AssetRequest<T>> RequestAsset(const std::string& bundleName, std::string assetName) {
        bundlesLoaded.insert(bundleName);
        return AssetManager::Instance()->Load<T>(bundleName, std::move(assetName), false);
    }
    template <class T>
    std::shared_ptr<AllAssetRequest<T>> RequestAllAsset(const std::string& bundleName) {
        bundlesLoaded.insert(bundleName);
        return AssetManager::Instance()->LoadAll<T>(bundleName, false);
    }

    /// The asset, or none; with an empty name none at once, and nothing is recorded.
    template <class T>
    engine::Task<std::shared_ptr<T>> LoadAsset(std::string bundleName, std::string assetName);
    /// Every asset of type T in the archive; empty (none) when the name is empty or the archive has none.
    template <class T>
    engine::Task<std::vector<std::shared_ptr<T>>> LoadAllAsset(std::string bundleName);

    /// Releases every recorded archive with its dependencies, in name order, and forgets them; nothing
    /// while the asset manager is gone (the program is quitting).
    virtual void Cleanup();

    const std::set<std::string>& BundlesLoaded() const { return bundlesLoaded; }

protected:
    std::set<std::string> bundlesLoaded;
};

/// One asset loaded on its first await and then kept: its archive never expires when given NEVER.
template <class T>
class LazyAsyncAsset final : public LazyAsync<std::shared_ptr<T>> {
public:
    LazyAsyncAsset(std::string bundleID, std::string assetID, AssetManager::TimePoint expiration)
        : LazyAsync<std::shared_ptr<T>>([bundleID, assetID] { return Start(bundleID, assetID); }),
          bundleID(bundleID),
          assetID(assetID) {
        AssetManager::Instance()->SetBundleExpiration(bundleID, expiration);
    }

    const std::string& BundleID() const { return bundleID; }
    const std::string& AssetID() const { return assetID; }

private:
    static engine::Task<std::shared_ptr<T>> Start(std::string bundleID, std::string assetID) {
        return AsyncUtil::AsTask<std::shared_ptr<T>>(
            AssetManager::Instance()->Load<T>(bundleID, assetID, false));
    }

    std::string bundleID;
    std::string assetID;
};

template <class T>
engine::Task<std::shared_ptr<T>> AssetCollection::LoadAsset(std::string bundleName, std::string assetName) {
    if (bundleName.empty() || assetName.empty()) co_return nullptr;
    const auto request = RequestAsset<T>(bundleName, std::move(assetName));
    co_return co_await *request;
}

template <class T>
engine::Task<std::vector<std::shared_ptr<T>>> AssetCollection::LoadAllAsset(std::string bundleName) {
    if (bundleName.empty()) co_return std::vector<std::shared_ptr<T>>{};
    const auto request = RequestAllAsset<T>(bundleName);
    co_await request->GetAwaiter();
    co_return request->GetAllAssets();
}

}  // namespace corvel

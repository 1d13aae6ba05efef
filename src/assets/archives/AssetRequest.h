#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/async/AsyncUtil.h"
#include "foundation/async/IAwaitable.h"

namespace corvel {

class AssetBundle;
class AssetManager;

template <class T = void>
class AssetRequest;

/// The asset of that name from the archive; none when it has none, and none with the reason in `error`
/// when the entry cannot be made into an object.
std::shared_ptr<engine::Object> LoadFrom(AssetBundle& bundle, const std::string& assetName,
                                         bool (*accepts)(const engine::Object&),
                                         std::optional<std::string>& error);
std::vector<std::shared_ptr<engine::Object>> LoadAllFrom(AssetBundle& bundle);

/// A request for art from one archive, advanced by the asset manager's pump until it is finished, which
/// happens exactly once: with its asset, or without it when the archive lacks it or could not be had
/// (DownloadError then says why). The caller learns of it through OnComplete, subscribed in the frame
/// that made the request, by awaiting it, or by yielding it from a routine; all three see the same finish.
template <>
class AssetRequest<void> : public std::enable_shared_from_this<AssetRequest<void>> {
public:
    explicit AssetRequest(std::string bundleName) : bundleName(std::move(bundleName)) {}
    virtual ~AssetRequest() = default;
    AssetRequest(const AssetRequest&) = delete;
    AssetRequest& operator=(const AssetRequest&) = delete;

    /// Raised once, right after the request left the manager's queue; its handlers are dropped then, so
    /// a handler added later never runs.
    engine::Event<AssetRequest<>&> OnComplete;

    const std::string& BundleName() const { return bundleName; }
    /// Why the archive, or one it needs, could not be had; none while there is no such error.
    const std::optional<std::string>& DownloadError() const { return downloadError; }

    /// One step of the pump; true once the request is finished.
    virtual bool Update(AssetManager& manager) = 0;
    virtual bool IsDone() const = 0;
    /// Raises OnComplete once and drops its handlers.
    virtual void CompleteLoad();
    /// The manifest's own requests are left out of the manager's help for waiting requests.
    virtual bool IsManifestRequest() const { return false; }

    /// Finishes on the first check at which the request is done: when first awaited, then once a frame.
    engine::Task<> GetAwaiter();

protected:
    /// The archive when it and all it needs are loaded; records the download error that keeps it away.
    AssetBundle* FindBundle(AssetManager& manager);
    /// Finishes without asset, for a reason that is not the archive's own download.
    void Refuse(std::string why) { downloadError = std::move(why); }

    std::string bundleName;
    std::optional<std::string> downloadError;
};

/// A request for the asset of one name, of type T (an engine object type).
template <class T>
class AssetRequest : public AssetRequest<>, public IAwaitable<std::shared_ptr<T>> {
public:
    AssetRequest(std::string bundleName, std::string assetName)
        : AssetRequest<>(std::move(bundleName)), assetName(std::move(assetName)) {}

    const std::string& AssetName() const { return assetName; }
    /// The loaded asset when it is a T; none otherwise and before the request is finished.
    std::shared_ptr<T> GetAsset() const { return done ? std::dynamic_pointer_cast<T>(asset) : nullptr; }

    bool Update(AssetManager& manager) override;
    bool IsDone() const override { return done; }
    /// The asset, once the request is done.
    engine::Task<std::shared_ptr<T>> GetAwaiter() override;

protected:
    /// Ends the request with the object found (or none).
    void Finish(std::shared_ptr<engine::Object> found) {
        asset = std::move(found);
        done = true;
    }

    std::string assetName;
    std::shared_ptr<engine::Object> asset;
    bool done = false;
};

/// A request for every asset of type T in one archive.
template <class T>
class AllAssetRequest : public AssetRequest<> {
public:
    explicit AllAssetRequest(std::string bundleName) : AssetRequest<>(std::move(bundleName)) {}

    /// The first loaded asset of that name, as a T; none when there is none or it is not a T.
    virtual std::shared_ptr<T> GetAsset(std::string_view name) const;
    /// Every loaded asset; throws std::logic_error when one is not a T.
    virtual std::vector<std::shared_ptr<T>> GetAllAssets() const;

    bool Update(AssetManager& manager) override;
    bool IsDone() const override { return done; }

protected:
    std::vector<std::shared_ptr<engine::Object>> assets;
    bool done = false;
};

/// An all-assets request over objects already at hand: finished from the start, with no archive.
template <class T>
class SimAllAssetRequest final : public AllAssetRequest<T> {
public:
    explicit SimAllAssetRequest(std::vector<std::shared_ptr<engine::Object>> given) : AllAssetRequest<T>("") {
        this->assets = std::move(given);
        this->done = true;
    }
    bool Update(AssetManager&) override { return true; }
    bool IsDone() const override { return true; }
};

// ---- Implementation ----

template <class T>
bool AssetRequest<T>::Update(AssetManager& manager) {
    if (done) return true;
    auto* bundle = FindBundle(manager);
    if (!bundle) {
        if (downloadError) Finish(nullptr);
        return done;
    }
    Finish(LoadFrom(
        *bundle, assetName,
        [](const engine::Object& object) { return dynamic_cast<const T*>(&object) != nullptr; },
        downloadError));
    return true;
}

template <class T>
engine::Task<std::shared_ptr<T>> AssetRequest<T>::GetAwaiter() {
    co_await AssetRequest<>::GetAwaiter();
    co_return GetAsset();
}

template <class T>
std::shared_ptr<T> AllAssetRequest<T>::GetAsset(std::string_view name) const {
    for (const auto& object : assets)
        if (object && object->Name() == name) return std::dynamic_pointer_cast<T>(object);
    return nullptr;
}

template <class T>
std::vector<std::shared_ptr<T>> AllAssetRequest<T>::GetAllAssets() const {
    std::vector<std::shared_ptr<T>> all;
    for (const auto& object : assets) {
        auto typed = std::dynamic_pointer_cast<T>(object);
        if (!typed && object)
            throw std::logic_error("Asset \"" + object->Name() + "\" is not of the type that was asked for");
        all.push_back(std::move(typed));
    }
    return all;
}

template <class T>
bool AllAssetRequest<T>::Update(AssetManager& manager) {
    if (done) return true;
    auto* bundle = FindBundle(manager);
    if (!bundle) {
        done = downloadError.has_value();
        return done;
    }
    for (auto& object : LoadAllFrom(*bundle))
        if (std::dynamic_pointer_cast<T>(object)) assets.push_back(std::move(object));
    done = true;
    return true;
}

}  // namespace corvel

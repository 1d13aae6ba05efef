#pragma once

#include <memory>
#include <string>

#include "ui/loading/ProgressGroupLoader.h"

namespace corvel {

class AssetBundleLoader;
class AssetManager;

/// One archive download of the asset manager, as a progress source of the loading bar.
class AssetDownloadProgress final : public IProgressiveLoader {
public:
    explicit AssetDownloadProgress(std::shared_ptr<AssetBundleLoader> loader) : loader(std::move(loader)) {}
    bool IsDone() const override;
    float Progress() const override;
    std::string Description() const override;

    /// Passes every download that the manager starts on to the loading screen, which puts it on its bar
    /// while it is shown.
    static void AnnounceDownloadsOf(AssetManager& manager);

private:
    std::shared_ptr<AssetBundleLoader> loader;
};

}  // namespace corvel

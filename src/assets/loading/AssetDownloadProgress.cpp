/*
 * Presents an archive loader as a progress source by forwarding each query to it, and wraps the
 * downloads a manager reports for DownloadAnnouncements.
 */
#include "assets/loading/AssetDownloadProgress.h"

#include "assets/archives/AssetManager.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel {

bool AssetDownloadProgress::IsDone() const {
    return loader->IsDone();
}

float AssetDownloadProgress::Progress() const {
    return loader->Progress();
}

std::string AssetDownloadProgress::Description() const {
    return loader->Description();
}

void AssetDownloadProgress::AnnounceDownloadsOf(AssetManager& manager) {
    // Each call adds another handler, so calling this twice for one manager would announce its
    // downloads twice.
    manager.OnRequestLoadEvent.Add([](const std::shared_ptr<AssetBundleLoader>& download) {
        if (download)
            DownloadAnnouncements::Current().OnRequestLoadEvent.Raise(
                std::make_shared<AssetDownloadProgress>(download));
    });
}

}  // namespace corvel

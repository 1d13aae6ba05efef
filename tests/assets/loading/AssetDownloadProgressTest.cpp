/*
 * Checks that a download the asset manager reports is passed on to the announcements the loading
 * screen listens to. The test connects the two, adds a listener of its own and raises the
 * manager's event by hand, so no real download is needed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "assets/archives/AssetManager.h"
#include "assets/loading/AssetDownloadProgress.h"
#include "engine/core/Application.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel {
namespace {

TEST(AssetDownloadProgress, EachDownloadTheManagerStartsReachesTheLoadingScreensAnnouncements) {
    engine::Application app({{std::filesystem::temp_directory_path() / "corvel-no-package"}, 5, true});
    auto& manager = app.CreateNode("Assets").AddComponent<AssetManager>();
    AssetDownloadProgress::AnnounceDownloadsOf(manager);
    std::vector<std::shared_ptr<IProgressiveLoader>> announced;
    DownloadAnnouncements::Current().OnRequestLoadEvent.Add(
        [&](std::shared_ptr<IProgressiveLoader> download) { announced.push_back(download); });

    manager.OnRequestLoadEvent.Raise(std::make_shared<AssetBundleLoader>("icons", nullptr));
    // Stops the test here if nothing was announced, since the next lines read the first element.
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_TRUE(announced[0]->IsDone()) << "a loader without a download has nothing left to do";
    EXPECT_EQ(announced[0]->Description(), "Loading Assets");
}

}  // namespace
}  // namespace corvel

/*
 * Installs the platform services into an application and checks what lands on disk and what a
 * second application finds there. The first test names the data folder itself; the second leaves
 * it to the XDG variables, with the cache folder made impossible, and then tries a read-only
 * folder. A new Application on the same folder stands for the next run of the game.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>

#include "TemporaryFolder.h"
#include "engine/core/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Preferences.h"

namespace corvel::engine {
namespace {

TEST(PlatformServices, AreMadeInTheDataFolderAndKeptByTheApplication) {
    // The process id keeps test programs that run side by side apart. The folder is not created
    // here, and it is removed by hand once both applications are gone.
    const auto folder =
        std::filesystem::temp_directory_path() / ("corvel-services-" + std::to_string(::getpid()));
    {
        Application app(Application::Options{{}, 1, true});
        // Asking before Install is an error, not a null result.
        EXPECT_THROW(PlatformServices::Of(app), std::logic_error);
        auto& services = PlatformServices::Install(app, folder);
        EXPECT_EQ(&PlatformServices::Of(app), &services);
        EXPECT_EQ(services.folders->config.Root(), folder);
        services.preferences->SetInt("VOLUME", 7);
        EXPECT_EQ(services.device->installId.size(), 32u);
        EXPECT_NE(app.System<HttpClient>(), nullptr) << "the client is polled every frame";
    }
    {
        Application app(Application::Options{{}, 1, true});
        // The first application is gone, so the 7 can only come from the disk.
        auto& services = PlatformServices::Install(app, folder);
        EXPECT_EQ(services.preferences->GetInt("VOLUME"), 7);
    }
    std::filesystem::remove_all(folder);
}

TEST(PlatformServices, AreMadeWhereTheCacheFolderCannotBeAndTheRestIsKept) {
    testing::TemporaryFolder home;
    testing::WriteText(home / "a-file", "in the way");
    const auto in = [&](const char* name) { return (home / name).string(); };
    // The parent is a plain file, so no folder can be made at this path, not even by the
    // super-user.
    const auto underAFile = (home / "a-file" / "cache").string();
    // The temporary string may end with this statement, since setenv copies the value.
    const testing::ScopedEnvironment config("XDG_CONFIG_HOME", in("config").c_str());
    const testing::ScopedEnvironment cache("XDG_CACHE_HOME", underAFile.c_str());
    const testing::ScopedEnvironment state("XDG_STATE_HOME", in("state").c_str());
    const testing::ScopedEnvironment data("XDG_DATA_HOME", in("data").c_str());
    {
        Application app(Application::Options{{}, 1, true});
        auto& services = PlatformServices::Install(app, std::nullopt);
        services.preferences->SetInt("VOLUME", 7);
        EXPECT_TRUE(std::filesystem::is_directory(home / "config" / "corvel"));
        EXPECT_TRUE(std::filesystem::is_directory(home / "state" / "corvel"));
    }
    Application app(Application::Options{{}, 1, true});
    EXPECT_EQ(PlatformServices::Install(app, std::nullopt).preferences->GetInt("VOLUME"), 7);

    // A read-only data folder of the player's choosing; the super-user writes through a folder's mode.
    if (::geteuid() == 0) return;
    testing::TemporaryFolder given;
    std::filesystem::permissions(given.Path(), std::filesystem::perms(0555));
    Application readOnly(Application::Options{{}, 1, true});
    EXPECT_NO_THROW(PlatformServices::Install(readOnly, given.Path()));
    // Made writable again so that the destructor of the temporary folder can remove whatever is
    // inside.
    std::filesystem::permissions(given.Path(), std::filesystem::perms(0700));
}

}  // namespace
}  // namespace corvel::engine

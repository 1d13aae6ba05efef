#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Preferences.h"

namespace corvel::engine {
namespace {

TEST(PlatformServices, AreMadeInTheDataFolderAndKeptByTheApplication) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("corvel-services-" + std::to_string(::getpid()));
    {
        Application app(Application::Options{{}, 1, true});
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
        auto& services = PlatformServices::Install(app, folder);
        EXPECT_EQ(services.preferences->GetInt("VOLUME"), 7);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace corvel::engine

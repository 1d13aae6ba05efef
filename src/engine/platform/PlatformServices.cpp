/*
 * Builds the platform services in one go and hands them to the application, where Of finds them
 * again. The folders come first, since the preferences, the secrets and the device details are all
 * opened from the config folder.
 */
#include "engine/platform/PlatformServices.h"

#include <stdexcept>

#include "engine/archive/DownloadCache.h"
#include "engine/core/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SecretStore.h"
#include "engine/platform/UrlOpener.h"

namespace corvel::engine {
namespace {
// Serves as the old name, the new name and the name that is opened, so the three stay in step.
constexpr std::string_view PREFERENCES_FILE = "preferences";
}  // namespace

PlatformServices& PlatformServices::Install(Application& app,
                                            const std::optional<std::filesystem::path>& folder) {
    auto services = std::make_shared<PlatformServices>();
    services->folders = std::make_shared<UserFolders>(UserFolders::Resolve(folder));
    const UserFolders& folders = *services->folders;
    folders.Create();
    // Runs before the preferences, secrets and device details below are read, so that they look
    // for their files after the move. The first three keep their names; the archives go from
    // cache/archives to the download cache's own folder name.
    folders.MoveEarlierFiles({{PREFERENCES_FILE, &folders.config, PREFERENCES_FILE},
                              {SecretStore::SECRETS_FILE, &folders.config, SecretStore::SECRETS_FILE},
                              {DeviceInfo::ID_FILE, &folders.config, DeviceInfo::ID_FILE},
                              {"cache/archives", &folders.cache, DownloadCache::FOLDER}});
    services->preferences = std::make_shared<Preferences>(folders.config.PathOf(PREFERENCES_FILE));
    services->secrets = SecretStore::Open(folders.config, folders.KeyringName());
    services->device = std::make_shared<DeviceInfo>(DeviceInfo::Read(folders.config));
    services->http = std::make_shared<HttpClient>();
    services->urls = std::make_shared<UrlOpener>();
    app.AddSystem(services->http);
    app.AddSystem(services->urls);
    // Comes last, so an exception in an earlier step leaves no half-filled services for Of to
    // find.
    app.SetService(services);
    // The local pointer ends here, so the reference lasts as long as the application holds the
    // services.
    return *services;
}

PlatformServices& PlatformServices::Of(Application& app) {
    auto* services = app.FindService<PlatformServices>();
    // Calling this before Install is a programming error, hence a logic_error and not a null
    // result.
    if (!services) throw std::logic_error("the platform services are not installed");
    return *services;
}

}  // namespace corvel::engine

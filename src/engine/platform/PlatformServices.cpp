#include "engine/platform/PlatformServices.h"

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SecretStore.h"
#include "engine/platform/UrlOpener.h"

namespace corvel::engine {

PlatformServices& PlatformServices::Install(Application& app,
                                            const std::optional<std::filesystem::path>& folder) {
    auto services = std::make_shared<PlatformServices>();
    services->dataFolder = std::make_shared<DataFolder>(DataFolder::Resolve(folder));
    services->dataFolder->Create();
    services->preferences = std::make_shared<Preferences>(services->dataFolder->PathOf("preferences"));
    services->secrets = SecretStore::Open(*services->dataFolder);
    services->device = std::make_shared<DeviceInfo>(DeviceInfo::Read(*services->dataFolder));
    services->http = std::make_shared<HttpClient>();
    services->urls = std::make_shared<UrlOpener>();
    app.AddSystem(services->http);
    app.SetService(services);
    return *services;
}

PlatformServices& PlatformServices::Of(Application& app) {
    auto* services = app.FindService<PlatformServices>();
    if (!services) throw std::logic_error("the platform services are not installed");
    return *services;
}

}  // namespace corvel::engine

#pragma once

#include <filesystem>
#include <memory>
#include <optional>

namespace corvel::engine {

class Application;
class DataFolder;
struct UserFolders;
class HttpClient;
class Preferences;
class SecretStore;
class UrlOpener;
struct DeviceInfo;

/// The device-side services of a run, made once and kept by the Application: the folders, the
/// preferences, the secret store, the device's description, the HTTP client (polled every frame) and
/// the browser launcher.
struct PlatformServices {
    std::shared_ptr<UserFolders> folders;
    std::shared_ptr<Preferences> preferences;
    std::shared_ptr<SecretStore> secrets;
    std::shared_ptr<DeviceInfo> device;
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<UrlOpener> urls;

    /// Makes them in the folder given (or the usual ones, moving the files of an earlier version's folder
    /// there first), registers them as the application's services and adds the HTTP client to its frame.
    static PlatformServices& Install(Application& app,
                                     const std::optional<std::filesystem::path>& dataFolder);
    /// Those installed in the application; throws std::logic_error when there are none.
    static PlatformServices& Of(Application& app);
};

}  // namespace corvel::engine

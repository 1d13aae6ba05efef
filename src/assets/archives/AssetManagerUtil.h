#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Enum.h"

namespace corvel {

/// The platforms that the program can run as; the first five have archives of their own on the content
/// server, and Linux too.
CORVEL_ENUM(RuntimePlatform, std::int32_t, OSXPlayer, WindowsPlayer, IPhonePlayer, Android, WebGLPlayer,
            LinuxPlayer, LinuxEditor)

/// Where archives are found: the installed package's copy in "AssetBundles/", else the content server's
/// in "AssetBundles/<platform folder>/". Archive names come from the server and the manifest, so every
/// place below refuses one that is not a plain file name (std::invalid_argument) and percent-encodes it
/// in addresses.
class AssetManagerUtil {
public:
    static constexpr std::string_view ASSET_BUNDLES_PATH = "AssetBundles/";

    struct Places {
        /// The content server's address; a "/" is put after it where it lacks one.
        std::string contentURL;
        /// The installed package's content root.
        std::filesystem::path packageRoot;
        RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    };

    /// Sets the places for the running program (the start-up does, from the app configuration).
    static void Configure(Places places);
    static const Places& CurrentPlaces();

    /// The archive folder of a platform; none for a platform without archives of its own.
    static std::optional<std::string> GetPlatformForAssetBundles(RuntimePlatform platform);
    /// The folder of the running platform, which is also the name of its manifest archive. Throws
    /// std::runtime_error for a platform without one.
    static std::string GetPlatformName();
    /// "AssetBundles/<name>", the archive's place inside the installed package.
    static std::string GetAssetBundlePath(std::string_view bundleName);
    static std::filesystem::path GetStreamingAssetsPath(std::string_view bundleName);
    /// contentURL/AssetBundles/<platform folder>/<name>.
    static std::string GetCDNPath(std::string_view bundleName);
    /// Whether the installed package holds the archive.
    static bool IsPackaged(std::string_view bundleName);
    /// The package's file when it holds the archive, else the content server's address.
    static std::string GetURL(std::string_view bundleName);
    /// The manifest always comes from the content server.
    static std::string GetManifestURL(std::string_view bundleName) { return GetCDNPath(bundleName); }
};

/// The content server's addresses of other pictures.
class AssetURL {
public:
    static constexpr std::string_view SCROLL_IMAGE_URL = "images/scroll/";
    /// contentURL + "images/scroll/" + the file, concatenated as they are, with each part of the file's
    /// path percent-encoded; none for a file whose path has an empty, "." or ".." part.
    static std::optional<std::string> GetScrollImageURL(std::string_view filename);
};

}  // namespace corvel

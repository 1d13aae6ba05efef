/*
 * Turns an archive or picture name into the place it is read from, using one Places record held by
 * the current application. Configure overwrites that record and every lookup reads it afresh, so
 * it has to run before the first address is built. GetURL tries the installed package first and
 * falls back to the content server, whose path also needs a platform folder. Names are checked
 * before they become part of a path or address.
 */
#include "assets/archives/AssetManagerUtil.h"

#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "engine/archive/ArchiveName.h"
#include "engine/core/Application.h"
#include "engine/platform/Url.h"

namespace corvel {
namespace {

void CheckName(std::string_view bundleName) {
    if (!engine::IsSafeArchiveName(bundleName))
        throw std::invalid_argument(fmt::format("\"{}\" is not an archive name", bundleName));
}

/// Joins two parts of an address with one "/" between them.
std::string Join(std::string left, std::string_view right) {
    // An empty left part gets no slash, so an empty contentURL yields a relative address.
    // "AssetBundles/" already ends in one, so joining "Linux" gives "AssetBundles/Linux".
    if (!left.empty() && !left.ends_with('/')) left += '/';
    return left + std::string(right);
}

}  // namespace

void AssetManagerUtil::Configure(Places places) {
    engine::Application::Current().Service<Places>() = std::move(places);
}

const AssetManagerUtil::Places& AssetManagerUtil::CurrentPlaces() {
    return engine::Application::Current().Service<Places>();
}

std::optional<std::string> AssetManagerUtil::GetPlatformForAssetBundles(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::OSXPlayer:
            return "OSX";
        case RuntimePlatform::WindowsPlayer:
            return "Windows";
        case RuntimePlatform::IPhonePlayer:
            return "iOS";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::WebGLPlayer:
            return "WebGL";
        case RuntimePlatform::LinuxPlayer:
            return "Linux";
        case RuntimePlatform::LinuxEditor:
            break;
    }
    // Reached by LinuxEditor and by any value outside the enum; GetPlatformName turns this into an
    // exception.
    return std::nullopt;
}

std::string AssetManagerUtil::GetPlatformName() {
    const auto platform = CurrentPlaces().platform;
    auto folder = GetPlatformForAssetBundles(platform);
    if (!folder)
        throw std::runtime_error(
            fmt::format("Platform {} has no archives on the content server", engine::EnumName(platform)));
    return *folder;
}

std::string AssetManagerUtil::GetAssetBundlePath(std::string_view bundleName) {
    CheckName(bundleName);
    return std::string(ASSET_BUNDLES_PATH) + std::string(bundleName);
}

std::filesystem::path AssetManagerUtil::GetStreamingAssetsPath(std::string_view bundleName) {
    return CurrentPlaces().packageRoot / GetAssetBundlePath(bundleName);
}

std::string AssetManagerUtil::GetCDNPath(std::string_view bundleName) {
    CheckName(bundleName);
    const auto& places = CurrentPlaces();
    return Join(Join(Join(places.contentURL, ASSET_BUNDLES_PATH), engine::PercentEncode(GetPlatformName())),
                engine::PercentEncode(bundleName));
}

bool AssetManagerUtil::IsPackaged(std::string_view bundleName) {
    // Without a package root the path would be relative and the test would look in the working
    // directory.
    if (CurrentPlaces().packageRoot.empty()) return false;
    // The error_code overload reports a file system failure as false instead of throwing, so
    // GetURL then uses the content server. A refused name still throws.
    std::error_code ignored;
    return std::filesystem::is_regular_file(GetStreamingAssetsPath(bundleName), ignored);
}

std::string AssetManagerUtil::GetURL(std::string_view bundleName) {
    return IsPackaged(bundleName) ? GetStreamingAssetsPath(bundleName).string() : GetCDNPath(bundleName);
}

std::optional<std::string> AssetURL::GetScrollImageURL(std::string_view filename) {
    std::string encoded;
    std::size_t start = 0;
    // The bound is inclusive so that an empty name, or the empty part after a trailing slash, is
    // still visited and refused. For "a/b.png" start goes 0, 2, 8 and the loop ends, as 8 exceeds
    // the length 7.
    while (start <= filename.size()) {
        const auto end = std::min(filename.find('/', start), filename.size());
        const auto part = filename.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        if (start > 0) encoded += '/';
        // Encoding part by part keeps the separating slashes out of the encoder.
        encoded += engine::PercentEncode(part);
        start = end + 1;
    }
    return engine::Application::Current().Service<AssetManagerUtil::Places>().contentURL +
           std::string(SCROLL_IMAGE_URL) + encoded;
}

}  // namespace corvel

#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"

namespace corvel::engine {
class Image;
}

namespace corvel {

class ItemContentData;
class ShopPackageContentData;
class SpriteAsset;
template <class T>
class AssetRequest;

/// Puts item, item-set, shop and shop-package icons from the archives into UI images without making the
/// caller wait. The image is hidden while its icon loads and shows the "Error" sprite when the icon cannot
/// be had. When one image is asked for twice, the later request decides what it shows, whichever answer
/// comes first.
class ItemAssetUtil {
public:
    static constexpr std::string_view ERROR_SPRITE = "Error";

    /// False without an image; otherwise hides it, asks for the sprite asset and returns true.
    static bool TryRequestAndDrawIcon(const std::string& bundleID, const std::string& assetID,
                                      engine::Image* destImage);
    /// The item's icon from its item archive; without the item, the error icon and false.
    static bool TryRequestAndDrawIcon(const ItemContentData* itemContent, engine::Image* destImage);
    static bool TryRequestAndDrawItemSetIcon(const std::string& assetID, engine::Image* destImage);
    static bool TryRequestAndDrawShopIcon(const std::string& shopIconAssetID, engine::Image* destImage);
    /// The package's own icon when it names one, else the icon of the first item it gives.
    static bool TryRequestAndDrawShopPackageIcon(const ShopPackageContentData* shopPackage,
                                                 engine::Image* destImage);
    /// Shows the built-in "Error" sprite; the image's active state is left alone.
    static void DrawErrorIcon(engine::Image* destImage);
};

/// Which of the draws into one image is the latest: a drawer may only draw while its ticket is the
/// image's current one. Kept per run.
class IconDrawTickets {
public:
    /// A new ticket for the image, making every earlier one stale.
    static std::uint64_t Take(engine::Image& image);
    /// Whether the ticket is still the image's latest.
    static bool IsCurrent(engine::Image& image, std::uint64_t ticket);
};

}  // namespace corvel

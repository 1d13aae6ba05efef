/*
 * Loads sprites into UI images asynchronously and decides which of several requests for one image
 * may draw. The item, item-set, shop and package entry points work out a bundle name and asset id,
 * then meet in the string overload, which hides the image, takes a ticket and starts the load. The
 * completion callback draws and shows the image only if it still exists and the ticket is still
 * current. Tickets sit in one book held as an application service, which portrait drawing shares
 * through IconDrawTickets.
 */
#include "assets/icons/ItemAssetUtil.h"

#include <map>

#include "assets/archives/AssetBundleDefinitions.h"
#include "assets/archives/AssetManager.h"
#include "assets/content/SpriteAsset.h"
#include "data/codex/ItemBook.h"
#include "data/items/ItemContentData.h"
#include "data/shop/ShopContent.h"
#include "engine/core/Application.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/ResourceStore.h"
#include "engine/ui/graphics/Image.h"

namespace corvel {
namespace {

struct TicketBook {
    struct Entry {
        engine::Ref<engine::Image> image;
        // Numbers come from one counter for the whole book: draws into A, B and A again get 1, 2
        // and 3, so the callback holding 1 is stale.
        std::uint64_t ticket = 0;
    };
    std::map<const engine::Image*, Entry> entries;
    std::uint64_t last = 0;

    void ForgetGone() {
        std::erase_if(entries, [](const auto& entry) { return !entry.second.image; });
    }
};

/// The first item a purchase gives; none for a grab bag, whose items are drawn at random.
std::shared_ptr<ItemContentData> FirstItem(const IShopItemGiverData* giver) {
    // The cast also yields null for a null giver, so a package without one has no first item.
    const auto* bundle = dynamic_cast<const BundleItemGiverData*>(giver);
    if (!bundle || bundle->items.empty()) return nullptr;
    return ItemBook::Lookup(bundle->items.front().Item);
}

}  // namespace

std::uint64_t IconDrawTickets::Take(engine::Image& image) {
    auto& book = engine::Application::Current().Service<TicketBook>();
    // Entries are keyed by address, so those of vanished images are dropped here before the map
    // can pile them up.
    book.ForgetGone();
    const auto ticket = ++book.last;
    book.entries[&image] = {engine::Ref<engine::Image>(&image), ticket};
    return ticket;
}

bool IconDrawTickets::IsCurrent(engine::Image& image, std::uint64_t ticket) {
    auto& book = engine::Application::Current().Service<TicketBook>();
    const auto found = book.entries.find(&image);
    // An image without a live entry counts as current; only a different ticket for the same living
    // image turns a drawer away.
    return found == book.entries.end() || !found->second.image.Get() || found->second.ticket == ticket;
}

bool ItemAssetUtil::TryRequestAndDrawIcon(const std::string& bundleID, const std::string& assetID,
                                          engine::Image* destImage) {
    if (!destImage) return false;
    // Hiding has to come before the callback is added, because the callback's SetActive(true) must
    // have the last word.
    destImage->Owner().SetActive(false);
    const auto ticket = IconDrawTickets::Take(*destImage);
    auto request = AssetManager::Instance()->Load<SpriteAsset>(bundleID, assetID);
    // The callback holds a Ref, not the raw pointer, since the image may be destroyed while the
    // load is pending.
    request->OnComplete.Add([image = engine::Ref<engine::Image>(destImage), ticket](AssetRequest<>& done) {
        auto* target = image.Get();
        if (!target || !IconDrawTickets::IsCurrent(*target, ticket)) return;
        if (const auto asset = static_cast<AssetRequest<SpriteAsset>&>(done).GetAsset())
            asset->SetImage(*target);
        else
            DrawErrorIcon(target);
        target->Owner().SetActive(true);
    });
    return true;
}

bool ItemAssetUtil::TryRequestAndDrawIcon(const ItemContentData* itemContent, engine::Image* destImage) {
    if (!itemContent) {
        DrawErrorIcon(destImage);
        return false;
    }
    if (!destImage) return false;
    return TryRequestAndDrawIcon(
        AssetBundleDefinitions::items.GetBundleNameFromData(itemContent->assetID, itemContent->itemType),
        itemContent->assetID, destImage);
}

bool ItemAssetUtil::TryRequestAndDrawItemSetIcon(const std::string& assetID, engine::Image* destImage) {
    if (!destImage) return false;
    return TryRequestAndDrawIcon(AssetBundleDefinitions::itemSets.GetBundleNameFromId(assetID), assetID,
                                 destImage);
}

bool ItemAssetUtil::TryRequestAndDrawShopIcon(const std::string& shopIconAssetID, engine::Image* destImage) {
    if (!destImage) return false;
    return TryRequestAndDrawIcon(AssetBundleDefinitions::shopPackages.GetBundleNameFromId(shopIconAssetID),
                                 shopIconAssetID, destImage);
}

bool ItemAssetUtil::TryRequestAndDrawShopPackageIcon(const ShopPackageContentData* shopPackage,
                                                     engine::Image* destImage) {
    if (!shopPackage || !destImage) return false;
    if (!shopPackage->assetID.empty()) return TryRequestAndDrawShopIcon(shopPackage->assetID, destImage);
    // The temporary shared_ptr keeps the item alive until the call returns. Without a first item,
    // the item overload draws the error icon and returns false.
    return TryRequestAndDrawIcon(FirstItem(shopPackage->itemGiver.get()).get(), destImage);
}

void ItemAssetUtil::DrawErrorIcon(engine::Image* destImage) {
    if (!destImage) return;
    destImage->SetSprite(engine::Application::Current().Resources().Load<engine::Sprite>(ERROR_SPRITE));
}

}  // namespace corvel

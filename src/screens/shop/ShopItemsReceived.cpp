/*
 * Presents the items a purchase brought: the first in an opening animation, the others as a row of
 * tiles. The window root picks the bag or the box animation, starts it and fills the tile list
 * while that is still hidden. When the opening state ends, the event handler beside the animation
 * raises its event, and the root then reveals the list. The order matters: the root listens before
 * it starts the animation.
 */
#include "screens/shop/ShopItemsReceived.h"

#include <optional>

#include "assets/archives/AssetBundleDefinitions.h"
#include "assets/icons/ItemAssetUtil.h"
#include "data/items/ItemContentData.h"
#include "data/shop/ShopContent.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "screens/items/ItemInfoUtil.h"
#include "screens/items/ItemTile.h"
#include "ui/audio/AudioManager.h"

namespace corvel {

void ShopAnimationEventHandler::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void ShopAnimationEventHandler::Awake() {
    player->OnStateEnded.Add(this, [this](const std::string& state) {
        // The player reports the end of every state; just the opening one counts, so that another
        // state's end does not reveal the tiles.
        if (state == ShopAnimation::OPENING) AlertObservers(AnimationEvent::AnimationEnded);
    });
}

void ShopAnimationEventHandler::AlertObservers(AnimationEvent animationEvent) {
    if (animationEvent == AnimationEvent::AnimationEnded) OnAnimationEnded.Raise();
}

// ---------------------------------------------------------------------------------------------------------

void ShopAnimation::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void ShopAnimation::Setup(const std::string& packageAssetID, const ItemQtyRef& item) {
    // The press handler reads this member when it runs, so it shows the item of the latest setup.
    itemQtyRef = std::make_shared<ItemQtyRef>(item);
    const auto content = item.Item.GetItemContent();
    shopItemNameText->SetText(content ? content->displayName : item.Item.itemID.value_or(""));
    shopItemQuantityText->SetText("x" + std::to_string(item.Quantity()));
    itemButton->OnClick.Add(this, [this] {
        AudioUtil::PlayButtonClick();
        ItemInfoUtil::ShowItemInfoWindow(itemQtyRef);
    });
    ItemAssetUtil::TryRequestAndDrawIcon(content.get(), shopItemImage.Get());
    // Without an asset ID the package pictures are left as they are. With one, the closed picture
    // is asked for under the ID itself and the open one under the ID plus "-open", so "chest"
    // would need "chest-open".
    if (!packageAssetID.empty()) {
        ItemAssetUtil::TryRequestAndDrawShopIcon(packageAssetID, shopPackageImage.Get());
        // The package opened comes in the package's own archive.
        ItemAssetUtil::TryRequestAndDrawIcon(
            AssetBundleDefinitions::shopPackages.GetBundleNameFromId(packageAssetID),
            packageAssetID + "-open", shopPackageOpenImage.Get());
    }
    if (auto* player = Owner().GetComponent<engine::AnimationPlayer>()) player->Play(OPENING);
}

// ---------------------------------------------------------------------------------------------------------

void ShopItemsReceivedList::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void ShopItemsReceivedList::SetUp(const std::vector<ItemQtyRef>& items) {
    auto* content = itemsList->Content();
    // Tiles are placed relative to where the row template stands in the scene, or to zero when it
    // has no rectangle.
    const glm::vec2 origin = tiles->Template() && tiles->Template()->Rect()
                                 ? tiles->Template()->Rect()->AnchoredPosition()
                                 : glm::vec2(0, 0);
    offsetX = 0;
    std::vector<float> offsets;
    // Each offset is noted before the step is added: the first tile stands at 0, the second at one
    // tile size plus one spacing, the third at twice that.
    for (std::size_t index = 0; index < items.size(); ++index) {
        offsets.push_back(offsetX);
        offsetX += ITEM_TILE_SIZE + ITEM_TILE_SPACING;
    }
    tiles->ShowRows(items.size(), [items, offsets, origin](engine::Node& row, std::size_t index) {
        engine::RowList::ComponentOf<ItemTile>(row).SetUpFromItemQtyRef(items[index]);
        if (auto* rect = row.Rect()) {
            rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, ITEM_TILE_SIZE);
            rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, ITEM_TILE_SIZE);
            rect->SetAnchoredPosition(origin + glm::vec2(offsets[index], 0));
        }
    });
    // One tile size is taken off the total, so three tiles leave two sizes and three spacings. An
    // empty list would leave a negative width, which is clamped to zero below.
    offsetX -= ITEM_TILE_SIZE;
    if (!content) return;
    // The width is added to what the content already has, so this counts on one call per window; a
    // second would widen it again.
    content->SetSizeDelta(content->SizeDelta() + glm::vec2(std::max(0.0f, offsetX), 0));
    // The first item received is not in this list, so up to five received items make a fixed row.
    // The width read below already includes the widening above.
    if (items.size() <= 4) {
        // A short row stands centred in a rectangle of its own width and does not scroll.
        if (auto* own = Owner().Rect())
            own->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, content->Size().x);
        itemsList->SetHorizontal(false);
    }
}

// ---------------------------------------------------------------------------------------------------------

void ShopItemsReceivedWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Continue", [this] {
        if (const auto asset = TypedAsset()) asset->OnClickClose();
    });
}

void ShopItemsReceivedWindow::OnSetup() {
    const auto asset = TypedAsset();
    if (!asset) return;
    // Everything starts hidden, so an empty result shows neither animation nor tiles, and Continue
    // still closes the window.
    shopItemsReceivedList->Owner().SetActive(false);
    shopBoxAnim->Owner().SetActive(false);
    shopBagAnim->Owner().SetActive(false);
    const auto& items = asset->Items();
    if (items.empty()) return;
    const auto& package = asset->ShopPackage();
    // A missing package or giver counts as a box.
    const bool bag = package && dynamic_cast<const GrabbagItemGiverData*>(package->itemGiver.get());
    auto& animation = bag ? *shopBagAnim : *shopBoxAnim;
    animation.Owner().SetActive(true);
    Listen(animation.EventHandler()->OnAnimationEnded,
           [this] { shopItemsReceivedList->Owner().SetActive(true); });
    animation.Setup(package ? package->assetID : std::string(), items.front());
    // With three items received, the animation shows the first and the list gets the other two; a
    // single item leaves the list without a setup.
    if (items.size() > 1)
        shopItemsReceivedList->SetUp(std::vector<ItemQtyRef>(items.begin() + 1, items.end()));
}

}  // namespace corvel

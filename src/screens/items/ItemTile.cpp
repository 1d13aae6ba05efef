/*
 * Fills item tiles with a name, a count and an icon, and opens the item's info window when one is
 * pressed. The setups of ItemTile differ only in the count text they build; they meet in Show,
 * which stores the item quantity and draws it. A press reads that stored quantity, so it opens
 * whatever the tile was last given. The free functions at the top settle which name and icon an
 * entry gets.
 */
#include "screens/items/ItemTile.h"

#include <fmt/format.h>

#include "assets/icons/ItemAssetUtil.h"
#include "data/inventory/Item.h"
#include "data/inventory/ItemClasses.h"
#include "data/items/ItemContentData.h"
#include "engine/scene/Fields.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "screens/items/ItemInfoUtil.h"
#include "ui/audio/AudioManager.h"

namespace corvel {

std::string ItemDisplayName(const ItemContentRef& item) {
    if (const auto content = item.GetItemContent()) return content->displayName;
    // An item with neither content nor an id gets an empty name.
    return item.itemID.value_or(std::string());
}

std::string ItemDisplayName(const IItemDisplay& item) {
    // An item quantity takes the path with the fallback to its id; other entries supply their own
    // name.
    if (const auto* quantity = dynamic_cast<const ItemQtyRef*>(&item)) return ItemDisplayName(quantity->Item);
    return item.Name();
}

void DrawItemIcon(const IItemDisplay& item, engine::Image* image) {
    if (const auto* quantity = dynamic_cast<const ItemQtyRef*>(&item)) {
        ItemAssetUtil::TryRequestAndDrawIcon(quantity->Item.GetItemContent().get(), image);
        return;
    }
    ItemAssetUtil::TryRequestAndDrawIcon(item.BundleID(), item.AssetID(), image);
}

void ItemTile::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void ItemTile::Setup(const std::shared_ptr<Item>& item) {
    // A null item leaves the tile as it was, with its former text and press handler.
    if (!item) return;
    // The type is written with its namespace because the accessor of the same name hides it inside
    // this class.
    const corvel::ItemQtyRef held(item->ItemRef(), item->Quantity());
    std::string count = std::to_string(held.quantity);
    // With 3 held and 2 over the limit the text is "3 + 2", and with none over it is "3 + 0". The
    // quantity kept for the info window stays 3.
    if (const auto consumable = std::dynamic_pointer_cast<InstanceConsumableItem>(item))
        count = fmt::format("{} + {}", held.quantity, consumable->OverflowQuantity());
    Show(held, count);
}

void ItemTile::SetUpFromItemQtyRef(const corvel::ItemQtyRef& shown) {
    Show(shown, std::to_string(shown.quantity));
}

void ItemTile::SetUpFromItemQtyRefWithProgress(const corvel::ItemQtyRef& shown, std::int64_t qtyNeeded) {
    Show(shown, fmt::format("{}/{}", shown.quantity, qtyNeeded));
}

void ItemTile::Show(const corvel::ItemQtyRef& shown, const std::string& quantityText) {
    // Kept as a copy, because the press comes long after the caller's value may be gone.
    itemQtyRef = shown;
    displayName->SetText(ItemDisplayName(itemQtyRef.Item));
    quantity->SetText(quantityText);
    button->OnClick.Listen(this, &ItemTile::Press);
    ItemAssetUtil::TryRequestAndDrawIcon(itemQtyRef.Item.GetItemContent().get(), image.Get());
}

void ItemTile::Press() {
    AudioUtil::PlayButtonClick();
    ShowItemWindow();
}

void ItemTile::ShowItemWindow() {
    // The info window gets a copy of its own, so setting the tile up again does not change it.
    ItemInfoUtil::ShowItemInfoWindow(std::make_shared<corvel::ItemQtyRef>(itemQtyRef));
}

void ItemQtyRefTile::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void ItemQtyRefTile::Setup(const ItemQtyRef& shown) {
    itemQtyRef = shown;
    displayName->SetText(ItemDisplayName(itemQtyRef.Item));
    quantity->SetText(std::to_string(itemQtyRef.quantity));
    ItemAssetUtil::TryRequestAndDrawIcon(itemQtyRef.Item.GetItemContent().get(), icon.Get());
    // Wired straight to the window, so this tile plays no click sound of its own, unlike ItemTile.
    button->OnClick.Listen(this, &ItemQtyRefTile::ShowItemWindow);
}

void ItemQtyRefTile::ShowItemWindow() {
    ItemInfoUtil::ShowItemInfoWindow(std::make_shared<ItemQtyRef>(itemQtyRef));
}

}  // namespace corvel

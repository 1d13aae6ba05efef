/*
 * Fills a reward tile from any displayable entry and opens that entry's info window on a press.
 * The entry is shared with the caller and kept, because the press handler reads it later.
 */
#include "screens/items/RewardTile.h"

#include "assets/icons/ItemAssetUtil.h"
#include "data/items/ItemDisplay.h"
#include "data/items/ItemQtyRef.h"
#include "engine/scene/Fields.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "screens/items/ItemInfoUtil.h"

namespace corvel {

void RewardTile::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void RewardTile::SetUpFromItemDisplay(std::shared_ptr<const IItemDisplay> value) {
    // Stored before the handler is attached, so a press finds the entry whose name and count the
    // tile shows.
    item = std::move(value);
    if (!item) return;
    quantityText->SetText("x" + std::to_string(item->Quantity()));
    itemNameText->SetText(item->Name());
    // A tile filled again, as a list's rows are, still opens one window a press.
    button->OnClick.Listen(this, &RewardTile::ShowItemWindow);
    ItemAssetUtil::TryRequestAndDrawIcon(item->BundleID(), item->AssetID(), itemImage.Get());
}

void RewardTile::ShowItemWindow() {
    ItemInfoUtil::ShowItemInfoWindow(item);
}

}  // namespace corvel

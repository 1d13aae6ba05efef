/*
 * Fills the received items window from its asset's item list, choosing between the large single
 * view and the list of rows. The continue action is bound to the asset, whose handler closes the
 * window.
 */
#include "screens/items/ItemsReceivedWindow.h"

#include "assets/icons/ItemAssetUtil.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "screens/items/ItemTile.h"
#include "screens/items/VerticalItemsList.h"
#include "ui/widgets/SmallControls.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

void ItemsReceivedWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Action("Continue", OnAsset(&ItemsReceivedWindowAsset::OnClickClose));
}

void ItemsReceivedWindow::OnSetup() {
    const auto window = TypedAsset();
    // Without an asset the list is empty, which leads to the list view with no rows.
    const auto items = window ? window->Items() : std::vector<ItemQtyRef>{};
    const bool single = items.size() == 1;
    singleItemContent->SetActive(single);
    multipleItemsContent->SetActive(!single);
    // Zero items leave here too, so the front item below is read only when there is exactly one.
    if (!single) {
        verticalItemsList->SetUp(items);
        return;
    }
    const auto& item = items.front();
    itemNameText->SetText(ItemDisplayName(item.Item));
    itemQuantityText->SetText("x" + std::to_string(item.quantity));
    ItemAssetUtil::TryRequestAndDrawIcon(item.Item.GetItemContent().get(), itemImage.Get());
}

}  // namespace corvel

/*
 * Shows items as rows of tiles: ItemList hands layout to its row list, while HorizontalItemsList
 * places its tiles side by side and widens the scroll content to match.
 */
#include "screens/items/ItemList.h"

#include <algorithm>

#include "data/inventory/Item.h"
#include "data/items/ItemQtyRef.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/layout/RowList.h"
#include "screens/items/ItemTile.h"

namespace corvel {

void ItemList::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void ItemList::Setup(const std::vector<std::shared_ptr<Item>>& items) {
    tiles->Show<ItemTile>(items, [](ItemTile& tile, const std::shared_ptr<Item>& item) { tile.Setup(item); });
}

void HorizontalItemsList::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void HorizontalItemsList::SetUp(const std::vector<ItemQtyRef>& items) {
    auto* content = itemsList->Content();
    // The content's size and the template's position are taken once, on the first call. Later
    // calls would otherwise measure content already widened here, and it would grow with each
    // SetUp.
    if (!contentSize) {
        contentSize = content ? content->SizeDelta() : glm::vec2(0, 0);
        if (const auto* shape = tiles->Template()->Rect()) tilePosition = shape->AnchoredPosition();
    }
    constexpr float STEP = ITEM_TILE_SIZE + ITEM_TILE_SPACING;
    tiles->ShowRows(
        items.size(), [items, origin = tilePosition, step = STEP](engine::Node& row, std::size_t index) {
            // Reads from the callback's own copy of the items, so it does not depend on the
            // caller's vector.
            engine::RowList::ComponentOf<ItemTile>(row).SetUpFromItemQtyRef(items[index]);
            if (auto* rect = row.Rect()) {
                rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, ITEM_TILE_SIZE);
                rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, ITEM_TILE_SIZE);
                rect->SetAnchoredPosition(origin + glm::vec2(step * static_cast<float>(index), 0));
            }
        });
    // The last tile's spacing is not needed, but its size is taken off too, as the scenes expect.
    const float wider = std::max(0.0f, STEP * static_cast<float>(items.size()) - ITEM_TILE_SIZE);
    // Widens from the stored size, not the current one, so a shorter list shrinks the content
    // again. Three tiles add two tile sizes and three spacings; an empty list adds nothing, since
    // the max stops a negative width.
    if (content) content->SetSizeDelta(*contentSize + glm::vec2(wider, 0));
}

}  // namespace corvel

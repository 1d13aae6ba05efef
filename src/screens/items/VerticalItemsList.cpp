/*
 * Fills a scroll view with item rows, each bound to one shared display object. SetUp on the list
 * measures the scene layout once, stretches the content for the number of items, then gives the
 * row list a callback that fills and places a row by its index. A row keeps its display so that a
 * later press can open the info window for it.
 */
#include "screens/items/VerticalItemsList.h"

#include "data/items/ItemDisplay.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "screens/items/ItemInfoUtil.h"
#include "screens/items/ItemTile.h"

namespace corvel {

void VerticalItemsListItem::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void VerticalItemsListItem::SetUp(std::shared_ptr<const IItemDisplay> item) {
    itemDisplay = std::move(item);
    // A null entry is stored, but the row's widgets stay as they were and no press listener is
    // added.
    if (!itemDisplay) return;
    quantityText->SetText("x" + std::to_string(itemDisplay->Quantity()));
    itemText->SetText(ItemDisplayName(*itemDisplay));
    DrawItemIcon(*itemDisplay, itemImage.Get());
    button->OnClick.Listen(this, &VerticalItemsListItem::ShowItemWindow);
}

void VerticalItemsListItem::ShowItemWindow() {
    ItemInfoUtil::ShowItemInfoWindow(itemDisplay);
}

void VerticalItemsList::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void VerticalItemsList::SetUp(std::vector<std::shared_ptr<const IItemDisplay>> items) {
    auto* content = itemsScroll->Content();
    // The scene's own sizes are read on the first call only, because the content is resized below.
    // With a placed height of 20, three rows give 20 + 3 * 85 = 275; a later call with two gives
    // 20 + 170 = 190, not 275 + 170.
    if (!contentSize) {
        contentSize = content ? content->SizeDelta() : glm::vec2(0, 0);
        if (const auto* shape = rows->Template()->Rect()) rowPosition = shape->AnchoredPosition();
    }
    constexpr float STEP = ITEM_DISPLAY_HEIGHT + ITEM_SPACING;
    if (content) content->SetSizeDelta(*contentSize + glm::vec2(0, STEP * static_cast<float>(items.size())));
    rows->ShowRows(items.size(), [items = std::move(items), origin = rowPosition, step = STEP](
                                     engine::Node& row, std::size_t index) {
        engine::RowList::ComponentOf<VerticalItemsListItem>(row).SetUp(items[index]);
        // Offsets are subtracted because y grows upwards: the row of index 2 sits 170 below the
        // template's place.
        if (auto* rect = row.Rect())
            rect->SetAnchoredPosition(origin - glm::vec2(0, step * static_cast<float>(index)));
    });
}

}  // namespace corvel

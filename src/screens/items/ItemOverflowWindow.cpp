/*
 * Lists each unit held above an item's limit as a row that counts down to its expiry. On setup,
 * and again whenever the inventory reports a changed instance consumable, the window collects the
 * overflowing items, flattens them into one entry per expiration, and has the row list fill a row
 * for each. From then on every row runs on its own, driven by the shared second timer and server
 * time, and destroys itself when its time is up. The window's entries stay as they were until the
 * next rebuild.
 */
#include "screens/items/ItemOverflowWindow.h"

#include <algorithm>

#include "assets/icons/ItemAssetUtil.h"
#include "data/PlayerState.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "data/time/SecondTimer.h"
#include "data/time/ServerTime.h"
#include "engine/core/Application.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/TimeUtil.h"
#include "screens/items/ItemTile.h"

namespace corvel {

void ItemOverflowListItem::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void ItemOverflowListItem::Setup(std::shared_ptr<InstanceConsumableItem> shown, DateTime ends) {
    item = std::move(shown);
    expiration = ends;
    itemNameText->SetText(item ? ItemDisplayName(item->ItemRef()) : std::string());
    expirationText->SetText("");
    ItemAssetUtil::TryRequestAndDrawIcon(item ? item->ItemRef().GetItemContent().get() : nullptr,
                                         itemIcon.Get());
    SecondTimer::Instance()->OnEachSecond.Listen(this, &ItemOverflowListItem::Countdown);
    // The first text is written now, since the timer would leave the label blank until its next
    // tick.
    Countdown();
}

void ItemOverflowListItem::Countdown() {
    // A row the list has put aside waits hidden for its next entry.
    if (!Owner().ActiveInHierarchy()) return;
    const Duration remaining = expiration - ServerTime::Now();
    // Zero counts as over, so the text never shows a remaining time of nothing.
    if (remaining <= Duration::zero()) {
        engine::Application::Current().Destroy(Owner());
        return;
    }
    expirationText->SetText("Expires: " + TimeUtil::FormatTime(remaining, TimeUtil::DetailLevel::Seconds));
}

void ItemOverflowWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
}

std::vector<ItemExpirationPair> ItemOverflowWindow::EntriesOf(
    const std::vector<std::shared_ptr<InstanceConsumableItem>>& overflowItems) {
    std::vector<ItemExpirationPair> entries;
    // An item with three overflow expirations yields three entries that share the one item
    // pointer.
    for (const auto& item : overflowItems)
        for (const DateTime expiration : item->Overflow()) entries.push_back({item, expiration});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.expiration < b.expiration; });
    return entries;
}

void ItemOverflowWindow::OnSetup() {
    Listen(PlayerState::Current().inventory.OnItemUpdated, &ItemOverflowWindow::ItemUpdated);
    BuildList();
    RebuildRows();
}

void ItemOverflowWindow::ItemUpdated(const std::shared_ptr<Item>& item) {
    // The cast gives null for other kinds of item and for a null item, so neither causes a
    // rebuild.
    if (!std::dynamic_pointer_cast<InstanceConsumableItem>(item)) return;
    BuildList();
    RebuildRows();
}

// The sorted entries are derived from the item list, so both are renewed together here, before
// RebuildRows reads them.
void ItemOverflowWindow::BuildList() {
    overflowItems.clear();
    for (auto& item :
         PlayerState::Current().inventory.GetItems<InstanceConsumableItem>(ItemType::InstanceConsumable))
        if (item->OverflowQuantity() > 0) overflowItems.push_back(std::move(item));
    itemsWithExpiration = EntriesOf(overflowItems);
}

void ItemOverflowWindow::RebuildRows() {
    // Rows that ran out are gone; the others are filled afresh and their count-downs start again.
    rows->Show<ItemOverflowListItem>(itemsWithExpiration,
                                     [](ItemOverflowListItem& row, const ItemExpirationPair& entry) {
                                         row.Setup(entry.item, entry.expiration);
                                     });
}

}  // namespace corvel

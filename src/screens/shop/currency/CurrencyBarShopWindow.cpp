/*
 * Runs a small shop window whose two lists are filled from the calendar's current offers. A
 * request for a tab goes to the window asset, either one already on the scene's window stack or a
 * new one, and the asset passes later changes on to the window through an event. The window sorts
 * the offers once, deals them out to the tabs by the section in their display data, and switches
 * tabs by activating one list and deactivating the other. A section's numeric value doubles as its
 * index into the tab arrays.
 */
#include "screens/shop/currency/CurrencyBarShopWindow.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Enum.h"
#include "engine/scene/Node.h"
#include "engine/ui/layout/RowList.h"
#include "screens/shop/ShopWindow.h"
#include "shop/ShopPackages.h"
#include "ui/UIManager.h"

namespace corvel {

namespace {

// Must agree with the sizes of the window's arrays, which the header writes out as 2, because the
// loops below index them up to this count.
constexpr std::size_t TAB_COUNT = 2;

/// The tab of a section, or none for a value that is neither Gold nor Gems.
std::optional<std::size_t> TabIndex(CurrencyShopDisplaySection section) {
    const auto value = static_cast<std::int32_t>(section);
    // The test runs on the signed value, so that -1 is refused here instead of turning into a huge
    // index in the cast below.
    if (value < 0 || value >= static_cast<std::int32_t>(TAB_COUNT)) return std::nullopt;
    return static_cast<std::size_t>(value);
}

/// The largest amount that the offer's bundle gives, or none when the offer is no bundle.
std::optional<std::int64_t> LargestAmount(const ShopCalendarEntry& entry) {
    const auto package = FetchPackageContent(entry);
    const auto* bundle =
        package ? dynamic_cast<const BundleItemGiverData*>(package->itemGiver.get()) : nullptr;
    if (!bundle) return std::nullopt;
    // Starting from 0 means that an empty bundle yields 0 rather than none, so it still sorts
    // ahead of offers that are no bundle. Quantities of 100, 500 and 20 yield 500.
    std::int64_t largest = 0;
    for (const auto& item : bundle->items) largest = std::max(largest, item.quantity);
    return largest;
}

}  // namespace

void CurrencyBarShopWindowAsset::SetShopTab(CurrencyShopDisplaySection tab) {
    // Stored before the event goes out, so that a listener asking ShopTab() already gets the new
    // tab.
    shopTab = tab;
    OnShopTabChange.Raise(tab);
}

void CurrencyBarShopWindowAsset::ShowTabInScene(CurrencyShopDisplaySection tab) {
    if (UIManager::InstanceExists()) {
        auto* manager = UIManager::Instance();
        const auto scene = manager->GoalScene() ? manager->GoalScene() : manager->CurrentScene();
        if (scene) {
            auto& windows = scene->WindowStack();
            if (const auto shop = windows.FirstOfType<CurrencyBarShopWindowAsset>()) {
                shop->SetShopTab(tab);
                windows.PopDownTo(static_cast<const IWindowedUIAsset*>(shop.get()), true);
                return;
            }
        }
    }
    // Reached when there is no manager, no scene or no open shop in the scene that was searched.
    CreateAndShowInScene(tab);
}

// ---------------------------------------------------------------------------------------------------------

void CurrencyBarShopWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    for (std::size_t index = 0; index < TAB_COUNT; ++index) {
        const auto section = static_cast<CurrencyShopDisplaySection>(index);
        fields.Action("Tab" + std::string(engine::EnumName(section)), [this, section] { GoToTab(section); });
    }
}

void CurrencyBarShopWindow::OnSetup() {
    const auto asset = TypedAsset();
    if (!asset) return;
    for (std::size_t index = 0; index < TAB_COUNT; ++index) {
        shopTabs[index].scrollView = scrollLists[index].Get();
        shopTabs[index].rows = rowLists[index].Get();
    }
    CreateShopLists();
    Listen(asset->OnShopTabChange, &CurrencyBarShopWindow::GoToTab);
    // The event reports only later changes, so the tab the asset was created with has to be
    // applied by hand, once the list pointers are filled in.
    GoToTab(asset->ShopTab());
}

const CurrencyBarShopWindow::ShopContentTab* CurrencyBarShopWindow::Tab(
    CurrencyShopDisplaySection section) const {
    const auto index = TabIndex(section);
    return index ? &shopTabs[*index] : nullptr;
}

void CurrencyBarShopWindow::GoToTab(CurrencyShopDisplaySection selection) {
    const auto index = TabIndex(selection);
    if (!index) return;
    for (std::size_t other = 0; other < TAB_COUNT; ++other)
        if (auto* view = shopTabs[other].scrollView) view->SetActive(other == *index);
}

ShopCalendarEntries CurrencyBarShopWindow::SortForListing(ShopCalendarEntries entries) {
    // A strict order, so that offers that are no bundle keep their calendar order among themselves.
    std::ranges::stable_sort(entries, [](const std::shared_ptr<ShopCalendarEntry>& a,
                                         const std::shared_ptr<ShopCalendarEntry>& b) {
        // Offers giving 100, none, 500 and 100 come out as 500, 100, 100, none, with the two equal
        // ones in their given order. The entries are dereferenced unchecked, so none may be null.
        const auto first = LargestAmount(*a);
        const auto second = LargestAmount(*b);
        if (!first) return false;
        return !second || *first > *second;
    });
    return entries;
}

void CurrencyBarShopWindow::CreateShopLists() {
    // Emptied first, so that a second call rebuilds the lists instead of doubling the offers.
    for (auto& tab : shopTabs) tab.shopItems.clear();
    const auto calendar = ShopCalendar::Instance();
    if (!calendar) return;
    // Sorting before the split is enough to order both tabs, since each offer is appended to its
    // tab in turn.
    for (const auto& entry :
         SortForListing(calendar->LookUpCurrentEntriesWithDisplay<CurrencyShopDisplayData>())) {
        const auto package = FetchPackageContent(*entry);
        const auto display = package ? GetDisplayDataOfType<CurrencyShopDisplayData>(*package) : nullptr;
        const auto index = display ? TabIndex(display->section) : std::nullopt;
        // An offer without a package, display data or a known section is listed in neither tab.
        if (index) shopTabs[*index].shopItems.push_back(entry);
    }
    for (auto& tab : shopTabs) {
        if (!tab.rows) continue;
        tab.rows->Show<ShopListItem>(tab.shopItems, [](ShopListItem& row,
                                                       const std::shared_ptr<ShopCalendarEntry>& entry) {
            // The tabs keep only the calendar entries, so the row looks its display data up again
            // to get the tracking.
            const auto package = FetchPackageContent(*entry);
            const auto display = package ? GetDisplayDataOfType<CurrencyShopDisplayData>(*package) : nullptr;
            row.Setup(entry, display ? std::optional(TrackingOf(*display)) : std::nullopt);
        });
    }
}

}  // namespace corvel

/*
 * Shows the player's items a page at a time, filtered, sorted and searched. Start takes the items
 * from the inventory once, and each change of a control works out the visible page afresh from
 * that full list, which is never narrowed itself. The filter and sort entries carry their
 * operations with them, so the chosen dropdown index selects the code to run. A change of filter,
 * sort or search returns to the first page, while a change of the page number keeps the other
 * choices.
 */
#include "screens/items/PlayerProfileInventory.h"

#include <algorithm>
#include <array>

#include "data/PlayerState.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/graphics/Image.h"
#include "foundation/util/NameCollator.h"
#include "foundation/util/TextUtil.h"
#include "screens/items/ItemList.h"
#include "screens/items/ItemOverflowWindow.h"
#include "screens/items/ItemTile.h"
#include "ui/widgets/SmallControls.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

namespace {

using Items = PlayerProfileInventory::Items;
using Option = PlayerProfileInventory::InventroryManagementDropdownOption;

// Takes its own copy of the list and keeps the order of what remains. The items must not be null.
Items Where(Items items, bool (*keep)(const Item&)) {
    std::erase_if(items, [keep](const auto& item) { return !keep(*item); });
    return items;
}

bool IsEquipment(const Item& item) {
    return item.ItemRef().itemType == ItemType::Equipment;
}

// Works out each name once before sorting instead of at every comparison. Items with equal names
// keep their order.
Items Alphabetical(Items items) {
    const NameCollator collator;
    std::vector<std::pair<std::string, std::shared_ptr<Item>>> named;
    named.reserve(items.size());
    // The move is only a cast here: the name is read from the item before the pair takes the
    // pointer over.
    for (auto& item : items) named.emplace_back(ItemDisplayName(item->ItemRef()), std::move(item));
    std::stable_sort(named.begin(), named.end(),
                     [&](const auto& a, const auto& b) { return collator(a.first, b.first); });
    items.clear();
    for (auto& [name, item] : named) items.push_back(std::move(item));
    return items;
}

/// Oldest first, then turned round: of items added at one moment, the later one in the list comes first.
Items Newest(Items items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a->DateAdded() < b->DateAdded(); });
    std::reverse(items.begin(), items.end());
    return items;
}

/// The operation of the dropdown's chosen entry, after showing the entries again.
std::function<Items(Items)> ChosenOperation(engine::Dropdown& dropdown,
                                            const PlayerProfileInventory::Options& options) {
    dropdown.SetOptions(options);
    // A value outside the list falls to its nearest entry: with three options, -1 gives 0 and 5
    // gives 2. The list must have at least one option, or the upper bound would lie below the
    // lower.
    const int chosen = std::clamp(dropdown.Value(), 0, static_cast<int>(options.size()) - 1);
    // The cast is unchecked, so every entry of the lists passed here must be an Option, as those
    // of FilterOptions and SortOptions are.
    return static_cast<const Option&>(*options[static_cast<std::size_t>(chosen)]).operation;
}

}  // namespace

PlayerProfileInventory::Options PlayerProfileInventory::FilterOptions() {
    return {std::make_shared<Option>("All", [](Items items) { return items; }),
            std::make_shared<Option>("Equipment",
                                     [](Items items) { return Where(std::move(items), IsEquipment); }),
            std::make_shared<Option>("Other", [](Items items) {
                return Where(std::move(items), [](const Item& item) { return !IsEquipment(item); });
            })};
}

PlayerProfileInventory::Options PlayerProfileInventory::SortOptions() {
    return {std::make_shared<Option>("Alphabetical", Alphabetical),
            std::make_shared<Option>("Newest", Newest)};
}

Items PlayerProfileInventory::Search(Items items, const std::string& text) {
    const std::string wanted = ToLowerInvariant(text);
    // Erasing keeps the order, so a sorted list stays sorted. An empty text is found in every name
    // and removes nothing.
    std::erase_if(items, [&](const auto& item) {
        return ToLowerInvariant(ItemDisplayName(item->ItemRef())).find(wanted) == std::string::npos;
    });
    return items;
}

void PlayerProfileInventory::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Action("OpenOverflow", [this] { OpenOverflowWindow(); });
}

void PlayerProfileInventory::Start() {
    // Taken once: what the player gains or loses later shows when the page is made again.
    constexpr std::array TYPES{ItemType::Equipment, ItemType::InstanceConsumable, ItemType::PlayerConsumable};
    items = PlayerState::Current().inventory.GetItems(TYPES);
    // Both lists must be filled before the first update, which picks an operation from each.
    filterOptions = FilterOptions();
    sortOptions = SortOptions();
    UpdateItemOrderAndFiltering();
    UpdateItemOverflow();
    filterDropdown->OnValueChanged.Add(this, [this](int) { BackToFirstPage(); });
    sortDropdown->OnValueChanged.Add(this, [this](int) { BackToFirstPage(); });
    searchBox->OnValueChanged.Add(this, [this](const std::string&) { BackToFirstPage(); });
    pageNumberInput->OnValueChanged.Add(this, &PlayerProfileInventory::PageChosen);
}

void PlayerProfileInventory::BackToFirstPage() {
    // The page counts from 0 while the input counts from 1, so both lines name the same first
    // page.
    page = 0;
    pageNumberInput->SetValue(1);
    UpdateItemOrderAndFiltering();
}

void PlayerProfileInventory::PageChosen() {
    page = pageNumberInput->Value() - 1;
    UpdateItemOrderAndFiltering();
}

void PlayerProfileInventory::UpdateItemOrderAndFiltering() {
    const auto filter = ChosenOperation(*filterDropdown, filterOptions);
    const auto sort = ChosenOperation(*sortDropdown, sortOptions);
    // The filter takes its list by value, so it works on a copy and the full list remains for the
    // next choice.
    Items shown = sort(filter(items));
    if (const std::string text = searchBox->GetText(); !text.empty()) shown = Search(std::move(shown), text);

    const auto count = static_cast<int>(shown.size());
    // Rounds up to whole pages: 40 items give 59 / 20 = 2, 41 give 60 / 20 = 3, and none give 19 /
    // 20 = 0.
    pageNumberInput->SetMaxValue((count + MAX_ITEMS_DISPLAYED - 1) / MAX_ITEMS_DISPLAYED);
    // With 45 items, page 2 runs from 40 to 45. Page 3 would start at 60, is cut to 45 and shows
    // nothing; a negative page counts as the first. The limits keep both iterators within the
    // list.
    const auto first = std::min<std::size_t>(
        shown.size(), static_cast<std::size_t>(std::max(0, page)) * MAX_ITEMS_DISPLAYED);
    const auto last = std::min<std::size_t>(shown.size(), first + MAX_ITEMS_DISPLAYED);
    itemList->Setup(Items(shown.begin() + static_cast<std::ptrdiff_t>(first),
                          shown.begin() + static_cast<std::ptrdiff_t>(last)));
}

void PlayerProfileInventory::UpdateItemOverflow() {
    bool overflowing = false;
    // One item with a unit over its limit is enough.
    for (const auto& item :
         PlayerState::Current().inventory.GetItems<InstanceConsumableItem>(ItemType::InstanceConsumable))
        overflowing = overflowing || item->OverflowQuantity() > 0;
    overflowButton->SetInteractable(overflowing);
    // The icon's whole node is switched, not just its image.
    overflowIcon->Owner().SetActive(overflowing);
}

void PlayerProfileInventory::OpenOverflowWindow() {
    ItemOverflowWindowAsset::CreateAndShowInScene();
}

}  // namespace corvel

#include "data/inventory/Inventory.h"

#include <unordered_set>

#include "data/inventory/ItemClasses.h"
#include "engine/core/Object.h"

namespace corvel {

void InventorySaveResult::Describe(engine::Fields& fields) {
    fields("items", items);
}

std::shared_ptr<Item> Inventory::FetchItem(ItemType itemType, std::string_view itemID) const {
    const auto ofType = index.find(itemType);
    if (ofType == index.end()) return nullptr;
    const auto found = ofType->second.find(itemID);
    return found == ofType->second.end() ? nullptr : found->second;
}

std::shared_ptr<Item> Inventory::GetItem(const ItemContentRef& itemRef) const {
    if (!itemRef.itemID) return nullptr;
    return FetchItem(itemRef.itemType, *itemRef.itemID);
}

Inventory::ItemList Inventory::GetItems(std::span<const ItemType> itemTypes) const {
    ItemList items;
    for (const auto type : itemTypes) {
        const auto list = inventory.find(type);
        if (list == inventory.end()) continue;
        for (const auto& item : list->second)
            if (item->Quantity() > 0) items.push_back(item);
    }
    return items;
}

Inventory::ItemList Inventory::GetAllItems() const {
    ItemList items;
    for (const auto& [type, list] : inventory)
        for (const auto& item : list)
            if (item->Quantity() > 0) items.push_back(item);
    return items;
}

std::shared_ptr<ResourceItem> Inventory::GetResource(std::string_view itemID) const {
    return GetItem<ResourceItem>(itemID);
}

std::int64_t Inventory::GetCurrency(std::string_view itemID) const {
    const auto currency = GetItem<CurrencyItem>(itemID);
    return currency ? currency->Quantity() : 0;
}

Inventory::ItemList Inventory::CreateItemList(const std::vector<std::shared_ptr<ItemStateData>>& states) {
    ItemList items;
    items.reserve(states.size());
    for (const auto& state : states)
        if (auto item = ItemFactory::ToItem(state)) items.push_back(std::move(item));
    return items;
}

Inventory::ItemList Inventory::Snapshot() const {
    ItemList items;
    for (const auto& [type, list] : inventory) items.insert(items.end(), list.begin(), list.end());
    return items;
}

void Inventory::SetAllItems(const ItemList& updatedItems) {
    const auto before = Snapshot();
    std::unordered_set<const Item*> listed;
    listed.reserve(updatedItems.size());
    for (const auto& item : updatedItems) {
        listed.insert(Store(item).get());
        CheckForAutospendExperience();
    }
    for (const auto& item : before) {
        if (listed.contains(item.get())) continue;
        auto emptied = item->StateData();
        emptied->quantity = 0;
        // An instance consumable counts by its non-expiring quantity and its overflow, so emptying only the
        // base quantity would leave it showing what the server no longer lists.
        if (auto* consumable = dynamic_cast<InstanceConsumableStateData*>(emptied.get())) {
            consumable->nonExpiringQuantity = 0;
            if (consumable->quantityOverflow) consumable->quantityOverflow->clear();
        }
        item->SetStateData(*emptied);
        OnItemUpdated.Raise(item);
    }
    CheckForAutospendExperience();
}

void Inventory::UpdateInventoryState(const InventorySaveResult& inventoryState) {
    const auto states = inventoryState.items;  // A handler may store a new result while this one applies.
    for (const auto& state : states) DoUpdateOrAddItem(ItemFactory::ToItem(state));
    CheckForAutospendExperience();
}

std::vector<ItemQtyRef> Inventory::UpdateInventoryStateAndReturnRewards(
    const InventorySaveResult& inventoryState) {
    std::vector<ItemQtyRef> rewards;
    const auto states = inventoryState.items;
    for (const auto& state : states) {
        const auto item = ItemFactory::ToItem(state);
        RequireItem(item);
        const auto held = GetItem(item->ItemRef());
        const auto gained = item->Quantity() - (held ? held->Quantity() : 0);
        DoUpdateOrAddItem(item);
        if (gained > 0) rewards.emplace_back(item->ItemRef(), gained);
    }
    CheckForAutospendExperience();
    return ItemQtyRef::CondenseItems(rewards);
}

void Inventory::UpdateOrAddItem(const std::shared_ptr<Item>& item) {
    DoUpdateOrAddItem(item);
    CheckForAutospendExperience();
}

void Inventory::DoUpdateOrAddItem(const std::shared_ptr<Item>& item) {
    Store(item);
}

std::shared_ptr<Item> Inventory::Store(const std::shared_ptr<Item>& item) {
    RequireItem(item);
    const auto& ref = item->ItemRef();
    if (!ref.itemID) {
        AddItem(item);
        return item;
    }
    // One search of the index finds the held item or makes the new one's place, which a full list of
    // thousands does once per item.
    auto& ofType = index[ref.itemType];
    const auto [place, added] = ofType.try_emplace(*ref.itemID, item);
    if (!added) {
        const auto held = place->second;
        held->SetStateData(*item->StateData());
        OnItemUpdated.Raise(held);
        return held;
    }
    try {
        inventory[ref.itemType].push_back(item);
    } catch (...) {
        ofType.erase(place);
        throw;
    }
    OnItemUpdated.Raise(item);
    return item;
}

bool Inventory::UpdateItem(const std::shared_ptr<Item>& item) {
    const auto held = GetItem(item->ItemRef());
    if (!held) return false;
    held->SetStateData(*item->StateData());
    OnItemUpdated.Raise(held);
    return true;
}

void Inventory::AddItem(const std::shared_ptr<Item>& item) {
    RequireItem(item);
    const auto& ref = item->ItemRef();
    inventory[ref.itemType].push_back(item);
    // The first item of an id is the one that look-ups find, as a search of the list would.
    if (ref.itemID) index[ref.itemType].try_emplace(*ref.itemID, item);
    OnItemUpdated.Raise(item);
}

void Inventory::CheckForAutospendExperience() {
    const bool gained = GetCurrency(CurrencyItemID::Exp) > 0 || GetCurrency(CurrencyItemID::GuildExp) > 0;
    if (gained && experienceSpender) experienceSpender->SpendGainedExperience();
}

void Inventory::RequireItem(const std::shared_ptr<Item>& item) {
    if (!item) throw engine::NullReferenceError("The item is null.");
}

}  // namespace corvel

#include "data/inventory/Inventory.h"

#include <functional>

#include "data/inventory/ItemClasses.h"
#include "engine/core/Object.h"

namespace corvel {
namespace {

// How many items ahead a walk over a list asks for the item it will read. The items of a long list are
// spread over more memory than the cache holds, so each read would wait for memory; asked for this far
// ahead, the item has arrived by the time it is read.
constexpr std::size_t ITEMS_AHEAD = 4;

}  // namespace

void InventorySaveResult::Describe(engine::Fields& fields) {
    fields("items", items);
}

std::size_t Inventory::IdIndex::HashOf(std::string_view id) {
    const std::size_t hash = std::hash<std::string_view>{}(id);
    return hash == 0 ? 1 : hash;
}

std::size_t Inventory::IdIndex::Home(std::size_t hash) const {
    return static_cast<std::size_t>((std::uint64_t{hash} * 0x9E3779B97F4A7C15ull) >> 32) & (slots.size() - 1);
}

std::size_t Inventory::IdIndex::Find(const ItemList& items, std::string_view id, std::size_t hash) const {
    if (slots.empty()) return NONE;
    const std::size_t mask = slots.size() - 1;
    for (std::size_t slot = Home(hash);; slot = (slot + 1) & mask) {
        const Slot& held = slots[slot];
        if (held.hash == 0) return NONE;
        if (held.hash != hash) continue;
        const auto& heldID = items[held.position]->ItemRef().itemID;
        if (heldID && *heldID == id) return held.position;
    }
}

void Inventory::IdIndex::Reserve() {
    if (2 * (count + 1) <= slots.size()) return;
    std::vector<Slot> grown(slots.empty() ? 16 : 2 * slots.size());
    grown.swap(slots);
    const std::size_t mask = slots.size() - 1;
    for (const Slot& held : grown) {
        if (held.hash == 0) continue;
        std::size_t slot = Home(held.hash);
        while (slots[slot].hash != 0) slot = (slot + 1) & mask;
        slots[slot] = held;
    }
}

void Inventory::IdIndex::Add(std::size_t hash, std::size_t position) {
    const std::size_t mask = slots.size() - 1;
    std::size_t slot = Home(hash);
    while (slots[slot].hash != 0) slot = (slot + 1) & mask;
    slots[slot] = Slot{hash, position};
    ++count;
}

std::shared_ptr<Item> Inventory::FetchItem(ItemType itemType, std::string_view itemID) const {
    const auto ofType = index.find(itemType);
    const auto items = inventory.find(itemType);
    if (ofType == index.end() || items == inventory.end()) return nullptr;
    const auto position = ofType->second.Find(items->second, itemID, IdIndex::HashOf(itemID));
    return position == IdIndex::NONE ? nullptr : items->second[position];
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
    std::size_t held = 0;
    for (const auto& [type, list] : inventory) held += list.size();
    ItemList items;
    items.reserve(held);
    for (const auto& [type, list] : inventory) {
        for (std::size_t position = 0; position < list.size(); ++position) {
            if (position + ITEMS_AHEAD < list.size()) __builtin_prefetch(list[position + ITEMS_AHEAD].get());
            if (list[position]->Quantity() > 0) items.push_back(list[position]);
        }
    }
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
    return ItemFactory::ToItems(states);
}

void Inventory::SetAllItems(const ItemList& updatedItems) {
    // What was held before, type by type, and by place which of it the list names.
    std::vector<std::pair<ItemType, std::vector<bool>>> before;
    for (const auto& [type, list] : inventory) before.emplace_back(type, std::vector<bool>(list.size()));
    for (std::size_t position = 0; position < updatedItems.size(); ++position) {
        if (position + ITEMS_AHEAD < updatedItems.size())
            __builtin_prefetch(updatedItems[position + ITEMS_AHEAD].get());
        const auto place = Store(updatedItems[position]);
        for (auto& [type, listed] : before)
            if (type == place.type && place.position < listed.size()) listed[place.position] = true;
        CheckForAutospendExperience();
    }
    for (const auto& [type, listed] : before) {
        for (std::size_t position = 0; position < listed.size(); ++position) {
            if (listed[position]) continue;
            // Looked up each time: a handler of the last update may have added to the list.
            const auto item = inventory.at(type)[position];
            auto emptied = item->StateData();
            emptied->quantity = 0;
            // An instance consumable counts by its non-expiring quantity and its overflow, so emptying only
            // the base quantity would leave it showing what the server no longer lists.
            if (auto* consumable = dynamic_cast<InstanceConsumableStateData*>(emptied.get())) {
                consumable->nonExpiringQuantity = 0;
                if (consumable->quantityOverflow) consumable->quantityOverflow->clear();
            }
            item->SetStateData(*emptied);
            OnItemUpdated.Raise(item);
        }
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

Inventory::Place Inventory::Store(const std::shared_ptr<Item>& item) {
    RequireItem(item);
    const auto& ref = item->ItemRef();
    if (!ref.itemID) return Append(item);
    // One search of the index finds the held item or tells that it is new, which a full list of
    // thousands does once per item.
    auto& ofType = index[ref.itemType];
    auto& items = inventory[ref.itemType];
    const auto hash = IdIndex::HashOf(*ref.itemID);
    const auto position = ofType.Find(items, *ref.itemID, hash);
    // The place is taken before the handlers run: they may add to the list or replace the item's state.
    if (position != IdIndex::NONE) {
        const Place place{ref.itemType, position};
        const auto held = items[position];
        held->SetStateData(*item->StateData());
        OnItemUpdated.Raise(held);
        return place;
    }
    // Room in both first, so that a failed allocation leaves the inventory as it was.
    ofType.Reserve();
    items.push_back(item);
    const Place place{ref.itemType, items.size() - 1};
    ofType.Add(hash, place.position);
    OnItemUpdated.Raise(item);
    return place;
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
    Append(item);
}

Inventory::Place Inventory::Append(const std::shared_ptr<Item>& item) {
    const auto& ref = item->ItemRef();
    auto& items = inventory[ref.itemType];
    if (ref.itemID) {
        auto& ofType = index[ref.itemType];
        const auto hash = IdIndex::HashOf(*ref.itemID);
        const bool first = ofType.Find(items, *ref.itemID, hash) == IdIndex::NONE;
        if (first) ofType.Reserve();
        items.push_back(item);
        if (first) ofType.Add(hash, items.size() - 1);
    } else {
        items.push_back(item);
    }
    const Place place{ref.itemType, items.size() - 1};
    OnItemUpdated.Raise(item);
    return place;
}

void Inventory::CheckForAutospendExperience() {
    const bool gained = GetCurrency(CurrencyItemID::Exp) > 0 || GetCurrency(CurrencyItemID::GuildExp) > 0;
    if (gained && experienceSpender) experienceSpender->SpendGainedExperience();
}

void Inventory::RequireItem(const std::shared_ptr<Item>& item) {
    if (!item) throw engine::NullReferenceError("The item is null.");
}

}  // namespace corvel

#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/inventory/Item.h"
#include "data/inventory/ItemFactory.h"
#include "data/items/ItemQtyRef.h"
#include "engine/core/Event.h"
#include "foundation/util/OrderedMap.h"

namespace corvel {

/// The changes to the player's items that an answer carries under "invsr": new totals, not differences.
struct InventorySaveResult {
    std::vector<std::shared_ptr<ItemStateData>> items;

    void Describe(engine::Fields& fields);
};

/// Spends experience gained and not yet spent by asking the server to apply it; the game-server client
/// provides it, and does nothing while it has no connection.
class ExperienceSpender {
public:
    virtual ~ExperienceSpender() = default;
    virtual void SpendGainedExperience() = 0;
};

/// The client's copy of everything the player holds, one list per item type in the order in which items
/// first arrived. Items are never removed: one the server no longer lists stays with quantity 0. Every
/// change is announced item by item through OnItemUpdated.
class Inventory {
public:
    using ItemList = std::vector<std::shared_ptr<Item>>;

    /// The held item of that type with exactly that id; none when not held.
    std::shared_ptr<Item> FetchItem(ItemType itemType, std::string_view itemID) const;
    std::shared_ptr<Item> GetItem(const ItemContentRef& itemRef) const;
    std::shared_ptr<Item> GetItem(ItemType itemType, std::string_view itemID) const {
        return FetchItem(itemType, itemID);
    }
    /// The held item of T's type as a T; none for a class that is not an item class.
    template <class T>
    std::shared_ptr<T> GetItem(std::string_view itemID) const {
        return std::dynamic_pointer_cast<T>(FetchItem(ItemFactory::GetItemType<T>(), itemID));
    }
    /// For each type in order, its items held above 0; a type named twice gives its items twice.
    ItemList GetItems(std::span<const ItemType> itemTypes) const;
    template <class T>
    std::vector<std::shared_ptr<T>> GetItems(ItemType itemType) const {
        std::vector<std::shared_ptr<T>> typed;
        for (const auto& item : GetItems(std::span<const ItemType>(&itemType, 1)))
            if (auto cast = std::dynamic_pointer_cast<T>(item)) typed.push_back(std::move(cast));
        return typed;
    }
    /// Every item held above 0, type by type.
    ItemList GetAllItems() const;
    std::shared_ptr<class ResourceItem> GetResource(std::string_view itemID) const;
    /// The held quantity of a currency; 0 when not held.
    std::int64_t GetCurrency(std::string_view itemID) const;

    /// Items for the states of a full list; states whose content the codex lacks are dropped.
    static ItemList CreateItemList(const std::vector<std::shared_ptr<ItemStateData>>& states);
    /// Replaces the whole inventory. Items held before and absent from the list stay, emptied.
    void SetAllItems(const ItemList& updatedItems);
    void UpdateInventoryState(const InventorySaveResult& inventoryState);
    /// Applies the result and answers the gains, condensed; spent or lost items give nothing.
    std::vector<ItemQtyRef> UpdateInventoryStateAndReturnRewards(const InventorySaveResult& inventoryState);
    void UpdateOrAddItem(const std::shared_ptr<Item>& item);
    void DoUpdateOrAddItem(const std::shared_ptr<Item>& item);
    /// Gives the held item of the same type and id the new item's state; the new object is dropped, so
    /// holders of the old one see the change. False when none is held.
    bool UpdateItem(const std::shared_ptr<Item>& item);
    void AddItem(const std::shared_ptr<Item>& item);
    /// Asks for gained experience to be spent while any is held. It remembers nothing: each call that
    /// finds experience asks once more, and the server's answer empties it.
    void CheckForAutospendExperience();

    void SetExperienceSpender(std::shared_ptr<ExperienceSpender> spender) {
        experienceSpender = std::move(spender);
    }

    engine::Event<const std::shared_ptr<Item>&> OnItemUpdated;

private:
    static void RequireItem(const std::shared_ptr<Item>& item);
    /// Updates the held item of the same type and id, or adds this one; gives the item now held.
    std::shared_ptr<Item> Store(const std::shared_ptr<Item>& item);
    ItemList Snapshot() const;

    /// The held item of each type and id, so that a full list of thousands of items loads in linear time.
    struct IdHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
    };
    using IdIndex = std::unordered_map<std::string, std::shared_ptr<Item>, IdHash, std::equal_to<>>;

    OrderedMap<ItemType, ItemList> inventory;
    std::unordered_map<ItemType, IdIndex> index;
    std::shared_ptr<ExperienceSpender> experienceSpender;
};

}  // namespace corvel

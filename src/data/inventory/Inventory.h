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
    /// Asks for gained experience to be spent while any is held. The spender decides whether a request goes
    /// out: one at a time, and none again for an amount that the server kept.
    void CheckForAutospendExperience();

    void SetExperienceSpender(std::shared_ptr<ExperienceSpender> spender) {
        experienceSpender = std::move(spender);
    }

    engine::Event<const std::shared_ptr<Item>&> OnItemUpdated;

private:
    /// Where an item is held: the list of its type and its place in it, which never changes.
    struct Place {
        ItemType type;
        std::size_t position;
    };

    /// The place of the first held item of each id of one type: a flat table of the id's hash and the
    /// place, at most half full. A full list of thousands of items loads in linear time, and each item
    /// costs one slot of the table rather than a node and a copy of its id spread over the heap. The id
    /// itself is read from the held item when a hash matches.
    class IdIndex {
    public:
        static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

        static std::size_t HashOf(std::string_view id);
        /// The place of the item of that id in its type's list; NONE when none is held.
        std::size_t Find(const ItemList& items, std::string_view id, std::size_t hash) const;
        /// Makes room for one more id, so that adding it cannot fail; changes nothing when this throws.
        void Reserve();
        /// Adds an id not yet held, after Reserve.
        void Add(std::size_t hash, std::size_t position);

    private:
        /// A hash of 0 marks a free slot, so no id's hash is ever 0.
        struct Slot {
            std::size_t hash = 0;
            std::size_t position = 0;
        };
        std::size_t Home(std::size_t hash) const;

        std::vector<Slot> slots;
        std::size_t count = 0;
    };

    static void RequireItem(const std::shared_ptr<Item>& item);
    /// Updates the held item of the same type and id, or adds this one; gives where the item now held is.
    Place Store(const std::shared_ptr<Item>& item);
    /// Adds the item at the end of its type's list; the first item of an id is the one look-ups find.
    Place Append(const std::shared_ptr<Item>& item);

    OrderedMap<ItemType, ItemList> inventory;
    std::unordered_map<ItemType, IdIndex> index;
    std::shared_ptr<ExperienceSpender> experienceSpender;
};

}  // namespace corvel

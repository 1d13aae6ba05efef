#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "data/items/ItemType.h"

namespace corvel {

class Item;
class ItemStateData;
class CurrencyItem;
class EquipmentItem;
class FormationItem;
class AllyItem;
class ResourceItem;
class ShardItem;
class SealItem;
class InstanceConsumableItem;
class AllyExperienceItem;
class PlayerConsumableItem;

/// Turns a server item state into the item object of its kind.
class ItemFactory {
public:
    /// None for no state, a state without a reference, or content the codex lacks. A kind with its own
    /// state class needs a state of that class (std::bad_cast otherwise); a currency below zero is bad
    /// data (std::out_of_range).
    static std::shared_ptr<Item> ToItem(const std::shared_ptr<ItemStateData>& data);
    /// The items of a list of states, in order, each as ToItem makes it; the states it gives none for are
    /// left out. A failure stops the list where ToItem would have failed.
    static std::vector<std::shared_ptr<Item>> ToItems(
        const std::vector<std::shared_ptr<ItemStateData>>& states);

    /// The item type whose item class is exactly T; None for any other class.
    template <class T>
    static constexpr ItemType GetItemType() {
        if constexpr (std::is_same_v<T, CurrencyItem>)
            return ItemType::Currency;
        else if constexpr (std::is_same_v<T, EquipmentItem>)
            return ItemType::Equipment;
        else if constexpr (std::is_same_v<T, FormationItem>)
            return ItemType::Formation;
        else if constexpr (std::is_same_v<T, AllyItem>)
            return ItemType::Ally;
        else if constexpr (std::is_same_v<T, ResourceItem>)
            return ItemType::Resource;
        else if constexpr (std::is_same_v<T, ShardItem>)
            return ItemType::Shard;
        else if constexpr (std::is_same_v<T, SealItem>)
            return ItemType::Seal;
        else if constexpr (std::is_same_v<T, InstanceConsumableItem>)
            return ItemType::InstanceConsumable;
        else if constexpr (std::is_same_v<T, AllyExperienceItem>)
            return ItemType::AllyExperience;
        else if constexpr (std::is_same_v<T, PlayerConsumableItem>)
            return ItemType::PlayerConsumable;
        else
            return ItemType::None;
    }
};

}  // namespace corvel

#include "data/inventory/ItemFactory.h"

#include <array>
#include <stdexcept>

#include <fmt/format.h>

#include "data/inventory/AllyItem.h"
#include "data/inventory/ItemClasses.h"

namespace corvel {
namespace {

template <class T>
std::shared_ptr<Item> Make(const ItemStateData& data) {
    return MakeItem<T>(dynamic_cast<const typename T::State&>(data));
}

/// A currency is an amount held, never below none; the server that says otherwise sent bad data.
void RequireAmount(const ItemStateData& data) {
    if (data.quantity < 0)
        throw std::out_of_range(fmt::format("The currency \"{}\" came with the amount {}, below none",
                                            data.itemRef->itemID.value_or(""), data.quantity));
}

/// The item of the state's kind, for a state whose content the codex holds.
std::shared_ptr<Item> MakeOfKind(const ItemStateData& data) {
    switch (data.itemRef->itemType) {
        case ItemType::Currency:
            RequireAmount(data);
            return Make<CurrencyItem>(data);
        case ItemType::Equipment:
            return Make<EquipmentItem>(data);
        case ItemType::Formation:
            return Make<FormationItem>(data);
        case ItemType::Ally:
            return Make<AllyItem>(data);
        case ItemType::Resource:
            return Make<ResourceItem>(data);
        case ItemType::Shard:
            return Make<ShardItem>(data);
        case ItemType::Seal:
            return Make<SealItem>(data);
        case ItemType::InstanceConsumable:
            return Make<InstanceConsumableItem>(data);
        case ItemType::AllyExperience:
            return Make<AllyExperienceItem>(data);
        case ItemType::PlayerConsumable:
            return Make<PlayerConsumableItem>(data);
        default:
            return nullptr;  // The codex look-up has already refused every other type.
    }
}

/// The state's item reference; none past the end, for no state or a state without one.
const ItemContentRef* RefAt(const std::vector<std::shared_ptr<ItemStateData>>& states, std::size_t position) {
    if (position >= states.size() || !states[position] || !states[position]->itemRef) return nullptr;
    return &*states[position]->itemRef;
}

}  // namespace

std::shared_ptr<Item> ItemFactory::ToItem(const std::shared_ptr<ItemStateData>& data) {
    if (!data || !data->itemRef) return nullptr;
    if (!ItemBook::Contains(*data->itemRef)) return nullptr;
    return MakeOfKind(*data);
}

std::vector<std::shared_ptr<Item>> ItemFactory::ToItems(
    const std::vector<std::shared_ptr<ItemStateData>>& states) {
    std::vector<std::shared_ptr<Item>> items;
    items.reserve(states.size());
    // A long list names more of the codex than the cache holds, and each look-up would wait for the slot
    // of its book's index and then for the entry that the slot names. Each id is hashed a few states
    // ahead and its slot asked for, and its entry asked for once the slot has had time to arrive, so that
    // both loads overlap with the making of the items before.
    constexpr std::size_t SLOT_AHEAD = 4;
    constexpr std::size_t ENTRY_AHEAD = 2;
    std::array<std::size_t, SLOT_AHEAD + 1> idHashes{};
    const auto hashOf = [&](std::size_t position) -> std::size_t& {
        return idHashes[position % idHashes.size()];
    };
    const auto hashAhead = [&](std::size_t position) {
        if (const auto* ref = RefAt(states, position)) {
            hashOf(position) = ItemBook::IdHash(*ref);
            ItemBook::Prefetch(*ref, hashOf(position), ItemBook::PrefetchStep::Slot);
        }
    };
    for (std::size_t position = 0; position < SLOT_AHEAD; ++position) hashAhead(position);
    for (std::size_t position = 0; position < states.size(); ++position) {
        hashAhead(position + SLOT_AHEAD);
        if (const auto* ahead = RefAt(states, position + ENTRY_AHEAD))
            ItemBook::Prefetch(*ahead, hashOf(position + ENTRY_AHEAD), ItemBook::PrefetchStep::Entry);
        const auto* ref = RefAt(states, position);
        if (!ref || !ItemBook::Contains(*ref, hashOf(position))) continue;
        if (auto item = MakeOfKind(*states[position])) items.push_back(std::move(item));
    }
    return items;
}

}  // namespace corvel

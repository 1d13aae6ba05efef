#include "data/inventory/ItemFactory.h"

#include "data/inventory/AllyItem.h"
#include "data/inventory/ItemClasses.h"

namespace corvel {
namespace {

template <class T>
std::shared_ptr<Item> Make(const ItemStateData& data) {
    return MakeItem<T>(dynamic_cast<const typename T::State&>(data));
}

}  // namespace

std::shared_ptr<Item> ItemFactory::ToItem(const std::shared_ptr<ItemStateData>& data) {
    if (!data || !data->itemRef) return nullptr;
    if (!ItemBook::Contains(*data->itemRef)) return nullptr;
    switch (data->itemRef->itemType) {
        case ItemType::Currency:
            return Make<CurrencyItem>(*data);
        case ItemType::Equipment:
            return Make<EquipmentItem>(*data);
        case ItemType::Formation:
            return Make<FormationItem>(*data);
        case ItemType::Ally:
            return Make<AllyItem>(*data);
        case ItemType::Resource:
            return Make<ResourceItem>(*data);
        case ItemType::Shard:
            return Make<ShardItem>(*data);
        case ItemType::Seal:
            return Make<SealItem>(*data);
        case ItemType::InstanceConsumable:
            return Make<InstanceConsumableItem>(*data);
        case ItemType::AllyExperience:
            return Make<AllyExperienceItem>(*data);
        case ItemType::PlayerConsumable:
            return Make<PlayerConsumableItem>(*data);
        default:
            return nullptr;  // The look-up above has already refused every other type.
    }
}

}  // namespace corvel

/*
 * Maps the server's item states to named fields and back from class tags. Each kind's Describe
 * first hands over the base fields and then its own, while Tag turns a live object into a class
 * name and Make turns such a name into an empty object of that class. The instance lock, which
 * ally and formation states may carry, also resolves its content id through the Codex books into
 * text for display. A new kind of state needs its own Describe and an entry in both Tag and Make.
 */
#include "data/items/ItemStateData.h"

#include "data/codex/Codex.h"

namespace corvel {

void ItemStateData::Describe(engine::Fields& fields) {
    fields("quantity", quantity);
    fields("dateAdded", dateAdded);
    fields("itemRef", itemRef);
}

void FormationInstanceLock::Describe(engine::Fields& fields) {
    fields("instanceRef", instanceRef);
    fields("instanceContentID", instanceContentID);
}

bool FormationInstanceLock::isValid() const {
    // The order of the tests matters: the reference and then its id are checked for presence
    // before either is dereferenced. An id that is present but empty counts as missing.
    return instanceRef && instanceRef->mongoID && !instanceRef->mongoID->empty() &&
           !instanceContentID.empty();
}

// Does not call isValid, so a lock whose server id is missing can still give a name, provided its
// type and content id lead to an entry.
std::string FormationInstanceLock::getInstanceDisplayName() const {
    std::shared_ptr<BaseInstanceContentData> content;
    // An absent reference is treated as type None, which falls to the default case and leaves
    // content null. The type has to be known first because it decides which book the content id is
    // looked up in.
    switch (instanceRef ? instanceRef->instanceType : InstanceType::None) {
        case InstanceType::Solo:
            content = Codex::SoloInstanceBook().Lookup(instanceContentID);
            break;
        case InstanceType::Group:
            content = Codex::GroupInstanceBook().Lookup(instanceContentID);
            break;
        case InstanceType::Guild:
            content = Codex::GuildInstanceBook().Lookup(instanceContentID);
            break;
        default:
            break;
    }
    return content ? content->instanceMapData.displayName : "Unknown Instance";
}

// Takes two lookups for solo and group instances: content id to territory id, then territory id to
// the territory's name. A miss at either step ends in the fallback text.
std::string FormationInstanceLock::getInstanceTerritoryName() const {
    std::string territoryID;
    switch (instanceRef ? instanceRef->instanceType : InstanceType::None) {
        case InstanceType::Guild:
            // Returns before any lookup, so a guild lock gets this label even when its content id
            // is empty or unknown.
            return "Guild Instances";
        case InstanceType::Solo:
            if (auto solo = Codex::SoloInstanceBook().Lookup(instanceContentID))
                territoryID = solo->territoryID;
            break;
        case InstanceType::Group:
            if (auto group = Codex::GroupInstanceBook().Lookup(instanceContentID))
                territoryID = group->territoryID;
            break;
        default:
            break;
    }
    // An empty territory id means that no content was found or that the content names no
    // territory; the second lookup is then skipped.
    const auto territory = territoryID.empty() ? nullptr : Codex::TerritoryBook().Lookup(territoryID);
    return territory ? territory->displayName : "Unknown Territory";
}

void AllyStateData::Describe(engine::Fields& fields) {
    ItemStateData::Describe(fields);
    fields("shardRank", shardRank);
    fields("trainingRank", trainingRank);
    fields("allyID", allyID);
    fields("level", level);
    fields("experience", experience);
    fields("abilities", abilities);
    fields("equipmentSlots", equipmentSlots);
    fields("powerLevel", powerLevel);
    fields("instanceLock", instanceLock);
}

void EquipmentStateData::Describe(engine::Fields& fields) {
    ItemStateData::Describe(fields);
    fields("equippedIDs", equippedIDs);
}

void FormationStateData::Describe(engine::Fields& fields) {
    ItemStateData::Describe(fields);
    fields("favorite", favorite);
    fields("allies", allies);
    fields("instanceLock", instanceLock);
}

InstanceConsumableStateData::InstanceConsumableStateData(std::string itemID, DateTime added,
                                                         std::int64_t nonExpiring,
                                                         std::optional<std::vector<DateTime>> overflow)
    : nonExpiringQuantity(nonExpiring), quantityOverflow(std::move(overflow)) {
    // These two members belong to the base class, so they cannot stand in the initializer list
    // above and are assigned here.
    dateAdded = added;
    itemRef = ItemContentRef(ItemType::InstanceConsumable, std::move(itemID));
}

void InstanceConsumableStateData::Describe(engine::Fields& fields) {
    ItemStateData::Describe(fields);
    fields("nonExpiringQuantity", nonExpiringQuantity);
    fields("quantityOverflow", quantityOverflow);
}

void ResourceStateData::Describe(engine::Fields& fields) {
    ItemStateData::Describe(fields);
    fields("lastUpdateDate", lastUpdateDate);
    fields("playerLevel", playerLevel);
}

}  // namespace corvel

namespace corvel::engine {

// Each kind is final and derives from the base separately, so at most one cast succeeds and the
// order of the tests is free. The base name comes last as the fallback: a kind not listed here
// would be tagged "ItemStateData", and Make would then build a plain base object without that
// kind's fields.
std::string PolymorphicTags<ItemStateData>::Tag(const ItemStateData& state) {
    if (dynamic_cast<const AllyStateData*>(&state)) return "AllyStateData";
    if (dynamic_cast<const EquipmentStateData*>(&state)) return "EquipmentStateData";
    if (dynamic_cast<const FormationStateData*>(&state)) return "FormationStateData";
    if (dynamic_cast<const InstanceConsumableStateData*>(&state)) return "InstanceConsumableStateData";
    if (dynamic_cast<const ResourceStateData*>(&state)) return "ResourceStateData";
    return "ItemStateData";
}

// Must accept exactly the strings that Tag returns. The object comes back with default members,
// since the tag says nothing about their values; an unknown tag gives null, which callers have to
// check.
std::shared_ptr<ItemStateData> PolymorphicTags<ItemStateData>::Make(std::string_view tag) {
    if (tag == "ItemStateData") return std::make_shared<ItemStateData>();
    if (tag == "AllyStateData") return std::make_shared<AllyStateData>();
    if (tag == "EquipmentStateData") return std::make_shared<EquipmentStateData>();
    if (tag == "FormationStateData") return std::make_shared<FormationStateData>();
    if (tag == "InstanceConsumableStateData") return std::make_shared<InstanceConsumableStateData>();
    if (tag == "ResourceStateData") return std::make_shared<ResourceStateData>();
    return nullptr;
}

}  // namespace corvel::engine

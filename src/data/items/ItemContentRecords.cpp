#include "data/items/ItemContentRecords.h"

namespace corvel {

void SealContentData::Describe(engine::Fields& fields) {
    ItemContentData::Describe(fields);
    fields("sealType", sealType);
}

void ResourceContentData::Describe(engine::Fields& fields) {
    ItemContentData::Describe(fields);
    fields("maxQuantityBase", maxQuantityBase);
    fields("maxQuantityAddPerLevel", maxQuantityAddPerLevel);
    fields("regenAmount", regenAmount);
    fields("regenTimeSeconds", regenTimeSeconds);
}

void TrainingRankProgressionInfo::Describe(engine::Fields& fields) {
    fields("lesserSealID", lesserSealID);
    fields("greaterSealID", greaterSealID);
}

void AllyContentData::Describe(engine::Fields& fields) {
    ItemContentData::Describe(fields);
    fields("fighterClass", fighterClass);
    fields("role", role);
    fields("source", source);
    fields("description", description);
    fields("battleAssetID", battleAssetID);
    fields("startingShardRank", startingShardRank);
    fields("trainingRankProgression", trainingRankProgression);
}

void AllyExperienceContentData::Describe(engine::Fields& fields) {
    ItemContentData::Describe(fields);
    fields("description", description);
    fields("expAmount", expAmount);
}

void EquipmentContentData::Describe(engine::Fields& fields) {
    ItemContentData::Describe(fields);
}

void FormationContentData::Describe(engine::Fields& fields) {
    ItemContentData::Describe(fields);
    fields("description", description);
    fields("cost", cost);
}

InstanceConsumableContentData::InstanceConsumableContentData(std::string itemID, std::string displayName,
                                                             std::optional<std::int64_t> maxQuantity,
                                                             std::string description)
    : ItemContentData(ItemType::InstanceConsumable, std::move(itemID), std::move(displayName), std::string()),
      maxQuantity(maxQuantity),
      description(std::move(description)) {}

void InstanceConsumableContentData::Describe(engine::Fields& fields) {
    ItemContentData::Describe(fields);
    fields("maxQuantity", maxQuantity);
    fields("description", description);
}

void PlayerConsumableContentData::Describe(engine::Fields& fields) {
    ItemContentData::Describe(fields);
    fields("resourceType", resourceType);
    fields("valueToAdd", valueToAdd);
    fields("description", description);
}

}  // namespace corvel

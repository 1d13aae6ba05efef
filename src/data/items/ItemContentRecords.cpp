/*
 * Names the fields of each kind of content record, and holds the small rules that the records
 * answer themselves. The overrides of item records call ItemContentData::Describe first, so type,
 * id, name and asset come ahead of the kind's own fields. TrainingRankProgressionInfo and
 * FormationRestriction are parts nested inside such records and have no base to call. A field
 * added to a record has to be named here too, or Describe will not pass it on.
 */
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
    // May hold no list; AllyProgressionResults::Populate then skips the rank.
    fields("progressionEffects", progressionEffects);
}

void AllyContentData::Describe(engine::Fields& fields) {
    ItemContentData::Describe(fields);
    fields("fighterClass", fighterClass);
    fields("race", race);
    fields("role", role);
    fields("source", source);
    fields("description", description);
    fields("battleAssetID", battleAssetID);
    fields("startingShardRank", startingShardRank);
    fields("baseStats", baseStats);
    // Entry 0 is what shard rank 1 adds, because Populate applies the first shardRank entries.
    fields("shardRankProgression", shardRankProgression);
    // Entry 0 counts from training rank 0 on, one step earlier than in the shard list.
    fields("trainingRankProgression", trainingRankProgression);
}

void AllyExperienceContentData::Describe(engine::Fields& fields) {
    ItemContentData::Describe(fields);
    fields("description", description);
    fields("expAmount", expAmount);
}

void EquipmentContentData::Describe(engine::Fields& fields) {
    ItemContentData::Describe(fields);
    fields("baseStats", baseStats);
    fields("equipmentSlotType", equipmentSlotType);
    fields("raceRestrictions", raceRestrictions);
}

void FormationRestriction::Describe(engine::Fields& fields) {
    fields("raceRestriction", raceRestriction);
    fields("classRestriction", classRestriction);
    fields("roleRestriction", roleRestriction);
    fields("sourceRestriction", sourceRestriction);
    fields("allyRestriction", allyRestriction);
}

// The criteria are joined by "and". With class Knight and role Attack set, a Knight whose role is
// Defense fails on the role, whatever its race. An ally whose own trait is None passes that
// criterion only when it is unrestricted.
bool FormationRestriction::IsValid(const AllyContentData& ally) const {
    return (raceRestriction == FighterRace::None || raceRestriction == ally.race) &&
           (classRestriction == FighterClass::None || classRestriction == ally.fighterClass) &&
           (roleRestriction == FighterRole::None || roleRestriction == ally.role) &&
           (sourceRestriction == FighterSource::None || sourceRestriction == ally.source) &&
           (allyRestriction.empty() || allyRestriction == ally.itemID);
}

void FormationContentData::Describe(engine::Fields& fields) {
    ItemContentData::Describe(fields);
    fields("description", description);
    fields("cost", cost);
    fields("restrictions", restrictions);
    fields("effects", effects);
}

// The parameters share their names with members. Inside the parentheses the name means the
// parameter, so each move empties the argument and not the field being set.
InstanceConsumableContentData::InstanceConsumableContentData(std::string itemID, std::string displayName,
                                                             std::shared_ptr<IUseBehaviorData> behavior,
                                                             std::optional<std::int64_t> maxQuantity,
                                                             std::string description)
    : ItemContentData(ItemType::InstanceConsumable, std::move(itemID), std::move(displayName), std::string()),
      behavior(std::move(behavior)),
      maxQuantity(maxQuantity),
      description(std::move(description)) {}

void InstanceConsumableContentData::Describe(engine::Fields& fields) {
    ItemContentData::Describe(fields);
    fields("behavior", behavior);
    // No value and 0 differ: the first means no limit, the second a limit of zero.
    fields("maxQuantity", maxQuantity);
    fields("description", description);
}

// The default constructor leaves the behaviour null, so it is checked before the call.
std::string InstanceConsumableContentData::GetShortDescription() const {
    return behavior ? behavior->GetShortDescription() : std::string();
}

void PlayerConsumableContentData::Describe(engine::Fields& fields) {
    ItemContentData::Describe(fields);
    fields("resourceType", resourceType);
    fields("valueToAdd", valueToAdd);
    fields("description", description);
}

}  // namespace corvel

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/battle/AbilityRecords.h"
#include "data/battle/FighterRecords.h"
#include "data/battle/Stats.h"
#include "data/items/AllyProgression.h"
#include "data/items/FighterTraits.h"
#include "data/items/ItemContentData.h"
#include "data/items/UseBehaviorData.h"
#include "engine/scene/Fields.h"

namespace corvel {

// The content records of the codex's item books, each an ItemContentData with what its kind adds.

class CurrencyContentData final : public ItemContentData {
public:
    using ItemContentData::ItemContentData;
};

/// The shards of one ally; the item id is the ally's id.
class ShardContentData final : public ItemContentData {
public:
    using ItemContentData::ItemContentData;
};

class SealContentData final : public ItemContentData {
public:
    SealContentData() = default;
    explicit SealContentData(SealType type) : sealType(type) {}
    void Describe(engine::Fields& fields) override;

    SealType sealType = SealType::Class;
};

/// A resource that refills over time, up to a maximum that grows with the hero's level.
class ResourceContentData final : public ItemContentData {
public:
    void Describe(engine::Fields& fields) override;

    /// The maximum at player level 1.
    std::int32_t maxQuantityBase = 0;
    std::int32_t maxQuantityAddPerLevel = 0;
    /// Amount regained per period.
    std::int32_t regenAmount = 0;
    std::int32_t regenTimeSeconds = 0;
};

/// The seal items that one training rank of an ally consumes, and what the rank grants.
struct TrainingRankProgressionInfo {
    using Effects = std::vector<std::shared_ptr<AllyProgressionEffects::AllyProgressionEffect>>;

    std::string lesserSealID;
    std::string greaterSealID;
    std::optional<Effects> progressionEffects;

    void Describe(engine::Fields& fields);
};

class AllyContentData final : public ItemContentData {
public:
    void Describe(engine::Fields& fields) override;

    FighterClass fighterClass = FighterClass::None;
    FighterRace race = FighterRace::None;
    FighterRole role = FighterRole::None;
    /// The kind of damage dealt.
    FighterSource source = FighterSource::None;
    std::string description;
    /// The asset id of the ally's battle art, also used for its headshot.
    std::string battleAssetID;
    /// The shard rank at which the ally is unlocked.
    std::int32_t startingShardRank = 0;
    BaseStatData baseStats;
    /// One list of effects per shard rank.
    std::optional<std::vector<TrainingRankProgressionInfo::Effects>> shardRankProgression;
    /// One entry per training rank.
    std::optional<std::vector<TrainingRankProgressionInfo>> trainingRankProgression;
};

class AllyExperienceContentData final : public ItemContentData {
public:
    void Describe(engine::Fields& fields) override;

    std::string description;
    /// The experience that one item gives.
    std::int32_t expAmount = 0;
};

class EquipmentContentData final : public ItemContentData {
public:
    void Describe(engine::Fields& fields) override;

    BaseStatData baseStats;
    EquipmentSlotType equipmentSlotType = EquipmentSlotType::None;
    /// Carried in the content; the client applies no rule of its own to it.
    std::optional<std::vector<FighterRace>> raceRestrictions;
};

/// Which allies a formation takes; each criterion left at its zero value admits any ally.
struct FormationRestriction {
    /// The icon names of an unrestricted criterion; a set one shows the lower-case name of its value.
    static constexpr std::string_view ANY_RACE = "any-race";
    static constexpr std::string_view ANY_CLASS = "any-class";
    static constexpr std::string_view ANY_ROLE = "any-role";
    static constexpr std::string_view ANY_SOURCE = "any-source";

    void Describe(engine::Fields& fields);
    /// Whether the ally meets every criterion; the ally id compares exactly.
    bool IsValid(const class AllyContentData& ally) const;

    FighterRace raceRestriction = FighterRace::None;
    FighterClass classRestriction = FighterClass::None;
    FighterRole roleRestriction = FighterRole::None;
    FighterSource sourceRestriction = FighterSource::None;
    std::string allyRestriction;
};

class FormationContentData final : public ItemContentData {
public:
    void Describe(engine::Fields& fields) override;

    std::string description;
    std::int32_t cost = 0;
    std::optional<std::vector<FormationRestriction>> restrictions;
    /// The buffs that the formation gives the allies placed in it.
    std::optional<std::vector<std::shared_ptr<BuffEffectData>>> effects;
};

class InstanceConsumableContentData final : public ItemContentData {
public:
    InstanceConsumableContentData() = default;
    /// Made by the client itself: the item type is InstanceConsumable and the asset id empty.
    InstanceConsumableContentData(std::string itemID, std::string displayName,
                                  std::shared_ptr<IUseBehaviorData> behavior,
                                  std::optional<std::int64_t> maxQuantity, std::string description);
    void Describe(engine::Fields& fields) override;

    /// The behaviour's short description; empty without one.
    std::string GetShortDescription() const;

    std::shared_ptr<IUseBehaviorData> behavior;
    /// The most that can be held; none means no limit.
    std::optional<std::int64_t> maxQuantity;
    std::string description;
};

class PlayerConsumableContentData final : public ItemContentData {
public:
    void Describe(engine::Fields& fields) override;

    /// The id of the resource that it refills, such as "stamina".
    std::string resourceType;
    std::int32_t valueToAdd = 0;
    std::string description;
};

}  // namespace corvel

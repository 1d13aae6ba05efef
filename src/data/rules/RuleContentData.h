#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Fields.h"

namespace corvel {

/// A rule of the game's content: the base of the records of the "Rules" book, each tagged with its kind.
class RuleContentData {
public:
    virtual ~RuleContentData() = default;
    virtual void Describe(engine::Fields& fields);

    std::string ruleID;
};

struct ShardRankCost {
    std::int64_t shards = 0;
    std::int64_t gold = 0;

    void Describe(engine::Fields& fields);
};

struct ShardRankEntry {
    ShardRankCost cost;

    void Describe(engine::Fields& fields);
};

/// What each shard rank of an ally costs; ranks count from 1.
class ShardRankContentData final : public RuleContentData {
public:
    ShardRankContentData() = default;
    explicit ShardRankContentData(std::vector<ShardRankEntry> entries);
    void Describe(engine::Fields& fields) override;

    /// The entry of a rank from 1 to the number of ranks; nothing otherwise.
    std::optional<ShardRankEntry> GetShardRankInfoForRank(std::int32_t rank) const;
    /// The shards of ranks 1 to the starting rank summed, and the gold of the starting rank alone: the
    /// server charges only the last rank's gold when an ally is summoned.
    ShardRankCost GetCostForUnlock(std::int32_t startingRank) const;

    std::int32_t maxRank = 0;
    std::vector<ShardRankEntry> ranks;
};

struct TrainingRankCost {
    std::int64_t classSealCost = 0;
    std::int64_t lesserSealCost = 0;
    std::int64_t greaterSealCost = 0;
    std::int64_t goldCost = 0;

    void Describe(engine::Fields& fields);
};

struct TrainingRankEntry {
    TrainingRankCost cost;

    void Describe(engine::Fields& fields);
};

/// What each training rank of an ally costs; ranks count from 1.
class TrainingRankContentData final : public RuleContentData {
public:
    TrainingRankContentData() = default;
    explicit TrainingRankContentData(std::vector<TrainingRankEntry> entries);
    void Describe(engine::Fields& fields) override;

    std::optional<TrainingRankEntry> GetTrainingRankInfoForRank(std::int32_t rank) const;

    std::int32_t maxRank = 0;
    std::vector<TrainingRankEntry> ranks;
};

/// The experience and gold that allies need per level, as powers of the level.
class AllyLevelContentData final : public RuleContentData {
public:
    void Describe(engine::Fields& fields) override;

    std::int64_t CalcMinimumExperienceForLevel(std::int32_t level) const;
    /// At or below the minimum level this is the whole minimum experience of the level after it, not the
    /// difference to the level below; the server counts it that way.
    std::int64_t CalcExperienceRequiredToNextLevel(std::int32_t currentLevel) const;
    std::int64_t CalcGoldCostForNextLevel(std::int64_t currentLevel) const;

    std::int32_t maxLevel = 0;
    std::int32_t minLevel = 0;
    float xpPerLevelExponent = 0;
    std::int64_t xpPerLevelMultiple = 0;
    float goldPerLevelExponent = 0;
    std::int64_t goldPerLevelMultiple = 0;
};

struct IAPInfoEntry {
    std::string name;
    /// The price as the store shows it.
    std::string price;
    /// The price in the publisher portal's currency.
    std::int32_t palvPrice = 0;

    void Describe(engine::Fields& fields);
};

/// Store information by store product id.
class IAPInfoContentData final : public RuleContentData {
public:
    void Describe(engine::Fields& fields) override;

    /// The entry under exactly that id (letter case counts).
    const IAPInfoEntry* GetEntry(std::string_view productID) const;

    std::map<std::string, IAPInfoEntry, std::less<>> info;
};

}  // namespace corvel

template <>
struct corvel::engine::PolymorphicTags<corvel::RuleContentData> {
    static std::string Tag(const corvel::RuleContentData& rule);
    static std::shared_ptr<corvel::RuleContentData> Make(std::string_view tag);
};

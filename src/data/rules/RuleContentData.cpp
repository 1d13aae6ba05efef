/*
 * Turns rule records into costs, experience amounts and store entries. The rank rules look up a
 * list by a rank that counts from 1, while the level rule computes its amounts from power curves.
 * A derived rule's Describe runs the base's first, so that ruleID is among its fields. Make
 * creates the kind that a tag names and Tag gives the name back, so their lists must stay in step.
 */
#include "data/rules/RuleContentData.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "data/formulas/Numbers.h"

namespace corvel {
namespace {

// Bounds come from the list itself, not from maxRank. With three entries, rank 1 reads index 0,
// rank 3 reads index 2, and rank 4 gives nothing.
template <class Entry>
std::optional<Entry> EntryForRank(const std::vector<Entry>& ranks, std::int32_t rank) {
    // The lower test matters on its own: rank 0 would pass the size test and then index before the
    // first entry.
    if (rank < 1 || static_cast<std::size_t>(rank) > ranks.size()) return std::nullopt;
    return ranks[static_cast<std::size_t>(rank) - 1];
}

// Capped so that the narrowing cast cannot turn a huge size negative.
std::int32_t CountOf(std::size_t size) {
    return static_cast<std::int32_t>(std::min<std::size_t>(size, INT32_MAX));
}

/// level^exponent x multiple, in double precision, truncated.
std::int64_t PowerTimes(double level, float exponent, std::int64_t multiple) {
    return TruncateToInt64(std::pow(level, static_cast<double>(exponent)) * static_cast<double>(multiple));
}

}  // namespace

void RuleContentData::Describe(engine::Fields& fields) {
    fields("ruleID", ruleID);
}

void ShardRankCost::Describe(engine::Fields& fields) {
    fields("shardCost", shards);
    fields("goldCost", gold);
}

void ShardRankEntry::Describe(engine::Fields& fields) {
    fields("cost", cost);
}

// The size is read before entries is moved from, because members initialize in declaration order
// and maxRank is declared ahead of ranks.
ShardRankContentData::ShardRankContentData(std::vector<ShardRankEntry> entries)
    : maxRank(CountOf(entries.size())), ranks(std::move(entries)) {}

void ShardRankContentData::Describe(engine::Fields& fields) {
    RuleContentData::Describe(fields);
    fields("maxRank", maxRank);
    fields("ranks", ranks);
}

std::optional<ShardRankEntry> ShardRankContentData::GetShardRankInfoForRank(std::int32_t rank) const {
    return EntryForRank(ranks, rank);
}

// With shard costs 10, 20, 30 and gold costs 100, 200, 300, starting rank 3 gives 60 shards and
// 300 gold. A rank below 1 costs nothing; one past the list throws.
ShardRankCost ShardRankContentData::GetCostForUnlock(std::int32_t startingRank) const {
    if (startingRank < 1) return {};
    if (static_cast<std::size_t>(startingRank) > ranks.size()) {
        throw std::out_of_range(
            fmt::format("Shard rank {} is beyond the {} ranks of the rule", startingRank, ranks.size()));
    }
    ShardRankCost cost;
    for (std::int32_t rank = 1; rank <= startingRank; ++rank) {
        // Added as unsigned because signed overflow is undefined; here a sum out of range wraps.
        cost.shards = static_cast<std::int64_t>(static_cast<std::uint64_t>(cost.shards) +
                                                static_cast<std::uint64_t>(ranks[rank - 1].cost.shards));
    }
    cost.gold = ranks[startingRank - 1].cost.gold;
    return cost;
}

void TrainingRankCost::Describe(engine::Fields& fields) {
    fields("classSealCost", classSealCost);
    fields("lesserSealCost", lesserSealCost);
    fields("greaterSealCost", greaterSealCost);
    fields("goldCost", goldCost);
}

void TrainingRankEntry::Describe(engine::Fields& fields) {
    fields("cost", cost);
}

TrainingRankContentData::TrainingRankContentData(std::vector<TrainingRankEntry> entries)
    : maxRank(CountOf(entries.size())), ranks(std::move(entries)) {}

void TrainingRankContentData::Describe(engine::Fields& fields) {
    RuleContentData::Describe(fields);
    fields("maxRank", maxRank);
    fields("ranks", ranks);
}

std::optional<TrainingRankEntry> TrainingRankContentData::GetTrainingRankInfoForRank(
    std::int32_t rank) const {
    return EntryForRank(ranks, rank);
}

void AllyLevelContentData::Describe(engine::Fields& fields) {
    RuleContentData::Describe(fields);
    fields("maxLevel", maxLevel);
    fields("minLevel", minLevel);
    fields("xpPerLevelExponent", xpPerLevelExponent);
    fields("xpPerLevelMultiple", xpPerLevelMultiple);
    fields("goldPerLevelExponent", goldPerLevelExponent);
    fields("goldPerLevelMultiple", goldPerLevelMultiple);
}

std::int64_t AllyLevelContentData::CalcMinimumExperienceForLevel(std::int32_t level) const {
    return PowerTimes(level, xpPerLevelExponent, xpPerLevelMultiple);
}

// With minLevel 1, maxLevel 10, exponent 2 and multiple 100, level 1 needs 400, level 2 needs 900
// - 400 = 500, and level 10 needs 0.
std::int64_t AllyLevelContentData::CalcExperienceRequiredToNextLevel(std::int32_t currentLevel) const {
    if (currentLevel <= minLevel) return CalcMinimumExperienceForLevel(minLevel + 1);
    if (currentLevel >= maxLevel) return 0;
    const auto next = static_cast<std::uint64_t>(CalcMinimumExperienceForLevel(currentLevel + 1));
    return static_cast<std::int64_t>(next -
                                     static_cast<std::uint64_t>(CalcMinimumExperienceForLevel(currentLevel)));
}

// Levels below minLevel are priced as minLevel. With minLevel 1, maxLevel 10, exponent 2 and
// multiple 10, levels 0 and 1 both cost 40 and level 3 costs 160.
std::int64_t AllyLevelContentData::CalcGoldCostForNextLevel(std::int64_t currentLevel) const {
    if (currentLevel >= maxLevel) return 0;
    const auto base = std::max<std::int64_t>(currentLevel, minLevel);
    return PowerTimes(static_cast<double>(base + 1), goldPerLevelExponent, goldPerLevelMultiple);
}

void IAPInfoEntry::Describe(engine::Fields& fields) {
    fields("name", name);
    fields("price", price);
    fields("palvPrice", palvPrice);
}

void IAPInfoContentData::Describe(engine::Fields& fields) {
    RuleContentData::Describe(fields);
    fields("info", info);
}

// Null when the id is absent. The pointer refers into info, so it must not outlive the entry or
// the rule.
const IAPInfoEntry* IAPInfoContentData::GetEntry(std::string_view productID) const {
    const auto it = info.find(productID);
    return it == info.end() ? nullptr : &it->second;
}

}  // namespace corvel

namespace corvel::engine {

// A kind without a line here is tagged as the plain base rule.
std::string PolymorphicTags<RuleContentData>::Tag(const RuleContentData& rule) {
    if (dynamic_cast<const ShardRankContentData*>(&rule)) return "ShardRankContentData";
    if (dynamic_cast<const TrainingRankContentData*>(&rule)) return "TrainingRankContentData";
    if (dynamic_cast<const AllyLevelContentData*>(&rule)) return "AllyLevelContentData";
    if (dynamic_cast<const IAPInfoContentData*>(&rule)) return "IAPInfoContentData";
    return "RuleContentData";
}

// An unknown tag gives null, unlike Tag, which falls back to the base.
std::shared_ptr<RuleContentData> PolymorphicTags<RuleContentData>::Make(std::string_view tag) {
    if (tag == "ShardRankContentData") return std::make_shared<ShardRankContentData>();
    if (tag == "TrainingRankContentData") return std::make_shared<TrainingRankContentData>();
    if (tag == "AllyLevelContentData") return std::make_shared<AllyLevelContentData>();
    if (tag == "IAPInfoContentData") return std::make_shared<IAPInfoContentData>();
    if (tag == "RuleContentData") return std::make_shared<RuleContentData>();
    return nullptr;
}

}  // namespace corvel::engine

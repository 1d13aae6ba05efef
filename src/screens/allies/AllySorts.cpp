/*
 * Supplies the roster's sort comparisons from two tables, one for allies held and one for allies
 * still to summon, both indexed by the sort's number. A lookup builds its table on first use and
 * returns a reference into it, so callers share the stored functions. Those functions work out
 * power, names and shard progress anew at each call; only the tables and the collator are kept.
 */
#include "screens/allies/AllySorts.h"

#include <array>
#include <string>

#include "client/root/Corvel2.h"
#include "data/codex/Codex.h"
#include "data/formulas/PowerLevel.h"
#include "data/inventory/AllyItem.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "foundation/util/NameCollator.h"
#include "ui/assets/AbstractUIAsset.h"

namespace corvel {

namespace {

// Both tables need this many entries, in the enum's numeric order; std::array would fill a missing
// one with an empty function, which throws when called.
constexpr std::size_t SORT_COUNT = 3;

// Callers pass b before a for a descending order: powers 100 and 250 give Compare(250, 100) = 1,
// which puts the 250 first.
template <class T>
int Compare(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

std::size_t IndexOf(AllySort sort) {
    const auto value = static_cast<std::int32_t>(sort);
    // Guards the table access: a number such as 3 or -1, cast to the enum, throws here instead of
    // indexing outside the array.
    if (value < 0 || value >= static_cast<std::int32_t>(SORT_COUNT))
        throw NotImplementedException("No comparison has been implemented for this enum: " +
                                      engine::EnumName(sort));
    return static_cast<std::size_t>(value);
}

const NameCollator& Collator() {
    static const NameCollator collator;
    return collator;
}

std::string DisplayName(const AllyItem& ally) {
    const auto content = ally.ItemContentData();
    return content ? content->displayName : std::string();
}

}  // namespace

AllyShardProgress AllyShardProgress::Of(const AllyContentData& ally) {
    AllyShardProgress progress;
    if (const auto rule = Codex::RuleBook().ShardRank.GetContentData())
        progress.needed = rule->GetCostForUnlock(ally.startingShardRank).shards;
    // Without a shard item for this ally, held stays 0.
    if (const auto shards = Corvel2::Instance().inventory().GetItem<ShardItem>(ally.itemID))
        progress.held = shards->Quantity();
    return progress;
}

float AllyShardProgress::Fraction() const {
    // Nothing to gather is as good as everything gathered, and keeps 0 / 0 out of the roster's order.
    if (needed <= 0) return 1.0f;
    // Not capped at 1: 50 held of 40 gives 1.25 and sorts ahead of 40 of 40.
    return static_cast<float>(held) / static_cast<float>(needed);
}

const AllySorts::AllyItemComparison& AllySorts::GetAllyComparisonForAllyItem(AllySort sort) {
    static const std::array<AllyItemComparison, SORT_COUNT> comparisons = {
        [](const AllyItem& a, const AllyItem& b) {
            return Compare(PowerLevel::CalculatePowerLevelForAlly(b),
                           PowerLevel::CalculatePowerLevelForAlly(a));
        },
        [](const AllyItem& a, const AllyItem& b) {
            return Collator().Compare(DisplayName(a), DisplayName(b));
        },
        [](const AllyItem& a, const AllyItem& b) {
            return Compare(b.DateAdded().Ticks(), a.DateAdded().Ticks());
        }};
    return comparisons[IndexOf(sort)];
}

const AllySorts::ContentComparison& AllySorts::GetAllyComparisonForContentData(AllySort sort) {
    static const std::array<ContentComparison, SORT_COUNT> comparisons = {
        [](const AllyContentData& a, const AllyContentData& b) {
            return Compare(PowerLevel::CalculateBasePowerLevelForAllyContent(b),
                           PowerLevel::CalculateBasePowerLevelForAllyContent(a));
        },
        [](const AllyContentData& a, const AllyContentData& b) {
            return Collator().Compare(a.displayName, b.displayName);
        },
        [](const AllyContentData& a, const AllyContentData& b) {
            const auto first = AllyShardProgress::Of(a);
            const auto second = AllyShardProgress::Of(b);
            // 30 of 40 (0.75) comes before 10 of 20 (0.5); 10 of 20 and 40 of 80 tie, so the one
            // needing 20 goes first.
            if (const int byProgress = Compare(second.Fraction(), first.Fraction())) return byProgress;
            return Compare(first.needed, second.needed);
        }};
    return comparisons[IndexOf(sort)];
}

}  // namespace corvel

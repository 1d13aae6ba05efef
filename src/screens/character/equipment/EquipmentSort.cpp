/*
 * Gives the equipment list its sort orders, with a display name and a comparison for each. The
 * enum's number is the index into both tables, so their entries must stand in the order of the
 * enum's values. Comparisons return a negative number when the first piece goes first, and the
 * tables are built on first use and kept from then on.
 */
#include "screens/character/equipment/EquipmentSort.h"

#include <array>
#include <vector>

#include "data/battle/Stats.h"
#include "data/inventory/ItemClasses.h"
#include "foundation/util/NameCollator.h"
#include "ui/assets/AbstractUIAsset.h"

namespace corvel {

namespace {

// Sizes both tables and bounds the index; a new order needs this count, a name, a comparison and
// an entry in All() changed together.
constexpr std::size_t SORT_COUNT = 8;

// Turns an order into a table index, accepting 0 to 7. Any other number throws, with the number
// appended to the message, before a table is read.
std::size_t IndexOf(EquipmentSort sort, const char* message) {
    const auto value = static_cast<std::int32_t>(sort);
    if (value < 0 || value >= static_cast<std::int32_t>(SORT_COUNT))
        throw NotImplementedException(message + std::to_string(value));
    return static_cast<std::size_t>(value);
}

// Larger values go first: 5 against 3 gives -1. Comparing instead of subtracting avoids overflow
// on large values such as ticks.
template <class T>
int Descending(T a, T b) {
    return a > b ? -1 : (a < b ? 1 : 0);
}

// A piece without content counts as 0 for the stat.
int ByBaseStat(const EquipmentItem& a, const EquipmentItem& b, StatType stat) {
    const auto contentA = a.ItemContentData();
    const auto contentB = b.ItemContentData();
    return Descending(contentA ? contentA->baseStats.GetBaseStatValue(stat) : 0,
                      contentB ? contentB->baseStats.GetBaseStatValue(stat) : 0);
}

std::string ContentText(const EquipmentItem& item, std::string EquipmentContentData::* field) {
    const auto content = item.ItemContentData();
    return content ? (*content).*field : std::string();
}

EquipmentSortExtensions::Comparison StatOrder(StatType stat) {
    return [stat](const EquipmentItem& a, const EquipmentItem& b) { return ByBaseStat(a, b, stat); };
}

const std::array<EquipmentSortExtensions::Comparison, SORT_COUNT>& Comparisons() {
    static const NameCollator collator;
    // The lambdas use the collator without capturing it, which works because it is static.
    static const std::array<EquipmentSortExtensions::Comparison, SORT_COUNT> comparisons = {
        [](const EquipmentItem& a, const EquipmentItem& b) {
            return Descending(a.PowerLevel(), b.PowerLevel());
        },
        [](const EquipmentItem& a, const EquipmentItem& b) {
            return collator.Compare(ContentText(a, &EquipmentContentData::displayName),
                                    ContentText(b, &EquipmentContentData::displayName));
        },
        [](const EquipmentItem& a, const EquipmentItem& b) {
            return Descending(a.DateAdded().Ticks(), b.DateAdded().Ticks());
        },
        StatOrder(StatType::PhysicalAttack), StatOrder(StatType::PhysicalDefense),
        StatOrder(StatType::MagicAttack), StatOrder(StatType::MagicDefense),
        // Pieces of no set come after every set; two of them are equal.
        [](const EquipmentItem& a, const EquipmentItem& b) {
            const auto setA = ContentText(a, &EquipmentContentData::assetID);
            const auto setB = ContentText(b, &EquipmentContentData::assetID);
            // Exactly one empty id decides the order: if only a has none, 1 - 0 = 1 puts a after
            // b. If both are empty, 0 means equal.
            if (setA.empty() || setB.empty()) return int(setA.empty()) - int(setB.empty());
            return setA.compare(setB) < 0 ? -1 : (setA == setB ? 0 : 1);
        }};
    return comparisons;
}

}  // namespace

const std::string& EquipmentSortExtensions::GetDisplayName(EquipmentSort sort) {
    static const std::array<std::string, SORT_COUNT> names = {
        "Power Level", "Alphabetical", "Newest", "Strength", "Toughness", "Will", "Spirit", "Equipment Set"};
    return names[IndexOf(sort, "No display name exists for this enum: ")];
}

// The reference is to a static table entry, so a caller may keep it.
const EquipmentSortExtensions::Comparison& EquipmentSortExtensions::GetComparisonForEquipmentItem(
    EquipmentSort sort) {
    return Comparisons()[IndexOf(sort, "No comparison has been implemented for this enum: ")];
}

// This is the order of the dropdown's options; the selection window preselects position 0, so
// PowerLevel must stay first.
const std::vector<EquipmentSort>& EquipmentSortExtensions::All() {
    static const std::vector<EquipmentSort> all = {
        EquipmentSort::PowerLevel,     EquipmentSort::Alphabetical,    EquipmentSort::Newest,
        EquipmentSort::PhysicalAttack, EquipmentSort::PhysicalDefense, EquipmentSort::MagicAttack,
        EquipmentSort::MagicDefense,   EquipmentSort::EquipmentSet};
    return all;
}

}  // namespace corvel

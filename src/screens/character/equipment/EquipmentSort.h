#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Enum.h"

namespace corvel {

class EquipmentItem;

/// The orders in which the equipment selection lists the pieces that fit a slot.
CORVEL_ENUM(EquipmentSort, std::int32_t, PowerLevel = 0, Alphabetical = 1, Newest = 2, PhysicalAttack = 3,
            PhysicalDefense = 4, MagicAttack = 5, MagicDefense = 6, EquipmentSet = 7)

struct EquipmentSortExtensions {
    /// Negative, zero or positive as a comes before, with or after b.
    using Comparison = std::function<int(const EquipmentItem& a, const EquipmentItem& b)>;

    /// The order's name in the drop-down; throws NotImplementedException for a value outside 0-7.
    static const std::string& GetDisplayName(EquipmentSort sort);
    /// The order's comparison, made once; throws NotImplementedException for a value outside 0-7.
    static const Comparison& GetComparisonForEquipmentItem(EquipmentSort sort);
    /// The eight orders in value order.
    static const std::vector<EquipmentSort>& All();
};

}  // namespace corvel

#pragma once

#include <cstdint>
#include <stdexcept>

#include "engine/core/Enum.h"

namespace corvel {

CORVEL_ENUM(SortOrder, std::int32_t, Ascending = 1, Descending = -1)

struct SortOrder_EXT {
    /// Ascending becomes Descending and back; throws std::invalid_argument for an undeclared order.
    static SortOrder Reverse(SortOrder order) {
        switch (order) {
            case SortOrder::Ascending:
                return SortOrder::Descending;
            case SortOrder::Descending:
                return SortOrder::Ascending;
        }
        throw std::invalid_argument("SortOrder.Reverse()");
    }
};

}  // namespace corvel

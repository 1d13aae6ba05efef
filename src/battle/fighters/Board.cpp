/*
 * Tests a footprint cell by cell; a shape without cells passes at any pivot.
 */
#include "battle/fighters/Board.h"

#include <algorithm>

namespace corvel {

bool Board::IsInBounds(const Shape& shape, Index2 pivot) const {
    return std::ranges::all_of(shape.indexes, [&](Index2 cell) { return IsInBounds(pivot + cell); });
}

}  // namespace corvel

/*
 * Answers questions about a set of cells: its bounds, whether it holds a cell, and whether it
 * overlaps another shape. Both overlap tests move the cells into this shape's own coordinates and
 * then rely on Contains, a linear search.
 */
#include "data/battle/Shape.h"

#include <algorithm>
#include <stdexcept>

namespace corvel {

namespace {

const std::shared_ptr<const Shape> point =
    std::make_shared<const Shape>(1, 1, Index2{}, std::vector{Index2{}});

template <class Select>
std::int32_t Bound(const std::vector<Index2>& cells, Select select) {
    // The range algorithms need at least one element, so an empty shape is refused before select
    // runs.
    if (cells.empty()) throw std::logic_error("Sequence contains no elements");
    return select(cells);
}

}  // namespace

const std::shared_ptr<const Shape>& Shape::Point() {
    return point;
}

void Shape::Describe(engine::Fields& fields) {
    fields("width", width);
    fields("height", height);
    fields("pivot", pivot);
    fields("indexes", indexes);
}

std::int32_t Shape::MinX() const {
    return Bound(indexes, [](const auto& cells) { return std::ranges::min(cells, {}, &Index2::x).x; });
}
std::int32_t Shape::MaxX() const {
    return Bound(indexes, [](const auto& cells) { return std::ranges::max(cells, {}, &Index2::x).x; });
}
std::int32_t Shape::MinY() const {
    return Bound(indexes, [](const auto& cells) { return std::ranges::min(cells, {}, &Index2::y).y; });
}
std::int32_t Shape::MaxY() const {
    return Bound(indexes, [](const auto& cells) { return std::ranges::max(cells, {}, &Index2::y).y; });
}

bool Shape::Contains(Index2 cell) const {
    return std::ranges::find(indexes, cell) != indexes.end();
}

bool Shape::Intersects(Index2 cell) const {
    return Contains(cell + pivot);
}

bool Shape::Intersects(const Shape& other, Index2 offset) const {
    // Each cell is taken relative to the other pivot, then carried to this one: cell (2,0), other
    // pivot (1,0), own pivot (0,0) and offset (1,0) look up (2,0).
    return std::ranges::any_of(other.indexes,
                               [&](Index2 cell) { return Contains(cell - other.pivot + pivot + offset); });
}

void Shape::ClearExcessiveIndexes() {
    std::erase_if(indexes, [this](Index2 cell) { return cell.x >= width || cell.y >= height; });
}

}  // namespace corvel

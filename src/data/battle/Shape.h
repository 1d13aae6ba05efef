#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/battle/Index2.h"

namespace corvel {

/// A set of board cells with a pivot: the footprint of a large enemy, the area an ability hits, or the
/// cells a move effect reaches. Shared by reference between content records and the battle.
class Shape {
public:
    std::int32_t width = 1;
    std::int32_t height = 1;
    Index2 pivot;
    /// Relative to the shape's own origin, in the given order; duplicates allowed.
    std::vector<Index2> indexes;

    Shape() = default;
    Shape(std::int32_t width, std::int32_t height, Index2 pivot, std::vector<Index2> indexes)
        : width(width), height(height), pivot(pivot), indexes(std::move(indexes)) {}

    /// The one-cell shape, made once and shared.
    static const std::shared_ptr<const Shape>& Point();

    void Describe(engine::Fields& fields);

    /// Bounds over the cells; a shape without cells throws std::logic_error.
    std::int32_t MinX() const;
    std::int32_t MaxX() const;
    std::int32_t MinY() const;
    std::int32_t MaxY() const;

    bool Contains(Index2 cell) const;
    /// Whether the cell, carried by the pivot, is one of the cells.
    bool Intersects(Index2 cell) const;
    /// Whether any cell of the other shape, its pivot placed on this one's pivot moved by the offset, is
    /// one of this shape's cells.
    bool Intersects(const Shape& other, Index2 offset) const;
    /// Drops cells at or beyond the width or height; negative cells stay.
    void ClearExcessiveIndexes();
};

}  // namespace corvel

#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Fields.h"

namespace corvel {

/// A grid of fixed size stored row by row in one array, cell (x, y) at x + y × width, so that it is kept
/// with its component like any other field (the battle board's tiles).
template <class T>
class Serializable2DArray {
public:
    using reference = typename std::vector<T>::reference;
    using const_reference = typename std::vector<T>::const_reference;

    Serializable2DArray() = default;
    Serializable2DArray(std::int32_t width, std::int32_t height) : width(width), height(height) {
        if (width < 0 || height < 0) throw std::invalid_argument("a grid cannot have a negative size");
        array.resize(std::size_t(width) * std::size_t(height));
    }

    void Describe(engine::Fields& fields) {
        fields("array", array);
        fields("width", width);
        fields("height", height);
    }

    std::int32_t Width() const { return width; }
    std::int32_t Height() const { return height; }
    std::size_t Count() const { return array.size(); }

    bool IsInBounds(std::int32_t x, std::int32_t y) const {
        return x >= 0 && x < width && y >= 0 && y < height;
    }

    /// Throws std::out_of_range outside the grid.
    reference Item(std::int32_t x, std::int32_t y) { return array.at(Index(x, y)); }
    const_reference Item(std::int32_t x, std::int32_t y) const { return array.at(Index(x, y)); }
    /// By index into the flat array, with only the array's own bounds check.
    reference Item(std::size_t index) { return array.at(index); }
    const_reference Item(std::size_t index) const { return array.at(index); }

    bool Contains(const T& value) const {
        return std::find(array.begin(), array.end(), value) != array.end();
    }

    /// The cells in storage order: x fastest, then y.
    auto begin() { return array.begin(); }
    auto end() { return array.end(); }
    auto begin() const { return array.begin(); }
    auto end() const { return array.end(); }

    bool operator==(const Serializable2DArray&) const = default;

private:
    std::size_t Index(std::int32_t x, std::int32_t y) const {
        if (!IsInBounds(x, y))
            throw std::out_of_range("either the value " + std::to_string(x) +
                                    " for x is not in the range 0<=x<width or \n the value " +
                                    std::to_string(y) + " for y is not in the range 0<=x<height");
        return std::size_t(x) + std::size_t(y) * std::size_t(width);
    }

    std::vector<T> array;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

}  // namespace corvel

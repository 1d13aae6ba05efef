#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "engine/scene/Fields.h"

namespace corvel {

/// A board cell, or an offset between cells. Arithmetic wraps in 32 bits, as the server's does, so that
/// NONE (the smallest value in both coordinates) can take part in sums without undefined behaviour.
struct Index2 {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr Index2() = default;
    constexpr Index2(std::int32_t x, std::int32_t y) : x(x), y(y) {}

    static const Index2 NONE;
    static const Index2 ZERO;

    void Describe(engine::Fields& fields);

    friend constexpr bool operator==(Index2 a, Index2 b) = default;
    friend constexpr Index2 operator+(Index2 a, Index2 b) { return {Wrap(a.x, b.x, 1), Wrap(a.y, b.y, 1)}; }
    friend constexpr Index2 operator-(Index2 a, Index2 b) { return {Wrap(a.x, b.x, -1), Wrap(a.y, b.y, -1)}; }
    friend constexpr Index2 operator-(Index2 a) { return Index2{} - a; }

    /// x * 31 + y * 53, wrapping.
    std::int32_t Hash() const;
    /// "[Index2:3,-1]".
    std::string ToString() const;

private:
    static constexpr std::int32_t Wrap(std::int32_t a, std::int32_t b, int sign) {
        const auto ua = static_cast<std::uint32_t>(a);
        const auto ub = static_cast<std::uint32_t>(b);
        return static_cast<std::int32_t>(sign > 0 ? ua + ub : ua - ub);
    }
};

inline constexpr Index2 Index2::NONE{std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::min()};
inline constexpr Index2 Index2::ZERO{0, 0};

/// The sign of a number: -1, 0 or 1.
constexpr std::int32_t Sign(std::int32_t value) {
    return (value > 0) - (value < 0);
}

}  // namespace corvel

template <>
struct std::hash<corvel::Index2> {
    std::size_t operator()(corvel::Index2 cell) const { return static_cast<std::uint32_t>(cell.Hash()); }
};

/*
 * Describes, hashes and prints a board cell.
 */
#include "data/battle/Index2.h"

#include <fmt/format.h>

namespace corvel {

void Index2::Describe(engine::Fields& fields) {
    fields("x", x);
    fields("y", y);
}

std::int32_t Index2::Hash() const {
    // Unsigned arithmetic makes overflow wrap: (3, -1) gives 93 - 53 = 40.
    const std::uint32_t hash = static_cast<std::uint32_t>(x) * 31u + static_cast<std::uint32_t>(y) * 53u;
    return static_cast<std::int32_t>(hash);
}

std::string Index2::ToString() const {
    return fmt::format("[Index2:{},{}]", x, y);
}

}  // namespace corvel

#pragma once

#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Enum.h"

namespace corvel {

/// Parsing and listing of an enumeration declared with CORVEL_ENUM, for settings, scene data and records.
template <class T>
struct Enum {
    static_assert(std::is_enum_v<T>, "T must be an enum");

    /// The value that the text names (a member name in any case, or a decimal number, which gives that
    /// value even when no member declares it), or the fallback for anything else: no text, an unknown
    /// name, or a number that the enumeration's type cannot hold.
    static T TryParse(std::string_view text, T fallback) {
        using Underlying = std::underlying_type_t<T>;
        const auto value = engine::EnumTableOf<T>().ValueOf(text);
        if (!value || *value < std::int64_t(std::numeric_limits<Underlying>::min()) ||
            (*value > 0 && std::uint64_t(*value) > std::uint64_t(std::numeric_limits<Underlying>::max())))
            return fallback;
        return static_cast<T>(static_cast<Underlying>(*value));
    }

    /// Every declared value in ascending order of its number.
    static std::vector<T> GetValues() { return engine::EnumValues<T>(); }
};

}  // namespace corvel

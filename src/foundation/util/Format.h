#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/Enum.h"

namespace corvel {

/// One value for a composite format.
using FormatArgument = std::variant<std::int64_t, std::uint64_t, float, double, bool, std::string>;

/// Fills a format that comes from scene data or text resources, such as "{0} of {1}", "{1,4}", "{0:0%}",
/// "{0:0.000}" or "{0:F2}". Braces are doubled to stand for themselves. Arguments are put in as they are,
/// never read as formats themselves, so a server's text is safe as an argument and never the format.
///
/// An item is {index[,width][:format]}: a positive width pads on the left, a negative one on the right,
/// and nothing is ever cut. Number formats: F, N (with thousands), P (times 100, " %"), D (integers, zero
/// padded) and R, each with an optional count of decimals; or a pattern of 0 (a digit always shown),
/// # (a digit when there is one), "." and "," (thousands), and % (times 100), with other characters kept.
/// Rounding goes to the nearest, halves away from zero, on the shortest decimal form of the number, so
/// 0.125 with "0.00" gives 0.13. Without a format, floats are written in their shortest form ("0.8").
///
/// Throws std::invalid_argument for a malformed format or an index without an argument.
std::string FormatComposite(std::string_view format, std::span<const FormatArgument> arguments);

template <class T>
FormatArgument ToFormatArgument(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value;
    } else if constexpr (engine::DescribedEnum<T>) {
        return engine::EnumName(value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return std::int64_t(value);
    } else if constexpr (std::is_integral_v<T>) {
        return std::uint64_t(value);
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        return value;
    } else {
        return std::string(std::string_view(value));
    }
}

template <class... Args>
std::string FormatComposite(std::string_view format, const Args&... arguments) {
    const FormatArgument list[] = {ToFormatArgument(arguments)..., FormatArgument(false)};
    return FormatComposite(format, std::span<const FormatArgument>(list, sizeof...(Args)));
}

}  // namespace corvel

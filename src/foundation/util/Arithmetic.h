#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <type_traits>
#include <utility>

// Arithmetic on numbers that come from outside (servers, archives, other players). Plain signed overflow
// is undefined; these either wrap like two's-complement hardware or stop at the type's limits.
namespace corvel {

template <std::integral T>
constexpr T WrappingAdd(T a, T b) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(U(a) + U(b)));
}

template <std::integral T>
constexpr T WrappingSub(T a, T b) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(U(a) - U(b)));
}

template <std::integral T>
constexpr T WrappingMul(T a, T b) {
    using U = std::make_unsigned_t<T>;
    // Promote small types past int so that the product of two unsigned shorts cannot overflow an int.
    using Wide = std::conditional_t<(sizeof(U) < sizeof(unsigned)), unsigned, U>;
    return static_cast<T>(static_cast<U>(Wide(U(a)) * Wide(U(b))));
}

/// The low bits of the value as T (a 64-bit hash folded to 32 bits, say).
template <std::integral To, std::integral From>
constexpr To WrappingCast(From value) {
    return static_cast<To>(static_cast<std::make_unsigned_t<To>>(value));
}

template <std::integral T>
constexpr T SaturatingAdd(T a, T b) {
    T result{};
    if (!__builtin_add_overflow(a, b, &result)) return result;
    if constexpr (std::is_signed_v<T>) {
        if (b < 0) return std::numeric_limits<T>::min();
    }
    return std::numeric_limits<T>::max();
}

template <std::integral T>
constexpr T SaturatingSub(T a, T b) {
    T result{};
    if (!__builtin_sub_overflow(a, b, &result)) return result;
    if constexpr (std::is_signed_v<T>) {
        return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    } else {
        return 0;
    }
}

template <std::integral T>
constexpr T SaturatingMul(T a, T b) {
    T result{};
    if (!__builtin_mul_overflow(a, b, &result)) return result;
    if constexpr (std::is_signed_v<T>) {
        if ((a < 0) != (b < 0)) return std::numeric_limits<T>::min();
    }
    return std::numeric_limits<T>::max();
}

/// The value as To, stopping at To's limits; NaN becomes 0. Fractions are cut toward zero.
template <std::integral To, class From>
    requires std::is_arithmetic_v<From>
constexpr To SaturatingCast(From value) {
    if constexpr (std::is_floating_point_v<From>) {
        if (std::isnan(value)) return 0;
        // The limits of To as floating values; the upper one is a power of two, exact in any float type.
        constexpr long double low = static_cast<long double>(std::numeric_limits<To>::min());
        constexpr long double high = static_cast<long double>(std::numeric_limits<To>::max()) + 1.0L;
        if (static_cast<long double>(value) <= low) return std::numeric_limits<To>::min();
        if (static_cast<long double>(value) >= high) return std::numeric_limits<To>::max();
        return static_cast<To>(value);
    } else {
        if (std::cmp_less(value, std::numeric_limits<To>::min())) return std::numeric_limits<To>::min();
        if (std::cmp_greater(value, std::numeric_limits<To>::max())) return std::numeric_limits<To>::max();
        return static_cast<To>(value);
    }
}

}  // namespace corvel

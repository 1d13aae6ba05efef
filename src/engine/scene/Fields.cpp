/*
 * Reads and writes integers of 1, 2, 4 or 8 bytes through an untyped address, with size and
 * signedness choosing the cast. Get and Set carry values as int64_t, which cannot hold the upper
 * half of uint64_t, so GetUnsigned and SetUnsigned access an unsigned 8-byte field directly and
 * pass the others through Get and Set. Values out of range are clamped, not wrapped.
 */
#include "engine/scene/Fields.h"

#include <cstring>
#include <limits>

namespace corvel::engine {
namespace {

// Clamps to T's range: 300 becomes 127 for int8_t and 255 for uint8_t, while -200 becomes -128 and
// 0.
template <class T>
T Saturate(std::int64_t value) {
    if constexpr (std::is_signed_v<T>) {
        if (value < std::int64_t(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
        if (value > std::int64_t(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
        return T(value);
    } else {
        // Negatives go first, as the unsigned cast below would turn -1 into the largest value and
        // not 0.
        if (value < 0) return 0;
        if (std::uint64_t(value) > std::uint64_t(std::numeric_limits<T>::max()))
            return std::numeric_limits<T>::max();
        return T(value);
    }
}

template <class T>
T SaturateUnsigned(std::uint64_t value) {
    if (value > std::uint64_t(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return T(value);
}

}  // namespace

std::int64_t IntegerField::Get() const {
    switch (size) {
        case 1:
            // Both types promote to int here, so the conditional keeps the sign.
            return isSigned ? *static_cast<std::int8_t*>(address) : *static_cast<std::uint8_t*>(address);
        case 2:
            return isSigned ? *static_cast<std::int16_t*>(address) : *static_cast<std::uint16_t*>(address);
        case 4:
            // Not a conditional expression: its common type, uint32_t, would turn -1 into 4294967295.
            if (isSigned) return *static_cast<std::int32_t*>(address);
            return *static_cast<std::uint32_t*>(address);
        default: {
            if (isSigned) return *static_cast<std::int64_t*>(address);
            const auto value = *static_cast<std::uint64_t*>(address);
            // A larger value reads as the int64_t maximum; GetUnsigned returns it exactly.
            return value > std::uint64_t(std::numeric_limits<std::int64_t>::max())
                       ? std::numeric_limits<std::int64_t>::max()
                       : std::int64_t(value);
        }
    }
}

std::uint64_t IntegerField::GetUnsigned() const {
    if (!isSigned && size == 8) return *static_cast<std::uint64_t*>(address);
    const auto value = Get();
    // A signed field holding -7 reads as 0.
    return value < 0 ? 0 : std::uint64_t(value);
}

void IntegerField::Set(std::int64_t value) const {
    switch (size) {
        case 1:
            if (isSigned)
                *static_cast<std::int8_t*>(address) = Saturate<std::int8_t>(value);
            else
                *static_cast<std::uint8_t*>(address) = Saturate<std::uint8_t>(value);
            break;
        case 2:
            if (isSigned)
                *static_cast<std::int16_t*>(address) = Saturate<std::int16_t>(value);
            else
                *static_cast<std::uint16_t*>(address) = Saturate<std::uint16_t>(value);
            break;
        case 4:
            if (isSigned)
                *static_cast<std::int32_t*>(address) = Saturate<std::int32_t>(value);
            else
                *static_cast<std::uint32_t*>(address) = Saturate<std::uint32_t>(value);
            break;
        default:
            if (isSigned)
                *static_cast<std::int64_t*>(address) = value;
            else
                *static_cast<std::uint64_t*>(address) = Saturate<std::uint64_t>(value);
            break;
    }
}

void IntegerField::SetUnsigned(std::uint64_t value) const {
    if (isSigned || size != 8) {
        // Capped before the cast, since 18446744073709551615 would otherwise become -1 and Set
        // would store 0 in a uint8_t; capped, it stores 255.
        Set(value > std::uint64_t(std::numeric_limits<std::int64_t>::max())
                ? std::numeric_limits<std::int64_t>::max()
                : std::int64_t(value));
        return;
    }
    *static_cast<std::uint64_t*>(address) = SaturateUnsigned<std::uint64_t>(value);
}

}  // namespace corvel::engine

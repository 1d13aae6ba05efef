// The type ids of the binary object format, one byte on the wire.
#pragma once

#include <cstdint>

#include "engine/core/Enum.h"

namespace corvel {

// The order is the wire's: each member's value is the byte that introduces a value of that kind.
CORVEL_ENUM(VarnDataType, std::int32_t, Null, Bool, Byte, Short, Int, Long, Float, Double, UtfString,
            BoolArray, ByteArray, ShortArray, IntArray, LongArray, FloatArray, DoubleArray, UtfStringArray,
            VarnArray, VarnObject)

}  // namespace corvel

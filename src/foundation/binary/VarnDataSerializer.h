// Turns objects of the binary format into bytes and back, byte for byte as the game server does.
#pragma once

#include "foundation/binary/ByteArray.h"

namespace corvel {

class VarnArray;
class VarnObject;

/// The encoder and decoder of the binary format. A value is its type id as one byte and a payload;
/// counts are signed 16-bit, so a container or typed array holds at most 32,767 elements, and only
/// byte arrays carry a 32-bit length. A message is one object. Every count and length from the wire is
/// checked against the bytes that remain before anything is allocated for it, and nesting stops at
/// MAX_DEPTH, so that what a hostile message costs grows only with its own size.
class VarnDataSerializer final {
public:
    /// The deepest nesting of containers, the top-level object included, that is encoded or decoded.
    static constexpr int MAX_DEPTH = 128;
    static constexpr int MAX_COUNT = 32767;

    /// The whole object, type byte included.
    static ByteArray Object2Binary(const VarnObject& object);
    /// The whole array, type byte included.
    static ByteArray Array2Binary(const VarnArray& array);

    /// Decodes the message that starts at the first byte; bytes after its end are ignored. Malformed
    /// data throws VarnCodecError, an unknown type id std::runtime_error, and a message that ends early
    /// ByteArrayRangeError.
    static VarnObject Binary2Object(ByteArray& bytes);
};

}  // namespace corvel

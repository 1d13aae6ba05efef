// The errors of the binary object format.
#pragma once

#include <stdexcept>

namespace corvel {

/// Malformed binary data: a message that breaks the layout, nests too deep, or a value whose type
/// id the encoder does not know.
class VarnCodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A value read or written as a kind that it does not hold: an Int read as a Long, or a value whose
/// data does not match its type id when it is encoded.
class VarnCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A read that needs more bytes than remain after the read position.
class ByteArrayRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

}  // namespace corvel

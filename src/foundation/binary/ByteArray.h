// The byte buffer beneath the binary object format.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/binary/VarnDataType.h"

namespace corvel {

using Bytes = std::vector<std::uint8_t>;

/// A growing array of bytes with a read position. Numbers go in and out big-endian on every device,
/// texts as an unsigned 16-bit byte count followed by UTF-8. Writes only ever append and never move
/// the read position, which serves reads alone.
class ByteArray {
public:
    /// The writer refuses texts of this many UTF-8 bytes or more; the reader takes up to 65,535.
    static constexpr std::size_t MAX_WRITTEN_TEXT_BYTES = 32767;

    ByteArray() = default;
    /// Reads over the given bytes, which the buffer takes over without copying.
    explicit ByteArray(corvel::Bytes bytes) : buffer(std::move(bytes)), length(buffer.size()) {}

    /// The bytes written or given, exactly as many as the buffer holds; valid until the next write.
    std::span<const std::uint8_t> Bytes() const { return {buffer.data(), length}; }
    /// Hands the bytes over, leaving the buffer empty.
    corvel::Bytes TakeBytes();
    int Length() const { return static_cast<int>(length); }
    int Position() const { return position; }
    /// Any value is accepted; a read from outside the buffer fails.
    void SetPosition(int value) { position = value; }
    /// The number of bytes after the read position, 0 when the position is past the end.
    std::size_t Remaining() const;

    void WriteByte(std::uint8_t value) { *Append(1) = value; }
    void WriteByte(VarnDataType type) { WriteByte(static_cast<std::uint8_t>(type)); }
    void WriteBytes(std::span<const std::uint8_t> bytes);
    void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
    void WriteShort(std::int16_t value) { WriteBigEndian(static_cast<std::uint16_t>(value)); }
    void WriteUShort(std::uint16_t value) { WriteBigEndian(value); }
    void WriteInt(std::int32_t value) { WriteBigEndian(static_cast<std::uint32_t>(value)); }
    void WriteLong(std::int64_t value) { WriteBigEndian(static_cast<std::uint64_t>(value)); }
    void WriteFloat(float value);
    void WriteDouble(double value);
    /// Appends the byte count and the text's UTF-8 form; damaged UTF-8 is written as U+FFFD.
    /// A form of 32,768 bytes or more throws std::length_error and appends nothing.
    void WriteUTF(std::string_view text);

    std::uint8_t ReadByte() {
        Require(1);
        return buffer[static_cast<std::size_t>(position++)];
    }
    /// The next `count` bytes; a negative count throws std::overflow_error.
    corvel::Bytes ReadBytes(int count);
    /// The next `count` bytes without copying them; valid until the buffer is next written.
    std::span<const std::uint8_t> ReadSpan(std::size_t count) {
        Require(count);
        const std::span<const std::uint8_t> bytes(buffer.data() + position, count);
        position += static_cast<int>(count);
        return bytes;
    }
    /// True only for the byte 1.
    bool ReadBool() { return ReadByte() == 1; }
    std::int16_t ReadShort() { return static_cast<std::int16_t>(ReadBigEndian<std::uint16_t>()); }
    std::uint16_t ReadUShort() { return ReadBigEndian<std::uint16_t>(); }
    std::int32_t ReadInt() { return static_cast<std::int32_t>(ReadBigEndian<std::uint32_t>()); }
    std::int64_t ReadLong() { return static_cast<std::int64_t>(ReadBigEndian<std::uint64_t>()); }
    float ReadFloat();
    double ReadDouble();
    /// Reads a byte count and that many bytes of UTF-8; each damaged sequence reads as U+FFFD.
    std::string ReadUTF();

    /// Throws ByteArrayRangeError unless `count` bytes remain after the read position.
    void Require(std::size_t count) const {
        if (position < 0 || static_cast<std::size_t>(position) > length ||
            count > length - static_cast<std::size_t>(position)) {
            ThrowOverrun(count);
        }
    }

private:
    /// Room for `count` more bytes at the end. The storage doubles when it is full, so that appending
    /// takes constant time on average however long the buffer grows.
    std::uint8_t* Append(std::size_t count) {
        if (buffer.size() - length < count) Grow(count);
        std::uint8_t* at = buffer.data() + length;
        length += count;
        return at;
    }
    void Grow(std::size_t count);
    [[noreturn]] void ThrowOverrun(std::size_t count) const;

    template <class Unsigned>
    void WriteBigEndian(Unsigned value) {
        std::uint8_t* at = Append(sizeof(Unsigned));
        for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
            at[i] = static_cast<std::uint8_t>(value >> (8 * (sizeof(Unsigned) - 1 - i)));
        }
    }

    template <class Unsigned>
    Unsigned ReadBigEndian() {
        const auto bytes = ReadSpan(sizeof(Unsigned));
        Unsigned value = 0;
        for (const std::uint8_t byte : bytes) value = static_cast<Unsigned>((value << 8) | byte);
        return value;
    }

    // The storage; only its first `length` bytes are content.
    corvel::Bytes buffer;
    std::size_t length = 0;
    int position = 0;
};

}  // namespace corvel

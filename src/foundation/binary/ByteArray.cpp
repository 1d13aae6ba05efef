#include "foundation/binary/ByteArray.h"

#include <bit>
#include <stdexcept>

#include <fmt/format.h>

#include "foundation/binary/Utf8.h"
#include "foundation/binary/VarnCodecError.h"

namespace corvel {

std::size_t ByteArray::Remaining() const {
    if (position < 0 || static_cast<std::size_t>(position) >= buffer.size()) return 0;
    return buffer.size() - static_cast<std::size_t>(position);
}

void ByteArray::Require(std::size_t count) const {
    if (position < 0 || static_cast<std::size_t>(position) > buffer.size() || count > Remaining()) {
        throw ByteArrayRangeError(
            fmt::format("ByteArray: reading {} byte(s) at position {} overruns its {} byte(s)", count,
                        position, buffer.size()));
    }
}

void ByteArray::WriteFloat(float value) {
    WriteBigEndian(std::bit_cast<std::uint32_t>(value));
}

void ByteArray::WriteDouble(double value) {
    WriteBigEndian(std::bit_cast<std::uint64_t>(value));
}

void ByteArray::WriteUTF(std::string_view text) {
    std::string repaired;
    if (!IsValidUtf8(text)) {
        repaired = ToValidUtf8(text);
        text = repaired;
    }
    if (text.size() > MAX_WRITTEN_TEXT_BYTES) {
        throw std::length_error(
            fmt::format("String length cannot be greater than {} bytes!", MAX_WRITTEN_TEXT_BYTES));
    }
    WriteUShort(static_cast<std::uint16_t>(text.size()));
    buffer.insert(buffer.end(), text.begin(), text.end());
}

std::uint8_t ByteArray::ReadByte() {
    Require(1);
    return buffer[static_cast<std::size_t>(position++)];
}

corvel::Bytes ByteArray::ReadBytes(int count) {
    if (count < 0) throw std::overflow_error(fmt::format("ByteArray: cannot read {} bytes", count));
    const auto bytes = ReadSpan(static_cast<std::size_t>(count));
    return corvel::Bytes(bytes.begin(), bytes.end());
}

std::span<const std::uint8_t> ByteArray::ReadSpan(std::size_t count) {
    Require(count);
    const std::span<const std::uint8_t> bytes(buffer.data() + position, count);
    position += static_cast<int>(count);
    return bytes;
}

float ByteArray::ReadFloat() {
    return std::bit_cast<float>(ReadBigEndian<std::uint32_t>());
}

double ByteArray::ReadDouble() {
    return std::bit_cast<double>(ReadBigEndian<std::uint64_t>());
}

std::string ByteArray::ReadUTF() {
    const std::uint16_t count = ReadUShort();
    const auto bytes = ReadSpan(count);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return IsValidUtf8(text) ? std::string(text) : ToValidUtf8(text);
}

}  // namespace corvel

/*
 * Fills and drains a growing big-endian byte buffer. Writes claim room through Append, which calls
 * Grow when the spare storage runs out; reads go through ReadSpan, which checks the range before
 * it advances the position. The vector's size is the storage and length marks the content within
 * it, so code here must measure content by length.
 */
#include "foundation/binary/ByteArray.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

#include "foundation/binary/VarnCodecError.h"
#include "foundation/util/Utf8.h"

namespace corvel {

corvel::Bytes ByteArray::TakeBytes() {
    // Grow leaves storage beyond the content, so the tail is cut off before length is cleared; the
    // move then leaves the vector empty to match.
    buffer.resize(length);
    length = 0;
    position = 0;
    return std::move(buffer);
}

std::size_t ByteArray::Remaining() const {
    if (position < 0 || static_cast<std::size_t>(position) >= length) return 0;
    return length - static_cast<std::size_t>(position);
}

void ByteArray::ThrowOverrun(std::size_t count) const {
    throw ByteArrayRangeError(fmt::format(
        "ByteArray: reading {} byte(s) at position {} overruns its {} byte(s)", count, position, length));
}

void ByteArray::Grow(std::size_t count) {
    // From an empty buffer one byte gives 64; a full 64 that needs 100 more gives 164, since
    // doubling to 128 would fall short.
    buffer.resize(std::max({2 * buffer.size(), length + count, std::size_t{64}}));
}

void ByteArray::WriteBytes(std::span<const std::uint8_t> bytes) {
    if (!bytes.empty()) std::memcpy(Append(bytes.size()), bytes.data(), bytes.size());
}

void ByteArray::WriteFloat(float value) {
    WriteBigEndian(std::bit_cast<std::uint32_t>(value));
}

void ByteArray::WriteDouble(double value) {
    WriteBigEndian(std::bit_cast<std::uint64_t>(value));
}

void ByteArray::WriteUTF(std::string_view text) {
    if (text.size() <= MAX_WRITTEN_TEXT_BYTES) {
        // Copies and looks for bytes above ASCII in one pass; only text that has them is validated.
        std::uint8_t* at = Append(2 + text.size());
        // The count goes high byte first: 300 bytes are written as 1 and 44.
        at[0] = static_cast<std::uint8_t>(text.size() >> 8);
        at[1] = static_cast<std::uint8_t>(text.size());
        std::uint8_t high = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto byte = static_cast<std::uint8_t>(text[i]);
            at[2 + i] = byte;
            high |= byte;
        }
        if ((high & 0x80) == 0 || IsValidUtf8(text)) return;
        // Takes back the damaged copy with its count, so that the repaired text lands in its place
        // and a throw below leaves the content as it was.
        length -= 2 + text.size();
    }
    // A valid text gets here only by being too long, and the empty string marks that case.
    const std::string repaired = IsValidUtf8(text) ? std::string() : SanitizeUtf8(text);
    if (repaired.empty() || repaired.size() > MAX_WRITTEN_TEXT_BYTES) {
        throw std::length_error(
            fmt::format("String length cannot be greater than {} bytes!", MAX_WRITTEN_TEXT_BYTES));
    }
    WriteUTF(repaired);
}

corvel::Bytes ByteArray::ReadBytes(int count) {
    if (count < 0) throw std::overflow_error(fmt::format("ByteArray: cannot read {} bytes", count));
    const auto bytes = ReadSpan(static_cast<std::size_t>(count));
    return corvel::Bytes(bytes.begin(), bytes.end());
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
    return IsValidUtf8(text) ? std::string(text) : SanitizeUtf8(text);
}

}  // namespace corvel

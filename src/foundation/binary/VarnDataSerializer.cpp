/*
 * Converts trees of binary objects and arrays to bytes and back. The Encoder writes a type byte
 * before each value and recurses into containers; the Decoder reads that byte, picks the matching
 * payload reader and fills the value in place. Both work on a ByteArray they only refer to, and
 * pass the nesting depth along as an argument, starting at 1. The two sides must agree on every
 * type id, count width and element order, so a change to one needs the same change in the other.
 */
#include "foundation/binary/VarnDataSerializer.h"

#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "foundation/binary/VarnArray.h"
#include "foundation/binary/VarnCodecError.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/util/Utf8.h"

namespace corvel {
namespace {

// The encoder refuses ids above this one, so a type numbered after VarnObject could not be written
// until this bound moves.
constexpr int HIGHEST_TYPE_ID = static_cast<int>(VarnDataType::VarnObject);

// Shared by both directions, so that a tree too deep to read is also refused when written.
[[noreturn]] void ThrowTooDeep() {
    throw VarnCodecError(fmt::format("Can't process VarnObject. Nesting is deeper than {} levels",
                                     VarnDataSerializer::MAX_DEPTH));
}

/// True for a text of bytes below 0x80 only, tested here rather than by a call: most keys and texts are a
/// few ASCII letters.
bool IsAscii(std::string_view text) {
    // Joins all bytes with OR, so that one test of the top bit covers the whole text: 0x61 and
    // 0x62 give 0x63 and pass, while 0xC3 and 0xA9 give 0xEB and fail. An empty text leaves 0 and
    // passes.
    unsigned char high = 0;
    for (const char c : text) high |= static_cast<unsigned char>(c);
    return high < 0x80;
}

// Writes the 16-bit count that precedes a container's or typed array's elements. The limit is
// tested before the cast because the count is signed on the wire: 32,768 would come back as
// -32,768, which the decoder refuses.
void WriteCount(ByteArray& bytes, std::size_t count, const char* what) {
    if (count > static_cast<std::size_t>(VarnDataSerializer::MAX_COUNT)) {
        throw std::overflow_error(
            fmt::format("A {} of {} elements is longer than the {} that its count can hold", what, count,
                        VarnDataSerializer::MAX_COUNT));
    }
    bytes.WriteShort(static_cast<std::int16_t>(count));
}

// Appends one tree to the given bytes, depth first. A throw midway leaves what was already
// appended, so the caller has to discard the buffer.
class Encoder {
public:
    explicit Encoder(ByteArray& bytes) : bytes(bytes) {}

    // Writes the type byte, the entry count, then each key followed by its value. An object whose
    // one entry has the key "a" and a Bool takes 8 bytes: 1 for the type, 2 for the count, 3 for
    // the key with its length, and 2 for the value.
    void Object(const VarnObject& object, int depth) {
        if (depth > VarnDataSerializer::MAX_DEPTH) ThrowTooDeep();
        bytes.WriteByte(VarnDataType::VarnObject);
        WriteCount(bytes, object.Entries().size(), "VarnObject");
        for (const auto& entry : object.Entries()) {
            bytes.WriteUTF(entry.key);
            // Passes the depth unchanged; it grows only where a payload is itself a container, so
            // a wide object costs no depth.
            Value(entry.value, depth);
        }
    }

    // Has the layout of an object without the keys: type byte, count, then the elements, each with
    // its own type byte.
    void Array(const VarnArray& array, int depth) {
        if (depth > VarnDataSerializer::MAX_DEPTH) ThrowTooDeep();
        bytes.WriteByte(VarnDataType::VarnArray);
        WriteCount(bytes, static_cast<std::size_t>(array.Size()), "VarnArray");
        for (const auto& element : array) Value(element, depth);
    }

    // Checks the type id, then that the data fits it, and only then hands the data to the Payload
    // overload for its type. The order matters because the later steps rely on the earlier ones.
    void Value(const VarnDataWrapper& value, int depth) {
        const int id = static_cast<int>(value.Type());
        if (id < 0 || id > HIGHEST_TYPE_ID) {
            throw VarnCodecError(fmt::format("Unrecognized type in VarnObject serialization: {}", id));
        }
        // Null is complete with its type byte. It is handled before the test for missing data,
        // which would otherwise refuse it.
        if (value.Type() == VarnDataType::Null) {
            bytes.WriteByte(VarnDataType::Null);
            return;
        }
        // The switch dereferences get_if without a test, and the container payloads dereference
        // their shared pointers, so a mismatch or missing data has to be stopped here.
        if (!value.DataMatchesType() || value.IsNull()) ThrowUnencodable(value);
        const VarnValue& data = value.Data();
        switch (value.Type()) {
            case VarnDataType::Null:
                break;
            case VarnDataType::Bool:
                return Payload(*std::get_if<bool>(&data), depth);
            case VarnDataType::Byte:
                return Payload(*std::get_if<std::uint8_t>(&data), depth);
            case VarnDataType::Short:
                return Payload(*std::get_if<std::int16_t>(&data), depth);
            case VarnDataType::Int:
                return Payload(*std::get_if<std::int32_t>(&data), depth);
            case VarnDataType::Long:
                return Payload(*std::get_if<std::int64_t>(&data), depth);
            case VarnDataType::Float:
                return Payload(*std::get_if<float>(&data), depth);
            case VarnDataType::Double:
                return Payload(*std::get_if<double>(&data), depth);
            case VarnDataType::UtfString:
                return Payload(*std::get_if<std::string>(&data), depth);
            case VarnDataType::BoolArray:
                return Payload(*std::get_if<std::vector<bool>>(&data), depth);
            case VarnDataType::ByteArray:
                return Payload(*std::get_if<Bytes>(&data), depth);
            case VarnDataType::ShortArray:
                return Payload(*std::get_if<std::vector<std::int16_t>>(&data), depth);
            case VarnDataType::IntArray:
                return Payload(*std::get_if<std::vector<std::int32_t>>(&data), depth);
            case VarnDataType::LongArray:
                return Payload(*std::get_if<std::vector<std::int64_t>>(&data), depth);
            case VarnDataType::FloatArray:
                return Payload(*std::get_if<std::vector<float>>(&data), depth);
            case VarnDataType::DoubleArray:
                return Payload(*std::get_if<std::vector<double>>(&data), depth);
            case VarnDataType::UtfStringArray:
                return Payload(*std::get_if<std::vector<std::string>>(&data), depth);
            case VarnDataType::VarnArray:
                return Payload(*std::get_if<std::shared_ptr<VarnArray>>(&data), depth);
            case VarnDataType::VarnObject:
                return Payload(*std::get_if<std::shared_ptr<VarnObject>>(&data), depth);
        }
    }

private:
    // Missing data is reported first, as std::invalid_argument; what remains is a type id that
    // disagrees with the data, reported as VarnCastError.
    [[noreturn]] static void ThrowUnencodable(const VarnDataWrapper& value) {
        if (value.IsNull()) {
            throw std::invalid_argument(
                fmt::format("A {} value without data cannot be encoded", engine::EnumName(value.Type())));
        }
        throw VarnCastError(fmt::format("A {} value cannot be encoded with the type id {}",
                                        engine::EnumName(value.HeldType()), engine::EnumName(value.Type())));
    }

    // The type id and the writer both follow from T, so pairing a value with the writer of another
    // type does not compile.
    template <class T>
    void Scalar(T value, void (ByteArray::*write)(T)) {
        bytes.WriteByte(VarnTypeOf<T>());
        (bytes.*write)(value);
    }

    // Writes one type byte for the whole array, then the count and the bare elements. Three shorts
    // take 1 + 2 + 6 = 9 bytes, against 1 + 2 + 9 = 12 in a VarnArray, where each carries its own
    // type byte.
    template <class T>
    void Elements(const std::vector<T>& values, void (ByteArray::*write)(T)) {
        bytes.WriteByte(VarnTypeOf<std::vector<T>>());
        WriteCount(bytes, values.size(), "typed array");
        for (const T value : values) (bytes.*write)(value);
    }

    void Payload(bool value, int) { Scalar(value, &ByteArray::WriteBool); }
    // WriteByte has two overloads; naming T selects the one that takes a number.
    void Payload(std::uint8_t value, int) { Scalar<std::uint8_t>(value, &ByteArray::WriteByte); }
    void Payload(std::int16_t value, int) { Scalar(value, &ByteArray::WriteShort); }
    void Payload(std::int32_t value, int) { Scalar(value, &ByteArray::WriteInt); }
    void Payload(std::int64_t value, int) { Scalar(value, &ByteArray::WriteLong); }
    void Payload(float value, int) { Scalar(value, &ByteArray::WriteFloat); }
    void Payload(double value, int) { Scalar(value, &ByteArray::WriteDouble); }
    void Payload(const std::string& value, int) {
        bytes.WriteByte(VarnDataType::UtfString);
        bytes.WriteUTF(value);
    }
    // Each flag takes a whole byte on the wire, though the vector may pack them in memory: ten
    // flags give 1 + 2 + 10 = 13 bytes.
    void Payload(const std::vector<bool>& values, int) {
        bytes.WriteByte(VarnDataType::BoolArray);
        WriteCount(bytes, values.size(), "typed array");
        for (const bool value : values) bytes.WriteBool(value);
    }
    // Raw bytes carry a 32-bit length instead of the 16-bit count of the other typed arrays, so
    // 40,000 bytes fit and take 40,005. The size is tested before anything is appended.
    void Payload(const Bytes& values, int) {
        if (values.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw std::overflow_error("A ByteArray value is longer than its 32-bit length can hold");
        }
        bytes.WriteByte(VarnDataType::ByteArray);
        bytes.WriteInt(static_cast<std::int32_t>(values.size()));
        bytes.WriteBytes(values);
    }
    void Payload(const std::vector<std::int16_t>& values, int) { Elements(values, &ByteArray::WriteShort); }
    void Payload(const std::vector<std::int32_t>& values, int) { Elements(values, &ByteArray::WriteInt); }
    void Payload(const std::vector<std::int64_t>& values, int) { Elements(values, &ByteArray::WriteLong); }
    void Payload(const std::vector<float>& values, int) { Elements(values, &ByteArray::WriteFloat); }
    void Payload(const std::vector<double>& values, int) { Elements(values, &ByteArray::WriteDouble); }
    // The count covers texts, not bytes; each text brings its own length, and one that is too long
    // makes WriteUTF throw after earlier texts have been appended.
    void Payload(const std::vector<std::string>& values, int) {
        bytes.WriteByte(VarnDataType::UtfStringArray);
        WriteCount(bytes, values.size(), "typed array");
        for (const auto& value : values) bytes.WriteUTF(value);
    }
    // Writes no type byte here, because Array and Object write their own. The added level is what
    // makes the depth limit stop a container that holds itself.
    void Payload(const std::shared_ptr<VarnArray>& array, int depth) { Array(*array, depth + 1); }
    void Payload(const std::shared_ptr<VarnObject>& object, int depth) { Object(*object, depth + 1); }

    ByteArray& bytes;
};

// Reads one tree from the current read position. Value consumes the type byte before it calls
// Object or Array, so those two start at the count, unlike their Encoder counterparts, which write
// the type byte themselves.
class Decoder {
public:
    explicit Decoder(ByteArray& bytes) : bytes(bytes) {}

    // Fills the given object entry by entry. The reference that ValueFor returns is used while
    // nested values are read, which holds because nested reads add entries only to containers of
    // their own.
    void Object(VarnObject& object, int depth) {
        if (depth > VarnDataSerializer::MAX_DEPTH) ThrowTooDeep();
        const std::int16_t count = bytes.ReadShort();
        if (count < 0)
            throw VarnCodecError(fmt::format("Can't decode VarnObject. Size is negative: {}", count));
        // Each entry takes at least a key length and a type byte.
        bytes.Require(static_cast<std::size_t>(count) * 3);
        // Memory is reserved only once the bytes are known to be there: a short message that
        // claims 32,767 entries fails above for want of 98,301 bytes.
        object.Reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            // The key is looked up where it lies in the buffer, and copied only into a new entry. The value
            // is read in place; a repeated key is read over the earlier value, keeping its position.
            const std::string_view key = TextView();
            // The ASCII test comes first because it is cheap and settles most keys; full
            // validation runs only when it fails. Only a damaged key is copied for repair before
            // the lookup, and if the repaired form equals an earlier key, the value is read over
            // that entry.
            if (IsAscii(key) || IsValidUtf8(key))
                Value(object.ValueFor(key), depth);
            else
                Value(object.ValueFor(SanitizeUtf8(key)), depth);
        }
    }

    void Array(VarnArray& array, int depth) {
        if (depth > VarnDataSerializer::MAX_DEPTH) ThrowTooDeep();
        const std::int16_t count = bytes.ReadShort();
        if (count < 0)
            throw VarnCodecError(fmt::format("Can't decode VarnArray. Size is negative: {}", count));
        // The smallest element is a Null, a single type byte, so a count of 5 needs at least 5
        // bytes. Longer elements are checked again as they are read.
        bytes.Require(static_cast<std::size_t>(count));
        array.Reserve(static_cast<std::size_t>(count));
        // Read in place, as the object's values are.
        for (int i = 0; i < count; ++i) Value(array.Append(), depth);
    }

    // Reads a type byte and its payload into an existing value, replacing whatever it held. Each
    // case must read exactly the bytes that the Encoder writes for that type, or every later value
    // is read from the wrong place.
    void Value(VarnDataWrapper& value, int depth) {
        const std::uint8_t id = bytes.ReadByte();
        const auto type = static_cast<VarnDataType>(id);
        VarnValue& data = value.Data();
        switch (type) {
            case VarnDataType::Null:
                // Clears the earlier data when a repeated key now carries a Null.
                data.emplace<std::monostate>();
                break;
            case VarnDataType::Bool:
                data.emplace<bool>(bytes.ReadBool());
                break;
            case VarnDataType::Byte:
                data.emplace<std::uint8_t>(bytes.ReadByte());
                break;
            case VarnDataType::Short:
                data.emplace<std::int16_t>(bytes.ReadShort());
                break;
            case VarnDataType::Int:
                data.emplace<std::int32_t>(bytes.ReadInt());
                break;
            case VarnDataType::Long:
                data.emplace<std::int64_t>(bytes.ReadLong());
                break;
            case VarnDataType::Float:
                data.emplace<float>(bytes.ReadFloat());
                break;
            case VarnDataType::Double:
                data.emplace<double>(bytes.ReadDouble());
                break;
            case VarnDataType::UtfString:
                Text(data);
                break;
            case VarnDataType::BoolArray:
                Elements<bool>(data, 1, &ByteArray::ReadBool);
                break;
            case VarnDataType::ByteArray:
                ByteArrayPayload(data);
                break;
            case VarnDataType::ShortArray:
                Elements<std::int16_t>(data, 2, &ByteArray::ReadShort);
                break;
            case VarnDataType::IntArray:
                Elements<std::int32_t>(data, 4, &ByteArray::ReadInt);
                break;
            case VarnDataType::LongArray:
                Elements<std::int64_t>(data, 8, &ByteArray::ReadLong);
                break;
            case VarnDataType::FloatArray:
                Elements<float>(data, 4, &ByteArray::ReadFloat);
                break;
            case VarnDataType::DoubleArray:
                Elements<double>(data, 8, &ByteArray::ReadDouble);
                break;
            case VarnDataType::UtfStringArray:
                // The width is 2 because even an empty text has its 16-bit length; the characters
                // are checked by ReadUTF, one text at a time.
                Elements<std::string>(data, 2, &ByteArray::ReadUTF);
                break;
            case VarnDataType::VarnArray: {
                // The new array is shared from the start, so that reading it fills the stored value.
                auto& array = data.emplace<std::shared_ptr<VarnArray>>(std::make_shared<VarnArray>());
                Array(*array, depth + 1);
                break;
            }
            case VarnDataType::VarnObject: {
                // A new object is made even when a repeated key already holds one, so the later
                // object replaces the earlier and the two are not merged.
                auto& object = data.emplace<std::shared_ptr<VarnObject>>(std::make_shared<VarnObject>());
                Object(*object, depth + 1);
                break;
            }
            // An id without a case has an unknown payload length, so reading cannot skip it and go
            // on. This is a plain std::runtime_error, which a handler for VarnCodecError alone
            // does not catch.
            default:
                throw std::runtime_error(fmt::format("Unknow VarnObjectDataType ID: {}", id));
        }
        // The type is set last, so a payload that fails to read never gives the value its new
        // type.
        value.SetType(type);
    }

private:
    /// A typed array's count; `width` is the fewest bytes that an element takes.
    std::size_t GetTypedArraySize(std::size_t width) {
        const std::int16_t count = bytes.ReadShort();
        if (count < 0) throw VarnCodecError(fmt::format("Array negative size: {}", count));
        // Tests the whole array at once, before its storage is reserved: 1,000 longs need 8,000
        // bytes. The product stays small, as the count is at most 32,767.
        bytes.Require(static_cast<std::size_t>(count) * width);
        return static_cast<std::size_t>(count);
    }

    // The count is read and checked before emplace drops the old data. The width must not exceed
    // what the reader consumes for its shortest element, or valid arrays would be refused.
    template <class T>
    void Elements(VarnValue& data, std::size_t width, T (ByteArray::*read)()) {
        const std::size_t count = GetTypedArraySize(width);
        auto& values = data.emplace<std::vector<T>>();
        values.reserve(count);
        for (std::size_t i = 0; i < count; ++i) values.push_back((bytes.*read)());
    }

    /// The bytes of a text as they lie in the buffer, not yet checked as UTF-8.
    std::string_view TextView() {
        // The view points into the buffer, so it has to be used or copied before anything is
        // written there. The length is unsigned, so up to 65,535 bytes are accepted, more than
        // WriteUTF produces.
        const std::uint16_t count = bytes.ReadUShort();
        const auto text = bytes.ReadSpan(count);
        return {reinterpret_cast<const char*>(text.data()), text.size()};
    }

    /// A text made once, straight from the buffer, rather than read and then moved into place.
    void Text(VarnValue& data) {
        const std::string_view view = TextView();
        if (IsAscii(view) || IsValidUtf8(view))
            data.emplace<std::string>(view);
        else
            data.emplace<std::string>(SanitizeUtf8(view));
    }

    void ByteArrayPayload(VarnValue& data) {
        const std::int32_t length = bytes.ReadInt();
        // Tested before the cast below, which would turn a negative length into a huge one and
        // report an overrun instead of a bad size.
        if (length < 0) throw VarnCodecError(fmt::format("Array negative size: {}", length));
        // ReadSpan checks the length against what remains, so a false length fails before any copy
        // is allocated.
        const auto payload = bytes.ReadSpan(static_cast<std::size_t>(length));
        data.emplace<Bytes>(payload.begin(), payload.end());
    }

    ByteArray& bytes;
};

}  // namespace

// Encodes into a new buffer with the object at depth 1. If the encoder throws, the partial bytes
// vanish with the local buffer and the caller receives nothing.
ByteArray VarnDataSerializer::Object2Binary(const VarnObject& object) {
    ByteArray bytes;
    Encoder(bytes).Object(object, 1);
    return bytes;
}

// The result opens with the VarnArray type id, so Binary2Object refuses it; an array to be read
// that way has to travel inside an object.
ByteArray VarnDataSerializer::Array2Binary(const VarnArray& array) {
    ByteArray bytes;
    Encoder(bytes).Array(array, 1);
    return bytes;
}

// Decodes one object from the start of the bytes, wherever the read position stood. Afterwards the
// position is just past the object, and bytes that follow it are left unread without an error.
VarnObject VarnDataSerializer::Binary2Object(ByteArray& bytes) {
    // The smallest object is empty and takes 3 bytes: the type byte and a 16-bit count of 0.
    if (bytes.Length() <= 2) {
        throw VarnCodecError(fmt::format(
            "Can't decode an VarnObject. Byte data is insufficient. Size: {} byte(s)", bytes.Length()));
    }
    bytes.SetPosition(0);
    const std::uint8_t type = bytes.ReadByte();
    if (type != static_cast<std::uint8_t>(VarnDataType::VarnObject)) {
        throw VarnCodecError(fmt::format("Invalid VarnObjectDataType. Expected: {}, found: {}",
                                         engine::EnumName(VarnDataType::VarnObject), type));
    }
    // Built locally and returned only when complete, so a failed decode hands out no half-filled
    // object.
    VarnObject object;
    Decoder(bytes).Object(object, 1);
    return object;
}

}  // namespace corvel

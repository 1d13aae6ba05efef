/*
 * Pins the binary message format from both sides: values are encoded and compared with bytes
 * spelled out in hex, and hex is decoded and compared with the expected values or errors. A
 * message is a type id, a big-endian two-byte count and its entries, and an entry is a
 * length-prefixed key, a type id and a payload. Storing a value is lenient and encoding is strict,
 * so the tests of refusals first put an unfit value and then expect ToBinary to throw. The limit
 * of 128 nested containers holds in both directions, which also stops an object that contains
 * itself.
 */
#include <limits>

#include <gtest/gtest.h>

#include "BinaryTestSupport.h"
#include "foundation/binary/VarnArray.h"
#include "foundation/binary/VarnCodecError.h"
#include "foundation/binary/VarnDataSerializer.h"
#include "foundation/binary/VarnObject.h"

namespace corvel {
namespace {

using testing::Hex;
using testing::ToHex;

// Every message below holds one entry under the key "k".
constexpr const char* ONE_ENTRY = "12 00 01 00 01 6B ";

// Keeps the given order. An element written as {} is a default VarnDataWrapper, which encodes as
// Null, so {{Bool, true}, {}} makes two elements and the bytes 11 00 02 01 01 00.
std::shared_ptr<VarnArray> ArrayOf(std::vector<VarnDataWrapper> elements) {
    auto array = std::make_shared<VarnArray>();
    for (auto& element : elements) array->Add(std::move(element));
    return array;
}

// Lets the decoder's exceptions through unchanged; the tests of malformed input tell them apart by
// type and text.
VarnObject Decode(const std::string& hex) {
    return VarnObject::FromByteArray(Hex(hex));
}

// Writes the message from the outside in. Level 1 is an object even when `arrays` is true, because
// a message must start with one. Nested(3, true) gives 12 00 01 00 01 6B, then 11 00 01, then 11
// 00 00.
std::string Nested(int depth, bool arrays) {
    // `depth` containers counting the top-level object, each holding the next under "k" or at index 0.
    std::string hex;
    for (int level = 1; level <= depth; ++level) {
        if (level == 1 || !arrays) {
            // The innermost container has the count 0 and closes the message. The outer ones
            // announce one entry, and the next round of the loop supplies its type id and content.
            hex += level == depth ? "12 00 00" : "12 00 01 00 01 6B ";
        } else {
            hex += level == depth ? "11 00 00" : "11 00 01 ";
        }
    }
    return hex;
}

// Numbers are big-endian, so the Int 300 becomes 00 00 01 2C. A text's length counts bytes rather
// than characters: two accented letters around a t take 5. Counts use two bytes, except in a
// ByteArray, whose length uses four.
TEST(VarnDataSerializer, EncodesEachTypeByteForByte) {
    auto nested = std::make_shared<VarnObject>();
    nested->PutBool("b", true);
    // The values are spelled with exact C++ types, such as std::int16_t{-2}, because the type
    // decides which alternative of VarnValue is filled, and the encoder refuses data that doesn't
    // match the type id.
    const struct {
        VarnDataType type;
        VarnValue value;
        const char* bytes;
    } cases[] = {
        {VarnDataType::Null, {}, "00"},
        {VarnDataType::Bool, true, "01 01"},
        {VarnDataType::Bool, false, "01 00"},
        {VarnDataType::Byte, std::uint8_t{0xFE}, "02 FE"},
        {VarnDataType::Short, std::int16_t{-2}, "03 FF FE"},
        {VarnDataType::Int, std::int32_t{300}, "04 00 00 01 2C"},
        {VarnDataType::Long, std::int64_t{-1}, "05 FF FF FF FF FF FF FF FF"},
        {VarnDataType::Float, 1.0f, "06 3F 80 00 00"},
        {VarnDataType::Double, -2.0, "07 C0 00 00 00 00 00 00 00"},
        {VarnDataType::UtfString, std::string("\xC3\xA9t\xC3\xA9"), "08 00 05 C3 A9 74 C3 A9"},
        {VarnDataType::BoolArray, std::vector<bool>{true, false, true}, "09 00 03 01 00 01"},
        {VarnDataType::ByteArray, Bytes{0x01, 0x02}, "0A 00 00 00 02 01 02"},
        {VarnDataType::ByteArray, Bytes{}, "0A 00 00 00 00"},
        {VarnDataType::ShortArray, std::vector<std::int16_t>{1, -1}, "0B 00 02 00 01 FF FF"},
        {VarnDataType::IntArray, std::vector<std::int32_t>{1, -1}, "0C 00 02 00 00 00 01 FF FF FF FF"},
        {VarnDataType::LongArray, std::vector<std::int64_t>{2}, "0D 00 01 00 00 00 00 00 00 00 02"},
        {VarnDataType::FloatArray, std::vector<float>{-0.5f}, "0E 00 01 BF 00 00 00"},
        {VarnDataType::DoubleArray, std::vector<double>{1.0}, "0F 00 01 3F F0 00 00 00 00 00 00"},
        {VarnDataType::DoubleArray, std::vector<double>{}, "0F 00 00"},
        {VarnDataType::UtfStringArray, std::vector<std::string>{"a", ""}, "10 00 02 00 01 61 00 00"},
        {VarnDataType::VarnArray, ArrayOf({{VarnDataType::Bool, true}, {}}), "11 00 02 01 01 00"},
        {VarnDataType::VarnArray, std::make_shared<VarnArray>(), "11 00 00"},
        {VarnDataType::VarnObject, nested, "12 00 01 00 01 62 01 01"},
    };
    for (const auto& [type, value, bytes] : cases) {
        VarnObject object;
        // Put stores the wrapper as it is, which the Null row needs: PutObj throws on an absent
        // value.
        object.Put("k", VarnDataWrapper(type, value));
        const std::string message = ONE_ENTRY + std::string(bytes);
        EXPECT_EQ(ToHex(object.ToBinary().Bytes()), message) << engine::EnumName(type);

        // The same bytes decode to a value of that kind, which encodes to them again.
        const VarnObject decoded = Decode(message);
        // The type id is compared on its own, and DataMatchesType then checks that the decoded
        // data is of the kind which that id promises.
        EXPECT_EQ(decoded.GetData("k").Type(), type);
        EXPECT_TRUE(decoded.GetData("k").DataMatchesType()) << engine::EnumName(type);
        EXPECT_EQ(ToHex(decoded.ToBinary().Bytes()), message) << engine::EnumName(type);
    }
}

// Entries are written in the order in which their keys were first put, not sorted: n, l, x, b
// stays that way through encoding and decoding.
TEST(VarnDataSerializer, EncodesWholeMessagesInStoredKeyOrder) {
    VarnObject start;
    start.PutUtfString("c", "start");
    start.PutVarnObject("p", std::make_shared<VarnObject>());
    EXPECT_EQ(ToHex(start.ToBinary().Bytes()), "12 00 02 00 01 63 08 00 05 73 74 61 72 74 00 01 70 12 00 00");

    VarnObject mixed;
    mixed.PutInt("n", 7);
    mixed.PutVarnArray("l", ArrayOf({{VarnDataType::Bool, true}, {}}));
    mixed.PutObj("x", std::vector<std::int32_t>{1, -1}, VarnDataType::IntArray);
    mixed.PutByteArray("b", {1, 2});
    // The bars set the entries apart for the reader. Passing the text through Hex and ToHex brings
    // it to the plain spelling that the encoded message is compared in.
    const char* expected =
        "12 00 04 | 00 01 6E 04 00 00 00 07 | 00 01 6C 11 00 02 01 01 00 | 00 01 78 0C 00 02 00 00 00 01 FF "
        "FF FF FF "
        "| 00 01 62 0A 00 00 00 02 01 02";
    EXPECT_EQ(ToHex(mixed.ToBinary().Bytes()), ToHex(Hex(expected)));

    const VarnObject decoded = VarnObject::FromByteArray(Hex(expected));
    EXPECT_EQ(decoded.GetKeys(), (std::vector<std::string>{"n", "l", "x", "b"}));
    EXPECT_EQ(decoded.GetInt("n"), 7);
    EXPECT_EQ(decoded.GetVarnArray("l")->Size(), 2);
    EXPECT_EQ(decoded.GetByteArray("b"), (Bytes{1, 2}));
    EXPECT_EQ(ToHex(VarnObject().ToBinary().Bytes()), "12 00 00");
    EXPECT_EQ(ToHex(VarnDataSerializer::Array2Binary(VarnArray()).Bytes()), "11 00 00");
}

TEST(VarnDataSerializer, DecodesLooseInputTheWayTheServerWritesIt) {
    // Extra bytes after the message are ignored.
    EXPECT_EQ(Decode("12 00 01 00 01 6B 04 00 00 00 09 FF FF").GetInt("k"), 9);
    // A repeated key replaces the earlier value at the earlier position.
    const VarnObject repeated =
        Decode("12 00 03 00 01 61 04 00 00 00 01 00 01 62 00 00 01 61 04 00 00 00 02");
    // The message holds a = 1, b = Null and a = 2, so b keeps the second place and a reads as the
    // later value.
    EXPECT_EQ(repeated.GetKeys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(repeated.GetInt("a"), 2);
    // A damaged key reads with U+FFFD for each bad sequence, and two keys that read the same are one.
    const VarnObject damaged = Decode("12 00 02 00 02 61 FF 04 00 00 00 01 00 02 61 FE 04 00 00 00 02");
    // The keys 61 FF and 61 FE differ as bytes, but both read as an a followed by U+FFFD. The
    // second therefore replaces the first, and one entry with the value 2 remains.
    EXPECT_EQ(damaged.GetKeys(), (std::vector<std::string>{"a\uFFFD"}));
    EXPECT_EQ(damaged.GetInt("a\uFFFD"), 2);
    // Also in an object wide enough to be indexed as it is read.
    ByteArray wide;
    wide.WriteByte(VarnDataType::VarnObject);
    wide.WriteShort(40);
    // The keys k0 to k9 come round four times. The last round writes 30 to 39, so k3 ends as 33,
    // while the positions are those of the first round.
    for (int i = 0; i < 40; ++i) {
        wide.WriteUTF("k" + std::to_string(i % 10));
        wide.WriteByte(VarnDataType::Int);
        wide.WriteInt(i);
    }
    const VarnObject widened = VarnObject::FromByteArray(wide.Bytes());
    ASSERT_EQ(widened.Size(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(widened.Entries()[i].key, "k" + std::to_string(i));
        EXPECT_EQ(widened.GetInt("k" + std::to_string(i)), 30 + i);
    }
    // Only the byte 1 is true, alone and in arrays.
    EXPECT_FALSE(Decode(ONE_ENTRY + std::string("01 02")).GetBool("k"));
    // The data is copied into `bools` on purpose: the decoded object is a temporary that ends with
    // this statement, and a reference into it would dangle.
    const auto bools = Decode(ONE_ENTRY + std::string("09 00 03 01 02 FF")).GetData("k").Data();
    EXPECT_EQ(std::get<std::vector<bool>>(bools), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(
        std::get<bool>(Decode(ONE_ENTRY + std::string("11 00 01 01 02")).GetVarnArray("k")->begin()->Data()));
    // Keys longer than a put accepts still decode.
    const std::string longKey(300, 'q');
    // Put with a wrapper doesn't apply the limit of 255 code units that PutInt enforces, which is
    // how a key of 300 gets into the message here.
    VarnObject longKeyed;
    longKeyed.Put(longKey, VarnDataWrapper(VarnDataType::Int, std::int32_t{3}));
    EXPECT_EQ(VarnObject::FromByteArray(longKeyed.ToBinary().Bytes()).GetInt(longKey), 3);
}

// Expects exactly the given error type with exactly the given text. The handler for Error stands
// first, so the general one catches what is of another type and reports it instead of ending the
// test.
template <class Error>
void ExpectDecodeError(const std::string& hex, const std::string& message) {
    try {
        Decode(hex);
        ADD_FAILURE() << "decoded " << hex;
    } catch (const Error& error) {
        EXPECT_EQ(error.what(), message) << hex;
    } catch (const std::exception& error) {
        ADD_FAILURE() << hex << " threw another error: " << error.what();
    }
}

// Array and entry counts are signed, so FF FF is -1 and 80 00 is -32768. A message under three
// bytes can't hold an id and a count, and is refused before its id is looked at. In the nesting
// rows the container at level 129 is one too many, whether it is an object or an array.
TEST(VarnDataSerializer, RefusesMalformedMessagesWithTheFormatsErrors) {
    const struct {
        std::string bytes;
        const char* message;
    } cases[] = {
        {"", "Can't decode an VarnObject. Byte data is insufficient. Size: 0 byte(s)"},
        {"12 00", "Can't decode an VarnObject. Byte data is insufficient. Size: 2 byte(s)"},
        {"11 00 00", "Invalid VarnObjectDataType. Expected: VarnObject, found: 17"},
        {"08 00 00 00", "Invalid VarnObjectDataType. Expected: VarnObject, found: 8"},
        {"12 FF FF", "Can't decode VarnObject. Size is negative: -1"},
        {ONE_ENTRY + std::string("0C FF FF"), "Array negative size: -1"},
        {ONE_ENTRY + std::string("10 80 00"), "Array negative size: -32768"},
        {ONE_ENTRY + std::string("0A 80 00 00 00"), "Array negative size: -2147483648"},
        {ONE_ENTRY + std::string("11 FF FB"), "Can't decode VarnArray. Size is negative: -5"},
        {ONE_ENTRY + std::string("12 FF FE"), "Can't decode VarnObject. Size is negative: -2"},
        {Nested(129, false), "Can't process VarnObject. Nesting is deeper than 128 levels"},
        {Nested(129, true), "Can't process VarnObject. Nesting is deeper than 128 levels"},
    };
    for (const auto& [bytes, message] : cases) ExpectDecodeError<VarnCodecError>(bytes, message);

    // An unknown type id is not an error of the format's own kind.
    for (const char* id : {"13", "FF"}) {
        try {
            Decode(ONE_ENTRY + std::string(id));
            ADD_FAILURE() << "decoded the type id " << id;
        } catch (const VarnCodecError&) {
            ADD_FAILURE() << "an unknown type id is a VarnCodecError";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(),
                      "Unknow VarnObjectDataType ID: " + std::to_string(std::stoi(id, nullptr, 16)));
        }
    }
}

// Counts containers from this value inward and gives 0 for a scalar. It follows the first element
// or the key "k" alone, which is the single path Nested builds; a filled object without "k" would
// make GetData throw.
int DepthOf(const VarnDataWrapper& value) {
    if (const auto* array = std::get_if<std::shared_ptr<VarnArray>>(&value.Data())) {
        return 1 + ((*array)->Size() ? DepthOf((*array)->GetWrappedElementAt(0)) : 0);
    }
    if (const auto* object = std::get_if<std::shared_ptr<VarnObject>>(&value.Data())) {
        return 1 + ((*object)->Size() ? DepthOf((*object)->GetData("k")) : 0);
    }
    return 0;
}

TEST(VarnDataSerializer, DecodesNestingUpTo128Levels) {
    for (const bool arrays : {false, true}) {
        const VarnObject object = Decode(Nested(128, arrays));
        // DepthOf starts at the value under "k", so the top-level object is added as 1.
        EXPECT_EQ(1 + DepthOf(object.GetData("k")), 128);
        EXPECT_EQ(ToHex(object.ToBinary().Bytes()), ToHex(Hex(Nested(128, arrays))));
    }
}

// Mixes fixed-size numbers, texts, arrays and nested containers, so that the cuts fall inside
// keys, lengths and payloads alike.
TEST(VarnDataSerializer, RefusesEveryCutOfAMessageAsEndingEarly) {
    VarnObject object;
    object.PutUtfString("name", "Thornwick");
    object.PutLong("gold", 1234567890123);
    object.PutObj("ids", std::vector<std::int32_t>{1, 2, 3}, VarnDataType::IntArray);
    object.PutUtfStringArray("tags", {"a", "bc"});
    object.PutByteArray("blob", Bytes(20, 7));
    auto inner = std::make_shared<VarnObject>();
    inner->PutFloat("x", 1.5f);
    auto list = std::make_shared<VarnArray>();
    list->AddVarnObject(inner);
    list->Add(VarnDataWrapper());
    object.PutVarnArray("list", list);
    const Bytes whole = object.ToBinary().TakeBytes();

    // Starts at 3 because shorter input fails with a VarnCodecError about insufficient data
    // instead. At a cut of 3 the count of 6 entries is there but no entry is.
    for (std::size_t cut = 3; cut < whole.size(); ++cut) {
        EXPECT_THROW(VarnObject::FromByteArray(Bytes(whole.begin(), whole.begin() + cut)),
                     ByteArrayRangeError)
            << "cut at " << cut;
    }
    EXPECT_EQ(VarnObject::FromByteArray(whole).ToBinary().TakeBytes(), whole);
}

TEST(VarnDataSerializer, ChecksLengthsAgainstTheRemainingBytesBeforeAllocating) {
    // Every count here is positive and well formed, so it is the comparison with the remaining
    // bytes that must fail. The length of a text is read unsigned: FF FF means 65,535 here,
    // whereas as an array count it is -1.
    const std::string overlong[] = {
        ONE_ENTRY + std::string("0A 7F FF FF FF 01 02 03 04"),  // a byte array of 2 GiB
        ONE_ENTRY + std::string("0D 7F FF 00 00"),              // 32,767 longs in 2 bytes
        ONE_ENTRY + std::string("10 7F FF 00 00"),              // 32,767 texts in 2 bytes
        ONE_ENTRY + std::string("11 7F FF 00"),                 // 32,767 elements in 1 byte
        "12 7F FF 00 01 6B 00",                                 // 32,767 entries in 4 bytes
        ONE_ENTRY + std::string("08 FF FF 41"),                 // a text of 65,535 bytes in 1
    };
    for (const auto& hex : overlong) EXPECT_THROW(Decode(hex), ByteArrayRangeError) << hex;
}

// The puts succeed and ToBinary throws, with a different exception type for different causes: an
// unknown id, a count or a text that is too long, absent data, or data of the wrong kind.
TEST(VarnDataSerializer, RefusesObjectsThatTheFormatCannotCarry) {
    VarnObject unknown;
    unknown.Put("k", VarnDataWrapper(static_cast<VarnDataType>(42), std::int32_t{1}));
    try {
        unknown.ToBinary();
        ADD_FAILURE() << "encoded the type id 42";
    } catch (const VarnCodecError& error) {
        EXPECT_STREQ(error.what(), "Unrecognized type in VarnObject serialization: 42");
    }

    VarnObject manyKeys;
    // Counts are signed 16-bit numbers, so 32,767 is the largest that fits and one more must throw
    // rather than wrap to -32768.
    for (int i = 0; i < 32768; ++i) manyKeys.PutBool(std::to_string(i), true);
    EXPECT_THROW(manyKeys.ToBinary(), std::overflow_error);
    VarnObject fits;
    for (int i = 0; i < 32767; ++i) fits.PutBool(std::to_string(i), true);
    EXPECT_EQ(VarnObject::FromByteArray(fits.ToBinary().Bytes()).Size(), 32767);

    VarnObject longArray;
    longArray.PutObj("k", std::vector<std::int32_t>(32768), VarnDataType::IntArray);
    EXPECT_THROW(longArray.ToBinary(), std::overflow_error);

    VarnObject longText;
    longText.PutUtfString("k", std::string(32768, 'x'));
    EXPECT_THROW(longText.ToBinary(), std::length_error);

    VarnObject missingText;
    missingText.Put("k", VarnDataWrapper(VarnDataType::UtfString, {}));
    EXPECT_THROW(missingText.ToBinary(), std::invalid_argument);

    VarnObject wrongKind;
    wrongKind.PutObj("k", std::string("7"), VarnDataType::Int);
    EXPECT_THROW(wrongKind.ToBinary(), VarnCastError);

    auto deep = std::make_shared<VarnObject>();
    // The loop wraps the first object 128 times, which makes 129 levels. Taking the object under
    // "k" peels off the outermost and leaves the 128 that still encode.
    for (int level = 1; level < 129; ++level) {
        auto outer = std::make_shared<VarnObject>();
        outer->PutVarnObject("k", deep);
        deep = outer;
    }
    EXPECT_THROW(deep->ToBinary(), VarnCodecError) << "129 levels";
    EXPECT_NO_THROW(deep->GetVarnObject("k")->ToBinary()) << "128 levels";
}

// The reference leads back to the same object, so encoding would never end by itself. It fails
// with the error type used for too deep nesting, while ToString must return normally.
TEST(VarnDataSerializer, StopsAtAnObjectThatHoldsItself) {
    auto loop = std::make_shared<VarnObject>();
    loop->PutVarnObject("self", loop);
    EXPECT_THROW(loop->ToBinary(), VarnCodecError);
    EXPECT_NO_THROW(loop->ToString());
    loop->PutInt("self", 0);  // breaks the cycle, so that the object is freed
}

}  // namespace
}  // namespace corvel

#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "BinaryTestSupport.h"
#include "foundation/binary/ByteArray.h"
#include "foundation/binary/VarnCodecError.h"
#include "foundation/util/Utf8.h"

namespace corvel {
namespace {

using testing::Hex;
using testing::ToHex;

TEST(ByteArray, WritesNumbersAndTextsBigEndian) {
    const struct {
        const char* what;
        std::function<void(ByteArray&)> write;
        const char* bytes;
    } cases[] = {
        {"short -2", [](ByteArray& b) { b.WriteShort(-2); }, "FF FE"},
        {"ushort", [](ByteArray& b) { b.WriteUShort(0xABCD); }, "AB CD"},
        {"int 300", [](ByteArray& b) { b.WriteInt(300); }, "00 00 01 2C"},
        {"int min", [](ByteArray& b) { b.WriteInt(std::numeric_limits<std::int32_t>::min()); },
         "80 00 00 00"},
        {"long -1", [](ByteArray& b) { b.WriteLong(-1); }, "FF FF FF FF FF FF FF FF"},
        {"long", [](ByteArray& b) { b.WriteLong(0x0102030405060708); }, "01 02 03 04 05 06 07 08"},
        {"float 1", [](ByteArray& b) { b.WriteFloat(1.0f); }, "3F 80 00 00"},
        {"float -0.5", [](ByteArray& b) { b.WriteFloat(-0.5f); }, "BF 00 00 00"},
        {"double 1", [](ByteArray& b) { b.WriteDouble(1.0); }, "3F F0 00 00 00 00 00 00"},
        {"bools", [](ByteArray& b) { b.WriteBool(true), b.WriteBool(false); }, "01 00"},
        {"type id", [](ByteArray& b) { b.WriteByte(VarnDataType::VarnObject); }, "12"},
        {"empty text", [](ByteArray& b) { b.WriteUTF(""); }, "00 00"},
        {"abc", [](ByteArray& b) { b.WriteUTF("abc"); }, "00 03 61 62 63"},
        {"bytes not letters", [](ByteArray& b) { b.WriteUTF("\xC3\xA9"); }, "00 02 C3 A9"},
        {"damaged text", [](ByteArray& b) { b.WriteUTF("a\xFF"); }, "00 04 61 EF BF BD"},
    };
    for (const auto& [what, write, bytes] : cases) {
        ByteArray buffer;
        write(buffer);
        EXPECT_EQ(ToHex(buffer.Bytes()), bytes) << what;
    }
}

TEST(ByteArray, ReadsBackWhatItWrote) {
    ByteArray buffer;
    buffer.WriteShort(std::numeric_limits<std::int16_t>::min());
    buffer.WriteUShort(65535);
    buffer.WriteInt(-123456789);
    buffer.WriteLong(std::numeric_limits<std::int64_t>::min());
    buffer.WriteFloat(-3.25f);
    buffer.WriteDouble(std::numeric_limits<double>::denorm_min());
    buffer.WriteDouble(std::numeric_limits<double>::quiet_NaN());
    buffer.WriteUTF("h\xC3\xA9llo \xF0\x9F\x98\x80");
    buffer.WriteBytes(Hex("DE AD"));

    EXPECT_EQ(buffer.ReadShort(), std::numeric_limits<std::int16_t>::min());
    EXPECT_EQ(buffer.ReadUShort(), 65535);
    EXPECT_EQ(buffer.ReadInt(), -123456789);
    EXPECT_EQ(buffer.ReadLong(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(buffer.ReadFloat(), -3.25f);
    EXPECT_EQ(buffer.ReadDouble(), std::numeric_limits<double>::denorm_min());
    EXPECT_TRUE(std::isnan(buffer.ReadDouble()));
    EXPECT_EQ(buffer.ReadUTF(), "h\xC3\xA9llo \xF0\x9F\x98\x80");
    EXPECT_EQ(buffer.ReadBytes(2), Hex("DE AD"));
    EXPECT_EQ(buffer.Remaining(), 0u);
}

TEST(ByteArray, ReadsTrueOnlyForTheByteOne) {
    ByteArray buffer(Hex("00 01 02 FF"));
    EXPECT_FALSE(buffer.ReadBool());
    EXPECT_TRUE(buffer.ReadBool());
    EXPECT_FALSE(buffer.ReadBool());
    EXPECT_FALSE(buffer.ReadBool());
}

TEST(ByteArray, WritesTextsUpTo32767BytesButReadsUpTo65535) {
    ByteArray buffer;
    buffer.WriteUTF(std::string(32767, 'x'));
    EXPECT_EQ(ToHex(buffer.Bytes().first(2)), "7F FF");
    EXPECT_EQ(buffer.Length(), 2 + 32767);

    try {
        buffer.WriteUTF(std::string(32768, 'x'));
        FAIL() << "a text of 32,768 bytes was written";
    } catch (const std::length_error& error) {
        EXPECT_STREQ(error.what(), "String length cannot be greater than 32767 bytes!");
    }
    std::string accents;  // 16,384 letters, but 32,768 bytes
    for (int i = 0; i < 16384; ++i) accents += "\xC3\xA9";
    EXPECT_THROW(buffer.WriteUTF(accents), std::length_error);
    EXPECT_EQ(buffer.Length(), 2 + 32767) << "a refused text appended something";

    auto longest = Hex("FF FF");
    longest.resize(2 + 65535, 'y');
    ByteArray reader(longest);
    EXPECT_EQ(reader.ReadUTF(), std::string(65535, 'y'));
}

TEST(ByteArray, ReplacesEachDamagedSequenceWhenReadingText) {
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"C3 28", "\uFFFD("},                         // a lead without its continuation
        {"E2 82", "\uFFFD"},                          // a sequence cut short is one replacement
        {"C0 AF", "\uFFFD\uFFFD"},                    // an overlong form
        {"ED A0 80", "\uFFFD\uFFFD\uFFFD"},           // a surrogate
        {"F4 90 80 80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"F0 9F 98 41",
         "\uFFFD"
         "A"},  // a four-byte form cut by a letter
        {"61 80 62",
         "a\uFFFD"
         "b"},                                         // a stray continuation
        {"E2 82 AC F0 9F 98 80", "\u20AC\U0001F600"},  // well-formed text is untouched
    };
    for (const auto& [bytes, text] : cases) {
        auto raw = Hex(bytes);
        auto message = Hex(fmt::format("00 {:02X}", raw.size()));
        message.insert(message.end(), raw.begin(), raw.end());
        ByteArray buffer(message);
        EXPECT_EQ(buffer.ReadUTF(), text) << bytes;
    }
}

TEST(ByteArray, FailsAReadPastTheEndWithoutMoving) {
    ByteArray buffer(Hex("00 01 02"));
    EXPECT_THROW(buffer.ReadInt(), ByteArrayRangeError);
    EXPECT_EQ(buffer.Position(), 0);
    EXPECT_THROW(buffer.ReadBytes(4), ByteArrayRangeError);
    EXPECT_THROW(buffer.ReadBytes(-1), std::overflow_error);
    EXPECT_THROW(ByteArray(Hex("00 05 61")).ReadUTF(), ByteArrayRangeError);

    buffer.SetPosition(-1);
    EXPECT_THROW(buffer.ReadByte(), ByteArrayRangeError);
    buffer.SetPosition(7);
    EXPECT_THROW(buffer.ReadByte(), ByteArrayRangeError);
}

TEST(ByteArray, AppendsAtTheEndWhileReadingFromThePosition) {
    ByteArray buffer(Hex("01 02"));
    EXPECT_EQ(buffer.ReadByte(), 1);
    buffer.WriteShort(0x0304);
    EXPECT_EQ(buffer.Position(), 1);
    EXPECT_EQ(ToHex(buffer.Bytes()), "01 02 03 04");
    EXPECT_EQ(buffer.ReadByte(), 2);
    EXPECT_EQ(buffer.ReadShort(), 0x0304);
    EXPECT_THROW(buffer.ReadByte(), ByteArrayRangeError) << "the storage beyond the content was read";

    EXPECT_EQ(buffer.TakeBytes(), Hex("01 02 03 04"));
    EXPECT_EQ(buffer.Length(), 0);
}

TEST(ByteArray, HoldsExactlyWhatWasWrittenHoweverLongItGrows) {
    ByteArray buffer;
    for (int i = 0; i < 100000; ++i) buffer.WriteByte(static_cast<std::uint8_t>(i));
    buffer.WriteBytes(Hex("AA BB"));
    ASSERT_EQ(buffer.Length(), 100002);
    ASSERT_EQ(buffer.Bytes().size(), 100002u);
    for (int i = 0; i < 100000; ++i) ASSERT_EQ(buffer.ReadByte(), static_cast<std::uint8_t>(i));
    EXPECT_EQ(ToHex(buffer.Bytes().last(2)), "AA BB");
}

TEST(Utf16Length, CountsCodeUnitsAndDamageAsReplacements) {
    const struct {
        const char* text;
        std::size_t length;
    } cases[] = {{"", 0},
                 {"abc", 3},
                 {"\xC3\xA9", 1},
                 {"\xE2\x82\xAC", 1},
                 {"\xF0\x9F\x98\x80", 2},
                 {"a\xFF"
                  "b",
                  3},
                 {"\xED\xA0\x80", 3},
                 {"\xF0\x9F\x98", 1}};
    for (const auto& [text, length] : cases) EXPECT_EQ(Utf16Length(text), length) << text;
}

}  // namespace
}  // namespace corvel

#include <gtest/gtest.h>
#include <zlib.h>

#include "foundation/binary/VarnCodecError.h"
#include "foundation/binary/VarnObject.h"
#include "foundation/binary/VarnObjectExtensions.h"
#include "foundation/binary/Zip.h"
#include "foundation/json/JsonError.h"

namespace corvel {

CORVEL_ENUM(EntryProcess, std::int32_t, Open, ByApplication, Closed);

namespace {

struct Loadout {
    std::string name;
    std::vector<std::string> allies;
    EntryProcess entry = EntryProcess::Open;
    void Describe(engine::Fields& fields) {
        fields("name", name);
        fields("allies", allies);
        fields("entry", entry);
    }
};

std::string JsonOfLength(std::size_t length, std::string_view filler = "x") {
    // {"v":"xxx"} with the filler repeated until the text has `length` UTF-16 code units.
    std::string json = "{\"v\":\"";
    for (std::size_t units = 8; units < length; ++units) json += filler;
    return json + "\"}";
}

std::vector<std::uint8_t> Deflated(std::string_view text, int level) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::vector<std::uint8_t> packed(size);
    compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(text.data()),
              static_cast<uLong>(text.size()), level);
    packed.resize(size);
    return packed;
}

TEST(Zip, PacksTextsAtTheBestCompressionAndBack) {
    for (const std::string& text :
         {std::string(), std::string("{\"name\":\"Ys\xC3\xA9ult \xF0\x9F\x97\xA1\"}"),
          std::string(100000, 'a')}) {
        const auto packed = Zip::Compress(text);
        ASSERT_GE(packed.size(), 2u);
        EXPECT_EQ(packed[0], 0x78);
        EXPECT_EQ(packed[1], 0xDA) << "the header of level 9";
        EXPECT_EQ(Zip::Uncompress(packed), text);
    }
    // Any valid stream is read, whatever its level, and bytes after its end are ignored.
    auto fast = Deflated("quick", 1);
    fast.push_back(0xEE);
    EXPECT_EQ(Zip::Uncompress(fast), "quick");
    EXPECT_EQ(Zip::Uncompress(Deflated("a\xFF", 6)), "a\xEF\xBF\xBD");
}

TEST(Zip, RefusesDamagedAndTruncatedData) {
    const auto good = Zip::Compress(std::string(5000, 'z') + "tail");
    auto damaged = good;
    damaged[damaged.size() - 1] ^= 0xFF;  // the checksum
    auto header = good;
    header[0] = 0x00;
    const std::vector<std::uint8_t> cases[] = {{},      {0x78}, {good.begin(), good.end() - 5},
                                               damaged, header, {0x78, 0xDA, 0xFF, 0xFF, 0xFF}};
    for (const auto& bytes : cases)
        EXPECT_THROW(Zip::Uncompress(bytes), ZipError) << bytes.size() << " bytes";
}

TEST(Zip, InflatesUpTo64MiBAndNoFurther) {
    const std::string atLimit(Zip::MAX_INFLATED_BYTES, '\0');
    EXPECT_EQ(Zip::Uncompress(Deflated(atLimit, 9)).size(), Zip::MAX_INFLATED_BYTES);
    try {
        Zip::Uncompress(Deflated(atLimit + '\0', 9));
        FAIL() << "inflated past the limit";
    } catch (const ZipError& error) {
        EXPECT_STREQ(error.what(), "zlib: the packed data inflates past 64 MiB");
    }
}

TEST(PackedJson, PacksTextsLongerThan2048Utf16CodeUnits) {
    const struct {
        std::string json;
        VarnDataType stored;
    } cases[] = {
        {JsonOfLength(2048), VarnDataType::UtfString},
        {JsonOfLength(2049), VarnDataType::ByteArray},
        {JsonOfLength(2048, "\xC3\xA9"), VarnDataType::UtfString},  // 4,000 bytes, but 2,048 code units
        {JsonOfLength(2050, "\xF0\x9F\x98\x80"), VarnDataType::ByteArray},
        {"null", VarnDataType::UtfString},
    };
    for (const auto& [json, stored] : cases) {
        VarnObject object;
        VarnObjectExtensions::PutJsonText(object, "js04", json);
        EXPECT_EQ(object.GetData("js04").Type(), stored) << json.size() << " bytes";
        // Through the wire and back, in whichever form.
        const VarnObject received = VarnObject::FromByteArray(object.ToBinary().Bytes());
        EXPECT_EQ(VarnObjectExtensions::GetJsonText(received, "js04"), json);
    }
}

TEST(PackedJson, ReadsEitherFormAndNothingElse) {
    VarnObject object;
    object.PutByteArray("short", Zip::Compress("{\"a\":1}"));
    object.PutUtfString("plain", "[1,2]");
    object.PutInt("number", 5);
    object.Put("null", VarnDataWrapper());
    object.PutByteArray("broken", {1, 2, 3});

    EXPECT_EQ(VarnObjectExtensions::GetJsonText(object, "short"), "{\"a\":1}");
    EXPECT_EQ(VarnObjectExtensions::GetJsonText(object, "plain"), "[1,2]");
    EXPECT_EQ(VarnObjectExtensions::GetJsonText(object, "null"), std::nullopt);
    EXPECT_EQ(VarnObjectExtensions::GetJsonText(object, "missing"), std::nullopt);
    EXPECT_THROW(VarnObjectExtensions::GetJsonText(object, "broken"), ZipError);
    try {
        VarnObjectExtensions::GetJsonText(object, "number");
        FAIL() << "read an Int as JSON";
    } catch (const VarnCastError& error) {
        EXPECT_STREQ(error.what(), "Could not convert to json string : Int");
    }
}

TEST(PackedJson, RecordsTravelAsJsonPlainOrPackedAndReadBack) {
    VarnObject object;
    auto small = std::make_shared<Loadout>(Loadout{"raid", {"brann", "yselde"}, EntryProcess::Closed});
    auto large = std::make_shared<Loadout>(Loadout{std::string(3000, 'a'), {}, EntryProcess::Open});
    VarnObjectExtensions::PutSerializedObject(object, "small", small);
    VarnObjectExtensions::PutSerializedObject(object, "large", large);
    VarnObjectExtensions::PutSerializedObject(object, "none", std::shared_ptr<Loadout>());
    VarnObjectExtensions::PutSerializedObject(object, "entry", EntryProcess::ByApplication);

    EXPECT_EQ(object.GetData("small").HeldType(), VarnDataType::UtfString);
    EXPECT_EQ(object.GetData("large").HeldType(), VarnDataType::ByteArray);
    EXPECT_EQ(object.GetUtfString("none"), "null");
    const auto read = VarnObjectExtensions::GetDeserializedObject<std::shared_ptr<Loadout>>(object, "small");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->allies, small->allies);
    EXPECT_EQ(read->entry, EntryProcess::Closed);
    EXPECT_EQ(
        VarnObjectExtensions::GetDeserializedObject<std::shared_ptr<Loadout>>(object, "large")->name.size(),
        3000u);
    EXPECT_FALSE(VarnObjectExtensions::GetDeserializedObject<std::shared_ptr<Loadout>>(object, "none"));
    EXPECT_FALSE(VarnObjectExtensions::GetDeserializedObject<std::shared_ptr<Loadout>>(object, "missing"));
    EXPECT_EQ(VarnObjectExtensions::GetDeserializedObject<EntryProcess>(object, "entry"),
              EntryProcess::ByApplication);
    EXPECT_EQ(VarnObjectExtensions::GetDeserializedObject<EntryProcess>(object, "missing"),
              EntryProcess::Open);
}

TEST(PackedJson, JsonThatDoesNotFitNamesTheTypeAndKeepsTheCause) {
    VarnObject object;
    object.PutUtfString("bad", "{\"allies\": 5}");
    try {
        VarnObjectExtensions::GetDeserializedObject<std::shared_ptr<Loadout>>(object, "bad");
        FAIL() << "read a number as a list";
    } catch (const VarnObjectExtensions::SerializedObjectError& error) {
        EXPECT_NE(std::string(error.what()).find("Could not convert to object of type ("), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("Loadout"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("), json: {\"allies\": 5}"), std::string::npos);
        EXPECT_THROW(std::rethrow_if_nested(error), JsonError);
    }
}

}  // namespace
}  // namespace corvel

/*
 * Covers how VarnObject and VarnArray store and read values in memory, with encoding used where
 * the outcome shows in the bytes. An object keeps its keys in first-put order, looks them up
 * through an index once it is large, and shares nested containers by pointer. Typed getters look
 * at the data held, not at its type id: a missing key gives a default or none, while data of
 * another kind throws VarnCastError. Arrays follow the same reading rules by position.
 */
#include <gtest/gtest.h>

#include "BinaryTestSupport.h"
#include "foundation/binary/VarnArray.h"
#include "foundation/binary/VarnCodecError.h"
#include "foundation/binary/VarnObject.h"

namespace corvel {
namespace {

using testing::ToHex;

// Obtains the Null by encoding and decoding it, so the getters are tried on what the decoder
// produces. The wrapper goes in through Put because PutObj refuses Null.
VarnObject DecodedNull(const char* key) {
    VarnObject object;
    object.Put(key, VarnDataWrapper());
    return VarnObject::FromByteArray(object.ToBinary().Bytes());
}

// Putting an existing key replaces its value, here even with one of another type, but neither
// moves the key nor adds an entry.
TEST(VarnObject, KeepsEachKeyAtItsFirstPosition) {
    VarnObject object;
    object.PutInt("b", 1);
    object.PutInt("a", 2);
    object.PutUtfString("b", "three");
    EXPECT_EQ(object.GetKeys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(object.GetUtfString("b"), "three");
    EXPECT_EQ(object.Size(), 2);
}

// A small object is searched in turn and a larger one through an index, and a lookup must give the
// same answer on both sides of that change and after the index grows.
TEST(VarnObject, FindsEveryKeyAmongThousandsInStoredOrder) {
    VarnObject object;
    for (int i = 0; i < 5000; ++i) {
        object.PutInt("key" + std::to_string(i), i);
        // Each size on the way checks the search in turn, the index and every rebuild of it.
        if (i < 40) {
            for (int j = 0; j <= i; ++j) ASSERT_EQ(object.GetInt("key" + std::to_string(j)), j) << i;
            ASSERT_FALSE(object.ContainsKey("key" + std::to_string(i + 1)));
        }
    }
    // Overwrites every seventh value with its negative: key7 becomes -7 and key8 stays 8. This
    // must change neither the size nor the positions.
    for (int i = 0; i < 5000; i += 7) object.PutInt("key" + std::to_string(i), -i);
    ASSERT_EQ(object.Size(), 5000);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(object.GetInt("key" + std::to_string(i)), i % 7 == 0 ? -i : i) << i;
        ASSERT_EQ(object.Entries()[i].key, "key" + std::to_string(i));
    }
    EXPECT_FALSE(object.ContainsKey("key5000"));

    // The copy must have entries and an index of its own. Changing key1 or adding a key in the
    // copy would otherwise show up in the original, where key1 is still 1.
    VarnObject copy = object;
    copy.PutInt("key1", 100);
    copy.PutInt("extra", 1);
    EXPECT_EQ(object.GetInt("key1"), 1);
    EXPECT_FALSE(object.ContainsKey("extra"));
    EXPECT_EQ(copy.GetInt("key1"), 100);
    EXPECT_EQ(copy.GetInt("key4999"), 4999);
}

// The limit counts UTF-16 code units, not bytes or characters. An accented letter is one unit in
// two bytes, so 255 of them pass at 510 bytes. A smiley is a surrogate pair, so 128 of them make
// 256 units and are refused.
TEST(VarnObject, AcceptsKeysUpTo255Utf16CodeUnits) {
    std::string accents;  // 255 code units in 510 bytes
    for (int i = 0; i < 255; ++i) accents += "\xC3\xA9";
    std::string smileys;  // 256 code units in 128 characters
    for (int i = 0; i < 128; ++i) smileys += "\xF0\x9F\x98\x80";

    VarnObject object;
    object.PutInt(std::string(255, 'k'), 1);
    object.PutInt(accents, 2);
    EXPECT_EQ(object.GetInt(accents), 2);
    for (const auto& key : {std::string(256, 'k'), smileys}) {
        try {
            object.PutInt(key, 3);
            ADD_FAILURE() << "a key of 256 code units was stored";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "VarnObject keys must be less than 255 characters!");
        }
    }
    // The two keys that were refused have left nothing behind.
    EXPECT_EQ(object.Size(), 2);
}

// The value has to be checked before the entry is touched. The key already holds 1 in each round,
// so a put that cleared or replaced it before throwing would be noticed.
TEST(VarnObject, RefusesAbsentValuesAndLeavesTheObjectAlone) {
    const std::function<void(VarnObject&)> puts[] = {
        [](VarnObject& o) { o.PutUtfString("k", std::nullopt); },
        [](VarnObject& o) { o.PutVarnObject("k", nullptr); },
        [](VarnObject& o) { o.PutVarnArray("k", nullptr); },
        [](VarnObject& o) { o.PutObj("k", std::monostate{}, VarnDataType::Null); },
    };
    for (const auto& put : puts) {
        VarnObject object;
        object.PutInt("k", 1);
        try {
            put(object);
            ADD_FAILURE() << "an absent value was stored";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(
                error.what(),
                "VarnObject requires a non-null value! If you need to add a null use the PutNull() method.");
        }
        EXPECT_EQ(object.GetInt("k"), 1);
    }
}

// Numbers and booleans default to zero and false, texts and arrays of values to nullopt, and
// nested containers to a null pointer. GetData has no default to give and throws.
TEST(VarnObject, ReadsDefaultsForMissingKeys) {
    const VarnObject object;
    EXPECT_FALSE(object.GetBool("k"));
    EXPECT_EQ(object.GetShort("k"), 0);
    EXPECT_EQ(object.GetInt("k"), 0);
    EXPECT_EQ(object.GetLong("k"), 0);
    EXPECT_EQ(object.GetFloat("k"), 0.0f);
    EXPECT_EQ(object.GetUtfString("k"), std::nullopt);
    EXPECT_EQ(object.GetByteArray("k"), std::nullopt);
    EXPECT_EQ(object.GetUtfStringArray("k"), std::nullopt);
    EXPECT_EQ(object.GetVarnArray("k"), nullptr);
    EXPECT_EQ(object.GetVarnObject("k"), nullptr);
    EXPECT_FALSE(object.ContainsKey("k"));
    EXPECT_THROW(object.GetData("k"), std::out_of_range);
}

// A Null entry exists, so it isn't treated like a missing key: GetInt throws instead of giving 0.
// For texts and containers both cases read as none, and ContainsKey tells them apart.
TEST(VarnObject, ReadsNullAsNoneForContainersAndFailsForNumbers) {
    const VarnObject object = DecodedNull("k");
    EXPECT_TRUE(object.ContainsKey("k"));
    EXPECT_EQ(object.GetUtfString("k"), std::nullopt);
    EXPECT_EQ(object.GetVarnObject("k"), nullptr);
    EXPECT_EQ(object.GetByteArray("k"), std::nullopt);
    EXPECT_THROW(object.GetInt("k"), VarnCastError);
    EXPECT_THROW(object.GetBool("k"), VarnCastError);
}

// Not even a widening read is allowed: a Short doesn't read as Int, nor an Int as Long. Callers
// must ask for the type that was stored.
TEST(VarnObject, NeverConvertsBetweenKinds) {
    VarnObject object;
    object.PutInt("int", 1);
    object.PutObj("short", std::int16_t{2}, VarnDataType::Short);
    object.PutLong("long", 3);
    object.PutFloat("float", 4);
    object.PutObj("double", 5.0, VarnDataType::Double);
    object.PutBool("bool", true);
    object.PutUtfString("text", "6");
    object.PutVarnArray("array", std::make_shared<VarnArray>());

    const struct {
        const char* key;
        std::function<void(const VarnObject&)> read;
    } mismatches[] = {
        {"int", [](const VarnObject& o) { o.GetLong("int"); }},
        {"int", [](const VarnObject& o) { o.GetShort("int"); }},
        {"short", [](const VarnObject& o) { o.GetInt("short"); }},
        {"long", [](const VarnObject& o) { o.GetInt("long"); }},
        {"double", [](const VarnObject& o) { o.GetFloat("double"); }},
        {"float", [](const VarnObject& o) { o.GetInt("float"); }},
        {"bool", [](const VarnObject& o) { o.GetInt("bool"); }},
        {"int", [](const VarnObject& o) { o.GetBool("int"); }},
        {"text", [](const VarnObject& o) { o.GetInt("text"); }},
        {"int", [](const VarnObject& o) { o.GetUtfString("int"); }},
        {"array", [](const VarnObject& o) { o.GetVarnObject("array"); }},
        {"array", [](const VarnObject& o) { o.GetUtfStringArray("array"); }},
    };
    for (const auto& [key, read] : mismatches) EXPECT_THROW(read(object), VarnCastError) << key;
    // The first row above already proves that this read throws; here the text is pinned, which
    // names the key, the wanted type and the held one.
    try {
        object.GetLong("int");
    } catch (const VarnCastError& error) {
        EXPECT_STREQ(error.what(), "Cannot read 'int' as Long: it holds Int");
    }
}

// The type id and the data are stored side by side without being compared. GetInt finds the 7
// under a UtfString id, and the mismatch surfaces when ToBinary has to write the data as that id
// says.
TEST(VarnObject, ReadsTheDataWhateverItsTypeIdSaysAndFailsOnlyWhenEncoded) {
    VarnObject object;
    object.PutObj("k", std::int32_t{7}, VarnDataType::UtfString);
    EXPECT_EQ(object.GetData("k").Type(), VarnDataType::UtfString);
    EXPECT_EQ(object.GetInt("k"), 7);
    EXPECT_THROW(object.ToBinary(), VarnCastError);

    // Put takes over the wrapper's own type id and doesn't wrap it a second time.
    VarnObject wrapped;
    wrapped.Put("k", VarnDataWrapper(VarnDataType::Int, std::int32_t{5}));
    EXPECT_EQ(wrapped.GetData("k").Type(), VarnDataType::Int);
}

// The payload is filled after it was put, and the change still reaches the encoded message. A
// caller who keeps the pointer therefore alters every object that holds it.
TEST(VarnObject, SharesNestedObjectsRatherThanCopyingThem) {
    auto payload = std::make_shared<VarnObject>();
    VarnObject request;
    request.PutUtfString("c", "start");
    request.PutVarnObject("p", payload);
    payload->PutInt("late", 1);
    EXPECT_EQ(request.GetVarnObject("p"), payload);
    EXPECT_EQ(ToHex(request.ToBinary().Bytes()),
              "12 00 02 00 01 63 08 00 05 73 74 61 72 74 00 01 70 12 00 01 00 04 6C 61 74 65 04 00 00 00 01");
}

// The typed getters treat an index at or past the size as none, but a negative index as an error.
// GetWrappedElementAt is strict on both sides, so index 3 of these three elements throws there and
// reads as nullptr in GetVarnObject.
TEST(VarnArray, ReadsPastTheEndAsNoneAndFailsBeforeTheStart) {
    VarnArray array;
    auto nested = std::make_shared<VarnObject>();
    array.AddVarnObject(nested);
    array.AddByteArray({1, 2});
    array.Add(VarnDataWrapper());

    EXPECT_EQ(array.GetVarnObject(0), nested);
    EXPECT_EQ(array.GetByteArray(1), (Bytes{1, 2}));
    EXPECT_EQ(array.GetVarnObject(2), nullptr) << "a Null element";
    EXPECT_EQ(array.GetVarnObject(3), nullptr) << "at the size";
    EXPECT_EQ(array.GetByteArray(99), std::nullopt);
    EXPECT_THROW(array.GetVarnObject(1), VarnCastError);
    EXPECT_THROW(array.GetVarnObject(-1), std::out_of_range);
    EXPECT_THROW(array.GetWrappedElementAt(3), std::out_of_range);
    EXPECT_THROW(array.GetWrappedElementAt(-1), std::out_of_range);
}

// A range-based for loop calls end() once, before the first step. The elements 2 and 3 are seen
// because reaching the end is judged by the array's size at that moment.
TEST(VarnArray, WalksItsElementsIncludingThoseAddedOnTheWay) {
    VarnArray empty;
    for ([[maybe_unused]] const auto& element : empty) ADD_FAILURE() << "an empty array yielded an element";

    VarnArray array;
    array.AddObject(std::int32_t{1}, VarnDataType::Int);
    std::vector<std::int32_t> seen;
    for (const auto& element : array) {
        // The number is copied out before AddObject runs, since adding may move the storage that
        // `element` refers to.
        const auto value = std::get<std::int32_t>(element.Data());
        seen.push_back(value);
        if (value < 3) array.AddObject(value + 1, VarnDataType::Int);
    }
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 3}));
}

}  // namespace
}  // namespace corvel

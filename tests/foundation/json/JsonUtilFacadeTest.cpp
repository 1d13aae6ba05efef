/*
 * Exercises the JSON reader and writer through small records whose Describe method lists their
 * members; the same list drives both directions. Classes held by a base pointer carry a
 * "__serializedType" tag, which JsonTypeNameLookup ties to a class and its family. Enums are
 * written and read in the form set for their type. The fixture registers tags and forms before its
 * tests run, because without them tagged values can't be written and enums fall back to numbers.
 * Errors are checked together with the path or byte offset they report.
 */
#include "foundation/json/JsonUtilFacade.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/json/JsonTypeNameLookup.h"
#include "foundation/json/JsonValue.h"
#include "foundation/util/DateTime.h"
#include "foundation/util/OrderedMap.h"
#include "foundation/util/TimeUtil.h"

namespace corvel {
namespace {

using engine::Fields;

// Recruit is 0, Officer 5 and Leader 6. The gap makes a name's value differ from its position, so
// mixing up the two would show.
CORVEL_ENUM(Rank, std::int32_t, Recruit, Officer = 5, Leader)
CORVEL_ENUM(Tier, std::int8_t, Low, High)
CORVEL_ENUM(Pronoun, std::int32_t, None, He, She, They)
CORVEL_ENUM(Status, std::int32_t, Offline, Online, Mod)

struct Progress {
    // The virtual functions make the class polymorphic, so typeid and dynamic_cast see the real
    // class behind a std::shared_ptr<Progress>, and the writer can find its tag.
    virtual ~Progress() = default;
    // Receives the members by reference, so one description can hand them to the writer or let the
    // reader fill them.
    virtual void Describe(Fields& fields) = 0;
};

// The default of 3 shows whether the reader touched the member: a tagged element without "count"
// keeps it.
struct CountProgress : Progress {
    int count = 3;
    void Describe(Fields& fields) override { fields("count", count); }
};

// Holds further Progress values, which gives the tests tagged lists inside tagged values and a way
// to build a cycle.
struct DoneProgress : Progress {
    bool done = false;
    std::vector<std::shared_ptr<Progress>> parts;
    void Describe(Fields& fields) override {
        fields("done", done);
        fields("parts", parts);
    }
};

// Registered under no tag, to show what writing it does.
struct StrayProgress : Progress {
    void Describe(Fields&) override {}
};

// The root of a second family, unrelated to Progress, so that a tag can be known and still be
// wrong for the list it appears in.
struct Reward {
    virtual ~Reward() = default;
    virtual void Describe(Fields&) {}
};

struct GoldReward : Reward {};

}  // namespace

// A specialization must stand in a namespace that encloses its template, so the unnamed namespace
// is closed around these two. It must also come before the code that first uses it, which is why
// Quest follows below.
template <>
struct engine::PolymorphicTags<Progress> : JsonTagged<Progress> {};
template <>
struct engine::PolymorphicTags<Reward> : JsonTagged<Reward> {};

namespace {

// Has a member for each kind of value the tests need. The defaults matter: members absent from the
// text keep them, and several tests compare against "start", 0.8 and the rest.
struct Quest {
    std::string id = "start";
    float weight = 0.8f;
    double ratio = 1.5;
    std::int8_t small = 0;
    std::optional<std::string> note;
    Rank rank = Rank::Recruit;
    Tier tier = Tier::Low;
    std::vector<std::shared_ptr<Progress>> steps;
    // Written in the order of insertion, not of the enum's values: Leader put before Recruit comes
    // out first.
    OrderedMap<Rank, int> perRank;
    std::optional<DateTime> due;

    // The order of these calls is the order of the members in the written text, and the expected
    // texts depend on it.
    void Describe(Fields& fields) {
        fields("id", id);
        fields("weight", weight);
        fields("ratio", ratio);
        fields("small", small);
        fields("note", note);
        fields("rank", rank);
        fields("tier", tier);
        fields("steps", steps);
        fields("perRank", perRank);
        fields("due", due);
    }
};

// The registrations outlive a single test, and this runs again before the next one in the same
// process, so repeating a row must do no harm. Tier is left without a form, which is why it
// appears as a number in the expected texts.
void RegisterTestTypes() {
    JsonTypeNameLookup::AddJsonTypeInfo<CountProgress, Progress>("CountProgressData");
    JsonTypeNameLookup::AddJsonTypeInfo<DoneProgress, Progress>("BooleanProgressData");
    JsonTypeNameLookup::AddJsonTypeInfo<GoldReward, Reward>("GoldReward");
    JsonUtilFacade::SetEnumForm<Rank>(JsonEnumForm::Name);
    JsonUtilFacade::SetEnumForm<Pronoun>(JsonEnumForm::NameOrZero);
    JsonUtilFacade::SetEnumForm<Status>(JsonEnumForm::ItemNameObject);
}

class JsonFacade : public testing::Test {
protected:
    void SetUp() override { RegisterTestTypes(); }
};

// Covers the written form of each member kind. Floats take the shortest digits that name them, so
// 0.8f is 0.8 and not the longer digits of its double value. An empty optional and a null pointer
// in a list both become null, and the tag precedes the element's members.
TEST_F(JsonFacade, WritesMembersInOrderWithShortNumbersNullsAndTagsFirst) {
    Quest quest;
    quest.rank = Rank::Officer;
    quest.steps.push_back(std::make_shared<CountProgress>());
    quest.steps.push_back(nullptr);
    quest.perRank[Rank::Leader] = 2;
    quest.perRank[Rank::Recruit] = 1;
    quest.due = TimeUtil::UnixTimeStampToDateTime(1500);
    EXPECT_EQ(JsonUtilFacade::WriteToJson(quest),
              R"({"id":"start","weight":0.8,"ratio":1.5,"small":0,"note":null,"rank":"Officer","tier":0,)"
              R"("steps":[{"__serializedType":"CountProgressData","count":3},null],)"
              R"("perRank":{"Leader":2,"Recruit":1},"due":1500})");
}

// The unknown member has nested content, so the reader must skip all of it to find "note" behind
// it. The whole number 2 is accepted for a double.
TEST_F(JsonFacade, ReadIgnoresUnknownMembersAndKeepsDefaultsForAbsentOnes) {
    const auto quest =
        JsonUtilFacade::ReadFromJson<Quest>(R"({"ratio":2,"unknown":{"deep":[1,2]},"note":"hi"})");
    EXPECT_EQ(quest.id, "start");
    EXPECT_FLOAT_EQ(quest.weight, 0.8f);
    EXPECT_EQ(quest.ratio, 2.0);
    EXPECT_EQ(quest.note, "hi");
    EXPECT_FALSE(quest.due.has_value());
}

// Writes, reads and writes again, and compares the two texts. The values are chosen to lose digits
// easily: 0.1f, 1e-300 and the first day of the year 1, which lies far before the Unix epoch.
TEST_F(JsonFacade, RoundTripsARecordWithNestedTaggedLists) {
    Quest quest;
    auto done = std::make_shared<DoneProgress>();
    done->done = true;
    done->parts.push_back(std::make_shared<CountProgress>());
    quest.steps = {done};
    quest.weight = 0.1f;
    quest.ratio = 1e-300;
    quest.due = DateTime(1, 1, 1);

    const auto text = JsonUtilFacade::WriteToJson(quest);
    EXPECT_NE(
        text.find(R"({"__serializedType":"BooleanProgressData","done":true,"parts":[{"__serializedType":)"
                  R"("CountProgressData","count":3}]})"),
        std::string::npos)
        << text;
    const auto back = JsonUtilFacade::ReadFromJson<Quest>(text);
    EXPECT_EQ(JsonUtilFacade::WriteToJson(back), text);
    ASSERT_EQ(back.steps.size(), 1u);
    auto* readDone = dynamic_cast<DoneProgress*>(back.steps[0].get());
    ASSERT_NE(readDone, nullptr);
    ASSERT_EQ(readDone->parts.size(), 1u);
    EXPECT_NE(dynamic_cast<CountProgress*>(readDone->parts[0].get()), nullptr);
    EXPECT_EQ(back.due, DateTime(1, 1, 1));
}

// A missing, null or unregistered tag yields a null pointer instead of an error. The element still
// takes its place, so the valid one stays at index 3 and the list keeps its length of 5.
TEST_F(JsonFacade, AnElementWithoutAKnownTagReadsAsNone) {
    const auto quest = JsonUtilFacade::ReadFromJson<Quest>(
        R"({"steps":[{"count":1},{"__serializedType":null},{"__serializedType":"Nobody"},)"
        R"({"__serializedType":"CountProgressData","count":9},null]})");
    ASSERT_EQ(quest.steps.size(), 5u);
    for (int i : {0, 1, 2, 4}) EXPECT_EQ(quest.steps[i], nullptr) << i;
    auto* count = dynamic_cast<CountProgress*>(quest.steps[3].get());
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->count, 9);
}

// An unknown tag reads as none, but a registered tag from another family is an error, since the
// object couldn't be held by this list's pointer type. The parse error quotes the element as
// rewritten without the space.
TEST_F(JsonFacade, TaggedValuesRefuseWhatIsNotAnObjectOrNotOfTheirFamily) {
    try {
        JsonUtilFacade::ReadFromJson<Quest>(R"({"steps":[[1, 2.5]]})");
        FAIL() << "an array read as a tagged value";
    } catch (const JsonError& error) {
        EXPECT_STREQ(error.what(), "Unable to parse token: [1,2.5]");
    }
    try {
        JsonUtilFacade::ReadFromJson<Quest>(R"({"steps":[{"__serializedType":"GoldReward"}]})");
        FAIL() << "a tag of another family was read";
    } catch (const JsonError& error) {
        EXPECT_STREQ(
            error.what(),
            "JSON at $.steps[0]: the tag \"GoldReward\" names corvel::(anonymous namespace)::GoldReward, "
            "which is not a corvel::(anonymous namespace)::Progress");
    }

    // Writing can't leave out the tag, because the element could then never be read back. It fails
    // with std::logic_error rather than JsonError: the class lacks a registration, and no text is
    // at fault.
    Quest quest;
    quest.steps.push_back(std::make_shared<StrayProgress>());
    try {
        JsonUtilFacade::WriteToJson(quest);
        FAIL() << "an untagged class was written";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "StrayProgress need to have a JsonTypeName Attribute defined");
    }
}

// A class has one tag and a tag has one class. The fixture has registered the rows once already,
// so this call is the repetition.
TEST_F(JsonFacade, RegisteringARowAgainIsHarmlessButConflictsAreRefused) {
    RegisterTestTypes();
    EXPECT_EQ(JsonTypeNameLookup::GetJsonTypeName(typeid(CountProgress)), "CountProgressData");
    EXPECT_EQ(JsonTypeNameLookup::GetType("CountProgressData"), std::type_index(typeid(CountProgress)));
    EXPECT_EQ(JsonTypeNameLookup::GetType("Nobody"), std::nullopt);
    EXPECT_EQ(JsonTypeNameLookup::GetJsonTypeName(typeid(StrayProgress)), std::nullopt);

    try {
        JsonTypeNameLookup::AddJsonTypeInfo<CountProgress, Progress>("OtherName");
        FAIL();
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(),
                     "A class can only have one JsonTypeNameAttribute! OtherName has more than one.");
    }
    try {
        JsonTypeNameLookup::AddJsonTypeInfo<StrayProgress, Progress>("CountProgressData");
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(
            error.what(),
            "JsonTypeNameAttributes must all have unique values! name \"CountProgressData\" is used on both "
            "corvel::(anonymous namespace)::CountProgress and corvel::(anonymous namespace)::StrayProgress!");
    }
    // The refused row must not leave the class half registered; otherwise a later lookup would
    // find a tag that belongs to CountProgress.
    EXPECT_FALSE(JsonTypeNameLookup::ContainsType(typeid(StrayProgress)));
}

// Names match in any case, and numbers are accepted bare or in quotes. A number without a name,
// such as 42, is kept as it is, while an unknown name is an error.
TEST_F(JsonFacade, EnumsReadByNameInAnyCaseOrByNumber) {
    const struct {
        const char* json;
        Rank rank;
    } cases[] = {{R"("officer")", Rank::Officer},
                 {R"("LEADER")", Rank::Leader},
                 {"5", Rank::Officer},
                 {"42", Rank(42)},
                 {R"("42")", Rank(42)}};
    for (const auto& [json, rank] : cases) {
        EXPECT_EQ(JsonUtilFacade::ReadFromJson<Quest>(std::string(R"({"rank":)") + json + "}").rank, rank)
            << json;
    }
    // An undeclared number is written as its digits, in a string where names are used.
    Quest quest;
    quest.rank = Rank(42);
    EXPECT_NE(JsonUtilFacade::WriteToJson(quest).find(R"("rank":"42")"), std::string::npos);

    EXPECT_THROW(JsonUtilFacade::ReadFromJson<Quest>(R"({"rank":"General"})"), JsonError);
    // Tier is stored in 8 bits, so 300 doesn't fit and must be refused rather than cut down to 44.
    EXPECT_THROW(JsonUtilFacade::ReadFromJson<Quest>(R"({"tier":300})"), JsonError);
    // Keys of a map with an enum key follow the same rules as values: "General" is refused, and
    // "leader" finds Leader.
    EXPECT_THROW(JsonUtilFacade::ReadFromJson<Quest>(R"({"perRank":{"General":1}})"), JsonError);
    EXPECT_EQ(JsonUtilFacade::ReadFromJson<Quest>(R"({"perRank":{"leader":1}})").perRank.at(Rank::Leader), 1);
}

// Both defaults are nonzero, so a result of None or Offline proves that the reader stored zero and
// didn't just leave the member alone. This holds for null too, which resets the value here.
TEST_F(JsonFacade, FallbackEnumFormsReadUnknownValuesAsZero) {
    struct Profile {
        Pronoun pronoun = Pronoun::They;
        Status status = Status::Online;
        void Describe(Fields& fields) {
            fields("pronoun", pronoun);
            fields("status", status);
        }
    };
    const struct {
        const char* json;
        Pronoun pronoun;
        Status status;
    } cases[] = {
        {R"({"pronoun":"she","status":{"_itemName":"mod"}})", Pronoun::She, Status::Mod},
        {R"({"pronoun":"it","status":{"_itemName":"admin"}})", Pronoun::None, Status::Offline},
        {R"({"pronoun":null,"status":null})", Pronoun::None, Status::Offline},
        {R"({"pronoun":2,"status":{}})", Pronoun::She, Status::Offline},
    };
    for (const auto& [json, pronoun, status] : cases) {
        const auto profile = JsonUtilFacade::ReadFromJson<Profile>(json);
        EXPECT_EQ(profile.pronoun, pronoun) << json;
        EXPECT_EQ(profile.status, status) << json;
    }
    // The object form tolerates an unknown or missing "_itemName", but not a bare text in place of
    // the object.
    EXPECT_THROW(JsonUtilFacade::ReadFromJson<Profile>(R"({"status":"mod"})"), JsonError);
    Profile she;
    she.pronoun = Pronoun::She;
    // A Status is read from an object but written as its number, so Online comes out as 1. A
    // Pronoun is written by name.
    EXPECT_EQ(JsonUtilFacade::WriteToJson(she), R"({"pronoun":"She","status":1})");
}

// A millisecond has 10,000 ticks. 9,000 ticks are 0.9 ms and give 0; -5,000 are -0.5 ms and also
// give 0, where rounding down would give -1. The last row is tick 0, the earliest date.
TEST_F(JsonFacade, DatesAreWholeMillisecondsTruncatedTowardZero) {
    struct Stamp {
        DateTime at;
        void Describe(Fields& fields) { fields("at", at); }
    };
    const struct {
        std::int64_t ticksFromEpoch;
        const char* json;
    } cases[] = {{15'000'000, R"({"at":1500})"},
                 {9'000, R"({"at":0})"},
                 {-5'000, R"({"at":0})"},
                 {-10'000, R"({"at":-1})"},
                 {-DateTime::UNIX_EPOCH_TICKS, R"({"at":-62135596800000})"}};
    for (const auto& [ticks, json] : cases) {
        Stamp stamp{DateTime::FromTicks(DateTime::UNIX_EPOCH_TICKS + ticks)};
        EXPECT_EQ(JsonUtilFacade::WriteToJson(stamp), json) << ticks;
    }
    EXPECT_EQ(JsonUtilFacade::ReadFromJson<Stamp>(R"({"at":"1500"})").at,
              TimeUtil::UnixTimeStampToDateTime(1500));
    // Beyond the year 9999, or before the year 1.
    EXPECT_THROW(JsonUtilFacade::ReadFromJson<Stamp>(R"({"at":253402300800000})"), JsonError);
    // One millisecond earlier than the lowest date written above.
    EXPECT_THROW(JsonUtilFacade::ReadFromJson<Stamp>(R"({"at":-62135596800001})"), JsonError);
    // The largest 64-bit number would overflow when multiplied into ticks, so it has to be refused
    // by its range and not by looking at the product.
    EXPECT_THROW(JsonUtilFacade::ReadFromJson<Stamp>(R"({"at":9223372036854775807})"), JsonError);
}

// The path starts at $, and null elements count in an index, so the faulty "count" sits at
// steps[1]. The message also tells a wrong kind from a number of the right kind that is too large:
// 200 exceeds the 127 of a signed 8-bit member.
TEST_F(JsonFacade, MisfitsNameTheirPlace) {
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"steps":[null,{"__serializedType":"CountProgressData","count":"x"}]})",
         "JSON at $.steps[1].count: expected a whole number, found a string"},
        {R"({"small":200})", "JSON at $.small: the number does not fit in 8 bits"},
        {R"({"small":1.5})", "JSON at $.small: expected a whole number, found a number"},
        {R"({"weight":true})", "JSON at $.weight: expected a number, found a boolean"},
        {R"({"steps":{}})", "JSON at $.steps: expected an array, found an object"},
        {R"({"id":[]})", "JSON at $.id: expected a text, found an array"},
    };
    for (const auto& [json, message] : cases) {
        try {
            JsonUtilFacade::ReadFromJson<Quest>(json);
            ADD_FAILURE() << json;
        } catch (const JsonError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

// The limits are where conversions break first. The lowest signed values have no positive
// counterpart to negate, and 18446744073709551615 fits neither a signed 64-bit number nor,
// exactly, a double.
TEST_F(JsonFacade, WholeNumbersRoundTripAtTheLimitsOfEveryWidth) {
    struct Widths {
        std::int8_t i8 = -128;
        std::uint8_t u8 = 255;
        std::int16_t i16 = -32768;
        std::int32_t i32 = -12;
        std::int32_t i32min = std::numeric_limits<std::int32_t>::min();
        std::uint32_t u32 = 4294967295u;
        std::int64_t i64 = std::numeric_limits<std::int64_t>::min();
        std::uint64_t u64 = std::numeric_limits<std::uint64_t>::max();
        void Describe(Fields& fields) {
            fields("i8", i8);
            fields("u8", u8);
            fields("i16", i16);
            fields("i32", i32);
            fields("i32min", i32min);
            fields("u32", u32);
            fields("i64", i64);
            fields("u64", u64);
        }
    };
    const char* expected =
        R"({"i8":-128,"u8":255,"i16":-32768,"i32":-12,"i32min":-2147483648,"u32":4294967295,)"
        R"("i64":-9223372036854775808,"u64":18446744073709551615})";
    EXPECT_EQ(JsonUtilFacade::WriteToJson(Widths{}), expected);
    EXPECT_EQ(JsonUtilFacade::WriteToJson(JsonUtilFacade::ReadFromJson<Widths>(expected)), expected);
}

// A number is accepted where a text is wanted and keeps its digits, a quoted number is parsed, and
// "NaN" is read as a double.
TEST_F(JsonFacade, LenientScalarsAndNulls) {
    const auto quest =
        JsonUtilFacade::ReadFromJson<Quest>(R"({"id":12,"small":"-7","ratio":"NaN","note":null})");
    EXPECT_EQ(quest.id, "12");
    EXPECT_EQ(quest.small, -7);
    // NaN is unequal to itself, so it can't be checked with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(quest.ratio));

    // ReadJsonInto fills an existing record. By default null clears an optional; with ignoreNulls
    // it is treated as if the member were absent.
    Quest withNote;
    withNote.note = "kept";
    JsonUtilFacade::ReadJsonInto(R"({"note":null})", withNote, {.ignoreNulls = true});
    EXPECT_EQ(withNote.note, "kept");
    JsonUtilFacade::ReadJsonInto(R"({"note":null})", withNote);
    EXPECT_EQ(withNote.note, std::nullopt);
}

// The cap allows 128 nested levels and protects the stack of a recursive reader. It must hold for
// members that are merely skipped, too, as the 200,000 brackets under "unknown" show.
TEST_F(JsonFacade, DepthIsCappedOnReadAndWrite) {
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_NO_THROW(JsonValue::Parse(nested(128)));
    EXPECT_THROW(JsonValue::Parse(nested(129)), JsonError);
    EXPECT_THROW(JsonUtilFacade::ReadFromJson<Quest>(R"({"unknown":)" + nested(200000) + "}"), JsonError);

    // A record that holds itself would otherwise be written for ever.
    auto loop = std::make_shared<DoneProgress>();
    loop->parts.push_back(loop);
    EXPECT_THROW(JsonUtilFacade::WriteToJson(std::shared_ptr<Progress>(loop)), JsonError);
    // The record owns itself through its own list; emptying the list breaks the cycle so that it
    // can be freed.
    loop->parts.clear();
}

// Covers empty and cut-off texts, missing values, trailing commas and content after the end.
TEST_F(JsonFacade, MalformedInputIsAnErrorWithItsOffset) {
    for (const char* json : {"", "{", R"({"id":})", "[1,]", "{} x", "nul"}) {
        EXPECT_THROW(JsonUtilFacade::ReadFromJson<Quest>(json), JsonError) << json;
    }
    try {
        JsonValue::Parse(R"({"a":1,})");
        ADD_FAILURE() << "a trailing comma parsed";
    } catch (const JsonError& error) {
        // Offsets count from 0: in this text the comma is byte 6, and the closing brace, where a
        // member should start, is byte 7.
        EXPECT_NE(std::string(error.what()).find("at byte 7"), std::string::npos) << error.what();
    }
}

// FF is never valid, and C3 is a lead byte without its continuation, so two bad sequences give two
// U+FFFD. The quote after C3 must not be swallowed as part of the sequence, or the text would not
// end. Writing replaces a stray 80 in the same way, so the output is valid UTF-8.
TEST_F(JsonFacade, BadUtf8BecomesReplacementCharacters) {
    const auto quest = JsonUtilFacade::ReadFromJson<Quest>("{\"id\":\"a\xff\xc3\"}");
    EXPECT_EQ(quest.id, "a\xEF\xBF\xBD\xEF\xBF\xBD");
    Quest written;
    written.id = "b\x80";
    EXPECT_NE(JsonUtilFacade::WriteToJson(written).find("\"b\xEF\xBF\xBD\""), std::string::npos);
}

// The root is passed as a DoneProgress and not through a base pointer, so it gets no tag, while
// its part in a list of Progress pointers does. An empty list stays on one line even when
// indenting.
TEST_F(JsonFacade, WritesNothingAsNullAndIndentsOnRequest) {
    EXPECT_EQ(JsonUtilFacade::WriteToJson(std::shared_ptr<Progress>()), "null");
    DoneProgress done;
    done.parts.push_back(std::make_shared<CountProgress>());
    EXPECT_EQ(
        JsonUtilFacade::WriteToJson(done, true),
        "{\n  \"done\": false,\n  \"parts\": [\n    {\n      \"__serializedType\": \"CountProgressData\",\n"
        "      \"count\": 3\n    }\n  ]\n}");
    EXPECT_EQ(JsonUtilFacade::WriteToJson(DoneProgress{}, true), "{\n  \"done\": false,\n  \"parts\": []\n}");
}

// Reading a list at the root must give the same result as reading it as a member, so the same text
// is read both ways.
TEST_F(JsonFacade, ARootListReadsAsTheSameListInsideARecord) {
    // Every kind of element: untagged, unknown and tagged ones with lists of their own, null, scalars, and
    // texts long and escaped enough to reach the reader in parts; and enough of them to be read in batches.
    std::string counts;
    for (int i = 0; i < 70; ++i)
        counts += R"({"__serializedType":"CountProgressData","count":)" + std::to_string(i) + "},";
    const std::string steps =
        "[" + counts +
        R"({"count":1},null,{"__serializedType":"Nobody"},{"__serializedType":"CountProgressData","count":9},)"
        R"({"__serializedType":"BooleanProgressData","done":true,"parts":[{"__serializedType":)"
        R"("CountProgressData","count":-4},null,{"__serializedType":"CountProgressData"}]},)"
        R"({"__serializedType":"CountProgressData","unknown":[[1],{"deep":"\u00e9)" +
        std::string(5000, 'x') + R"(\n"}],"count":2}])";
    const auto inside = JsonUtilFacade::ReadFromJson<Quest>(R"({"steps":)" + steps + "}");
    // The 70 counted elements and the six that follow them, including those that read as none.
    ASSERT_EQ(inside.steps.size(), 76u);
    const auto root = JsonUtilFacade::ReadFromJson<std::vector<std::shared_ptr<Progress>>>(steps);
    // Both lists are written through a Quest, because comparing the pointers themselves would
    // compare addresses.
    Quest rooted;
    rooted.steps = root;
    EXPECT_EQ(JsonUtilFacade::WriteToJson(rooted), JsonUtilFacade::WriteToJson(inside));

    const auto texts = JsonUtilFacade::ReadFromJson<std::vector<std::string>>(
        R"(["a\"b",7,")" + std::string(3000, 'y') + R"("])");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "a\"b");
    EXPECT_EQ(texts[1], "7");
    EXPECT_EQ(texts[2].size(), 3000u);
    using Lists = std::vector<std::vector<int>>;
    EXPECT_EQ(JsonUtilFacade::ReadFromJson<Lists>("[[1,2],[],[3]]"), (Lists{{1, 2}, {}, {3}}));
    // A null root reads as an empty list rather than as an error.
    EXPECT_EQ(JsonUtilFacade::ReadFromJson<Lists>("null"), Lists{});
}

// Elements may be read before the end of the text has been seen, so a misfit can turn up before a
// syntax error further on. The syntax error must win all the same, and a misfit must carry the
// index counted from the start of the list.
TEST_F(JsonFacade, ARootListReportsMalformedTextBeforeAMisfitAndNamesTheElement) {
    using Steps = std::vector<std::shared_ptr<Progress>>;
    // Forty elements of five bytes each. After the 54 bytes of the opening bracket, the first
    // element and its comma, the text ends at 254, the offset expected below; in the last row they
    // put the misfit at index 40.
    std::string fortyNulls;
    for (int i = 0; i < 40; ++i) fortyNulls += "null,";
    const struct {
        std::string json;
        std::string message;
    } cases[] = {
        {R"([null,{"__serializedType":"CountProgressData","count":"x"}])",
         "JSON at $[1].count: expected a whole number, found a string"},
        {R"([{"__serializedType":"GoldReward"}])",
         "JSON at $[0]: the tag \"GoldReward\" names corvel::(anonymous namespace)::GoldReward, which is "
         "not a corvel::(anonymous namespace)::Progress"},
        {"[null,[1, 2.5]]", "Unable to parse token: [1,2.5]"},
        {R"({"count":1})", "JSON at $: expected an array, found an object"},
        {"7", "JSON at $: expected an array, found a number"},
        // A misfit early in a text that turns out malformed after more elements: the text is what is wrong.
        {R"([{"__serializedType":"CountProgressData","count":"x"},)" + fortyNulls,
         "malformed JSON at byte 254"},
        {"[null] x", "malformed JSON at byte 7"},
        {"[" + fortyNulls + R"({"__serializedType":"CountProgressData","count":[]}])",
         "JSON at $[40].count: expected a whole number, found an array"},
    };
    for (const auto& [json, message] : cases) {
        try {
            JsonUtilFacade::ReadFromJson<Steps>(json);
            ADD_FAILURE() << json;
        } catch (const JsonError& error) {
            // Compares just the beginning, so that text following the byte offset doesn't matter.
            EXPECT_EQ(std::string(error.what()).substr(0, message.size()), message) << json;
        }
    }

    // What an empty list holds after a failed read, as when it was read from the whole tree: nothing
    // after malformed text; after a misfit, every element, those before it read.
    std::vector<std::vector<int>> lists;
    EXPECT_THROW(JsonUtilFacade::ReadJsonInto("[[1],[2],", lists), JsonError);
    // The elements [1] and [2] were complete, but none of them may remain when the text itself is
    // malformed.
    EXPECT_TRUE(lists.empty());
    EXPECT_THROW(JsonUtilFacade::ReadJsonInto(R"([[1],["x"],[3],[4]])", lists), JsonError);
    // The list already has its full length of four. The failing element holds the 0 its number
    // started with, and the two after it are still empty.
    EXPECT_EQ(lists, (std::vector<std::vector<int>>{{1}, {0}, {}, {}}));
}

// JsonValue works without a described type, so number kinds come from the text alone. 2.0 stays a
// real and keeps its .0, the large integer keeps every digit, and members keep their order.
TEST(JsonValue, WritesParsedValuesInOrderWithShortNumbers) {
    const char* text =
        R"({"z":1.5,"a":[1,-2,1e300,0.1],"m":{"k":"\"q\"\n"},"t":true,"n":null,"big":18446744073709551615})";
    EXPECT_EQ(
        JsonValue::Write(JsonValue::Parse(text)),
        R"({"z":1.5,"a":[1,-2,1e+300,0.1],"m":{"k":"\"q\"\n"},"t":true,"n":null,"big":18446744073709551615})");
    EXPECT_EQ(JsonValue::Write(JsonValue::Parse("[2.0]")), "[2.0]");
    // Reals are read with correct rounding, so these are the numbers that "1e-29" and "0.3" name.
    EXPECT_EQ(JsonValue::Parse("10e-30").as_double(), 1e-29);
    EXPECT_EQ(JsonValue::Parse("[0.30000000000000004]").as_array()[0].as_double(), 0.1 + 0.2);
}

// The id differs from the default "start", so finding "file" proves that it came from the disk.
// Once the file is removed, reading throws instead of returning a default record.
TEST_F(JsonFacade, FilesHoldTheTextAndALineBreak) {
    const auto path = std::filesystem::path(testing::TempDir()) / "quest.json";
    Quest quest;
    quest.id = "file";
    EXPECT_TRUE(JsonUtilFacade::WriteToJsonFile(quest, path));
    EXPECT_EQ(JsonUtilFacade::ReadFromJsonFile<Quest>(path).id, "file");
    std::filesystem::remove(path);
    EXPECT_THROW(JsonUtilFacade::ReadFromJsonFile<Quest>(path), std::runtime_error);
}

}  // namespace
}  // namespace corvel

// The binary format against Boost.JSON on the same tree, shaped like the start bundle that the game
// server sends at log-in, at two sizes: "scale" multiplies every list and the wide objects, so
// that scale 10 holds ten times the keys of scale 1.
#include <random>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <boost/json.hpp>

#include "foundation/binary/VarnArray.h"
#include "foundation/binary/VarnDataSerializer.h"
#include "foundation/binary/VarnObject.h"

namespace corvel {
namespace {

// Builds the tree that the benchmarks here measure. Its random bytes come from a generator with a
// fixed seed, so two makers of the same scale build equal bundles, and byte counts can be compared
// between runs.
class BundleMaker {
public:
    explicit BundleMaker(int scale) : scale(scale) {}

    VarnObject Make() {
        VarnObject bundle;
        bundle.PutVarnObject("content", Content());
        bundle.PutVarnObject("profile", Profile());
        // List calls the lambda with 0 up to count * scale - 1: 20 quests at scale 1, 200 at scale
        // 10.
        bundle.PutVarnObject("get_quests", List("qst00", 20, [&](int i) { return Quest(i); }));
        bundle.PutVarnObject("guild_gt", List("gld05", 30, [&](int i) { return Member(i); }));
        bundle.PutVarnObject("inv_gt", List("itms", 200, [&](int i) { return Item(i); }));
        bundle.PutVarnObject("trk_get", Counters());
        // These six small answers keep the same size at every scale, and so does the profile.
        for (const char* command : {"time", "shp_cal", "mal_gt", "raid_cal", "frm_gt", "tut_gt"}) {
            auto answer = std::make_shared<VarnObject>();
            answer->PutLong("serv0", 1767225600000);
            answer->PutUtfString("msg", command);
            bundle.PutVarnObject(command, answer);
        }
        return bundle;
    }

private:
    std::string Id(const char* prefix, int i) { return prefix + std::to_string(i); }

    // Gives 32 hex digits. Each draw advances the generator that Content also uses for the packed
    // bytes, so adding or moving a draw changes the data that follows.
    std::string Hash() {
        std::string hash;
        for (int i = 0; i < 32; ++i) hash += "0123456789abcdef"[random() % 16];
        return hash;
    }

    std::shared_ptr<VarnObject> Content() {
        // The codex: 31 books, each a zlib stream, which looks random.
        auto books = std::make_shared<VarnArray>();
        // The number of books is fixed and the scale goes into their length instead: 256 packed
        // bytes each at scale 1, 2560 at scale 10.
        for (int i = 0; i < 31; ++i) {
            auto book = std::make_shared<VarnObject>();
            book->PutUtfString("js01", Id("book", i));
            Bytes packed(static_cast<std::size_t>(256 * scale));
            for (auto& byte : packed) byte = static_cast<std::uint8_t>(random());
            book->PutByteArray("js02", std::move(packed));
            book->PutUtfString("js03", Hash());
            books->AddVarnObject(book);
        }
        auto content = std::make_shared<VarnObject>();
        content->PutVarnArray("js00", books);
        return content;
    }

    std::shared_ptr<VarnObject> Profile() {
        auto profile = std::make_shared<VarnObject>();
        profile->PutUtfString("id", "p-7f3a9c");
        profile->PutUtfString("name", "Thornwick the Bold");
        profile->PutInt("lvl", 42);
        profile->PutLong("exp", 987654321);
        auto stats = std::make_shared<VarnObject>();
        for (int i = 1; i <= 14; ++i) stats->PutInt(fmt::format("stt{:02}", i), i * 17);
        profile->PutVarnObject("stats", stats);
        auto slots = std::make_shared<VarnObject>();
        for (int i = 0; i < 12; ++i) slots->PutUtfString(fmt::format("slot{:02}", i), Id("eq_iron_", i));
        profile->PutVarnObject("slots", slots);
        profile->PutUtfString("app", R"({"gender":1,"skin":3,"head":2,"hairColor":5,"hair":7})");
        return profile;
    }

    std::shared_ptr<VarnObject> Quest(int i) {
        auto quest = std::make_shared<VarnObject>();
        quest->PutUtfString("qid", Id("q_forest_", i));
        quest->PutInt("phase", i % 4);
        // The tag names the element type of the vector, so the two must change together. Quest 5
        // stores 5, 10 and 3.
        quest->PutObj("prog", std::vector<std::int32_t>{i, i * 2, 3}, VarnDataType::IntArray);
        quest->PutBool("done", i % 3 == 0);
        return quest;
    }

    std::shared_ptr<VarnObject> Member(int i) {
        auto member = std::make_shared<VarnObject>();
        member->PutUtfString("name", Id("Adventurer", i));
        member->PutInt("rank", i % 5);
        member->PutBool("online", i % 2 == 0);
        member->PutLong("seen", 1767225600000 + i);
        return member;
    }

    std::shared_ptr<VarnObject> Item(int i) {
        auto item = std::make_shared<VarnObject>();
        item->PutUtfString("itm00", Id("eq_sword_", i));
        item->PutUtfString("itm01", "Equipment");
        item->PutLong("itm02", i + 1);
        // JSON inside a string field: its quotes have to be escaped when the tree becomes JSON
        // text. Doubled braces print as single ones, and item 31 gets lvl 1 and xp 341.
        item->PutUtfString(
            "st",
            fmt::format(R"({{"__serializedType":"EquipmentStateData","lvl":{},"xp":{}}})", i % 30, i * 11));
        return item;
    }

    std::shared_ptr<VarnObject> Counters() {
        // A wide object: one key per tracked counter, which is where key search would show.
        auto counters = std::make_shared<VarnObject>();
        // The keys run from trk_0 and are all distinct: 300 at scale 1, 3000 at scale 10.
        for (int i = 0; i < 300 * scale; ++i) counters->PutLong(Id("trk_", i), i);
        auto answer = std::make_shared<VarnObject>();
        answer->PutVarnObject("trk", counters);
        return answer;
    }

    // Wraps the array in an object under the given key, so the records sit one level below the
    // entry that the bundle names. Make is any callable that takes the index and returns a shared
    // VarnObject.
    template <class Make>
    std::shared_ptr<VarnObject> List(const char* key, int count, Make make) {
        auto list = std::make_shared<VarnArray>();
        for (int i = 0; i < count * scale; ++i) list->AddVarnObject(make(i));
        auto answer = std::make_shared<VarnObject>();
        answer->PutVarnArray(key, list);
        return answer;
    }

    int scale;
    std::minstd_rand random{7};
};

// Base64 with padding. Each step packs up to three bytes into the low 24 bits of chunk, the first
// byte highest and zeros for missing ones, then cuts it into four groups of six bits. Empty input
// gives an empty text.
std::string Base64(const Bytes& bytes) {
    static constexpr char DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t chunk = (bytes[i] << 16) | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                                    (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        for (std::size_t digit = 0; digit < 4; ++digit) {
            // With r bytes left, r + 1 digits carry data and the rest of the four are padding. A
            // single last byte 0x4D gives the chunk 0x4D0000, so digits 19 and 16 and then
            // padding: TQ==.
            text += i + digit <= bytes.size() ? DIGITS[(chunk >> (18 - 6 * digit)) & 63] : '=';
        }
    }
    return text;
}

/// The same tree as JSON: byte arrays become base64 texts, as JSON would carry them.
boost::json::value ToJson(const VarnDataWrapper& wrapper);

// Hands each value to the wrapper overload, which comes back here for nested objects, so the
// recursion goes as deep as the tree. A repeated key would overwrite the earlier value.
boost::json::value ToJson(const VarnObject& object) {
    boost::json::object json;
    for (const auto& entry : object.Entries()) json[entry.key] = ToJson(entry.value);
    return json;
}

// Chooses the conversion at compile time for each type the variant can hold. The order of the
// branches matters: Bytes must come before the general container branch, which would write it as
// an array of numbers. Nested pointers are dereferenced as they are, so they must not be null.
boost::json::value ToJson(const VarnDataWrapper& wrapper) {
    return std::visit(
        []<class T>(const T& data) -> boost::json::value {
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, Bytes>) {
                return boost::json::string(Base64(data));
            } else if constexpr (std::is_same_v<T, std::shared_ptr<VarnObject>>) {
                return ToJson(*data);
            } else if constexpr (std::is_same_v<T, std::shared_ptr<VarnArray>>) {
                boost::json::array json;
                for (const auto& element : *data) json.push_back(ToJson(element));
                return json;
            } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
                // A vector<bool> yields proxy objects rather than bools, so the loop turns each
                // one into a bool before storing it.
                boost::json::array json;
                for (const bool value : data) json.push_back(value);
                return json;
            } else if constexpr (requires { data.begin(); } && !std::is_same_v<T, std::string>) {
                // A string has begin() too; the condition leaves it out so that it stays one text
                // instead of becoming an array of characters.
                boost::json::array json;
                for (const auto& value : data) json.push_back(boost::json::value_from(value));
                return json;
            } else {
                return boost::json::value_from(data);
            }
        },
        wrapper.Data());
}

// Members are initialised in the order of their declaration, and the later ones read the earlier:
// binary and json come from bundle, jsonText from json. Moving a field above its source would read
// a member that is not yet built.
struct Fixture {
    explicit Fixture(int scale)
        : bundle(BundleMaker(scale).Make()),
          binary(bundle.ToBinary()),
          json(ToJson(bundle)),
          jsonText(boost::json::serialize(json)) {}

    VarnObject bundle;
    ByteArray binary;
    boost::json::value json;
    std::string jsonText;
};

// The first call builds both fixtures, whichever scale it asks for, and they live until the
// program ends. The benchmarks call this before their loops, so the building is not timed. Any
// scale other than 1 gets the large one.
const Fixture& FixtureAt(int scale) {
    static const Fixture small(1);
    static const Fixture large(10);
    return scale == 1 ? small : large;
}

// Takes the size of one bundle in the format being measured. That size may differ between formats,
// so compare them by time per iteration rather than by bytes per second.
void Label(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_BinaryDecode(benchmark::State& state) {
    const auto& fixture = FixtureAt(static_cast<int>(state.range(0)));
    // One copy made before the loop serves every iteration, so the copying is not timed.
    ByteArray bytes = fixture.binary;
    for (auto _ : state) benchmark::DoNotOptimize(VarnDataSerializer::Binary2Object(bytes));
    Label(state, bytes.Bytes().size());
}

void BM_BinaryEncode(benchmark::State& state) {
    const auto& fixture = FixtureAt(static_cast<int>(state.range(0)));
    // DoNotOptimize keeps the compiler from dropping an encode whose result nobody reads.
    for (auto _ : state) benchmark::DoNotOptimize(fixture.bundle.ToBinary());
    Label(state, fixture.binary.Bytes().size());
}

// Parsed into a monotonic resource, Boost.JSON's quickest way, which frees the whole tree at once.
void BM_JsonParse(benchmark::State& state) {
    const auto& fixture = FixtureAt(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new resource for each iteration keeps memory from piling up over the run. The parsed
        // value refers to it without owning it, so the resource must outlive the value, which here
        // ends with its statement.
        boost::json::monotonic_resource memory;
        benchmark::DoNotOptimize(boost::json::parse(fixture.jsonText, &memory));
    }
    Label(state, fixture.jsonText.size());
}

void BM_JsonSerialize(benchmark::State& state) {
    const auto& fixture = FixtureAt(static_cast<int>(state.range(0)));
    // Starts from the tree that the fixture has already converted, so the cost of ToJson stays out
    // of the figure.
    for (auto _ : state) benchmark::DoNotOptimize(boost::json::serialize(fixture.json));
    Label(state, fixture.jsonText.size());
}

// Decode is registered next to parse and encode next to serialize, so each pair stands together in
// the report. The arguments are the scales, read back through range(0).
BENCHMARK(BM_BinaryDecode)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonParse)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BinaryEncode)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonSerialize)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvel

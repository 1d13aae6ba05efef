// Loading the content codex against the floor of inflating its entries and parsing them with Boost.JSON,
// on a codex of about 5 MB of JSON shaped like the server's: item books of a few thousand records and
// instance maps of twenty nodes with loot. The combined run reports both costs and their ratio.
#include <chrono>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <boost/json.hpp>

#include "BenchApplication.h"
#include "data/codex/BookConstants.h"
#include "data/codex/Codex.h"
#include "foundation/binary/Zip.h"

namespace corvel {
namespace {

// Gives an array of two entries, gold and one piece of equipment. The remainders keep the gold
// below 500 and the equipment among the first 1000 ids, which the book of 8500 contains. Seed 100
// gives 200 gold and equipment100.
std::string Loot(int seed) {
    return fmt::format(R"([{{"item":{{"itemType":"Currency","itemID":"gold"}},"quantity":{}}},)"
                       R"({{"item":{{"itemType":"Equipment","itemID":"equipment{}"}},"quantity":1}}])",
                       seed * 7 % 500, seed % 1000);
}

// Leaves out the enclosing braces, so that each caller can put these fields first in an object of
// its own and add more. The asset number repeats every 50 records: record 57 of type Ally gets
// Ally_57 % 50, which is Ally_7.
std::string ItemFields(const char* type, std::string_view id, int i) {
    return fmt::format(R"("itemType":"{}","itemID":"{}","displayName":"{} {}","assetID":"{}_{}")", type, id,
                       type, i, type, i % 50);
}

// Joins the records into one object. The callable must return a whole key and value pair without a
// comma, as the commas are added here. A count of 0 gives an empty object.
std::string Book(int count, const std::function<std::string(int)>& record) {
    std::string json = "{";
    for (int i = 0; i < count; ++i) json += fmt::format("{}{}", i ? "," : "", record(i));
    return json + "}";
}

std::string Equipment(int i) {
    const auto id = fmt::format("equipment{}", i);
    // Of the three opening braces in a row, the first two print one brace and the third opens the
    // placeholder for the shared fields.
    return fmt::format(R"("{}":{{{},"description":"A piece of armour forged in the northern halls, {}."}})",
                       id, ItemFields("Equipment", id, i), i);
}

std::string Ally(int i) {
    const auto id = fmt::format("ally{}", i);
    std::string ranks;
    // Ten ranks, with a comma before each but the first, give every ally a nested array to read.
    for (int rank = 0; rank < 10; ++rank)
        ranks += fmt::format(R"({}{{"lesserSealID":"lesser{}","greaterSealID":"greater{}"}})",
                             rank ? "," : "", rank, rank);
    return fmt::format(R"("{}":{{{},"fighterClass":"Wizard","role":"Attack","source":"Magic",)"
                       R"("description":"A wanderer of the salt roads.","battleAssetID":"ally_{}",)"
                       R"("startingShardRank":{},"trainingRankProgression":[{}]}})",
                       id, ItemFields("Ally", id, i), i, i % 5, ranks);
}

// One instance with its map of 20 nodes. The text names n19 as the boss node, which is the last
// one that the loop makes, so the two must change together.
std::string Solo(int i) {
    const auto id = fmt::format("solo{}", i);
    std::string nodes;
    for (int node = 0; node < 20; ++node) {
        // The earned loot depends on the node alone and repeats in every instance, while the
        // earned rewards also vary with i.
        nodes += fmt::format(R"({}{{"nodeID":"n{}","battleID":"battle{}","positionX":{}.5,"positionY":{}.25,)"
                             R"("cost":{},"nodeType":"Fight","nextNodes":["n{}","n{}"],"earnedLoot":{},)"
                             R"("earnedLootPoolID":"pool{}","earnedRewards":{},"itemsRequired":[]}})",
                             node ? "," : "", node, node, node, node, node % 3, node + 1, node + 2,
                             Loot(node), node, Loot(node + i));
    }
    return fmt::format(
        R"("{}":{{"__serializedType":"SoloInstanceContentData","instanceID":"{}",)"
        R"("instanceMap":{{"displayName":"The Sunken Keep {}","backgroundAssetID":"keep",)"
        R"("powerLevel":{},"startNode":"n0","bossNode":"n19","bossTemplateID":"boss",)"
        R"("nodes":[{}]}},"territoryID":"ter{}","firstTimeRewards":{},"hundredPercentRewards":{}}})",
        id, id, i, 100 + i, nodes, i % 3, Loot(i), Loot(i + 1));
}

// Every book name gets an entry. Three books are filled with records, and the others hold an empty
// object.
struct CodexFixture {
    CodexFixture() {
        for (const auto name : BookConstants::All) {
            std::string json = "{}";
            if (name == BookConstants::EquipmentBook) json = Book(8500, Equipment);
            if (name == BookConstants::AllyBook) json = Book(1500, Ally);
            if (name == BookConstants::SoloInstanceBook) json = Book(240, Solo);
            // Taken before compression, because json_MB reports the inflated size.
            texts.push_back(json.size());
            packed.push_back({std::string(name), Zip::Compress(json), fmt::format("hash-{}", name)});
        }
    }

    std::size_t TotalBytes() const {
        std::size_t total = 0;
        for (const auto size : texts) total += size;
        return total;
    }

    // Inflates each entry inside the callback, so that the codex's time includes the same
    // decompression as InflateAndParse and the two differ in what they do with the text.
    void LoadCodex() {
        Codex::Load(packed.size(), [this](std::size_t index) {
            const auto& element = packed[index];
            return CodexElement{element.name, Zip::Uncompress(element.bytes), element.hash};
        });
    }

    // Each tree is destroyed at the end of its round, so the floor includes the cost of freeing
    // it.
    void InflateAndParse() {
        for (const auto& element : packed) {
            auto value = boost::json::parse(Zip::Uncompress(element.bytes));
            benchmark::DoNotOptimize(value);
        }
    }

    struct Packed {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::string hash;
    };
    // Sizes in bytes of the uncompressed JSON, in the same order as packed; the texts themselves
    // are not kept.
    std::vector<std::size_t> texts;
    std::vector<Packed> packed;
};

// Built on the first call, ahead of the timed loop, and kept until the program ends, so the books
// are not compressed again when the framework calls the benchmark more than once.
CodexFixture& Fixture() {
    static CodexFixture fixture;
    return fixture;
}

void BM_CodexLoadAgainstInflateAndParse(benchmark::State& state) {
    // Registers the data types before the first load and lives until the benchmark returns.
    const DataBenchApplication application;
    auto& fixture = Fixture();
    using Clock = std::chrono::steady_clock;
    double codexSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        fixture.LoadCodex();
        // This one reading ends the codex's part and starts the floor's, so no time is lost
        // between them. The framework's own time per iteration covers both parts.
        const auto middle = Clock::now();
        fixture.InflateAndParse();
        const auto end = Clock::now();
        codexSeconds += std::chrono::duration<double>(middle - start).count();
        floorSeconds += std::chrono::duration<double>(end - middle).count();
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["json_MB"] = static_cast<double>(fixture.TotalBytes()) / (1 << 20);
    state.counters["codex_ms"] = codexSeconds / runs * 1000;
    state.counters["boost_ms"] = floorSeconds / runs * 1000;
    // Both sums cover the same iterations, so their quotient needs no division by runs: 60 ms
    // against 40 ms gives 1.5.
    state.counters["ratio"] = codexSeconds / floorSeconds;
}
BENCHMARK(BM_CodexLoadAgainstInflateAndParse)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
}  // namespace corvel

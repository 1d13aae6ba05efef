// Loading a full item list as the start bundle sends it: the tagged states' JSON read, each state made an
// item against the codex, and the inventory replaced. Run at 1,000 and 10,000 items; the time per item
// should stay flat.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "BenchApplication.h"
#include "data/codex/Codex.h"
#include "data/inventory/Inventory.h"
#include "foundation/json/JsonUtilFacade.h"

namespace corvel {
namespace {

template <class T, class BookT>
void FillBook(BookT& book, ItemType type, const char* prefix, int count) {
    typename BookT::Content content;
    for (int i = 0; i < count; ++i) {
        auto record = std::make_shared<T>();
        record->itemType = type;
        record->itemID = fmt::format("{}{}", prefix, i);
        content.insert_or_assign(record->itemID, record);
    }
    book.SetContent(std::move(content));
}

/// Mostly equipment, with allies, seals and the currencies, as a long-played account holds.
std::string ItemList(int count) {
    std::string json = "[";
    for (int i = 0; i < count; ++i) {
        if (i) json += ',';
        const int kind = i % 10;
        if (kind < 7) {
            json += fmt::format(R"({{"__serializedType":"EquipmentStateData","quantity":1,)"
                                R"("dateAdded":1767225600000,"itemRef":{{"itemType":"Equipment",)"
                                R"("itemID":"equipment{}"}},"equippedIDs":[]}})",
                                i);
        } else if (kind < 9) {
            json +=
                fmt::format(R"({{"__serializedType":"AllyStateData","quantity":1,"dateAdded":1767225600000,)"
                            R"("itemRef":{{"itemType":"Ally","itemID":"ally{}"}},"shardRank":2,)"
                            R"("allyID":"ally{}","level":12,"experience":40,"abilities":["a1","a2"],)"
                            R"("powerLevel":310}})",
                            i, i);
        } else {
            json +=
                fmt::format(R"({{"__serializedType":"ItemStateData","quantity":{},"dateAdded":1767225600000,)"
                            R"("itemRef":{{"itemType":"Seal","itemID":"seal{}"}}}})",
                            i % 90 + 1, i);
        }
    }
    return json + "]";
}

void BM_LoadFullItemList(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const DataBenchApplication application;
    FillBook<EquipmentContentData>(Codex::EquipmentBook(), ItemType::Equipment, "equipment", count);
    FillBook<AllyContentData>(Codex::AllyBook(), ItemType::Ally, "ally", count);
    FillBook<SealContentData>(Codex::SealBook(), ItemType::Seal, "seal", count);
    const auto json = ItemList(count);
    for (auto _ : state) {
        Inventory inventory;
        const auto states = JsonUtilFacade::ReadFromJson<std::vector<std::shared_ptr<ItemStateData>>>(json);
        inventory.SetAllItems(Inventory::CreateItemList(states));
        benchmark::DoNotOptimize(inventory.GetAllItems());
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(count);
}
BENCHMARK(BM_LoadFullItemList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace corvel

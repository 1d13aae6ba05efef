// Loading a full item list as the start bundle sends it: the tagged states' JSON read, each state made an
// item against the codex, and the inventory replaced, whole and stage by stage. Run at 1,000 and 10,000
// items; the time per item should stay flat. A run whose codex lacks an item of the list is skipped.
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

using States = std::vector<std::shared_ptr<ItemStateData>>;

/// An application whose codex holds every item of a list of `count`, and that list's JSON.
struct ItemListFixture {
    explicit ItemListFixture(int count) : count(count), json(ItemList(count)) {
        FillBook<EquipmentContentData>(Codex::EquipmentBook(), ItemType::Equipment, "equipment", count);
        FillBook<AllyContentData>(Codex::AllyBook(), ItemType::Ally, "ally", count);
        FillBook<SealContentData>(Codex::SealBook(), ItemType::Seal, "seal", count);
    }
    /// Whether every state became an item, else skips the run; a dropped item would be time not measured.
    bool AllMade(benchmark::State& state, std::size_t made) const {
        if (made == static_cast<std::size_t>(count)) return true;
        state.SkipWithError("the codex lacks items of the list");
        return false;
    }
    void Count(benchmark::State& state) const { state.SetItemsProcessed(state.iterations() * count); }

    const DataBenchApplication application;
    const int count;
    const std::string json;
};

void BM_LoadFullItemList(benchmark::State& state) {
    const ItemListFixture fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Inventory inventory;
        const auto states = JsonUtilFacade::ReadFromJson<States>(fixture.json);
        inventory.SetAllItems(Inventory::CreateItemList(states));
        const auto held = inventory.GetAllItems();
        if (!fixture.AllMade(state, held.size())) break;
        benchmark::DoNotOptimize(held);
    }
    fixture.Count(state);
}

/// The JSON read into tagged states.
void BM_LoadFullItemListDecode(benchmark::State& state) {
    const ItemListFixture fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto states = JsonUtilFacade::ReadFromJson<States>(fixture.json);
        benchmark::DoNotOptimize(states.data());
    }
    fixture.Count(state);
}

/// The states made items against the codex.
void BM_LoadFullItemListMakeItems(benchmark::State& state) {
    const ItemListFixture fixture(static_cast<int>(state.range(0)));
    const auto states = JsonUtilFacade::ReadFromJson<States>(fixture.json);
    for (auto _ : state) {
        const auto items = Inventory::CreateItemList(states);
        if (!fixture.AllMade(state, items.size())) break;
    }
    fixture.Count(state);
}

/// The items given to an empty inventory, and listed back.
void BM_LoadFullItemListIntoInventory(benchmark::State& state) {
    const ItemListFixture fixture(static_cast<int>(state.range(0)));
    const auto items = Inventory::CreateItemList(JsonUtilFacade::ReadFromJson<States>(fixture.json));
    for (auto _ : state) {
        Inventory inventory;
        inventory.SetAllItems(items);
        const auto held = inventory.GetAllItems();
        if (!fixture.AllMade(state, held.size())) break;
    }
    fixture.Count(state);
}

// No complexity fit: the benchmark library's fit reads the first run of a family whose every run was
// skipped, and crashes there. The time per item of the two sizes shows it.
BENCHMARK(BM_LoadFullItemList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFullItemListDecode)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFullItemListMakeItems)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFullItemListIntoInventory)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvel

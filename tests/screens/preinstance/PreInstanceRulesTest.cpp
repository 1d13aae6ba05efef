/*
 * Checks the rules behind the screens shown before an instance: which rewards a loot pool stands
 * for, what each reward tab lists, which window an item opens, and how completion, enemy races and
 * equipment stats are written. The fixtures fill the Codex books with small records, call the rule
 * directly and compare plain strings. RewardRules fills the loot pool book once in its
 * constructor, and its tests share those pools, so a change to one pool can alter the expected
 * lines of several tests.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "data/codex/Codex.h"
#include "data/items/ItemContentRecords.h"
#include "data/items/LootPool.h"
#include "data/world/InstanceContentData.h"
#include "screens/ScreenWindows.h"
#include "screens/items/EquipmentItemInfoWindow.h"
#include "screens/items/ItemInfoUtil.h"
#include "screens/items/LootPoolUtil.h"
#include "screens/world/preinstance/PreInstanceRewards.h"
#include "screens/world/preinstance/PreInstanceSelectDisplay.h"
#include "ui/PackageSupport.h"

namespace corvel::testing {
namespace {

// The type defaults to Currency because most cases care only about id and quantity; the tests of
// shards and formations pass their own.
ItemQtyRef Item(const char* id, std::int64_t quantity, ItemType type = ItemType::Currency) {
    return ItemQtyRef(ItemContentRef(type, std::string(id)), quantity);
}

/// "id x2" for a quantity, "[name]" for a pool shown as one entry.
std::vector<std::string> Describe(const ItemDisplayList& list) {
    // Order and repeats are kept, since the tests depend on both. A pool prints its name and then
    // its id, so "[Pool shown shown]" is the name "Pool shown" followed by the id "shown". An
    // entry of any other type is left out without a word.
    std::vector<std::string> lines;
    for (const auto& entry : list) {
        if (const auto* quantity = dynamic_cast<const ItemQtyRef*>(entry.get()))
            lines.push_back(quantity->Item.itemID.value_or("") + " x" + std::to_string(quantity->quantity));
        else if (const auto* pool = dynamic_cast<const LootPoolDisplayData*>(entry.get()))
            lines.push_back("[" + pool->name + " " + pool->setID + "]");
    }
    return lines;
}

class RewardRules : public PackageTest {
protected:
    // The pools overlap on purpose. "a x2" occurs in several of them to show when repeats are
    // dropped, "more" holds the same item in another quantity, "parent" names a set that is not in
    // the book, and "loop" and "loop_back" name each other.
    RewardRules() {
        LootPoolBook::Content pools;
        const auto pool = [&](const char* id, bool shown, std::vector<WeightedItemQtyRef> items,
                              std::vector<std::string> sets) {
            std::vector<WeightedSetQty> refs;
            // Each sub-pool is referenced with the same numbers, because these tests look at which
            // entries are listed and not at their odds.
            for (auto& set : sets) refs.push_back({set, 1, 1});
            pools.insert_or_assign(id, std::make_shared<LootPoolContentData>(
                                           id, LootPoolDisplayData(shown, std::string("Pool ") + id, "chest"),
                                           std::move(refs), std::move(items)));
        };
        const auto weighted = [](const char* id, std::int64_t quantity) {
            return WeightedItemQtyRef(ItemContentRef(ItemType::Currency, std::string(id)), quantity, 5);
        };
        pool("shown", true, {weighted("a", 2)}, {"hidden"});
        pool("hidden", false, {weighted("a", 2)}, {"inner"});
        pool("inner", false, {weighted("a", 2), weighted("b", 1)}, {});
        pool("more", false, {weighted("a", 3)}, {});
        pool("parent", false, {weighted("a", 2), weighted("a", 2)}, {"inner", "more", "shown", "missing"});
        pool("loop", false, {weighted("c", 1)}, {"loop_back"});
        pool("loop_back", false, {weighted("d", 1)}, {"loop"});
        // Built without display data, unlike the pools above. It has an item, yet it must add
        // nothing to the rewards.
        auto bare = std::make_shared<LootPoolContentData>();
        bare->setID = "bare";
        bare->itemRefs = std::vector<WeightedItemQtyRef>{weighted("e", 1)};
        pools.insert_or_assign("bare", bare);
        Codex::LootPoolBook().SetContent(std::move(pools));
    }

    static std::vector<std::string> Rewards(const std::vector<std::string>& poolIDs) {
        ItemDisplayList rewards;
        // One list is passed through all the calls, so a repeat is also dropped when it comes from
        // a different pool id.
        for (const auto& id : poolIDs) LootPoolUtil::AddLootPoolRewards(rewards, id);
        return Describe(rewards);
    }
};

// A repeat means the same item in the same quantity. For "hidden" the pool gives a x2, then its
// sub-pool "inner" offers a x2 again, which is dropped, and b x1. Adding "more" still appends a
// x3, as the quantity differs. A shown pool becomes a single entry and its contents are not
// opened. Empty and unknown ids add nothing.
TEST_F(RewardRules, LootPoolsFlattenHiddenPoolsWithoutRepeatsAndStandForShownOnes) {
    using Lines = std::vector<std::string>;
    const struct {
        std::vector<std::string> pools;
        Lines rewards;
    } cases[] = {
        {{"shown"}, {"[Pool shown shown]"}},
        {{"hidden"}, {"a x2", "b x1"}},
        {{"hidden", "hidden"}, {"a x2", "b x1"}},
        {{"hidden", "more"}, {"a x2", "b x1", "a x3"}},
        {{""}, {}},
        {{"missing"}, {}},
        {{"bare"}, {}},
        // A pool that leads back to itself is followed once along each path.
        {{"loop"}, {"c x1", "d x1"}},
    };
    for (const auto& [pools, rewards] : cases)
        EXPECT_EQ(Rewards(pools), rewards) << ::testing::PrintToString(pools);
}

// Unlike the flattened rewards, this list keeps both a x2 entries of "parent". Its hidden
// sub-pools "inner" and "more" are left out instead of being opened, and so is the id that the
// book lacks.
TEST_F(RewardRules, APoolsOwnListKeepsRepeatsAndNamesOnlyItsShownSubPools) {
    EXPECT_EQ(Describe(LootPoolUtil::GetLootPoolDisplayContents("parent")),
              (std::vector<std::string>{"a x2", "a x2", "[Pool shown shown]"}));
    EXPECT_TRUE(LootPoolUtil::GetLootPoolDisplayContents("missing").empty());
}

TEST_F(RewardRules, EachTabListsItsKindsRewardsWithNodesInMapOrder) {
    auto solo = std::make_shared<SoloInstanceContentData>();
    solo->firstTimeRewards = {Item("gold", 150)};
    // The start node stays empty and must add no line, while the other two give fixed loot and a
    // loot pool.
    InstanceNodeData start, cache, boss;
    cache.earnedLoot = {Item("gold", 40)};
    cache.earnedRewards = {Item("exp", 5)};
    boss.earnedLootPoolID = "hidden";
    solo->instanceMapData.nodes = {start, cache, boss};
    const SoloInstanceRewardsDisplayInfo soloInfo(solo);
    EXPECT_EQ(Describe(soloInfo.GetInstanceRewards(RewardTab::First)), std::vector<std::string>{"gold x150"});
    EXPECT_TRUE(soloInfo.GetInstanceRewards(RewardTab::Second).empty()) << "no full-completion rewards";
    // The cache node comes first with its loot and then its rewards, followed by the boss node's
    // pool, which is flattened to a x2 and b x1.
    EXPECT_EQ(Describe(soloInfo.GetInstanceRewards(RewardTab::Third)),
              (std::vector<std::string>{"gold x40", "exp x5", "a x2", "b x1"}));

    // The tabs mean something else for a group: the first lists what the nodes give, the second is
    // empty here, and the third lists the boss loot followed by its pool. That pool is a shown
    // one, so it stays a single entry.
    auto group = std::make_shared<GroupInstanceContentData>();
    group->instanceMapData.nodes = {cache};
    group->killBossLoot = {Item("gem", 1)};
    group->killBossLootPoolID = "shown";
    const GroupInstanceRewardsDisplayInfo groupInfo(group);
    EXPECT_EQ(Describe(groupInfo.GetInstanceRewards(RewardTab::First)),
              (std::vector<std::string>{"gold x40", "exp x5"}));
    EXPECT_TRUE(groupInfo.GetInstanceRewards(RewardTab::Second).empty());
    EXPECT_EQ(Describe(groupInfo.GetInstanceRewards(RewardTab::Third)),
              (std::vector<std::string>{"gem x1", "[Pool shown shown]"}));
}

// The constructor itself does the checking, so a wrong record fails before any window exists. A
// guild record is accepted, while a plain base record and null both throw.
TEST_F(RewardRules, OnlySoloAndGroupKindRecordsHaveARewardsWindow) {
    EXPECT_NO_THROW(PreInstanceRewardsWindowAsset(std::make_shared<GuildInstanceContentData>()));
    EXPECT_THROW(PreInstanceRewardsWindowAsset(std::make_shared<BaseInstanceContentData>()),
                 std::invalid_argument);
    EXPECT_THROW(PreInstanceRewardsWindowAsset(nullptr), std::invalid_argument);
}

TEST_F(RewardRules, PressedShardsFormationsAndPoolsOpenTheirOwnWindows) {
    AllyBook::Content allies;
    auto ally = std::make_shared<AllyContentData>();
    ally->itemID = "ilvaine";
    allies.insert_or_assign("ilvaine", ally);
    Codex::AllyBook().SetContent(std::move(allies));
    FormationBook::Content formations;
    auto formation = std::make_shared<FormationContentData>();
    formation->itemType = ItemType::Formation;
    formation->itemID = "line";
    formations.insert_or_assign("line", formation);
    Codex::FormationBook().SetContent(std::move(formations));

    // The windows are replaced by handlers that write down what they were given, so the order and
    // number of lines show which window each press opened.
    std::vector<std::string> opened;
    Windows::Register(ScreenWindows::ALLY_ITEM_INFO, [&](std::shared_ptr<const AllyContentData> shown) {
        opened.push_back("ally " + shown->itemID);
    });
    Windows::Register(ScreenWindows::FORMATION_ITEM_INFO,
                      [&](std::shared_ptr<const FormationContentData> shown) {
                          opened.push_back("formation " + shown->itemID);
                      });
    Windows::Register(ScreenWindows::ITEM_SET_INFO, [&](ItemDisplayList items, std::string title) {
        opened.push_back(title + ": " + ::testing::PrintToString(Describe(items)));
    });
    // Null must open nothing; the final comparison has no line for it.
    ItemInfoUtil::ShowItemInfoWindow(nullptr);
    // A shard leads to the ally with the same id, and its quantity of 3 plays no part in what is
    // opened.
    ItemInfoUtil::ShowItemInfoWindow(std::make_shared<ItemQtyRef>(Item("ilvaine", 3, ItemType::Shard)));
    ItemInfoUtil::ShowItemInfoWindow(std::make_shared<ItemQtyRef>(Item("line", 1, ItemType::Formation)));
    // The name "Chest" differs from the pool's own on purpose. The expected title is "Pool inner",
    // so the window looks the pool up by setID and does not use the name of the display data it
    // receives.
    auto display = std::make_shared<LootPoolDisplayData>(true, "Chest", "chest");
    display->setID = "inner";
    ItemInfoUtil::ShowItemInfoWindow(display);
    EXPECT_EQ(opened, (std::vector<std::string>{"ally ilvaine", "formation line",
                                                "Pool inner: { \"a x2\", \"b x1\" }"}));
}

class PreInstanceRules : public PackageTest {};

// The start node is taken off the total, so 3 of 7 is 3 / 6 = 50 percent and 1 of 4 is 1 / 3,
// rounded to 33. With one node or none there is nothing to divide by, and the result must be 0.
// The counts are unsigned, so 0 - 1 would wrap to a huge number.
TEST_F(PreInstanceRules, CompletionCountsAllButTheStartNodeAndRoundsToTheNearestPercent) {
    const struct {
        std::size_t completed, nodes;
        int percent;
    } cases[] = {{3, 7, 50},  {1, 4, 33}, {0, 7, 0}, {6, 7, 100},
                 {2, 3, 100}, {0, 1, 0},  {1, 1, 0}, {0, 0, 0}};
    for (const auto& [completed, nodes, percent] : cases)
        EXPECT_EQ(PreInstanceSelectDisplay::GetInstancePercentageCompletion(completed, nodes), percent)
            << completed << " of " << nodes;
}

// No enemies at all reads "Unknown", but a list with only unknown fighters gives an empty text.
// For wolf, ghoul, nobody, wolf the order is Beastial from the wolf, then Undead from the ghoul;
// the repeated races add nothing.
TEST_F(PreInstanceRules, EnemyRacesAreGatheredFirstSeenFirstAndUnknownFightersAreSkipped) {
    FighterTemplateBook::Content fighters;
    const auto fighter = [&](const char* id, FighterRaces races) {
        auto record = std::make_shared<FighterTemplateData>();
        record->races = std::move(races);
        fighters.insert_or_assign(id, record);
    };
    // The ghoul lists Undead first, so the order of the result depends on which fighter is met
    // first.
    fighter("wolf", {FighterRace::Beastial});
    fighter("ghoul", {FighterRace::Undead, FighterRace::Beastial});
    Codex::FighterTemplateBook().SetContent(std::move(fighters));
    const struct {
        std::vector<std::string> enemies;
        std::string text;
    } cases[] = {
        {{}, "Unknown"},
        {{"nobody"}, ""},
        {{"wolf", "ghoul", "nobody", "wolf"}, "Beastial, Undead"},
        {{"ghoul"}, "Undead, Beastial"},
    };
    for (const auto& [enemies, text] : cases) {
        InstanceMapData map;
        map.enemies = enemies;
        EXPECT_EQ(PreInstanceSelectDisplay::GetEnemiesText(map), text) << ::testing::PrintToString(enemies);
    }
}

TEST_F(PreInstanceRules, EquipmentStatsAreFourteenLinesWithValuesRightAlignedInFour) {
    auto& node = app.CreateNode("Details");
    auto& details = node.AddComponent<EquipmentDetails>();
    BaseStatData stats;
    stats.basePhysicalAttack = 12;
    // Five characters wide, to show that the width of four is a minimum: a longer value is written
    // in full and not cut.
    stats.baseGlanceMitigation = -1234;
    const std::string text = details.FormatStats(stats);
    // Counting line breaks also requires that the last line ends with one.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 14);
    // Without a stat table the enumerator names stand in for the shown names.
    EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
              "HEALTH:    0\nPHYSICALATTACK:   12\n");
    EXPECT_TRUE(text.ends_with("GLANCEMITIGATION: -1234\n"));
}

}  // namespace
}  // namespace corvel::testing

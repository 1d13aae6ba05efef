/*
 * Checks the containers and the list, map and enum helpers, mostly by comparing whole results so
 * that order counts too. OrderedMap gets the closest look: its order, the stability of its
 * references, and its lookups after many erasures, compared with a std::map given the same
 * operations. Shuffle is checked by replaying its draws on a second generator with the same seed.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "foundation/util/Collections.h"
#include "foundation/util/Enum.h"
#include "foundation/util/ImmutableHashSet.h"
#include "foundation/util/OrderedMap.h"
#include "foundation/util/Serializable2DArray.h"
#include "foundation/util/SortOrder.h"

namespace corvel {
namespace {

// The values are deliberately out of declaration order, with Town = 3 before Battle = 1, so a list
// sorted by value can be told from one in declaration order.
CORVEL_ENUM(GuidedTutorialType, std::int32_t, None, Town = 3, Battle = 1, CharacterCreate = 2, Instance = 4)
CORVEL_ENUM(Small, std::int8_t, Zero, One)

TEST(OrderedMap, IteratesInInsertionOrderAndKeepsPlacesOnReplace) {
    OrderedMap<std::string, int> map;
    // The right side of an assignment is evaluated first, so size() is read before the key goes
    // in: zeta gets 0, alpha 1 and mid 2.
    for (const char* key : {"zeta", "alpha", "mid"}) map[key] = int(map.size());
    map.insert_or_assign("alpha", 10);
    // The key exists, so nothing is inserted and 99 is dropped.
    EXPECT_FALSE(map.try_emplace("zeta", 99).second);
    map.erase("zeta");
    // Replacing a value keeps its place, but erasing and adding again does not: zeta moves from
    // first to last.
    map["zeta"] = 7;
    std::vector<std::pair<std::string, int>> seen(map.begin(), map.end());
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"alpha", 10}, {"mid", 2}, {"zeta", 7}}));

    const auto copy = map;  // A copy has its own index.
    map.erase("alpha");
    EXPECT_TRUE(copy.contains("alpha"));
    EXPECT_EQ(copy.at("mid"), 2);
    EXPECT_FALSE(map.contains("alpha"));
    EXPECT_THROW(map.at("alpha"), std::out_of_range);
    EXPECT_EQ(map.find("nothing"), map.end());

    auto moved = std::move(map);
    EXPECT_EQ(moved.at("mid"), 2);
    moved["new"] = 1;
    EXPECT_EQ(std::prev(moved.end())->first, "new");
    EXPECT_TRUE(map.empty());  // NOLINT(bugprone-use-after-move): a moved-from map is empty and usable.
    // Inserting after the move shows that the index was reset along with the entries.
    map["again"] = 3;
    EXPECT_EQ(map.size(), 1u);
}

TEST(OrderedMap, FindsAmongThousandsOfKeysAndKeepsReferencesStable) {
    OrderedMap<int, std::string> map;
    map[0] = "first";
    // Taken before thousands of inserts and erasures; the address must hold while the map grows
    // and shrinks around it.
    const std::string* first = &map.at(0);
    for (int i = 1; i < 5000; ++i) map[i] = std::to_string(i);
    for (int i = 1; i < 5000; i += 2) map.erase(i);
    EXPECT_EQ(first, &map.at(0));
    // Keys 0 to 4999 went in and the 2500 odd ones came out.
    EXPECT_EQ(map.size(), 2500u);
    EXPECT_EQ(map.at(4998), "4998");
    EXPECT_EQ(std::next(map.begin())->first, 2);
}

/// Sends keys to a handful of hashes, 0 among them, so that erasing has long runs of neighbours to mend.
struct FewHashes {
    // Keys from 0 to 399 share five hashes, 80 keys to each. Keys must not be negative, as the
    // cast would turn a negative remainder into a huge hash.
    std::size_t operator()(int key) const { return static_cast<std::size_t>(key % 5); }
};

TEST(OrderedMap, FindsEveryKeyLeftAfterErasingFromCrowdedRuns) {
    OrderedMap<int, int, FewHashes> map;
    std::map<int, int> expected;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 300; ++i) {
            // 37 and 400 share no factor, so the 300 steps of a round give 300 different keys. The
            // shift of 11 per round makes later rounds mix new keys with overwritten ones.
            const int key = (i * 37 + round * 11) % 400;
            map[key] = i;
            expected[key] = i;
        }
        for (int i = round; i < 400; i += 3) {
            // Some of these keys are absent, so the number erased, 0 or 1, is compared as well.
            EXPECT_EQ(map.erase(i), expected.erase(i)) << i;
        }
        ASSERT_EQ(map.size(), expected.size());
        // Looks up absent keys too, since a badly mended run can hide a key that is there or find
        // one that is gone.
        for (int key = 0; key < 400; ++key) {
            const auto found = map.find(key);
            const auto wanted = expected.find(key);
            ASSERT_EQ(found == map.end(), wanted == expected.end()) << "round " << round << " key " << key;
            if (found != map.end()) EXPECT_EQ(found->second, wanted->second) << key;
        }
    }
    const auto copy = map;  // A copy indexes its own entries.
    for (const auto& [key, value] : expected) EXPECT_EQ(copy.at(key), value) << key;
}

TEST(Enum, TryParseReadsNamesInAnyCaseOrNumbersElseTheFallback) {
    // "9" has no name but is still taken as a number, while unknown or empty text gives the
    // fallback, Town.
    const struct {
        const char* text;
        GuidedTutorialType result;
    } cases[] = {{"battle", GuidedTutorialType::Battle},     {"2", GuidedTutorialType::CharacterCreate},
                 {"INSTANCE", GuidedTutorialType::Instance}, {"9", GuidedTutorialType(9)},
                 {"nothing", GuidedTutorialType::Town},      {"", GuidedTutorialType::Town}};
    for (const auto& [text, result] : cases)
        EXPECT_EQ(Enum<GuidedTutorialType>::TryParse(text, GuidedTutorialType::Town), result) << text;
    // 300 does not fit in int8_t, where it would wrap to 44, so the fallback is returned.
    EXPECT_EQ(Enum<Small>::TryParse("300", Small::One), Small::One);
    EXPECT_EQ(Enum<GuidedTutorialType>::GetValues(),
              (std::vector<GuidedTutorialType>{GuidedTutorialType::None, GuidedTutorialType::Battle,
                                               GuidedTutorialType::CharacterCreate, GuidedTutorialType::Town,
                                               GuidedTutorialType::Instance}));
}

TEST(Collections, ShuffleDrawsOncePerSwapAndNothingForShortLists) {
    // Equal seeds give equal sequences, so replay can repeat whatever Shuffle draws from random.
    engine::Random random(7), replay(7);
    std::vector<int> empty, one{1};
    Shuffle(empty, random);
    Shuffle(one, random);
    // Also moves both generators on by one draw, which keeps them in step for the shuffle below.
    EXPECT_EQ(random.NextBits(), replay.NextBits());  // Nothing was drawn.

    std::vector<int> list{1, 2, 3, 4, 5};
    Shuffle(list, random);
    std::vector<int> expected{1, 2, 3, 4, 5};
    // Swaps position i with one drawn by Range(i, 5). Five items need four draws, as the last one
    // has no partner left. Changing the order or number of draws in Shuffle breaks this replay.
    for (int i = 0; i < 4; ++i) std::swap(expected[i], expected[replay.Range(i, 5)]);
    EXPECT_EQ(list, expected);
}

TEST(Collections, RemoveMatchesTakesOneOccurrencePerMatch) {
    std::vector<int> list{1, 2, 2, 3, 2};
    // The two 2s in the match list take out the first two in the list and leave the third. The 4
    // matches nothing and is ignored.
    RemoveMatches(list, {2, 2, 4});
    EXPECT_EQ(list, (std::vector<int>{1, 3, 2}));
    std::vector<int> single{2, 5};
    // Asks for more 2s than there are; the extra one has no effect.
    RemoveMatches(single, {2, 2});
    EXPECT_EQ(single, (std::vector<int>{5}));
}

TEST(Collections, FullOuterJoinPairsByKeyThenAddsTheUnmatchedRight) {
    struct Item {
        std::string name;
        char key;
    };
    const std::vector<Item> a{{"a1", 'k'}, {"a2", 'k'}};
    const std::vector<Item> b{{"b1", 'k'}, {"b2", 'm'}};
    // The join passes null for a side without a partner, shown here as a dash.
    const auto name = [](const Item* item) { return item ? item->name : std::string("-"); };
    const auto join = [&](const std::vector<Item>& left, const std::vector<Item>& right) {
        return FullOuterJoin(
            left, right, [](const Item& i) { return i.key; }, [](const Item& i) { return i.key; },
            [&](const Item* x, const Item* y, char key) { return name(x) + name(y) + key; });
    };
    // Both left items share key k, so b1 is paired twice. Then b2, whose key m is not on the left,
    // follows with a null left side.
    EXPECT_EQ(join(a, b), (std::vector<std::string>{"a1b1k", "a2b1k", "-b2m"}));
    EXPECT_EQ(join({}, b), (std::vector<std::string>{"-b1k", "-b2m"}));
    EXPECT_EQ(join(a, {}), (std::vector<std::string>{"a1-k", "a2-k"}));
}

TEST(Collections, MapDefaultsAndNullNormalisation) {
    std::map<std::string, int> map{{"zero", 0}};
    // The key is present, so its stored 0 wins over the fallback 5.
    EXPECT_EQ(GetOrDefault(map, "zero", 5), 0);
    EXPECT_EQ(GetOrDefault(map, "none", 5), 5);
    // The result tells whether the map changed: a default for an absent key changes nothing, while
    // a default for a present key removes it.
    EXPECT_FALSE(SetButRemoveIfDefault(map, "absent", 0));
    EXPECT_EQ(map.size(), 1u);
    EXPECT_TRUE(SetButRemoveIfDefault(map, "zero", 0));
    EXPECT_TRUE(map.empty());
    EXPECT_TRUE(SetButRemoveIfDefault(map, "one", 1));
    EXPECT_EQ(map.at("one"), 1);

    OrderedMap<std::string, std::shared_ptr<int>> pointers;
    EXPECT_FALSE(SetButRemoveIfDefault(pointers, "x", std::shared_ptr<int>()));  // Two nothings are equal.

    EXPECT_EQ(NullIfEmpty(std::optional<std::vector<int>>(std::vector<int>{})), std::nullopt);
    EXPECT_EQ(NullIfEmpty(std::optional<std::vector<int>>({1})), (std::vector<int>{1}));
    EXPECT_TRUE(EmptyIfNull(std::optional<std::vector<int>>()).empty());
    // The first occurrence of each value sets its place in the result.
    EXPECT_EQ(Distinct(std::vector<int>{3, 1, 3, 2, 1}), (std::vector<int>{3, 1, 2}));
}

TEST(Collections, ToDictionaryKeepsTheLastOfOneName) {
    struct Named {
        std::string name;
        int id;
        const std::string& Name() const { return name; }
    };
    const auto a = std::make_shared<Named>(Named{"a", 1});
    const auto b = std::make_shared<Named>(Named{"b", 2});
    const auto a2 = std::make_shared<Named>(Named{"a", 3});
    // No key function is passed, so the key comes from Name(). The second "a" replaces the first,
    // which leaves id 3 and two entries.
    const auto byName = ToDictionary(std::vector{a, b, a2});
    EXPECT_EQ(byName.size(), 2u);
    EXPECT_EQ(byName.at("a")->id, 3);
    EXPECT_EQ(byName.begin()->first, "a");
}

TEST(Serializable2DArray, StoresRowByRowAndRefusesCellsOutside) {
    Serializable2DArray<int> grid(3, 2);
    grid.Item(2, 1) = 9;
    // The cast picks the overload with a single index. Cell (2, 1) in a grid 3 wide is 1 * 3 + 2 =
    // 5.
    EXPECT_EQ(grid.Item(std::size_t(5)), 9);
    EXPECT_EQ(grid.Count(), 6u);
    EXPECT_TRUE(grid.Contains(9));
    EXPECT_FALSE(grid.IsInBounds(3, 0));
    try {
        grid.Item(3, 0);
        FAIL();
    } catch (const std::out_of_range& error) {
        // The message gives both coordinates even though y is in range here, and the comparison is
        // exact, including the space after the line break.
        EXPECT_STREQ(
            error.what(),
            "either the value 3 for x is not in the range 0<=x<width or \n the value 0 for y is not in the "
            "range 0<=x<height");
    }
    EXPECT_THROW(grid.Item(0, -1), std::out_of_range);
    EXPECT_THROW(grid.Item(std::size_t(6)), std::out_of_range);
    // Cells that were never written hold 0, and iteration follows the single index.
    EXPECT_EQ(std::vector<int>(grid.begin(), grid.end()), (std::vector<int>{0, 0, 0, 0, 0, 9}));
}

TEST(ImmutableHashSet, AnswersSetRelationsCountingDuplicatesOnce) {
    const ImmutableHashSet<int> set(std::vector<int>{1, 2, 2, 3});
    EXPECT_EQ(set.Count(), 3u);
    // The repeated 1 gives the first list four elements but three distinct values.
    const std::vector<int> same{3, 2, 1, 1}, more{1, 2, 3, 4}, fewer{1, 2}, apart{7};
    EXPECT_TRUE(set.SetEquals(same));
    EXPECT_TRUE(set.IsSubsetOf(same));
    // A proper subset needs a value outside the set. Comparing 3 with the raw length 4 would
    // wrongly answer true.
    EXPECT_FALSE(set.IsProperSubsetOf(same));
    EXPECT_TRUE(set.IsProperSubsetOf(more));
    EXPECT_TRUE(set.IsProperSupersetOf(fewer));
    EXPECT_FALSE(set.IsSupersetOf(more));
    EXPECT_TRUE(set.Overlaps(fewer));
    EXPECT_FALSE(set.Overlaps(apart));
    // The empty set is a subset of any collection.
    EXPECT_TRUE(ImmutableHashSet<int>().IsSubsetOf(apart));
}

TEST(SortOrder, ReversesBothWaysAndRefusesOtherValues) {
    EXPECT_EQ(SortOrder_EXT::Reverse(SortOrder::Ascending), SortOrder::Descending);
    EXPECT_EQ(SortOrder_EXT::Reverse(SortOrder::Descending), SortOrder::Ascending);
    // 0 is neither of the two orders, so it is refused rather than mapped to one of them.
    EXPECT_THROW(SortOrder_EXT::Reverse(SortOrder(0)), std::invalid_argument);
}

}  // namespace
}  // namespace corvel

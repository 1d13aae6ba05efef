/*
 * Checks the orders in which allies are listed, both for those held and for all that can be
 * summoned, and the shard progress behind one of them. The fixture turns one table into the rule
 * book, the ally and shard books and the inventory, so a row decides an ally's place in every
 * order. Its helpers sort with the comparison under test and return IDs, which the tests compare
 * with a list written out by hand. One test empties the rule book to show what progress falls back
 * to.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/root/Corvel2.h"
#include "data/DataFixture.h"
#include "data/inventory/AllyItem.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "screens/allies/AllySorts.h"
#include "ui/assets/AbstractUIAsset.h"

namespace corvel::testing {
namespace {

/// Five allies, the first three held, whose orders all differ. Shard rank 1 takes 10 shards to unlock,
/// rank 2 another 20.
class AllyOrders : public DataTest {
protected:
    // The last two fields matter only for the first three rows, as the others are never put into
    // the inventory as allies.
    struct Ally {
        const char* id;
        const char* name;
        std::int32_t startingShardRank;
        std::int32_t baseHealth;
        std::int64_t shardsHeld;
        std::int64_t addedMs;
        std::int64_t powerLevel;
    };
    // Shards needed add up to the starting rank: 10 for rank 1, 10 + 20 = 30 for rank 2, none for
    // rank 0. Keep the held allies in front, because the constructor takes them by position.
    static constexpr Ally ALLIES[] = {{"ash", "Ash", 1, 600, 5, 2000, 40},
                                      {"birch", "Birch", 1, 60, 3, 3000, 90},
                                      {"ember", "Ember", 2, 300, 15, 4000, 10},
                                      {"elan", "Élan", 0, 0, 0, 0, 0},
                                      {"eric", "Eric", 1, 120, 12, 0, 0}};

    AllyOrders() {
        Codex::RuleBook().Load(R"({"shard_rank": {"__serializedType": "ShardRankContentData",
            "ruleID": "shard_rank", "maxRank": 2, "ranks": [{"cost": {"shardCost": 10, "goldCost": 100}},
                                                            {"cost": {"shardCost": 20, "goldCost": 300}}]}})");
        AllyBook::Content allies;
        ShardBook::Content shards;
        std::vector<std::shared_ptr<ItemStateData>> held;
        for (const auto& ally : ALLIES) {
            auto record = Record<AllyContentData>(ally.id, ally.name);
            record->itemType = ItemType::Ally;
            record->startingShardRank = ally.startingShardRank;
            record->baseStats.baseHealth = ally.baseHealth;
            allies.insert_or_assign(ally.id, record);
            // The same record goes to the book and to this list, so both give the comparisons the
            // same data.
            content.push_back(record);
            auto shard = Record<ShardContentData>(ally.id);
            shard->itemType = ItemType::Shard;
            shards.insert_or_assign(ally.id, shard);
            // An ally with none gets no shard item at all, which is how Élan covers a stack
            // missing from the inventory.
            if (ally.shardsHeld > 0) {
                auto state = std::make_shared<ItemStateData>();
                state->itemRef = ItemContentRef(ItemType::Shard, ally.id);
                state->quantity = ally.shardsHeld;
                held.push_back(state);
            }
        }
        Codex::AllyBook().SetContent(std::move(allies));
        Codex::ShardBook().SetContent(std::move(shards));
        // Eric has shards but no ally item, so he appears in the list of all allies and not among
        // the held ones.
        for (const auto& ally : std::span(ALLIES).first(3)) {
            auto state = std::make_shared<AllyStateData>();
            state->itemRef = ItemContentRef(ItemType::Ally, ally.id);
            state->quantity = 1;
            state->powerLevel = ally.powerLevel;
            // The table counts milliseconds from the Unix epoch, and the date is built from ticks:
            // 2000 becomes two seconds after the epoch.
            state->dateAdded = DateTime::FromTicks(DateTime::UNIX_EPOCH_TICKS +
                                                   ally.addedMs * DateTime::TICKS_PER_MILLISECOND);
            held.push_back(state);
        }
        Corvel2::Instance().inventory().SetAllItems(Inventory::CreateItemList(held));
    }

    std::vector<std::string> Owned(AllySort sort) const {
        auto owned = Corvel2::Instance().inventory().GetItems<AllyItem>(ItemType::Ally);
        const auto& compare = AllySorts::GetAllyComparisonForAllyItem(sort);
        // The comparison is three-way, negative when the first goes before the second. std::sort
        // wants a plain "comes before", hence the test against zero, which is also false for equal
        // allies, as it must be.
        std::sort(owned.begin(), owned.end(),
                  [&](const auto& a, const auto& b) { return compare(*a, *b) < 0; });
        std::vector<std::string> ids;
        for (const auto& ally : owned) ids.push_back(*ally->ItemRef().itemID);
        return ids;
    }

    std::vector<std::string> All(AllySort sort) const {
        // Sorts a copy, so each call starts from the table's order and no sort depends on the one
        // before.
        auto all = content;
        const auto& compare = AllySorts::GetAllyComparisonForContentData(sort);
        std::sort(all.begin(), all.end(), [&](const auto& a, const auto& b) { return compare(*a, *b) < 0; });
        std::vector<std::string> ids;
        for (const auto& ally : all) ids.push_back(ally->itemID);
        return ids;
    }

    std::vector<std::shared_ptr<AllyContentData>> content;
};

TEST_F(AllyOrders, HeldAlliesGoByPowerNameOrTheDayTheyJoined) {
    // Highest power first: 90, 40, 10. Newest goes by the date added, latest first: 4000, 3000,
    // 2000.
    EXPECT_EQ(Owned(AllySort::Power), (std::vector<std::string>{"birch", "ash", "ember"}));
    EXPECT_EQ(Owned(AllySort::Alphabetical), (std::vector<std::string>{"ash", "birch", "ember"}));
    EXPECT_EQ(Owned(AllySort::Newest), (std::vector<std::string>{"ember", "birch", "ash"}));
}

TEST_F(AllyOrders, AlliesToSummonGoByBasePowerNameOrHowNearTheirShardsAre) {
    // None of these uses the power level of a held ally. The order follows base health, the only
    // base stat the table sets: 600, 300, 120, 60, 0.
    EXPECT_EQ(All(AllySort::Power), (std::vector<std::string>{"ash", "ember", "eric", "birch", "elan"}));
    EXPECT_EQ(All(AllySort::Alphabetical),
              (std::vector<std::string>{"ash", "birch", "elan", "ember", "eric"}))
        << "an accent sorts with its letter, not after every other";
    // Eric holds 12 of 10; Élan needs none, which is complete; Ash (5 of 10) and Ember (15 of 30) are as
    // near, and the one that needs fewer comes first; Birch has 3 of 10.
    EXPECT_EQ(All(AllySort::Newest), (std::vector<std::string>{"eric", "elan", "ash", "ember", "birch"}));
}

TEST_F(AllyOrders, ShardProgressIsHeldOverNeededAndAnAllyThatNeedsNoneIsComplete) {
    // The fraction is not capped at one: Eric's 12 of 10 gives 1.2, which is what places him
    // before Élan's 1.0 in the order above.
    const struct {
        const char* id;
        std::int64_t held, needed;
        float fraction;
    } cases[] = {{"ash", 5, 10, 0.5f}, {"ember", 15, 30, 0.5f}, {"elan", 0, 0, 1.0f}, {"eric", 12, 10, 1.2f}};
    for (const auto& [id, held, needed, fraction] : cases) {
        const auto progress = AllyShardProgress::Of(*Codex::AllyBook().Lookup(id));
        EXPECT_EQ(progress.held, held) << id;
        EXPECT_EQ(progress.needed, needed) << id;
        EXPECT_FLOAT_EQ(progress.Fraction(), fraction) << id;
    }
    // A need of zero is complete whatever is held, so there is no division by it. Zero held of ten
    // is an ordinary 0.
    EXPECT_FLOAT_EQ((AllyShardProgress{3, 0}.Fraction()), 1.0f);
    EXPECT_FLOAT_EQ((AllyShardProgress{0, 10}.Fraction()), 0.0f);
    // Done last, since the rows above need the rank costs. Ash needed 10 with the rule and needs 0
    // without it.
    Codex::RuleBook().SetContent({});
    EXPECT_EQ(AllyShardProgress::Of(*Codex::AllyBook().Lookup("ash")).needed, 0)
        << "no rule, nothing to gather";
}

TEST_F(AllyOrders, ASortOutsideTheThreeIsAProgrammingError) {
    const auto stray = static_cast<AllySort>(3);
    // Wrapping both calls lets one loop hold them to the same error and the same text.
    const std::function<void()> calls[] = {[&] { AllySorts::GetAllyComparisonForAllyItem(stray); },
                                           [&] { AllySorts::GetAllyComparisonForContentData(stray); }};
    for (const auto& call : calls) {
        try {
            call();
            // Reached only if the call returns. It marks the test as failed without leaving the
            // loop, so the second call is still tried.
            ADD_FAILURE() << "no error";
        } catch (const NotImplementedException& error) {
            // The message must carry the stray number, so the exception is caught here by hand and
            // its text compared, not only its type.
            EXPECT_STREQ(error.what(), "No comparison has been implemented for this enum: 3");
        }
    }
}

}  // namespace
}  // namespace corvel::testing

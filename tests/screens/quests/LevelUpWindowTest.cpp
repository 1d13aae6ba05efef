/*
 * Checks the rewards listed by the level-up window: refills for the resources in the Codex,
 * followed by stat points and premium currency. The fixture gives stamina and honor different
 * growth per level, so that their amounts cannot be confused.
 */
#include <gtest/gtest.h>

#include "data/DataFixture.h"
#include "data/items/ItemContentRecords.h"
#include "data/items/ItemQtyRef.h"
#include "screens/quests/LevelUpWindow.h"

namespace corvel::testing {
namespace {

class LevelUpRewards : public DataTest {
protected:
    LevelUpRewards() {
        auto stamina = Record<ResourceContentData>("stamina", "Stamina", "stamina");
        stamina->itemType = ItemType::Resource;
        stamina->maxQuantityAddPerLevel = 5;
        auto honor = Record<ResourceContentData>("honor", "Honor", "honor");
        honor->itemType = ItemType::Resource;
        honor->maxQuantityAddPerLevel = 2;
        Fill(Codex::ResourceBook(), stamina, honor);
    }
};

// Two levels are gained, so stamina refills 5 x 2 = 10 and honor 2 x 2 = 4. The currencies follow
// in the same way, with 8 sp and 4 premium for the two levels.
TEST_F(LevelUpRewards, RefillStaminaAndHonorByTheirGrowthThenGiveStatPointsAndPremiumForEachLevel) {
    const auto rewards = LevelUpWindowRoot::GetRewards(2);
    ASSERT_EQ(rewards.size(), 4u);
    EXPECT_EQ(rewards[0]->Name(), "Stamina, Refill");
    EXPECT_EQ(rewards[0]->Quantity(), 10);
    EXPECT_EQ(rewards[0]->AssetID(), "stamina");
    EXPECT_EQ(rewards[1]->Name(), "Honor, Refill");
    EXPECT_EQ(rewards[1]->Quantity(), 4);

    const struct {
        std::size_t index;
        const char* currency;
        std::int64_t quantity;
    } currencies[] = {{2, "sp", 8}, {3, "premium", 4}};
    for (const auto& [index, currency, quantity] : currencies) {
        const auto* item = dynamic_cast<const ItemQtyRef*>(rewards[index].get());
        ASSERT_NE(item, nullptr) << currency;
        EXPECT_EQ(item->Item, ItemContentRef(ItemType::Currency, currency));
        EXPECT_EQ(item->Quantity(), quantity) << currency;
    }
}

TEST_F(LevelUpRewards, LeaveOutAResourceThatTheCodexLacks) {
    auto honor = Record<ResourceContentData>("honor", "Honor", "honor");
    honor->itemType = ItemType::Resource;
    // This fill takes the place of the constructor's, which leaves the book without stamina. The
    // new honor record sets no growth, so its refill is still listed, with a quantity of 0.
    Fill(Codex::ResourceBook(), honor);
    const auto rewards = LevelUpWindowRoot::GetRewards(1);
    ASSERT_EQ(rewards.size(), 3u);
    EXPECT_EQ(rewards[0]->Name(), "Honor, Refill");
    EXPECT_EQ(rewards[0]->Quantity(), 0);
}

}  // namespace
}  // namespace corvel::testing

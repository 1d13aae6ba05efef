/*
 * Checks the rules that single kinds of item add to a plain quantity: regeneration and maximum of
 * resources, expiry of overflow units, equipped copies, formation locks and the use of
 * consumables. The tests set the server clock themselves, since regeneration and expiry are
 * measured against it. The fixture loads one resource, stamina, and sets the hero to level 1,
 * because the maximum depends on the level.
 */
#include <gtest/gtest.h>

#include "data/DataFixture.h"
#include "data/PlayerState.h"
#include "data/inventory/ItemClasses.h"
#include "data/time/ServerTime.h"

namespace corvel {
namespace {

class ItemClassesTest : public testing::DataTest {
protected:
    ItemClassesTest() {
        auto stamina = Record<ResourceContentData>("stamina");
        stamina->maxQuantityBase = 50;
        stamina->maxQuantityAddPerLevel = 5;
        stamina->regenAmount = 1;
        stamina->regenTimeSeconds = 300;
        // The codex holds this same record, not a copy, so a test that changes resourceContent
        // changes what items of stamina see.
        resourceContent = stamina;
        Fill(Codex::ResourceBook(), stamina);
        PlayerState::Current().character.SetLevel(1);
    }

    std::shared_ptr<ResourceItem> Resource(std::int64_t stored, DateTime lastUpdate) {
        ResourceStateData state;
        state.itemRef = ItemContentRef(ItemType::Resource, "stamina");
        state.quantity = stored;
        state.lastUpdateDate = lastUpdate;
        return MakeItem<ResourceItem>(state);
    }

    /// A moment whose milliseconds since the epoch are the given number.
    static DateTime AtMilliseconds(std::int64_t milliseconds) {
        return DateTime::FromTicks(DateTime::UNIX_EPOCH_TICKS +
                                   milliseconds * DateTime::TICKS_PER_MILLISECOND);
    }

    std::shared_ptr<ResourceContentData> resourceContent;
};

TEST_F(ItemClassesTest, TheResourceMaximumGrowsWithTheHerosLevel) {
    resourceContent->maxQuantityBase = 100;
    PlayerState::Current().character.SetLevel(3);
    // Level 1 has the bare base, and each level above it adds 5: 100 + 2 * 5.
    EXPECT_EQ(Resource(0, {})->CalcMaxQuantity(), 110);
}

TEST_F(ItemClassesTest, ResourcesRegenerateOnTheEpochGrid) {
    const auto periodStart = 1'000 * 300'000LL;
    // The start is a whole multiple of the 300 s period, so this moment lies one second before the
    // next grid line.
    const auto lastUpdate = AtMilliseconds(periodStart + 299'000);
    ServerTime::SetServerTime(lastUpdate);
    const auto stamina = Resource(10, lastUpdate);
    const struct {
        double secondsLater;
        std::int64_t quantity;
    } cases[] = {{0.999, 10}, {1, 11}, {300, 11}, {301, 12}, {300.0 * 100, 50}};
    for (const auto& [secondsLater, quantity] : cases) {
        ServerTime::SetServerTime(lastUpdate.AddSeconds(secondsLater));
        EXPECT_EQ(stamina->Quantity(), quantity) << secondsLater << " s later";
    }
}

TEST_F(ItemClassesTest, StoredQuantitiesAboveTheMaximumAndPeriodsOfNothingAreCapped) {
    ServerTime::SetServerTime(AtMilliseconds(0));
    EXPECT_EQ(Resource(60, AtMilliseconds(0))->Quantity(), 50);
    ServerTime::SetServerTime(AtMilliseconds(10'000'000));
    // A period of zero must give no regeneration, although time has passed: the stored 7 stays,
    // while 70 is still capped.
    resourceContent->regenTimeSeconds = 0;
    EXPECT_EQ(Resource(7, AtMilliseconds(0))->Quantity(), 7);
    EXPECT_EQ(Resource(70, AtMilliseconds(0))->Quantity(), 50);
    // Periods are multiplied in 32 bits: 2,147,484 s wrap to a negative period and 2^29 s to exactly
    // nothing; neither regenerates, and neither divides by zero.
    for (const std::int32_t seconds : {2'147'484, 1 << 29}) {
        // 2,147,484 * 1000 is 353 more than the greatest 32-bit integer and wraps to
        // -2,147,483,296. 2^29 * 1000 is 125 * 2^32, whose low 32 bits are all zero.
        resourceContent->regenTimeSeconds = seconds;
        EXPECT_EQ(Resource(7, AtMilliseconds(0))->Quantity(), 7) << seconds;
    }
}

TEST_F(ItemClassesTest, OverflowUnitsCountUntilTheyExpire) {
    Fill(Codex::InstanceConsumableBook(), Record<InstanceConsumableContentData>("torch"));
    const auto now = AtMilliseconds(5'000'000);
    ServerTime::SetServerTime(now);
    // The three units expire in an hour, right now and a second ago. One that expires at the
    // current moment still counts, and is gone a millisecond later.
    const auto torch = MakeItem<InstanceConsumableItem>(InstanceConsumableStateData(
        "torch", {}, 3, std::vector<DateTime>{now.AddHours(1), now, now.AddSeconds(-1)}));
    // The overflow units are not part of Quantity().
    EXPECT_EQ(torch->Quantity(), 3);
    EXPECT_EQ(torch->OverflowQuantity(), 2);
    ServerTime::SetServerTime(now.AddMilliseconds(1));
    EXPECT_EQ(torch->OverflowQuantity(), 1);
    EXPECT_EQ(torch->Overflow(), std::vector<DateTime>{now.AddHours(1)});
}

TEST_F(ItemClassesTest, EquipmentCountsItsUnequippedCopies) {
    Fill(Codex::EquipmentBook(), Record<EquipmentContentData>("helm"));
    EquipmentStateData state(ItemContentRef(ItemType::Equipment, "helm"), {}, 3);
    state.equippedIDs = std::vector<std::string>{"hero", "ally-1"};
    // Three copies less the two that are worn.
    EXPECT_EQ(MakeItem<EquipmentItem>(state)->QuantityUnequipped(), 1);
    // No list at all means that nobody wears one, so all 3 are free.
    state.equippedIDs.reset();
    EXPECT_EQ(MakeItem<EquipmentItem>(state)->QuantityUnequipped(), 3);
}

TEST_F(ItemClassesTest, AFormationIsLockedOnlyByACompleteLock) {
    FormationStateData state;
    state.itemRef = ItemContentRef(ItemType::Formation, "wedge");
    EXPECT_FALSE(MakeItem<FormationItem>(state)->IsLocked());
    const struct {
        std::optional<std::string> mongoID;
        std::string contentID;
        bool locked;
    } cases[] = {
        {"65a1", "cave", true}, {"", "cave", false}, {std::nullopt, "cave", false}, {"65a1", "", false}};
    // A lock needs both ids, and neither may be empty; a lock object with one of them missing
    // leaves the formation usable.
    for (const auto& [mongoID, contentID, locked] : cases) {
        state.instanceLock = FormationInstanceLock{InstanceRef(InstanceType::Solo, mongoID), contentID};
        EXPECT_EQ(MakeItem<FormationItem>(state)->IsLocked(), locked) << contentID;
    }
}

TEST_F(ItemClassesTest, APlayerConsumableIsUsableWhileItsResourceIsBelowTheMaximum) {
    auto potion = Record<PlayerConsumableContentData>("potion");
    potion->resourceType = "stamina";
    Fill(Codex::PlayerConsumableBook(), potion);
    ItemStateData potions(ItemContentRef(ItemType::PlayerConsumable, "potion"), {}, 2);
    const auto item = MakeItem<PlayerConsumableItem>(potions);
    EXPECT_FALSE(item->CanUse());  // no stamina held

    auto& inventory = PlayerState::Current().inventory;
    // The clock equals the update time of every stamina state made below, so nothing regenerates
    // and the stored quantity is the one compared with the maximum of 50.
    ServerTime::SetServerTime(AtMilliseconds(0));
    inventory.AddItem(Resource(20, AtMilliseconds(0)));
    EXPECT_TRUE(item->CanUse());
    inventory.UpdateItem(Resource(50, AtMilliseconds(0)));
    EXPECT_FALSE(item->CanUse());
    // Stamina is back below its maximum, so only the lack of potions can make the answer false.
    potions.quantity = 0;
    inventory.UpdateItem(Resource(20, AtMilliseconds(0)));
    EXPECT_FALSE(MakeItem<PlayerConsumableItem>(potions)->CanUse());
}

}  // namespace
}  // namespace corvel

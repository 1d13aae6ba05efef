/*
 * Checks the state classes behind the items: the display names of a formation's instance lock, the
 * tags that name each state class, and the constructor of the instance consumable state. The lock
 * tests go through two codex books, from the instance to its territory, which the fixture fills
 * with one record each. The other tests need no codex.
 */
#include <gtest/gtest.h>

#include "data/DataFixture.h"
#include "data/items/ItemStateData.h"

namespace corvel {
namespace {

class InstanceLockTest : public testing::DataTest {
protected:
    InstanceLockTest() {
        auto solo = std::make_shared<SoloInstanceContentData>();
        solo->instanceMapData.displayName = "Wolf Den";
        // The territory is named by its id, which must match the key "woods" below for the
        // territory name to be found.
        solo->territoryID = "woods";
        SoloInstanceBook::Content solos;
        solos.insert_or_assign("den", solo);
        Codex::SoloInstanceBook().SetContent(std::move(solos));
        auto woods = std::make_shared<TerritoryContentData>();
        woods->displayName = "Whispering Woods";
        TerritoryBook::Content territories;
        territories.insert_or_assign("woods", woods);
        Codex::TerritoryBook().SetContent(std::move(territories));
    }

    static FormationInstanceLock Lock(InstanceType type, std::string contentID) {
        // The first id is the same for all locks, so the cases differ only in type and content id.
        return {InstanceRef(type, "65a1"), std::move(contentID)};
    }
};

TEST_F(InstanceLockTest, NamesTheInstanceAndItsTerritoryFromTheCodex) {
    const struct {
        FormationInstanceLock lock;
        const char* instance;
        const char* territory;
    } cases[] = {
        {Lock(InstanceType::Solo, "den"), "Wolf Den", "Whispering Woods"},
        {Lock(InstanceType::Solo, "gone"), "Unknown Instance", "Unknown Territory"},
        {Lock(InstanceType::Group, "den"), "Unknown Instance", "Unknown Territory"},
        {Lock(InstanceType::Guild, "den"), "Unknown Instance", "Guild Instances"},
        {Lock(InstanceType::Event, "den"), "Unknown Instance", "Unknown Territory"},
    };
    // "den" exists only as a solo instance, so the same id under another type is unknown: the type
    // picks the book. Guild instances have a fixed territory name, which needs no record.
    for (const auto& [lock, instance, territory] : cases) {
        EXPECT_EQ(lock.getInstanceDisplayName(), instance);
        EXPECT_EQ(lock.getInstanceTerritoryName(), territory);
    }
}

TEST(ItemStateTags, EveryKindHasItsClassNameAndClonesKeepTheirClass) {
    using Tags = engine::PolymorphicTags<ItemStateData>;
    for (const char* tag : {"ItemStateData", "AllyStateData", "EquipmentStateData", "FormationStateData",
                            "InstanceConsumableStateData", "ResourceStateData"}) {
        const auto state = Tags::Make(tag);
        // Stops before the next lines use the pointer. Make gives null for a tag it does not know,
        // as the last check shows.
        ASSERT_NE(state, nullptr) << tag;
        EXPECT_EQ(Tags::Tag(*state), tag);
        // Clone is called through a pointer to the base class and must still copy the whole
        // derived state, not just its base part.
        EXPECT_EQ(Tags::Tag(*state->Clone()), tag);
    }
    EXPECT_EQ(Tags::Make("PetStateData"), nullptr);
}

TEST(InstanceConsumableState, CountsOnlyByItsNonExpiringQuantity) {
    const InstanceConsumableStateData state("torch", {}, 4, std::nullopt);
    // The 4 goes to nonExpiringQuantity and leaves the inherited quantity at 0, so code that reads
    // quantity directly would take the torch for empty.
    EXPECT_EQ(state.quantity, 0);
    EXPECT_EQ(state.nonExpiringQuantity, 4);
    // The constructor gets only the id and sets the item type itself.
    EXPECT_EQ(state.itemRef, ItemContentRef(ItemType::InstanceConsumable, "torch"));
}

}  // namespace
}  // namespace corvel

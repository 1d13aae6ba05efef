/*
 * Tests the bag of the profile page: its pages of twenty, its filter, sort and search, and the
 * state of its overflow button. A test fills the codex and the inventory with the Hold methods,
 * then calls Open, which loads the bag and remembers its node. The order matters, because the bag
 * reads the inventory once when it starts. Shown, Part and Pages all go through the remembered
 * node, so they may be used only after Open.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "data/PlayerState.h"
#include "data/codex/Codex.h"
#include "data/inventory/ItemClasses.h"
#include "data/items/ItemContentRecords.h"
#include "data/time/ServerTime.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/layout/RowList.h"
#include "screens/items/ItemTile.h"
#include "screens/items/PlayerProfileInventory.h"
#include "ui/PackageSupport.h"
#include "ui/widgets/SmallControls.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel::testing {
namespace {

/// The bag on a canvas of its own over an inventory that the test fills before the bag starts.
class ProfileBag : public PackageTest {
protected:
    ProfileBag() { ServerTime::SetServerTime(start); }

    // Fills the fields that the record types have in common. The id doubles as the asset id.
    template <class Record>
    static std::shared_ptr<Record> Named(ItemType type, const std::string& id, const std::string& name) {
        auto record = std::make_shared<Record>();
        record->itemType = type;
        record->itemID = id;
        record->displayName = name;
        record->assetID = id;
        return record;
    }

    /// Equipment named "Blade 00", "Blade 01", ..., each added a minute after the one before.
    void HoldEquipment(int count) {
        EquipmentBook::Content book;
        for (int i = 0; i < count; ++i) {
            // The two padded digits make alphabetical order the same as numeric order for up to
            // 100 blades. Without them "Blade 10" would sort before "Blade 2".
            const auto id = fmt::format("blade_{:02}", i);
            book[id] = Named<EquipmentContentData>(ItemType::Equipment, id, fmt::format("Blade {:02}", i));
        }
        Codex::EquipmentBook().SetContent(std::move(book));
        for (int i = 0; i < count; ++i) {
            EquipmentStateData state;
            state.itemRef = ItemContentRef(ItemType::Equipment, fmt::format("blade_{:02}", i));
            state.quantity = 1;
            // Dates rise with the number, so sorting by newest turns the order of the names
            // around: of 45 blades, number 44 comes first.
            state.dateAdded = start + std::chrono::minutes(i);
            PlayerState::Current().inventory.UpdateOrAddItem(MakeItem<EquipmentItem>(state));
        }
    }

    // Adds the eel and then the tea, both dated at the start. The order of the two calls decides
    // which counts as later when the dates tie.
    void HoldConsumables(std::vector<DateTime> overflow) {
        Codex::InstanceConsumableBook().SetContent(
            {{"eel",
              Named<InstanceConsumableContentData>(ItemType::InstanceConsumable, "eel", "Smoked Eel")}});
        PlayerState::Current().inventory.UpdateOrAddItem(MakeItem<InstanceConsumableItem>(
            InstanceConsumableStateData("eel", start, 2, std::move(overflow))));
        Codex::PlayerConsumableBook().SetContent(
            {{"tea",
              Named<PlayerConsumableContentData>(ItemType::PlayerConsumable, "tea", "Wayfarer's Tea")}});
        ItemStateData tea;
        tea.itemRef = ItemContentRef(ItemType::PlayerConsumable, "tea");
        tea.quantity = 1;
        tea.dateAdded = start;
        PlayerState::Current().inventory.UpdateOrAddItem(MakeItem<PlayerConsumableItem>(tea));
    }

    engine::Node& Open() {
        auto& ui = Load(R"(<Scene><Node name="UI" anchor="stretch"><Canvas/>
                             <Node name="Page" size="576 296"><Node name="Bag" use="Prefab/UI/ProfileBag"/></Node>
                           </Node></Scene>)");
        WaitUntilStill("the bag");
        bag = ui.FindInSubtree("Bag");
        return *bag;
    }

    /// The names on the tiles shown, in order.
    std::vector<std::string> Shown() const {
        auto& tiles = *bag->FindInSubtree("Grid")->GetComponent<engine::RowList>();
        std::vector<std::string> names;
        // Each counted tile is dereferenced without a check, so all tiles of the page must have
        // been made. Open waits for that by letting the bag settle.
        for (std::size_t i = 0; i < tiles.Count(); ++i)
            names.push_back(ItemDisplayName(tiles.RowAt<ItemTile>(i)->ItemQtyRef().Item));
        return names;
    }
    template <class T>
    T& Part(std::string_view name) const {
        return *bag->FindInSubtree(name)->GetComponent<T>();
    }
    HorizontalIncrementalNumberInput& Pages() const {
        return Part<HorizontalIncrementalNumberInput>("Pages");
    }

    const DateTime start = DateTime::UnixEpoch() + std::chrono::hours(24 * 365 * 50);
    engine::Node* bag = nullptr;
};

TEST_F(ProfileBag, ShowsTwentyAPageAndTheSpinnerCountsThePages) {
    // One more than a page holds: 20 on the first page and the last, Blade 20, alone on the
    // second.
    HoldEquipment(21);
    Open();
    EXPECT_EQ(Shown().size(), 20u);
    EXPECT_EQ(Shown().front(), "Blade 00") << "alphabetical first";
    EXPECT_EQ(Pages().MaxValue(), 2);
    Click(*bag->FindInSubtree("Pages")->Find("Next"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Blade 20"}));
    EXPECT_FALSE(Part<StandardCorvelButtonSpawnerBehaviour>("Overflow").Interactable())
        << "nothing overflows";
    EXPECT_FALSE(bag->FindInSubtree("Hourglass")->ActiveSelf());
    EXPECT_TRUE(problems.empty()) << problems.front();
    Snapshot("profile-bag");
}

TEST_F(ProfileBag, ADropdownOpensItsListWhenPressed) {
    Open();
    Click(*bag->FindInSubtree("Filter"));
    EXPECT_TRUE(Part<engine::Dropdown>("Filter").IsExpanded());
}

TEST_F(ProfileBag, AnEmptyBagShowsNothingOnOnePage) {
    Open();
    EXPECT_TRUE(Shown().empty());
    // Zero items would make zero pages, but the spinner goes no lower than 1, so the value stays
    // in a range that exists.
    EXPECT_EQ(Pages().MaxValue(), 1) << "no pages is raised to the spinner's least";
    EXPECT_EQ(Pages().Value(), 1);
}

TEST_F(ProfileBag, FilterSortAndSearchNarrowAndOrderTheItemsAndGoBackToTheFirstPage) {
    // With the two consumables this makes 47 items, so three pages, the last with 47 - 40 = 7. The
    // eel's overflow entry, an hour ahead, is what makes the overflow button pressable.
    HoldEquipment(45);
    HoldConsumables({start + std::chrono::hours(1)});
    Open();
    EXPECT_EQ(Pages().MaxValue(), 3);
    EXPECT_TRUE(Part<StandardCorvelButtonSpawnerBehaviour>("Overflow").Interactable());
    Pages().SetValue(3);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Blade 40", "Blade 41", "Blade 42", "Blade 43", "Blade 44",
                                                 "Smoked Eel", "Wayfarer's Tea"}))
        << "in the order of the language";

    // The spinner stands on page 3 here, so reading 1 afterwards shows that the change of sort
    // moved it.
    Part<engine::Dropdown>("Sort").SetValue(1);
    EXPECT_EQ(Pages().Value(), 1) << "a new sort starts on the first page";
    EXPECT_EQ(Shown().front(), "Blade 44") << "newest first";
    // The last tile of the first page: the twentieth blade counting down from 44 is 25.
    EXPECT_EQ(Shown()[20 - 1], "Blade 25");

    // The sort by date is still in force, so this checks filter and sort together. Blade 00 has
    // the same date as the two consumables, and only the filter keeps it out.
    Part<engine::Dropdown>("Filter").SetValue(2);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Wayfarer's Tea", "Smoked Eel"}))
        << "Other: the consumables, added together at the start; of equal dates the later comes first";

    // Filter and sort go back to their first options, so the search runs over all 47 items in
    // order of name.
    Part<engine::Dropdown>("Filter").SetValue(0);
    Part<engine::Dropdown>("Sort").SetValue(0);
    // Upper case finds names in mixed case. The text matches Blade 10 to Blade 19, ten items;
    // Blade 01 does not match, as a 0 follows the space.
    Part<engine::InputField>("Search").SetText("BLADE 1");
    EXPECT_EQ(Shown().size(), 10u);
    EXPECT_EQ(Shown().front(), "Blade 10");
    Part<engine::InputField>("Search").SetText("EEL");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Smoked Eel"}));
    EXPECT_EQ(Pages().MaxValue(), 1);
}

TEST_F(ProfileBag, TheItemsAreTakenOnceWhenThePageStarts) {
    HoldEquipment(3);
    Open();
    HoldConsumables({});
    // A new sort rebuilds the page. If it read the inventory again, the two consumables would
    // raise the count to 5.
    Part<engine::Dropdown>("Sort").SetValue(1);
    EXPECT_EQ(Shown().size(), 3u) << "what arrives later shows when the page is made again";
}

}  // namespace
}  // namespace corvel::testing

/*
 * Drives the running game through the places where a formation meets instances: the refusal to
 * save one that a live instance uses, the reward list that leads to a formation's details, and the
 * pre-instance window that opens the editor. Each test starts its own GameDriver, so none relies
 * on what another saved. Steps go press, wait, read: the waits matter because windows and server
 * answers arrive later than the press. What is on screen is read through node paths and
 * components, while saved state is read from the inventory with StoredFavorite.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/content/SpriteAsset.h"
#include "assets/content/SystemAssets.h"
#include "data/items/ItemQtyRef.h"
#include "engine/text/RichText.h"
#include "engine/ui/graphics/Image.h"
#include "journeys/formations/FormationJourney.h"
#include "screens/formations/FormationInfoWindows.h"
#include "screens/items/RewardTile.h"
#include "screens/world/preinstance/PreInstanceSelectDisplay.h"
#include "world/flows/InstanceUtil.h"

namespace corvel::testing {
namespace {

using namespace formations;

// Both ways of changing a locked formation, Save and the star, must end in the same refusal, and
// the two answers of that box are tried in turn: the first returns to the editor, the second leads
// to the instances window.
TEST(FormationLockJourney, ALockedFormationCanBeEditedButNotSavedAndManageShowsTheLiveInstances) {
    auto options = GameLaunch();
    // This start differs from the ordinary one, where Iron Wedge is empty and unlocked: here it
    // already holds four allies and is locked by The Wolfden.
    options.standInStart = "formation-locked";
    GameDriver driver(options);
    auto* editor = OpenTheEditor(driver);
    ASSERT_NE(editor, nullptr);

    // The row is looked up once and used again after both boxes, so the test counts on the editor
    // keeping the same row object through a refusal.
    auto* wedge = RowOf(*editor, "Iron Wedge");
    ASSERT_NE(wedge, nullptr);
    EXPECT_EQ(TextOf(wedge->Owner().FindInSubtree("Locked")), "Locked: The Wolfden");
    // An unlocked row still has its Locked node, only inactive, so the check is on visibility and
    // not on a missing node.
    EXPECT_FALSE(RowOf(*editor, "Line of Three")->Owner().FindInSubtree("Locked")->ActiveInHierarchy());

    // It can be chosen and changed; only the save is refused.
    Select(driver, *editor, "Iron Wedge");
    EXPECT_EQ(PlacedAllies(*editor), (std::vector<std::string>{"brannoc", "ilvaine", "torvik", "sefa"}));
    LookAtEveryShape(driver, "locked");
    // Sefa is taken out of the last place and put back, so the allies end as they began. The round
    // trip is needed because Save takes no presses on a full formation that nobody has touched;
    // clearing and refilling counts as a change.
    driver.ClickAt(driver.ScreenPointOf(*editor->Tiles()[3]->Owner().FindInSubtree("Clear")));
    driver.WaitUntilIdle("the cleared place");
    Place(driver, *editor, 3, "sefa");
    ASSERT_TRUE(SaveTakesPresses(driver));
    driver.Click("Formation/Frame/Save");
    EXPECT_EQ(AwaitMessage(driver),
              engine::RichText::Escape("Formation is currently used in 'The Wolfden' in 'Hollowfen.'"));
    // The nodes keep their usual names while their labels change: pressing Okay below means
    // Continue, and pressing Cancel means Manage.
    EXPECT_EQ(TextOf(driver, "MessageBox/Frame/Body/Buttons/Okay"), "Continue");
    EXPECT_EQ(TextOf(driver, "MessageBox/Frame/Body/Buttons/Cancel"), "Manage");
    LookAtEveryShape(driver, "in-use");
    PressInTheBox(driver, "Okay");
    ASSERT_NE(driver.Find("Formation/Frame"), nullptr);

    // Its star is refused the same way; Manage opens the live instances: the lock is the start's own, with
    // no run on the server behind it.
    driver.ClickAt(driver.ScreenPointOf(*wedge->Owner().FindInSubtree("Favorite")));
    EXPECT_EQ(AwaitMessage(driver),
              engine::RichText::Escape("Formation is currently used in 'The Wolfden' in 'Hollowfen.'"));
    // Checked while the box is still open, so the star has to go back with the refusal itself and
    // not with the answer given to it.
    EXPECT_FALSE(wedge->FavoriteShown()) << "the refused star stayed on";
    PressInTheBox(driver, "Cancel");
    // The wait is for the container of the rows, which exists even when the list is empty; waiting
    // for a row would never end well here.
    ASSERT_NE(driver.WaitFor("InstancesWindow/Frame/List/Rows", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the live instances");
    EXPECT_EQ(TitleOf(driver, "InstancesWindow"), "Active");
    EXPECT_TRUE(RowsOf(driver, "InstancesWindow/Frame/List/Rows").empty());
    EXPECT_EQ(TextOf(driver, "InstancesWindow/Frame/List/Empty"), "No instances to show.");
    LookAtEveryShape(driver, "manage");
    driver.Click("InstancesWindow/Frame/CloseButton");
    driver.WaitForGone("InstancesWindow/Frame");
    EXPECT_NE(driver.Find("Formation/Frame"), nullptr);
    EXPECT_FALSE(StoredFavorite("iron_wedge"));
}

// Follows one chain of windows, each opened from the one before: town, pre-instance window,
// rewards, item set, formation. Closing them then has to uncover them one at a time.
TEST(FormationLockJourney, TheWolfdensRewardsOpenTheirSetAndTheFormationInIt) {
    GameDriver driver(GameLaunch());
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    ASSERT_NE(TownPlace(driver, "The Wolfden"), nullptr);
    driver.ClickAt(driver.ScreenPointOf(*TownPlace(driver, "The Wolfden")));
    driver.WaitFor("PreInstanceSelect/Frame/Rewards", GameDriver::LONG_WAIT);
    WaitUntilSettled(driver, "the pre-instance window");
    driver.Click("PreInstanceSelect/Frame/Rewards");
    driver.WaitFor("PreInstanceRewards/Frame/ThirdButton", GameDriver::LONG_WAIT);
    WaitUntilSettled(driver, "the rewards");
    driver.Click("PreInstanceRewards/Frame/ThirdButton");
    driver.WaitUntilIdle("the node rewards");

    // The shown set is one tile among the node rewards; it opens its own list under its name.
    engine::Node* trove = nullptr;
    // Tiles without a RewardTile or without an item are passed over, so the set is found by name
    // wherever it stands on the page.
    for (auto* tile : RowsOf(driver, "PreInstanceRewards/Frame/ThirdPage")) {
        const auto* reward = tile->GetComponent<RewardTile>();
        if (reward && reward->Item() && reward->Item()->Name() == "Wolfden Trove") trove = tile;
    }
    ASSERT_NE(trove, nullptr) << driver.DescribeScreen();
    const auto point = driver.ScreenPointOf(*trove);
    driver.DoubleClickAt(point);
    driver.WaitFor("ItemSetInfo/Frame/Items", GameDriver::LONG_WAIT);
    WaitUntilSettled(driver, "the set's window");
    // Both clicks land on the same point, so a tile that answered each of them would leave two
    // windows here.
    EXPECT_EQ(driver.App().FindObjectsOfType<ItemSetInfoWindow>().size(), 1u)
        << "the double click opened two";
    EXPECT_EQ(TitleOf(driver, "ItemSetInfo"), engine::RichText::Escape("Wolfden Trove"));
    const auto rows = RowsOf(driver, "ItemSetInfo/Frame/Items");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(TextOf(rows[0]->FindInSubtree("Name")), "Hollowhelm's Oath");
    LookAtEveryShape(driver, "item-set");

    // The formation in it: the required ally's portrait in its first place, the four "any" icons in each of
    // the two free ones.
    driver.ClickAt(driver.ScreenPointOf(*rows[0]));
    driver.WaitFor("FormationItemInfo/Frame/Places", GameDriver::LONG_WAIT);
    WaitUntilSettled(driver, "the formation's window");
    EXPECT_EQ(TitleOf(driver, "FormationItemInfo"), engine::RichText::Escape("Hollowhelm's Oath"));
    const auto places = RowsOf(driver, "FormationItemInfo/Frame/Places");
    ASSERT_EQ(places.size(), 3u);
    EXPECT_TRUE(places[0]->FindInSubtree("Ally")->ActiveInHierarchy());
    EXPECT_FALSE(places[0]->FindInSubtree("Traits")->ActiveInHierarchy());
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_FALSE(places[i]->FindInSubtree("Ally")->ActiveInHierarchy()) << i;
        auto& sheets = SystemAssets::Instance();
        // Ties the name of each trait's node to the sheet its icon comes from and the key of the
        // "any" entry in that sheet.
        const struct {
            const char* trait;
            std::shared_ptr<SpritesheetAsset> sheet;
            std::string_view any;
        } icons[] = {{"Race", sheets.RaceIcons(), FormationRestriction::ANY_RACE},
                     {"Class", sheets.ClassIcons(), FormationRestriction::ANY_CLASS},
                     {"Role", sheets.RoleIcons(), FormationRestriction::ANY_ROLE},
                     {"Source", sheets.SourceIcons(), FormationRestriction::ANY_SOURCE}};
        for (const auto& [trait, sheet, any] : icons) {
            const auto* image =
                places[i]->FindInSubtree("Traits")->FindInSubtree(trait)->GetComponent<engine::Image>();
            ASSERT_NE(sheet, nullptr);
            // Without this check a missing entry would give a null sprite, and an image with no
            // sprite would match it in the comparison below.
            ASSERT_NE(sheet->Item(any), nullptr) << "the sheet has no " << any;
            // Compares pointers, so the image must show the very sprite object the sheet holds,
            // not just one that looks alike.
            EXPECT_EQ(image->GetSprite(), sheet->Item(any).get()) << trait << " of place " << i;
        }
    }
    LookAtEveryShape(driver, "formation-info");

    // Escape closes the formation's window, then the set's, leaving the rewards.
    driver.Press(engine::Key::Escape);
    ASSERT_TRUE(driver.WaitForGone("FormationItemInfo/Frame"));
    EXPECT_NE(driver.Find("ItemSetInfo/Frame"), nullptr);
    driver.Click("ItemSetInfo/Frame/Close");
    ASSERT_TRUE(driver.WaitForGone("ItemSetInfo/Frame"));
    EXPECT_NE(driver.Find("PreInstanceRewards/Frame"), nullptr);
}

// The window is opened directly by its content id, without the town's place, since only the way to
// the editor and back matters here.
TEST(FormationLockJourney, ThePreInstanceWindowsEditOpensTheEditorAndHearsItClose) {
    GameDriver driver(GameLaunch());
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    InstanceUtil::OpenSoloInstanceWithContent("wolfden");
    driver.WaitFor("PreInstanceSelect/Frame/Enter", GameDriver::LONG_WAIT);
    WaitUntilSettled(driver, "the pre-instance window");
    driver.Click("FormationRow/EditFormation");
    driver.WaitFor("Formation/Frame/Tabs/All", GameDriver::LONG_WAIT);
    WaitUntilSettled(driver, "the editor");
    auto* editor = driver.App().FindObjectOfType<Formation>();
    ASSERT_NE(editor, nullptr);
    // Line of Three loses its star; closing the editor leaves the window with no favourite to offer.
    driver.ClickAt(driver.ScreenPointOf(*RowOf(*editor, "Line of Three")->Owner().FindInSubtree("Favorite")));
    // The star's save must be answered before the editor closes, as the window's text below
    // depends on the favourite being gone from the store. The star can be taken off because Line
    // of Three is full.
    WaitUntilSettled(driver, "the star's save");
    EXPECT_FALSE(StoredFavorite("line_of_three"));
    driver.Click("Formation/Frame/CloseButton");
    ASSERT_TRUE(driver.WaitForGone("Formation/Frame"));
    driver.WaitUntilIdle("the pre-instance window again");
    EXPECT_EQ(TextOf(driver, "FormationChoice/FormationName"), PreInstanceSelectDisplay::NO_FAVORITES);
}

}  // namespace
}  // namespace corvel::testing

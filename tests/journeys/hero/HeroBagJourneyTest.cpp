/*
 * Walks through the bag in the hero's profile by clicks: its pages, an item's window, filter,
 * sort, search and the overflow list. Tiles() takes down what the grid shows after each step, and
 * the checks compare such lists with each other and with the player's inventory. The order counts,
 * because page, filter and sort carry over from one step to the next. LookAtEveryWidth is called
 * at each view worth seeing, once the game has come to rest.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/PlayerState.h"
#include "data/inventory/Inventory.h"
#include "engine/scene/Node.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "journeys/RoadSteps.h"
#include "screens/items/ItemTile.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "ui/assets/GameScene.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel::testing {
namespace {

using road::InTown;
using road::LookAtEveryWidth;

constexpr const char* BAG = "PlayerProfile/Frame/Pages/BagTab/Bag";

std::string At(const std::string& path) {
    return std::string(BAG) + "/" + path;
}

// Takes the first text at or under the node. If there is none it returns the path in words, so a
// failed comparison names what was missing instead of crashing.
std::string TextAt(GameDriver& driver, const std::string& path) {
    auto* node = driver.Find(path);
    auto* text = node ? node->GetComponentInChildren<engine::Text>() : nullptr;
    return text ? text->GetText() : "(no " + path + ")";
}

/// The items on the bag's tiles, in order.
std::vector<ItemQtyRef> Tiles(GameDriver& driver) {
    auto* grid = driver.Find(At("Items/Grid"));
    // No grid gives the same empty list as a grid without tiles, so callers check the size before
    // they use front().
    if (!grid) return {};
    auto& rows = *grid->GetComponent<engine::RowList>();
    std::vector<ItemQtyRef> shown;
    for (std::size_t i = 0; i < rows.Count(); ++i) shown.push_back(rows.RowAt<ItemTile>(i)->ItemQtyRef());
    return shown;
}

// The opened list is found at the root and not under its dropdown, hence the wait between the
// clicks. An entry's node is named by place and label, as in "Item 2: Other", so both must match.
void Choose(GameDriver& driver, const std::string& dropdown, const std::string& entry) {
    driver.Click(At("Controls/" + dropdown));
    driver.WaitUntilIdle("the list to open");
    driver.Click("Dropdown List/Viewport/Content/" + entry);
    driver.WaitUntilIdle("the bag to show the choice");
}

TEST(HeroBagJourney, PagesFiltersSortsAndSearchesTheBagAndCountsTheOverflowDown) {
    GameDriver driver(GameLaunch());
    ASSERT_TRUE(InTown(driver));
    driver.Click("CurrencyBar/Portrait");
    driver.Click("PlayerProfile/Frame/Pages/Tabs/TabBag");
    ASSERT_NE(driver.WaitFor(At("Items/Grid/Tile")), nullptr);
    driver.WaitUntilIdle("the bag's tiles and pictures");

    const auto firstPage = Tiles(driver);
    // A full page is needed for the step to page 2 further down.
    ASSERT_EQ(firstPage.size(), 20u) << "the sample bag holds more than a page";
    EXPECT_EQ(TextAt(driver, At("Footer/Pages/Number")), "1");
    LookAtEveryWidth(driver, "bag");

    driver.Click(At("Items/Grid/Tile"));
    ASSERT_NE(driver.WaitFor("EquipmentItemInfo/Frame/CloseButton"), nullptr) << "a tile opens its item";
    driver.WaitUntilIdle("the item's window");
    const std::string plate = "EquipmentItemInfo/Frame/Details/StatsPlate/";
    // Only the first stat's name is compared, as the numbers after it depend on the item.
    EXPECT_TRUE(TextAt(driver, plate + "Stats").starts_with("HEALTH:")) << TextAt(driver, plate + "Stats");
    EXPECT_TRUE(TextAt(driver, plate + "MoreStats").starts_with("SPELL PIERCE:"))
        << "the stats stand in two columns of seven: " << TextAt(driver, plate + "MoreStats");
    LookAtEveryWidth(driver, "bag-item");
    driver.Click("EquipmentItemInfo/Frame/CloseButton");
    driver.WaitUntil([&] { return driver.Find("EquipmentItemInfo/Frame") == nullptr; }, "the item to close");

    driver.Click(At("Footer/Pages/Next"));
    driver.WaitUntilIdle("the next page");
    EXPECT_EQ(TextAt(driver, At("Footer/Pages/Number")), "2");
    const auto secondPage = Tiles(driver);
    ASSERT_FALSE(secondPage.empty());
    EXPECT_NE(secondPage.front(), firstPage.front());

    Choose(driver, "Filter", "Item 2: Other");
    // Chosen while page 2 was showing; from page 1 this check could not tell a reset from no
    // change.
    EXPECT_EQ(TextAt(driver, At("Footer/Pages/Number")), "1") << "a new filter starts on the first page";
    const auto others = Tiles(driver);
    ASSERT_FALSE(others.empty());
    for (const auto& item : others) EXPECT_NE(item.Item.itemType, ItemType::Equipment) << item.ToString();

    Choose(driver, "Sort", "Item 1: Newest");
    const auto newest = Tiles(driver);
    // The filter is still on Other, so sorting may reorder the tiles but not change their number.
    ASSERT_EQ(newest.size(), others.size());
    const auto& inventory = PlayerState::Current().inventory;
    // Compares each tile with the one before it, hence the start at 1. Equal dates are allowed,
    // and the dates come from the inventory because the tiles' references are only keys to it.
    for (std::size_t i = 1; i < newest.size(); ++i)
        EXPECT_GE(inventory.GetItem(newest[i - 1].Item)->DateAdded(),
                  inventory.GetItem(newest[i].Item)->DateAdded())
            << newest[i].ToString();
    // Without this, a list that happened to be in order before would pass even if the sort did
    // nothing.
    EXPECT_NE(newest.front(), others.front()) << "the day's login reward came last and stands first";
    LookAtEveryWidth(driver, "bag-other-newest");

    // Clears the filter first, so that the search covers the whole bag and not just the items
    // under Other.
    Choose(driver, "Filter", "Item 0: All");
    driver.Click(At("Footer/Search"));
    driver.Type("FEATHER");
    driver.WaitUntilIdle("the search");
    const auto found = Tiles(driver);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front().Item.itemID, "phoenix_feather");
    // The quantity is in two parts: 3 within the limit and 2 in the overflow, which the window
    // opened next lists.
    EXPECT_EQ(TextAt(driver, At("Items/Grid/Tile/Quantity")), "3 + 2") << "held, and held above the limit";
    LookAtEveryWidth(driver, "bag-search");

    driver.Click(At("Controls/Overflow"));
    ASSERT_NE(driver.WaitFor("ItemOverflow/Frame/List/Rows/Row/Expires"), nullptr);
    driver.WaitUntilIdle("the overflow's rows");
    const std::string first = TextAt(driver, "ItemOverflow/Frame/List/Rows/Row/Expires");
    // Compared by its beginning only, since what follows the minutes moves with the clock.
    EXPECT_TRUE(first.starts_with("Expires:  29m")) << first;
    // Two seconds leave the minutes nearly untouched, so the text must also show something finer
    // for the next check to hold.
    driver.PassTime(2);
    EXPECT_NE(TextAt(driver, "ItemOverflow/Frame/List/Rows/Row/Expires"), first) << "it counts down";
    LookAtEveryWidth(driver, "bag-overflow");
    driver.Click("ItemOverflow/Frame/CloseButton");
    driver.WaitUntil([&] { return driver.Find("ItemOverflow/Frame") == nullptr; },
                     "the overflow window to close");
}

}  // namespace
}  // namespace corvel::testing

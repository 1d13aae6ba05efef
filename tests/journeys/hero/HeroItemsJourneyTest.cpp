/*
 * Opens the two windows that tell of items, in one launch of the game and one after the other: the
 * received items, first with a single item and then with seven, and the items held over their
 * limit. The first window is handed its items by the test, while the overflow window is opened
 * without any and shows what the game itself holds. Each step waits for a node, lets the screen
 * come to rest, reads texts by path, takes its pictures and waits for the window to go before the
 * next one opens.
 */
#include <gtest/gtest.h>

#include <string>

#include "client/ClientWindows.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "journeys/RoadSteps.h"
#include "screens/items/ItemOverflowWindow.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "ui/assets/GameScene.h"
#include "ui/loading/LoadingScreen.h"

namespace corvel::testing {
namespace {

using road::InTown;
using road::LookAtEveryWidth;

// A path that finds nothing gives "(no Single/Name)", say, so that a failed comparison names the
// missing node. A node that is found must carry a Text.
std::string TextAt(GameDriver& driver, std::string_view path) {
    auto* node = driver.Find(path);
    return node ? node->GetComponent<engine::Text>()->GetText()
                : std::string("(no ") + std::string(path) + ")";
}

void WaitToClose(GameDriver& driver, std::string_view window) {
    driver.WaitUntil([&] { return driver.Find(std::string(window) + "/Frame") == nullptr; },
                     "the window to close");
}

ItemQtyRef Qty(ItemType type, const char* id, std::int64_t quantity) {
    return {ItemContentRef(type, id), quantity};
}

TEST(HeroItemsJourney, TellsOfOneItemLargeAndOfSeveralInRowsAndCountsTheOverflowDown) {
    GameDriver driver(GameLaunch());
    // The windows below open over the town, so nothing else is tried until it is reached.
    ASSERT_TRUE(InTown(driver));

    // What a claimed mail or a day's reward opens.
    Windows::Open(ClientWindows::ITEMS_RECEIVED, {Qty(ItemType::Currency, "gold", 250)});
    // A list of one item is shown under Single, with its name and quantity; several items go under
    // Multiple as rows.
    ASSERT_NE(driver.WaitFor("ItemsReceived/Frame/Single/Name"), nullptr);
    driver.WaitUntilIdle("the window's way in");
    EXPECT_EQ(TextAt(driver, "Single/Name"), "Gold");
    EXPECT_EQ(TextAt(driver, "Single/Quantity"), "x250");
    LookAtEveryWidth(driver, "items-received-one");
    driver.Click("ItemsReceived/Frame/Continue");
    WaitToClose(driver, "ItemsReceived");

    Windows::Open(
        ClientWindows::ITEMS_RECEIVED,
        {Qty(ItemType::Currency, "gold", 120), Qty(ItemType::Currency, "premium", 5),
         Qty(ItemType::InstanceConsumable, "trail_ration", 2),
         Qty(ItemType::InstanceConsumable, "phoenix_feather", 1), Qty(ItemType::Equipment, "oak_buckler", 1),
         Qty(ItemType::PlayerConsumable, "honey_cake", 3),
         Qty(ItemType::AllyExperience, "tattered_primer", 4)});
    ASSERT_NE(driver.WaitFor("ItemsReceived/Frame/Multiple/List"), nullptr);
    driver.WaitUntilIdle("the rows and their pictures");
    LookAtEveryWidth(driver, "items-received-several");
    // The path names no particular row. The click is expected to land on the first, which is the
    // gold that heads the list above, hence the name checked below.
    driver.Click("ItemsReceived/Frame/Multiple/List/Content/Row");
    ASSERT_NE(driver.WaitFor("ItemInfo/Frame/Name"), nullptr) << "a row opens its item";
    driver.WaitUntilIdle("the item's window");
    EXPECT_EQ(TextAt(driver, "ItemInfo/Frame/Name"), "Gold");
    driver.Click("ItemInfo/Frame/CloseButton");
    WaitToClose(driver, "ItemInfo");
    driver.Click("ItemsReceived/Frame/CloseButton");
    WaitToClose(driver, "ItemsReceived");

    ItemOverflowWindowAsset::CreateAndShowInScene();
    ASSERT_NE(driver.WaitFor("ItemOverflow/Frame/List/Rows/Row/Expires"), nullptr);
    driver.WaitUntilIdle("the rows and their pictures");
    // Kept as a copy, to be compared with the same row once time has passed.
    const std::string first = TextAt(driver, "ItemOverflow/Frame/List/Rows/Row/Expires");
    // Only the minutes are compared, as what follows them depends on the moment of reading.
    EXPECT_TRUE(first.starts_with("Expires:  29m")) << first << ": the sooner of the two feathers first";
    LookAtEveryWidth(driver, "item-overflow");
    driver.PassTime(3);
    EXPECT_NE(TextAt(driver, "ItemOverflow/Frame/List/Rows/Row/Expires"), first) << "it counts down";
    driver.Click("ItemOverflow/Frame/CloseButton");
    WaitToClose(driver, "ItemOverflow");
}

}  // namespace
}  // namespace corvel::testing

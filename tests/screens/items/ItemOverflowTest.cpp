/*
 * Exercises the overflow window, which gives every overflow entry of the held instance consumables
 * a row with a count-down. A test puts items into the inventory with Hold, opens the window, moves
 * the server clock with At and reads the visible rows back as text. Hold normally comes before
 * Open; later calls check how an open or a closed window reacts to a change. Entry times from
 * Later and clock times from At both count from the same start, so their difference is the time a
 * row shows.
 */
#include <gtest/gtest.h>

#include "data/PlayerState.h"
#include "data/codex/Codex.h"
#include "data/inventory/ItemClasses.h"
#include "data/items/ItemContentRecords.h"
#include "data/time/ServerTime.h"
#include "engine/scene/Node.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "screens/items/ItemOverflowWindow.h"
#include "ui/PackageSupport.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::testing {
namespace {

using std::chrono::seconds;

/// The overflow window over an inventory of two instance consumables, on a server clock the test sets.
class ItemOverflow : public PackageTest {
protected:
    ItemOverflow() {
        // The clock and the codex are filled before a test makes any item or window. Content
        // appends to records, so the order of the two calls decides which record goes under which
        // id below.
        ServerTime::SetServerTime(start);
        Content("trail_ration", "Trail Ration");
        Content("phoenix_feather", "Phoenix Feather");
        Codex::InstanceConsumableBook().SetContent(
            {{"trail_ration", records[0]}, {"phoenix_feather", records[1]}});
        auto gold = std::make_shared<CurrencyContentData>(ItemType::Currency, "gold", "Gold", "gold");
        Codex::CurrencyBook().SetContent({{"gold", gold}});
    }

    void Content(const std::string& id, const std::string& name) {
        auto record = std::make_shared<InstanceConsumableContentData>();
        record->itemType = ItemType::InstanceConsumable;
        record->itemID = id;
        record->displayName = name;
        record->assetID = id;
        records.push_back(record);
    }

    // The overflow list holds the end time of each entry. The held quantity is a fixed 3, which no
    // row shows.
    void Hold(const std::string& id, std::vector<DateTime> overflow) {
        PlayerState::Current().inventory.UpdateOrAddItem(
            MakeItem<InstanceConsumableItem>(InstanceConsumableStateData(id, start, 3, std::move(overflow))));
    }

    engine::Node& Open() {
        auto roots = engine::SceneLoader(app.Resources())
                         .LoadScene(*app.Resources().Locate("Scenes/ItemOverflow", {".xml"}));
        for (auto& root : roots) app.ActiveScene().AddRoot(root);
        auto& window =
            UIAssetRoot<>::Setup(*roots.front(), std::make_shared<ItemOverflowWindowAsset>(), false);
        Frame();
        return window;
    }

    /// What each shown row reads: "Trail Ration Expires: 2m".
    static std::vector<std::string> Rows(engine::Node& window) {
        auto& rows = *window.FindInSubtree("List")->Find("Rows")->GetComponent<engine::RowList>();
        std::vector<std::string> read;
        for (std::size_t i = 0; i < rows.Count(); ++i) {
            auto* row = rows.RowAt(i);
            // A row that is missing or hidden is passed over, so the result holds just what a
            // player would see.
            if (!row || !row->ActiveInHierarchy()) continue;
            read.push_back(row->Find("Name")->GetComponent<engine::Text>()->GetText() + " " +
                           row->Find("Expires")->GetComponent<engine::Text>()->GetText());
        }
        return read;
    }

    /// Half a second past a whole one, so that the frames a test steps never reach the next.
    DateTime Later(int secondsAfterStart) const {
        return start + seconds(secondsAfterStart) + std::chrono::milliseconds(500);
    }

    void At(int secondsAfterStart) {
        ServerTime::SetServerTime(start + seconds(secondsAfterStart));
        // The clock jumps in one step, and the rows are read only after the display has settled on
        // the new time.
        WaitUntilStill("the count-downs");
    }

    const DateTime start = DateTime::UnixEpoch() + std::chrono::hours(24 * 365 * 50);
    std::vector<std::shared_ptr<InstanceConsumableContentData>> records;
};

TEST_F(ItemOverflow, ListsEveryLiveEntrySoonestFirstAcrossItems) {
    // Later(-5) lies 4.5 seconds before the start, so it has already ended. The three entries at
    // 300 tie, and the ration's two come before the feather's because the ration was added first.
    Hold("trail_ration", {Later(300), Later(60), Later(-5), Later(300)});
    Hold("phoenix_feather", {Later(120), Later(300)});
    auto& window = Open();
    EXPECT_EQ(Rows(window),
              (std::vector<std::string>{"Trail Ration Expires:  1m", "Phoenix Feather Expires:  2m",
                                        "Trail Ration Expires:  5m", "Trail Ration Expires:  5m",
                                        "Phoenix Feather Expires:  5m"}))
        << "the entry that ended before the window opened has no row; equal times keep the items' order";
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(ItemOverflow, ARowCountsDownEachSecondAndGoesAtItsEnd) {
    Hold("trail_ration", {Later(62), Later(3600)});
    auto& window = Open();
    EXPECT_EQ(Rows(window).front(), "Trail Ration Expires:  1m 2s");
    // At 50 seconds the first entry, ending at 62.5, has 12.5 left and reads 12s. At 63 it is
    // gone, and the other has 3600.5 - 63 = 3537.5 seconds, which reads 58m 57s.
    At(50);
    EXPECT_EQ(Rows(window).front(), "Trail Ration Expires:  12s");
    At(63);
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"Trail Ration Expires:  58m 57s"}));
}

TEST_F(ItemOverflow, OnlyAChangeOfAnInstanceConsumableRebuildsTheRows) {
    Hold("trail_ration", {Later(60)});
    auto& window = Open();
    // The entry ends at 60.5 seconds, so its row has gone by 70.
    At(70);
    EXPECT_TRUE(Rows(window).empty()) << "the entry ran out";

    ItemStateData gold;
    gold.itemRef = ItemContentRef(ItemType::Currency, "gold");
    gold.quantity = 10;
    PlayerState::Current().inventory.UpdateOrAddItem(MakeItem<CurrencyItem>(gold));
    Frame();
    EXPECT_TRUE(Rows(window).empty()) << "gold leaves the rows as they are";

    // This entry ends at 130.5 seconds, 60.5 after the current time, and reads 1m. The ration is
    // still in the inventory, but its ended entry does not return with the rebuild.
    Hold("phoenix_feather", {Later(130)});
    Frame();
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"Phoenix Feather Expires:  1m"}));
    app.Destroy(window);
    Frame();
    // The change and the clock jump past 190.5 seconds both come after the window is destroyed. A
    // handler or count-down left behind would run here against a window that is gone.
    Hold("phoenix_feather", {Later(190)});
    At(200);
    EXPECT_TRUE(problems.empty()) << "a closed window hears nothing: " << problems.front();
}

}  // namespace
}  // namespace corvel::testing

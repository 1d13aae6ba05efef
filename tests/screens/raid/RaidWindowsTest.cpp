#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "client/root/Corvel2.h"
#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "data/items/ItemDisplay.h"
#include "data/time/ServerTime.h"
#include "engine/core/Application.h"
#include "foundation/util/TimeUtil.h"
#include "screens/raid/RaidListWindow.h"
#include "screens/raid/RaidLootTiersWindow.h"
#include "screens/raid/RaidUI.h"

namespace corvel::testing {
namespace {

DateTime At(std::int64_t seconds) {
    return TimeUtil::UnixTimeStampToDateTime(seconds * 1000);
}

TEST(RaidListing, CountsToTheStartAndFromItAndToTheEndAndFromItInWholeSeconds) {
    const auto now = At(1'000'000);
    const struct {
        std::int64_t offset;
        std::string start, end;
    } cases[] = {
        {-90, "Started:  1m 30s ago", "Ended:  1m 30s ago"},
        {90, "Starts in:  1m 30s", "Ends in:  1m 30s"},
        {26 * 3600 + 5, "Starts in: 1d 2h 5s", "Ends in: 1d 2h 5s"},
        // A moment that is now has no part above nought to write.
        {0, "Starts in: ", "Ends in: "},
    };
    for (const auto& [offset, start, end] : cases) {
        const auto when = now + Duration(std::chrono::seconds(offset));
        EXPECT_EQ(RaidListing::StartText(now, when), start) << offset;
        EXPECT_EQ(RaidListing::EndText(now, when), end) << offset;
    }
    // Part of a second ahead or behind is cut away, not rounded.
    EXPECT_EQ(RaidListing::EndText(now, now + Duration(std::chrono::milliseconds(1999))), "Ends in:  1s");
    EXPECT_EQ(RaidListing::StartText(now, now - Duration(std::chrono::milliseconds(1999))),
              "Started:  1s ago");
}

TEST(RaidResourceBar, FillsByTheShareHeldAndNotAtAllForAMaximumOfNought) {
    const struct {
        std::int64_t current, max;
        float fill;
    } cases[] = {{0, 10, 0}, {7, 10, 0.7f}, {10, 10, 1}, {20, 100, 0.2f}, {5, 0, 0}, {0, 0, 0}};
    for (const auto& [current, max, fill] : cases)
        EXPECT_FLOAT_EQ(RaidUI::ResourceBar::FillOf(current, max), fill) << current << " of " << max;
}

std::string Raid(std::string_view id, std::string_view type) {
    return fmt::format(R"("{0}": {{"raidContentID": "{0}", "type": "{1}", "resourceCostID": "honor",
        "assetID": "", "displayName": "{0}", "bossIconAssetID": "", "personalDamageTiers": [],
        "communityDamageTiers": [], "firstTimeDamageTiers": [], "abilityIconAssetID": "", "abilities": []}})",
                       id, type);
}

std::string Province(std::string_view id, std::vector<std::string_view> nodes) {
    std::string list;
    for (const auto node : nodes)
        list += fmt::format(R"({}{{"nodeID": "{}", "displayName": "", "linkID": "{}", "positionX": 0,
            "positionY": 0, "nodeType": "Raid", "questsRequired": []}})",
                            list.empty() ? "" : ",", node, node);
    return fmt::format(
        R"("{0}": {{"displayName": "{0}", "assetID": "", "provinceID": "{0}", "nodes": [{1}]}})", id, list);
}

class RaidContent : public ::testing::Test {
protected:
    RaidContent() {
        Codex::RaidBook().Load("{" + Raid("ember", "Public") + "," + Raid("tide", "Public") + "," +
                               Raid("hollow", "Guild") + "," + Raid("far", "Public") + "}");
        Codex::ProvinceBook().Load("{" + Province("moor", {"ember", "tide", "hollow", "lost", "early"}) +
                                   "," + Province("coast", {"far"}) + "}");
        Corvel2::Instance().UnlockedProvinces = {"moor"};
        ServerTime::SetServerTime(At(10'000));
    }

    void Calendar(const std::vector<RaidCalendarEntry>& entries) {
        auto calendar = std::make_shared<RaidCalendarContentData>();
        calendar->entries = entries;
        Codex::RaidCalendar().SetContent(calendar);
    }

    static RaidCalendarEntry Entry(std::string id, std::int64_t start, std::int64_t end) {
        RaidCalendarEntry entry;
        entry.raidContentID = std::move(id);
        entry.startTime = At(start);
        entry.endTime = At(end);
        return entry;
    }

    static std::vector<std::string> Listed(RaidType type) {
        std::vector<std::string> listed;
        for (const auto& entry : RaidListWindow::ListedEntries(type))
            listed.push_back(entry.raidContentID + "@" +
                             std::to_string(TimeUtil::DateTimeToMilliseconds(entry.startTime) / 1000));
        return listed;
    }

    engine::Application app{engine::Application::Options{{}, 3, true}};
};

TEST_F(RaidContent, TheListHoldsRunningRaidsOfItsTypeInOpenedProvincesInCalendarOrder) {
    const auto now = TimeUtil::DateTimeToMilliseconds(ServerTime::Now()) / 1000;
    Calendar({
        Entry("tide", now - 50, now + 50),
        Entry("ember", now - 100, now + 100),
        Entry("ember", now, now + 100),         // starts this very moment: not yet running
        Entry("ember", now - 100, now),         // ends this very moment: over
        Entry("hollow", now - 100, now + 100),  // a guild raid
        Entry("far", now - 100, now + 100),     // in a province the player has not opened
        Entry("lost", now - 100, now + 100),    // on the map, but not in the book
        Entry("ember", now - 10, now + 10),
    });
    EXPECT_EQ(Listed(RaidType::Public), (std::vector<std::string>{"tide@" + std::to_string(now - 50),
                                                                  "ember@" + std::to_string(now - 100),
                                                                  "ember@" + std::to_string(now - 10)}));
    EXPECT_EQ(Listed(RaidType::Guild), std::vector<std::string>{"hollow@" + std::to_string(now - 100)});

    Corvel2::Instance().UnlockedProvinces = {"moor", "coast"};
    EXPECT_EQ(Listed(RaidType::Public).size(), 4u) << "the coast's raid, once the coast is open";
    EXPECT_TRUE(RaidListWindow::IsUnlocked("far"));
    EXPECT_FALSE(RaidListWindow::IsUnlocked("nowhere"));
}

TEST_F(RaidContent, ATiersPoolAddsItsRewardsAfterTheFixedOnesOncePerNameKeepingTheFirst) {
    Codex::CurrencyBook().Load(R"({
        "gold": {"itemType": "Currency", "itemID": "gold", "displayName": "Gold", "assetID": "gold"},
        "gilt": {"itemType": "Currency", "itemID": "gilt", "displayName": "Gold", "assetID": "gilt"},
        "premium": {"itemType": "Currency", "itemID": "premium", "displayName": "Starglass", "assetID": "premium"}})");
    Codex::LootPoolBook().Load(R"({"hoard": {"setID": "hoard", "display": {"show": false, "name": "Hoard",
        "assetID": ""}, "setRefs": [], "itemRefs": [
        {"item": {"itemType": "Currency", "itemID": "gold"}, "quantity": 60, "weight": 1},
        {"item": {"itemType": "Currency", "itemID": "premium"}, "quantity": 5, "weight": 1},
        {"item": {"itemType": "Currency", "itemID": "gilt"}, "quantity": 9, "weight": 1}]}})");
    const auto shown = [](const RaidDamageRewardsTier& tier) {
        std::vector<std::string> rewards;
        for (const auto& reward : LootTierTile::Rewards(tier))
            rewards.push_back(std::to_string(reward->Quantity()) + " " + reward->Name());
        return rewards;
    };
    RaidDamageRewardsTier tier;
    tier.earnedLoot = {ItemQtyRef(ItemContentRef(ItemType::Currency, "gold"), 200)};
    tier.earnedLootPoolID = "hoard";
    EXPECT_EQ(shown(tier), (std::vector<std::string>{"200 Gold", "60 Gold", "5 Starglass"}));

    tier.earnedLoot.clear();
    EXPECT_EQ(shown(tier), (std::vector<std::string>{"60 Gold", "5 Starglass"})) << "a pool alone";
    tier.earnedLootPoolID.clear();
    EXPECT_TRUE(shown(tier).empty()) << "neither fixed rewards nor a pool: only the name and threshold";
}

TEST_F(RaidContent, TheLootTiersWindowNeedsItsRaid) {
    try {
        RaidLootTiersWindowUIAsset window(nullptr, RaidDamageInfo{});
        ADD_FAILURE() << "a window without a raid was made";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Raid Content is missing. The rest of setup is broken.");
    }
}

}  // namespace
}  // namespace corvel::testing

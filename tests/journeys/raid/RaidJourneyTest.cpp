// A new player finds the running raid from the nav bar's Raids, reads its loot tiers and leaderboard, joins
// it, strikes the boss by dragging an attack onto it, collects the first-time tier, opens the refill of
// honor and leaves for the province of the raid, by clicks against the stand-in; the founder of a guild
// finds the guild's raid in the guild's list, and leaves it for the guild's scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/raid/RaidAbility.h"
#include "battle_view/fighters/RaidBossRenderer.h"
#include "battle_view/hud/RaidAbilityButton.h"
#include "client/Windows.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "data/world/MapRecords.h"
#include "engine/scene/Node.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "journeys/allies/AllyJourney.h"
#include "journeys/battle/BattlePlay.h"
#include "screens/consumables/PlayerConsumableWindow.h"
#include "screens/items/RewardTile.h"
#include "screens/raid/RaidBattleScene.h"
#include "screens/raid/RaidListWindow.h"
#include "screens/raid/RaidLootTiersWindow.h"
#include "screens/raid/RaidUI.h"
#include "screens/world/maps/Province.h"
#include "social/guild/GuildCache.h"
#include "social/guild/GuildRequests.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/Reading.h"

namespace corvel::testing {
namespace {

using namespace allies;

constexpr std::string_view LIST = "RaidList/Frame";
constexpr std::string_view ROWS = "RaidList/Frame/List/Rows";
constexpr std::string_view TIERS = "RaidLootTiers/Frame";

std::string Under(std::string_view parent, std::string_view path) {
    return std::string(parent) + "/" + std::string(path);
}

/// What the child of the node reads.
std::string Read(const engine::Node& node, std::string_view child) {
    return TextOf(node.Find(child));
}

/// Arrives in town and opens the raid list from the nav bar's Raids, pressed twice quickly: one list opens.
engine::Node* OpenTheRaidList(GameDriver& driver) {
    driver.SetScreen({1280, 720});
    if (!WaitForScreen<Town>(driver, "Town")) return nullptr;
    driver.DoubleClickAt(driver.ScreenPointOf(*driver.WaitFor("Strip/Raids")));
    if (!driver.WaitFor(ROWS, GameDriver::LONG_WAIT)) return nullptr;
    WaitUntilSettled(driver, "the raid list");
    EXPECT_EQ(driver.App().FindObjectsOfType<RaidListWindow>().size(), 1u)
        << "a double press opened two lists";
    const auto rows = RowsOf(driver, ROWS);
    return rows.size() == 1 ? rows.front() : nullptr;
}

/// The reward tiles of a tier's tile, as "quantity name".
std::vector<std::string> RewardsOf(const engine::Node& tile) {
    std::vector<std::string> rewards;
    for (const auto* reward : tile.Find("Rewards")->GetComponentsInChildren<RewardTile>())
        if (reward->Item())
            rewards.push_back(std::to_string(reward->Item()->Quantity()) + " " + reward->Item()->Name());
    return rewards;
}

struct TierShown {
    std::string name, threshold;
    bool locked;
    std::vector<std::string> rewards;

    bool operator==(const TierShown&) const = default;
};

std::vector<TierShown> TiersShown(GameDriver& driver) {
    std::vector<TierShown> shown;
    const auto* window = driver.App().FindObjectOfType<RaidLootTiers>();
    if (!window) return shown;
    for (const auto& tile : window->Tiles()) {
        const auto& node = tile->Owner();
        shown.push_back({Read(node, "TierName"), Read(node, "Threshold"), node.Find("Padlock") != nullptr,
                         RewardsOf(node)});
    }
    return shown;
}

void CloseWithEscape(GameDriver& driver, std::string_view window) {
    driver.Press(engine::Key::Escape);
    driver.WaitUntil([&] { return driver.Find(window) == nullptr; }, std::string(window) + " to close");
    PauseAfterClosing(driver);
}

TEST(RaidJourney, TheRaidsButtonListsTheRunningRaidItsLeaderboardAndItsPersonalAndCommunityTiers) {
    GameDriver driver(GameLaunch());
    auto* listing = OpenTheRaidList(driver);
    ASSERT_NE(listing, nullptr) << "the one running public raid of Hearthmoor";
    EXPECT_EQ(TitleOf(driver, "RaidList"), "Raids");
    EXPECT_EQ(Read(*listing, "RaidName"), "Old Ember Wakes");
    const auto* portrait = listing->Find("Portrait")->GetComponent<engine::Image>();
    EXPECT_TRUE(driver.WaitUntil([&] { return portrait->GetSprite() != nullptr; }, "the boss's portrait"));
    EXPECT_TRUE(Read(*listing, "Started").starts_with("Started: ")) << Read(*listing, "Started");
    EXPECT_TRUE(Read(*listing, "Started").ends_with(" ago"));
    // Whichever slot of the calendar runs, its end lies ahead, and the two times count on each second.
    const auto ends = Read(*listing, "Ends");
    EXPECT_TRUE(ends.starts_with("Ends in: ")) << ends;
    const auto started = Read(*listing, "Started");
    EXPECT_TRUE(driver.WaitUntil([&] { return Read(*listing, "Ends") != ends; }, "the end to count down"));
    EXPECT_NE(Read(*listing, "Started"), started);
    SnapshotAtEverySize(driver, "raid-list");

    // The raid's leaderboard, and back to the list.
    driver.Click(Under(listing->Path(), "Leaderboard"));
    ASSERT_NE(driver.WaitFor("Leaderboard/Frame", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the raid's leaderboard");
    CloseWithEscape(driver, "Leaderboard/Frame");

    // Loot tiers, pressed twice quickly: one question for the totals, one window, on the player's tiers.
    DoubleClick(driver, *listing->Find("LootTiers"));
    ASSERT_NE(driver.WaitFor(Under(TIERS, "Tiers/Content"), GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the loot tiers");
    EXPECT_EQ(driver.App().FindObjectsOfType<RaidLootTiers>().size(), 1u);
    EXPECT_FALSE(RaidLootTiersWindowUIAsset::RequestPending());
    EXPECT_EQ(TextOf(driver, Under(TIERS, "TotalLabel")), "Personal Damage");
    EXPECT_EQ(TextOf(driver, Under(TIERS, "Total")), "0");
    EXPECT_EQ(TiersShown(driver),
              (std::vector<TierShown>{{"Tier 1", "1000", true, {"200 Gold"}},
                                      {"Tier 2", "10000", true, {"5 Starglass", "1 Dragon's Hoard"}}}));
    SnapshotAtEverySize(driver, "raid-loot-personal");

    // Community, pressed twice: its one tier; the tab already shown is left as it is.
    DoubleClick(driver, *driver.Find(Under(TIERS, "Community")));
    driver.WaitUntilIdle("the community's tiers");
    EXPECT_EQ(TextOf(driver, Under(TIERS, "TotalLabel")), "Community Damage");
    EXPECT_EQ(TiersShown(driver), (std::vector<TierShown>{{"Tier 1", "1000000", true, {"500 Gold"}}}));
    SnapshotAtEverySize(driver, "raid-loot-community");
    driver.Click(Under(TIERS, "Personal"));
    driver.WaitUntilIdle("the player's tiers again");
    EXPECT_EQ(TiersShown(driver).size(), 2u);

    // Escape closes the tiers, then the list, and the town stays.
    CloseWithEscape(driver, TIERS);
    ASSERT_NE(driver.Find(LIST), nullptr) << "Escape closed the list under the tiers";
    CloseWithEscape(driver, LIST);
    EXPECT_EQ(CurrentSceneName(), "Town");

    // The guild's list, as the guild's activities open it, for a player who has founded a guild: the guild
    // raid that stands on Hearthmoor's map, with its own boss and times, and nothing of the public one.
    Server::Instance()->SendRequest(std::make_shared<CreateGuildRequest>("Emberguard"));
    ASSERT_TRUE(driver.WaitUntil([] { return GuildCache::Current() && GuildCache::Current()->IsInGuild(); },
                                 "the guild to be founded", GameDriver::LONG_WAIT));
    WaitUntilSettled(driver, "the founded guild");
    RaidListWindowUIAsset::CreateAndShowInScene(RaidType::Guild);
    ASSERT_NE(driver.WaitFor(ROWS, GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the guild's raid list");
    const auto guildRows = RowsOf(driver, ROWS);
    ASSERT_EQ(guildRows.size(), 1u);
    EXPECT_EQ(Read(*guildRows.front(), "RaidName"), "The Hollow King");
    const auto* guildBoss = guildRows.front()->Find("Portrait")->GetComponent<engine::Image>();
    EXPECT_TRUE(
        driver.WaitUntil([&] { return guildBoss->GetSprite() != nullptr; }, "the guild boss's portrait"));
    EXPECT_TRUE(Read(*guildRows.front(), "Started").starts_with("Started: "));
    EXPECT_TRUE(Read(*guildRows.front(), "Ends").starts_with("Ends in: "));
    SnapshotAtEverySize(driver, "raid-list-guild");

    // Its Join leads into the guild's raid, whose Exit leads a member to the guild's own scene.
    DoubleClick(driver, *guildRows.front()->Find("Join"));
    ASSERT_TRUE(driver.WaitUntil([] { return CurrentSceneName() == "RaidBattle" && LoadingCoverGone(); },
                                 "the guild's raid", GameDriver::LONG_WAIT));
    WaitUntilSettled(driver, "the guild raid's art");
    EXPECT_EQ(TextOf(driver, "HUD/Banner/RaidName"), "The Hollow King");
    EXPECT_EQ(driver.App().FindObjectsOfType<RaidSceneController>().size(), 1u);
    DoubleClick(driver, *driver.Find("HUD/Exit"));
    ASSERT_TRUE(driver.WaitUntil([] { return CurrentSceneName() == "GuildScene" && LoadingCoverGone(); },
                                 "the guild's scene", GameDriver::LONG_WAIT));
}

/// The attack card of the raid ability of that name, once the raid's buttons are dealt.
RaidAbilityButton* CardOf(GameDriver& driver, std::string_view name) {
    for (auto* card : driver.App().FindObjectsOfType<RaidAbilityButton>())
        if (card->Ability() && card->Ability()->DisplayName() == name) return card;
    return nullptr;
}

/// The lines of the raid's log, oldest first.
std::vector<std::string> LogLines(GameDriver& driver) {
    std::vector<std::string> lines;
    if (auto* content = driver.Find("HUD/Log/Lines/Viewport/Content"))
        for (const auto* text : content->GetComponentsInChildren<engine::Text>())
            lines.push_back(text->GetText());
    return lines;
}

std::int64_t Honor() {
    const auto honor = Corvel2::Instance().inventory().GetResource("honor");
    return honor ? honor->CurrentQuantity() : -1;
}

TEST(RaidJourney, JoiningStrikesTheBossCollectsTheFirstTierRefillsHonorAndLeavesForHearthmoor) {
    GameDriver driver(GameLaunch());
    auto* listing = OpenTheRaidList(driver);
    ASSERT_NE(listing, nullptr);

    // Join, pressed twice quickly: the loading screen, then one raid scene.
    DoubleClick(driver, *listing->Find("Join"));
    ASSERT_TRUE(driver.WaitUntil([] { return CurrentSceneName() == "RaidBattle"; }, "the raid",
                                 GameDriver::LONG_WAIT));
    WaitUntilSettled(driver, "the raid's art");
    ASSERT_NE(driver.WaitFor("HUD/Banner/RaidName"), nullptr);
    EXPECT_EQ(TextOf(driver, "HUD/Banner/RaidName"), "Old Ember Wakes");
    EXPECT_FALSE(TextOf(driver, "HUD/Banner/TimeLeft").empty()) << "the time left of the occurrence";
    EXPECT_EQ(TextOf(driver, "HUD/Resource/Amount"), "20/100") << "a new player's honor at level 1";
    EXPECT_NE(driver.Find("HUD/Resource/HonorIcon"), nullptr) << "honor's icon and fill";
    EXPECT_NE(driver.Find("HUD/Resource/HonorFill"), nullptr);
    EXPECT_EQ(driver.Find("HUD/Resource/StaminaIcon"), nullptr) << "stamina's stay hidden";
    EXPECT_NE(driver.App().FindObjectOfType<RaidBossRenderer>(), nullptr)
        << "the boss on the raid's backdrop";
    auto* strike = CardOf(driver, "Strike");
    ASSERT_NE(strike, nullptr);
    ASSERT_NE(CardOf(driver, "Fury"), nullptr);
    // Each card shows the raid's picture of its attack above its cost.
    for (auto* card : {strike, CardOf(driver, "Fury")}) {
        const auto* picture = card->Owner().Find("Body/Portrait");
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->ActiveInHierarchy()) << card->Ability()->DisplayName();
        EXPECT_NE(picture->GetComponent<engine::Image>()->GetSprite(), nullptr)
            << card->Ability()->DisplayName();
    }
    EXPECT_NE(
        CardOf(driver, "Fury")->Owner().Find("Body/Portrait")->GetComponent<engine::Image>()->GetSprite(),
        strike->Owner().Find("Body/Portrait")->GetComponent<engine::Image>()->GetSprite())
        << "a picture of its own for each attack";
    EXPECT_EQ(driver.App().FindObjectsOfType<RaidSceneController>().size(), 1u);
    SnapshotAtEverySize(driver, "raid-battle");

    // Strike dragged onto the boss: the damage in the log, the first-time tier's items, and its line.
    const auto honor = Honor();
    const auto boss = driver.ScreenPointOf(*driver.Find("HUD/AttackArea"));
    DragCardOnto(driver, *strike, boss);
    ASSERT_NE(driver.WaitFor("ItemsReceived/Frame", GameDriver::LONG_WAIT), nullptr) << "the first-time tier";
    WaitUntilSettled(driver, "the tier's items");
    EXPECT_EQ(TextOf(driver, "ItemsReceived/Frame/Single/Name"), "Token of Honor");
    const auto log = LogLines(driver);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].starts_with("Dealt ") && log[0].ends_with(" damage")) << log[0];
    EXPECT_NE(log[0], "Dealt 0 damage");
    EXPECT_EQ(log[1], "Tier reached! Items rewarded!");
    EXPECT_EQ(Honor(), honor - 5) << "Strike costs 5";
    EXPECT_EQ(TextOf(driver, "HUD/Resource/Amount"), std::to_string(honor - 5) + "/100");
    SnapshotAtEverySize(driver, "raid-tier-items");
    CloseWithEscape(driver, "ItemsReceived/Frame");
    ASSERT_TRUE(WaitForTheCardToSettle(driver, *strike));

    // The loot tiers from the raid, with the damage done now.
    DoubleClick(driver, *driver.Find("HUD/LootTiers"));
    ASSERT_NE(driver.WaitFor(Under(TIERS, "Tiers/Content"), GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the loot tiers");
    EXPECT_EQ(driver.App().FindObjectsOfType<RaidLootTiers>().size(), 1u);
    EXPECT_EQ(TextOf(driver, Under(TIERS, "Total")), log[0].substr(6, log[0].size() - 13));
    CloseWithEscape(driver, TIERS);

    // The leaderboard opens over the raid; refill opens the consumables of honor, once for a double press.
    driver.Click("HUD/Leaderboard");
    ASSERT_NE(driver.WaitFor("Leaderboard/Frame", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the raid's leaderboard");
    CloseWithEscape(driver, "Leaderboard/Frame");
    DoubleClick(driver, *driver.Find("HUD/Resource/Refill"));
    ASSERT_NE(driver.WaitFor("PlayerConsumableWindow/Frame", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the consumables");
    const auto consumables = driver.App().FindObjectsOfType<PlayerConsumableWindow>();
    ASSERT_EQ(consumables.size(), 1u);
    EXPECT_EQ(consumables.front()->TypedAsset()->ResourceType(), "honor");
    SnapshotAtEverySize(driver, "raid-refill");
    CloseWithEscape(driver, "PlayerConsumableWindow/Frame");
    // Escape with no window open leaves the raid as it is.
    driver.Press(engine::Key::Escape);
    driver.WaitUntilIdle("the raid after Escape");
    EXPECT_EQ(CurrentSceneName(), "RaidBattle");

    // Exit, pressed twice, leads to the map of Hearthmoor, whose raid node is Old Ember Wakes.
    DoubleClick(driver, *driver.Find("HUD/Exit"));
    auto* province = WaitForScreen<Province>(driver, "Province");
    ASSERT_NE(province, nullptr);
    ASSERT_NE(province->GetData(), nullptr);
    EXPECT_EQ(province->GetData()->provinceID, "hearthmoor");
    EXPECT_NE(driver.Find("Province/Node_old_ember_wakes"), nullptr);
    SnapshotAtEverySize(driver, "raid-left-for-hearthmoor");
}

}  // namespace
}  // namespace corvel::testing

/*
 * Takes an ally up the shard and training ranks and checks the price of each in seals, shards and
 * gold, on the profile's pages and in the inventory. The first journey meets a refusal by the
 * server, buys a training rank, sends two purchases past the panel, then starts the game again on
 * the same scratch folder to find the rank kept. The second starts with enough shards and buys the
 * rank that the first was refused. Each test has a folder of its own, named after the process and
 * emptied before use.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <optional>
#include <string>

#include "client/requests/ItemRequests.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "data/inventory/AllyItem.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "engine/scene/Node.h"
#include "journeys/allies/AllyJourney.h"
#include "screens/allies/AllyProfilePanels.h"
#include "screens/items/ItemTile.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel::testing {
namespace {

using namespace allies;

constexpr const char* SHARDS = "AllyProfile/Frame/Pages/ShardsTab";
constexpr const char* TRAINING = "AllyProfile/Frame/Pages/TrainingTab";

std::string At(const char* page, std::string_view path) {
    return std::string(page) + "/" + std::string(path);
}

std::shared_ptr<AllyItem> Brannoc() {
    return Corvel2::Instance().inventory().GetItem<AllyItem>("brannoc");
}

// An item that the inventory does not list counts as 0, so a stack that is used up and one never
// held read the same.
std::int64_t Held(ItemType type, std::string_view id) {
    const auto item = Corvel2::Instance().inventory().GetItem(type, id);
    return item ? item->Quantity() : 0;
}

// Waits for the node, and gives null when it or its button is missing. The tests dereference the
// result directly, so the paths passed in must exist.
StandardCorvelButtonSpawnerBehaviour* Button(GameDriver& driver, std::string_view path) {
    auto* node = driver.WaitFor(path);
    return node ? node->GetComponent<StandardCorvelButtonSpawnerBehaviour>() : nullptr;
}

/// The count on a seal tile of the training page: held/needed.
std::string SealCount(GameDriver& driver, std::string_view seal) {
    // For "Lesser" this reads Seals/Lesser/Quantity/Label on the training page, where "4/2" means
    // four held and two needed.
    return TextAt(driver, At(TRAINING, "Seals/" + std::string(seal) + "/Quantity/Label"));
}

/// Sends a training purchase of the player's own making, past the panel, and gives the refusal's code.
std::optional<std::int16_t> RefusalOf(GameDriver& driver, std::int32_t trainingRank) {
    auto request = std::make_shared<PurchaseNextTrainingRank>("brannoc", trainingRank);
    // The handlers below write to these two locals by reference, so the function has to stay in
    // its wait until the answer has come.
    std::optional<std::int16_t> refused;
    bool answered = false;
    request->OnError.Add(request, [&](std::int16_t code, const std::optional<std::string>& reason) {
        refused = code;
        EXPECT_FALSE(reason.value_or("").empty()) << "a refusal gives its reason";
    });
    // Set by a success as well as by a refusal, so a rank that was wrongly sold also ends the
    // wait. The code then stays empty, and that is how callers tell a sale from a refusal.
    request->OnAnyResponse.Add(request, [&] { answered = true; });
    Server::Instance()->SendRequest(request);
    driver.WaitUntil([&] { return answered; }, "the purchase's answer");
    return refused;
}

// Runs given the same folder share what is kept there, which is how the second log-in of the first
// test finds the rank bought before.
GameDriver::Options Launch(const std::filesystem::path& folder, const std::string& start = {}) {
    auto options = GameLaunch();
    options.scratch = folder;
    options.standInStart = start;
    return options;
}

TEST(AllyRanksJourney, TrainingTakesTheSealsAndGoldOfTheRankAndKeepsItWhileShardsShortOfThePriceAreRefused) {
    // The process ID keeps test processes that run side by side out of each other's folder. It is
    // emptied first because an ID can come round again, and an old save would change the starting
    // ranks.
    const auto folder =
        std::filesystem::temp_directory_path() / ("corvel-ally-ranks-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    {
        // The driver lives in this block so that the first game has ended before the second one
        // opens the same folder.
        GameDriver driver(Launch(folder));
        auto* roster = OpenTheRoster(driver);
        ASSERT_NE(roster, nullptr);
        OpenTheProfileOf(driver, *roster, "Brannoc");

        // Shards: rank 1 held, 12 of the 20 that rank 2 takes; the server refuses the purchase and says why.
        ShowPage(driver, "Shards");
        EXPECT_EQ(TextAt(driver, At(SHARDS, "Current")), "Current Shard Rank : 1");
        EXPECT_EQ(TextAt(driver, At(SHARDS, "Count")), "12/20");
        // The leading spaces are part of the label and are compared with it.
        EXPECT_EQ(Button(driver, At(SHARDS, "Purchase/Button"))->Text(), "   300");
        EXPECT_EQ(TextAt(driver, At(SHARDS, "Next")), "Shard Rank : 2");
        EXPECT_EQ(TextAt(driver, At(SHARDS, "Kind")), "New Ability:");
        SnapshotAtEverySize(driver, "shards");
        // With 12 of 20 shards the button still takes the press, and it is the server that says
        // no. Training differs: there the button itself goes dead when seals are short.
        driver.Click(At(SHARDS, "Purchase/Button"));
        const auto refusal = AwaitMessage(driver);
        EXPECT_NE(refusal.find("(code: 18)"), std::string::npos) << refusal;
        EXPECT_EQ(TitleOf(driver, "MessageBox"), "Error");
        SnapshotAtEverySize(driver, "shards-refused");
        DismissTheBox(driver);
        EXPECT_EQ(Brannoc()->ShardRank(), 1);
        EXPECT_EQ(TextAt(driver, At(SHARDS, "Count")), "12/20");

        // Training: rank 0, the knight's seal, the lesser and the greater sigil, held against needed.
        ShowPage(driver, "Training");
        EXPECT_EQ(TextAt(driver, At(TRAINING, "Current")), "Current Rank : 0");
        // These counts set up the sums checked after the purchase: 3 - 1 = 2 class seals, 4 - 2 =
        // 2 lesser sigils, and 1 - 0 = 1 greater.
        EXPECT_EQ(SealCount(driver, "Class"), "3/1");
        EXPECT_EQ(SealCount(driver, "Lesser"), "4/2");
        EXPECT_EQ(SealCount(driver, "Greater"), "1/0");
        EXPECT_EQ(TextAt(driver, At(TRAINING, "Seals/Class/Name")), "Knight's Seal");
        EXPECT_EQ(Button(driver, At(TRAINING, "Purchase/Button"))->Text(), "   500");
        EXPECT_TRUE(Button(driver, At(TRAINING, "Purchase/Button"))->Interactable());
        EXPECT_EQ(TextAt(driver, At(TRAINING, "Kind")), "Stat Upgrade:");
        SnapshotAtEverySize(driver, "training");
        const auto gold = GoldShown(driver);
        // Two quick presses must buy one rank and take one rank's seals and gold.
        DoubleClick(driver, *driver.Find(At(TRAINING, "Purchase/Button")));
        WaitUntilSettled(driver, "the training rank");
        EXPECT_EQ(Brannoc()->TrainingRank(), 1);
        EXPECT_EQ(TextAt(driver, At(TRAINING, "Current")), "Current Rank : 1");
        EXPECT_EQ(Held(ItemType::Seal, "knight"), 2);
        EXPECT_EQ(Held(ItemType::Seal, "lesser_sigil"), 2);
        EXPECT_EQ(Held(ItemType::Seal, "greater_sigil"), 1);
        EXPECT_TRUE(
            driver.WaitUntil([&] { return GoldShown(driver) == gold - 500; }, "the gold to fall by 500"));
        // Rank 2 asks for four lesser sigils, and two are left: the button waits for them.
        EXPECT_EQ(SealCount(driver, "Lesser"), "2/4");
        EXPECT_FALSE(Button(driver, At(TRAINING, "Purchase/Button"))->Interactable());
        SnapshotAtEverySize(driver, "training-rank-1");

        // By hand, past the panel: a rank that is not the one held, or a rank without its seals, is refused.
        EXPECT_TRUE(RefusalOf(driver, 0).has_value()) << "a stale rank was sold";
        EXPECT_TRUE(RefusalOf(driver, 1).has_value()) << "a rank was sold without its seals";
        // Neither request may have moved the rank or taken seals on its way to being refused.
        EXPECT_EQ(Brannoc()->TrainingRank(), 1);
        EXPECT_EQ(Held(ItemType::Seal, "lesser_sigil"), 2);
    }
    {
        // A new log-in finds the rank kept.
        GameDriver driver(Launch(folder));
        auto* roster = OpenTheRoster(driver);
        ASSERT_NE(roster, nullptr);
        // Read before the profile is opened, so the rank comes with the log-in and not from
        // anything the page does.
        EXPECT_EQ(Brannoc()->TrainingRank(), 1);
        OpenTheProfileOf(driver, *roster, "Brannoc");
        ShowPage(driver, "Training");
        EXPECT_EQ(TextAt(driver, At(TRAINING, "Current")), "Current Rank : 1");
        // Two of the three knight's seals are left after rank 1, and rank 2 asks for two.
        EXPECT_EQ(SealCount(driver, "Class"), "2/2");
    }
    std::filesystem::remove_all(folder);
}

TEST(AllyRanksJourney, TwentyShardsBuyBrannocsSecondShardRankAndThePreviewMovesOnToTheThird) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("corvel-ally-shards-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    // This start gives exactly the 20 shards that rank 2 takes, so the purchase leaves none.
    GameDriver driver(Launch(folder, "brannoc-shards"));
    auto* roster = OpenTheRoster(driver);
    ASSERT_NE(roster, nullptr);
    OpenTheProfileOf(driver, *roster, "Brannoc");
    ShowPage(driver, "Shards");
    EXPECT_EQ(TextAt(driver, At(SHARDS, "Count")), "20/20");
    const auto gold = GoldShown(driver);
    driver.Click(At(SHARDS, "Purchase/Button"));
    EXPECT_TRUE(driver.WaitUntil([&] { return Brannoc()->ShardRank() == 2; }, "the second shard rank"));
    // The wait above ends as soon as the inventory has the new rank; these frames give the page
    // time to redraw before its texts are read.
    driver.Frames(30);
    EXPECT_EQ(TextAt(driver, At(SHARDS, "Current")), "Current Shard Rank : 2");
    // 20 held less 20 spent leaves 0, and the page already counts towards the 40 of rank 3.
    EXPECT_EQ(TextAt(driver, At(SHARDS, "Count")), "0/40");
    EXPECT_EQ(Button(driver, At(SHARDS, "Purchase/Button"))->Text(), "   800");
    EXPECT_EQ(TextAt(driver, At(SHARDS, "Next")), "Shard Rank : 3");
    EXPECT_EQ(TextAt(driver, At(SHARDS, "Kind")), "New Ability:");
    // 300 is the price of the rank just bought; the 800 now on the button belongs to the next one.
    EXPECT_TRUE(driver.WaitUntil([&] { return GoldShown(driver) == gold - 300; }, "the gold to fall by 300"));
    SnapshotAtEverySize(driver, "shards-rank-2");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace corvel::testing

/*
 * Runs the whole game twice on one scratch folder and checks that what the player did in the first
 * run is still there in the second. The first run equips boots, spends stat points, saves and
 * wears loadouts, and raises an ally, confirming each change by pumping the driver until a
 * callback fires or the game's own state changes. The second run makes none of these changes and
 * only reads state back, so its expectations depend on the exact order and results of the first.
 * The session token taken in the first run is searched for in that run's log lines and, once both
 * drivers are gone, in the files left on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/requests/ItemRequests.h"
#include "client/root/Corvel2.h"
#include "client/server/Server.h"
#include "client/server/ServerRequestHandler.h"
#include "data/battle/Stats.h"
#include "data/character/Character.h"
#include "data/codex/Codex.h"
#include "data/formulas/StatPoint.h"
#include "data/inventory/AllyItem.h"
#include "data/inventory/Inventory.h"
#include "engine/core/Application.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"

namespace corvel::testing {
namespace {

/// The real start-up against the driver's stand-in, keeping every file of the run in one folder.
GameDriver::Options Launch(const std::filesystem::path& folder) {
    auto options = GameLaunch();
    // The second launch finds the first one's saved state only because both are given the same
    // folder.
    options.scratch = folder;
    return options;
}

void EnterTheGame(GameDriver& driver) {
    ASSERT_TRUE(WaitForStartUp(driver));
    ASSERT_TRUE(Corvel2::InstanceExists());
}

// Null means nothing is worn on the feet, so callers check for that before they dereference.
const std::string* FeetOf(const Character& character) {
    return character.EquipmentSlots().GetEquipmentID(EquipmentSlotType::Feet);
}

// A journal entry missing from the inventory counts as 0, so a used-up stack reads the same
// whether or not its entry remains.
std::int64_t Journals() {
    const auto journal =
        Corvel2::Instance().inventory().GetItem(ItemType::AllyExperience, "veterans_journal");
    return journal ? journal->Quantity() : 0;
}

// Looked up afresh on each call, so that checks made after a request read what the inventory holds
// by then.
std::shared_ptr<AllyItem> Brannoc() {
    return Corvel2::Instance().inventory().GetItem<AllyItem>("brannoc");
}

/// Feeds the ally a journal that holds more than a level's experience, then buys the level with gold.
void LevelUpBrannoc(GameDriver& driver) {
    ASSERT_NE(Brannoc(), nullptr);
    ASSERT_EQ(Brannoc()->Level(), 1);
    auto feed = Server::Instance()->SendRequest(
        std::make_shared<UseAllyExperienceRequest>("brannoc", "veterans_journal"));
    bool fed = false;
    feed->OnUseExperienceItemOnAlly.Add([&fed](const std::shared_ptr<AllyItem>&) { fed = true; });
    ASSERT_TRUE(driver.WaitUntil([&] { return fed; }, "the journal to be read"));
    EXPECT_EQ(Journals(), 0);

    // Taken before the request goes out, since the last check compares the balance after the
    // purchase with it.
    const std::int64_t gold = Corvel2::Instance().inventory().GetCurrency("gold");
    auto level = Server::Instance()->SendRequest(std::make_shared<LevelUpAllyRequest>("brannoc"));
    std::shared_ptr<AllyItem> levelled;
    // Keeps the ally that the answer carries, so that the level is checked both there and on the
    // inventory's own entry.
    level->OnLevelUp.Add([&levelled](const std::shared_ptr<AllyItem>& ally) { levelled = ally; });
    ASSERT_TRUE(driver.WaitUntil([&] { return levelled != nullptr; }, "the ally's level to be bought"));
    EXPECT_EQ(levelled->Level(), 2);
    EXPECT_EQ(Brannoc()->Level(), 2);
    EXPECT_LT(Corvel2::Instance().inventory().GetCurrency("gold"), gold) << "the level is paid in gold";
}

/// Buys Brannoc's first training rank with the new player's seals and gold.
void TrainBrannoc(GameDriver& driver) {
    ASSERT_EQ(Brannoc()->TrainingRank(), 0);
    const auto seals = [] {
        const auto knight = Corvel2::Instance().inventory().GetItem(ItemType::Seal, "knight");
        return knight ? knight->Quantity() : 0;
    };
    // The payment is checked as a difference, so the test doesn't depend on how many seals a new
    // player starts with.
    const std::int64_t held = seals();
    auto train = Server::Instance()->SendRequest(std::make_shared<PurchaseNextTrainingRank>("brannoc", 0));
    bool trained = false;
    train->OnTrainingRankUp.Add([&trained] { trained = true; });
    ASSERT_TRUE(driver.WaitUntil([&] { return trained; }, "the training rank to be bought"));
    EXPECT_EQ(Brannoc()->TrainingRank(), 1);
    EXPECT_EQ(seals(), held - 1) << "a knight's seal is paid";
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PlayerStateJourney, LogsInOverHttpAndKeepsEquipmentSpendingAndAllyRanksAcrossRestartsOfBoth) {
    // The process id keeps test processes running side by side out of each other's folders.
    // Clearing the folder first matters because ids are reused: an old save would break the checks
    // for level 1 and bare feet.
    const auto folder = std::filesystem::temp_directory_path() / ("corvel-state-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    // Declared outside both blocks because the file search needs it after the two drivers are
    // destroyed.
    std::string token;
    {
        GameDriver driver(Launch(folder));
        EnterTheGame(driver);
        const auto hashes = Codex::ContentHashes();
        EXPECT_EQ(hashes.size(), 31u);
        EXPECT_TRUE(std::all_of(hashes.begin(), hashes.end(), [](const auto& entry) { return entry.second; }))
            << "every codex entry came with its hash";
        auto& character = Corvel2::Instance().character();
        auto& inventory = Corvel2::Instance().inventory();
        EXPECT_EQ(character.Level(), 1);
        EXPECT_EQ(FeetOf(character), nullptr);
        EXPECT_EQ(inventory.GetCurrency("sp"), 10);
        const std::int64_t gold = inventory.GetCurrency("gold");
        EXPECT_GT(gold, 0);

        Server::Request()->EquipToCharacter(ItemContentRef(ItemType::Equipment, "mudwalker_boots"));
        ASSERT_TRUE(driver.WaitUntil([&] { return FeetOf(character) != nullptr; }, "the boots to be worn"));
        EXPECT_EQ(*FeetOf(character), "mudwalker_boots");

        const std::int64_t cost = StatPoint::CostToIncreaseStat(10, 12, character.Level());
        Server::Request()->SpendStatPoints({{"Luck", 12}}, cost);
        // The wait doubles as the check of the exact price: were the cost 2, it would end only at
        // a balance of 8.
        ASSERT_TRUE(driver.WaitUntil([&] { return inventory.GetCurrency("sp") == 10 - cost; },
                                     "the stat points to be spent"));
        // The boots go into the second loadout; the third is empty, so wearing it takes them off again.
        LoadoutData bog;
        // Indices count from zero, so 1 is the second loadout and 2 the third.
        bog.index = 1;
        bog.name = "Bog";
        bog.equipmentSlots.insert_or_assign(EquipmentSlotType::Feet, std::string("mudwalker_boots"));
        auto save = Server::Instance()->SendRequest(std::make_shared<UpdateLoadoutRequest>(bog));
        bool saved = false;
        save->OnSuccess.Add([&saved] { saved = true; });
        ASSERT_TRUE(driver.WaitUntil([&] { return saved; }, "the loadout to be saved"));
        std::vector<std::int32_t> worn;
        // The boots are already on, so wearing loadout 1 straight away would change nothing
        // visible. Going to 2 first bares the feet, and 1 then has to put the boots back. Ending
        // on 1 also sets the active index that the second run expects.
        for (const std::int32_t index : {2, 1}) {
            auto wear = Server::Instance()->SendRequest(std::make_shared<UpdateActiveLoadoutRequest>(index));
            wear->OnActiveLoadout.Add([&worn](std::int32_t active) { worn.push_back(active); });
            // On the second pass the list already holds 2, so the last entry is compared rather
            // than just waiting for the list to fill.
            ASSERT_TRUE(driver.WaitUntil([&] { return !worn.empty() && worn.back() == index; },
                                         "the loadout to be worn"));
            EXPECT_EQ(FeetOf(character) != nullptr, index == 1) << "loadout " << index;
        }
        // Comparing the whole list also shows that each request was answered once, as a repeated
        // callback would add an entry.
        EXPECT_EQ(worn, (std::vector<std::int32_t>{2, 1}));
        LevelUpBrannoc(driver);
        TrainBrannoc(driver);

        token = Server::Instance()->AuthToken();
        // An empty token would be found at position 0 of every line, which would make the searches
        // meaningless.
        ASSERT_FALSE(token.empty());
        for (const auto& line : driver.LogLines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
    }
    {
        // Both programs start again from what they saved.
        GameDriver driver(Launch(folder));
        EnterTheGame(driver);
        auto& character = Corvel2::Instance().character();
        ASSERT_NE(FeetOf(character), nullptr);
        EXPECT_EQ(*FeetOf(character), "mudwalker_boots");
        // The exact cost is local to the first block, so this only checks that the points weren't
        // handed back.
        EXPECT_LT(Corvel2::Instance().inventory().GetCurrency("sp"), 10);
        ASSERT_NE(Brannoc(), nullptr);
        EXPECT_EQ(Brannoc()->Level(), 2);
        EXPECT_EQ(Brannoc()->TrainingRank(), 1);
        EXPECT_EQ(Journals(), 0);

        auto get = Server::Instance()->SendRequest(std::make_shared<GetLoadoutsRequest>());
        std::optional<CharacterLoadoutListData> loadouts;
        // A separate flag is needed because the answer may carry no list; it tells that case apart
        // from no answer yet.
        bool answered = false;
        get->OnLoadouts.Add([&](const std::optional<CharacterLoadoutListData>& list) {
            loadouts = list;
            answered = true;
        });
        ASSERT_TRUE(driver.WaitUntil([&] { return answered; }, "the loadouts"));
        ASSERT_TRUE(loadouts.has_value());
        EXPECT_EQ(loadouts->activeLoadoutIndex, 1);
        const auto* kept = loadouts->Get(1);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->name, "Bog");
    }
    // The session token is in no log line and in none of the player's files.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "data")) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(ReadAll(entry.path()).find(token), std::string::npos) << entry.path();
    }
    // A failed ASSERT in the test body returns before this line and leaves the folder on disk.
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace corvel::testing

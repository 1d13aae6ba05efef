/*
 * Plays through an ally's profile and checks each step twice, in the text the windows show and in
 * the ally held by the inventory. The first journey is one long chain: filling the experience bar
 * turns the level button into a price, paying it raises the level, and the off hand then takes a
 * shield and gives it up again. The second starts without gold and checks that a refused request
 * changes nothing. Steps depend on those before them, so ASSERT guards what later lines
 * dereference or build on, and EXPECT covers the rest.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/root/Corvel2.h"
#include "data/inventory/AllyItem.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/graphics/Image.h"
#include "journeys/allies/AllyJourney.h"
#include "screens/allies/AllyExperienceWindow.h"
#include "screens/allies/AllyProfilePanels.h"
#include "screens/allies/AllyProfileWindow.h"
#include "screens/character/equipment/EquipmentSelectionWindow.h"
#include "screens/character/equipment/EquipmentSlotButton.h"
#include "support/StandInServer.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel::testing {
namespace {

using namespace allies;

constexpr const char* LEVEL = "AllyProfile/Frame/Pages/LevelTab";
constexpr const char* GEAR = "AllyProfile/Frame/Pages/EquipmentTab";

// Joins a page's root to a path below it: At(LEVEL, "Level/Value") gives
// "AllyProfile/Frame/Pages/LevelTab/Level/Value".
std::string At(const char* page, std::string_view path) {
    return std::string(page) + "/" + std::string(path);
}

// Asks the inventory anew at each call, so a check made after a purchase does not read an ally
// kept from before it. The callers dereference the result directly, so the account must hold
// Brannoc.
std::shared_ptr<AllyItem> Brannoc() {
    return Corvel2::Instance().inventory().GetItem<AllyItem>("brannoc");
}

// A missing node, component or label gives an empty string, so the comparison in the test fails
// instead of the run crashing.
std::string ButtonLabel(GameDriver& driver, std::string_view path) {
    auto* node = driver.WaitFor(path);
    auto* button = node ? node->GetComponent<StandardCorvelButtonSpawnerBehaviour>() : nullptr;
    return button && button->Text() ? *button->Text() : std::string();
}

/// The row of the experience window for that item.
engine::Node* ExperienceRow(GameDriver& driver, std::string_view itemID) {
    // Rows are told apart by item ID, not by their place in the list, and a tile that has no
    // content yet is skipped. Null means no such row, which callers assert on before use.
    for (auto* tile : driver.App().FindObjectsOfType<AllyExperienceTile>())
        if (tile->AllyExperienceContentData() && tile->AllyExperienceContentData()->itemID == itemID)
            return &tile->Owner();
    return nullptr;
}

// Null once no selection window exists; the tests poll for that to know that Equip or Remove has
// finished with it.
EquipmentSelectionWindow* SelectionWindow(GameDriver& driver) {
    return driver.App().FindObjectOfType<EquipmentSelectionWindow>();
}

TEST(AllyProfileJourney, ExperienceFillsBrannocsBarGoldBuysHisLevelAndHisOffHandTakesAShield) {
    GameDriver driver(GameLaunch());
    auto* roster = OpenTheRoster(driver);
    ASSERT_NE(roster, nullptr);
    // A double press on his tile opens one profile.
    DoubleClick(driver, TileOf<AllyTile>(*roster, "Brannoc")->Icon()->Owner());
    ASSERT_NE(driver.WaitFor("AllyProfile/Frame/Pages/Tabs/TabEquipment", 1800), nullptr);
    WaitUntilSettled(driver, "the ally's profile");
    // Counts window objects, because a second profile lying exactly over the first would look
    // right in the title and in the pictures.
    EXPECT_EQ(driver.App().FindObjectsOfType<AllyProfileWindow>().size(), 1u);
    // The title holds the escaped name, so the expected text is escaped in the same way before
    // they are compared.
    EXPECT_EQ(TitleOf(driver, "AllyProfile"), engine::RichText::Escape("Brannoc Hollowhelm"));
    EXPECT_EQ(TextAt(driver, At(LEVEL, "Level/Value")), "1");
    // Level 2 needs 200 experience. At 100 a primer, two of the five held fill the bar exactly.
    EXPECT_EQ(TextAt(driver, At(LEVEL, "Experience/Text")), "0/200");
    EXPECT_EQ(ButtonLabel(driver, At(LEVEL, "LevelButton/Button")), "Distribute");
    EXPECT_EQ(driver.Find(At(LEVEL, "LevelButton/Gold")), nullptr)
        << "no price before the experience is there";
    EXPECT_EQ(TextAt(driver, At(LEVEL, "Traits/Class/Text")), "Class: Knight");
    SnapshotAtEverySize(driver, "profile-level");

    // Distribute opens the experience window, once however quick the presses: the primer gives 100, five
    // are held.
    DoubleClick(driver, *driver.Find(At(LEVEL, "LevelButton/Button")));
    ASSERT_NE(driver.WaitFor("AllyExperienceWindow/Frame/Items", 1800), nullptr);
    WaitUntilSettled(driver, "the experience window");
    EXPECT_EQ(driver.App().FindObjectsOfType<AllyExperienceWindow>().size(), 1u);
    // This row is kept and read again after both uses, so the window has to update its rows in
    // place; if a use rebuilt them, the pointer would go stale. The same holds for the bar below.
    auto* primer = ExperienceRow(driver, "tattered_primer");
    ASSERT_NE(primer, nullptr);
    EXPECT_EQ(primer->FindInSubtree("Experience")->GetComponent<engine::Text>()->GetText(),
              "+100 experience");
    EXPECT_EQ(primer->FindInSubtree("Owned")->GetComponent<engine::Text>()->GetText(), "Owned: 5");
    EXPECT_EQ(TextAt(driver, "AllyExperienceWindow/Frame/Level/Value"), "1");
    auto* bar = driver.Find("AllyExperienceWindow/Frame/Level/Fill")->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.0f);
    SnapshotAtEverySize(driver, "experience");

    // Used twice: the bar fills, three are left.
    driver.Click(std::string(primer->Path()) + "/Use");
    // Settling between the presses lets the first use show by itself: 100 of 200 is a fill of 0.5,
    // and the second primer brings it to 1.0.
    WaitUntilSettled(driver, "the first primer");
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.5f);
    driver.Click(std::string(primer->Path()) + "/Use");
    WaitUntilSettled(driver, "the second primer");
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f);
    EXPECT_EQ(primer->FindInSubtree("Owned")->GetComponent<engine::Text>()->GetText(), "Owned: 3");
    EXPECT_EQ(Brannoc()->Experience(), 200);
    SnapshotAtEverySize(driver, "experience-full");
    driver.Press(engine::Key::Escape);
    // The profile is checked only after the window above it is gone; checked earlier, it would
    // still be there whatever Escape went on to close.
    driver.WaitUntil([&] { return driver.Find("AllyExperienceWindow/Frame") == nullptr; },
                     "the window to close");
    EXPECT_NE(driver.Find("AllyProfile/Frame"), nullptr) << "Escape closed the profile under the window";

    // Back on the profile the button asks the gold of level 2; a double press buys it once.
    EXPECT_EQ(TextAt(driver, At(LEVEL, "Experience/Text")), "200/200");
    EXPECT_EQ(ButtonLabel(driver, At(LEVEL, "LevelButton/Button")), "56");
    EXPECT_NE(driver.Find(At(LEVEL, "LevelButton/Gold")), nullptr);
    SnapshotAtEverySize(driver, "profile-level-price");
    // Taken before the press, so the check is on the fall of 56 and not on how much gold the
    // account starts with.
    const auto gold = GoldShown(driver);
    DoubleClick(driver, *driver.Find(At(LEVEL, "LevelButton/Button")));
    WaitUntilSettled(driver, "the level");
    EXPECT_EQ(Brannoc()->Level(), 2);
    EXPECT_EQ(TextAt(driver, At(LEVEL, "Level/Value")), "2");
    EXPECT_TRUE(driver.WaitUntil([&] { return GoldShown(driver) == gold - 56; }, "the gold to fall by 56"));
    EXPECT_EQ(ButtonLabel(driver, At(LEVEL, "LevelButton/Button")), "Distribute");
    // The roster is covered by the profile here, so it only marks itself as out of date. The
    // matching check near the end expects the mark cleared once it is on top again.
    EXPECT_TRUE(roster->Dirty()) << "the roster under the profile missed the change";

    // The off hand takes the oak buckler, and the stats count it; Remove takes it off again.
    ShowPage(driver, "Stats");
    // The bonus without the shield. The later check asks only for a larger one, so the buckler's
    // numbers can be retuned without touching this test.
    const auto defence = Brannoc()->GetBonusStatValue(StatType::PhysicalDefense);
    SnapshotAtEverySize(driver, "profile-stats");
    ShowPage(driver, "Equipment");
    // This node is found only while the slot is empty: present here, gone with the buckler on, and
    // back after Remove.
    EXPECT_NE(driver.Find(At(GEAR, "Slots/OffHand/Unequipped")), nullptr);
    SnapshotAtEverySize(driver, "profile-gear");
    driver.Click(At(GEAR, "Slots/OffHand"));
    ASSERT_NE(driver.WaitFor("EquipmentSelection/Frame/Actions/Equip", 1800), nullptr);
    WaitUntilSettled(driver, "the selection");
    EXPECT_EQ(TitleOf(driver, "EquipmentSelection"), "Equipment: Off Hand");
    auto* window = SelectionWindow(driver);
    ASSERT_NE(window, nullptr);
    EquippableTile* buckler = nullptr;
    // Picks the tile by item ID, as its place depends on what else the off hand can take. Empty
    // handles are skipped.
    for (const auto& tile : window->Tiles())
        if (tile && tile->EquipmentItem()->ItemRef().itemID == "oak_buckler") buckler = tile.Get();
    ASSERT_NE(buckler, nullptr);
    // Selecting a tile only fills the details at the side; the slot changes when Equip is pressed.
    driver.ClickAt(driver.ScreenPointOf(buckler->Owner()));
    driver.Frames(5);
    EXPECT_EQ(TextAt(driver, "EquipmentSelection/Frame/Side/Details/Name"), "Oak Buckler");
    driver.Click("EquipmentSelection/Frame/Actions/Equip");
    ASSERT_TRUE(driver.WaitUntil([&] { return SelectionWindow(driver) == nullptr; }, "the window to close"));
    driver.Frames(30);
    // Fetched once and read again after Remove, so the slot button must survive the page changes
    // and the second selection in between.
    auto* offHand = driver.Find(At(GEAR, "Slots/OffHand"))->GetComponent<EquipmentSlotButton>();
    EXPECT_EQ(offHand->EquippedID(), "oak_buckler");
    EXPECT_EQ(driver.Find(At(GEAR, "Slots/OffHand/Unequipped")), nullptr);
    SnapshotAtEverySize(driver, "profile-gear-buckler");
    ShowPage(driver, "Stats");
    EXPECT_GT(Brannoc()->GetBonusStatValue(StatType::PhysicalDefense), defence);
    // Looks for the bonus inside the text, as "+" and the number, since the value also carries the
    // base stat and colour mark-up.
    EXPECT_NE(TextAt(driver, "AllyProfile/Frame/Pages/StatsTab/Stats/StatPhysicalDefense/Value")
                  .find("+" + std::to_string(Brannoc()->GetBonusStatValue(StatType::PhysicalDefense))),
              std::string::npos);
    SnapshotAtEverySize(driver, "profile-stats-buckler");

    ShowPage(driver, "Equipment");
    driver.Click(At(GEAR, "Slots/OffHand"));
    ASSERT_NE(driver.WaitFor("EquipmentSelection/Frame/Actions/Remove", 1800), nullptr);
    WaitUntilSettled(driver, "the selection");
    driver.Click("EquipmentSelection/Frame/Actions/Remove");
    ASSERT_TRUE(driver.WaitUntil([&] { return SelectionWindow(driver) == nullptr; }, "the window to close"));
    driver.Frames(30);
    EXPECT_FALSE(offHand->EquippedID().has_value());
    EXPECT_NE(driver.Find(At(GEAR, "Slots/OffHand/Unequipped")), nullptr);

    // Escape closes the profile, then the roster.
    driver.Press(engine::Key::Escape);
    driver.WaitUntil([&] { return driver.Find("AllyProfile/Frame") == nullptr; }, "the profile to close");
    EXPECT_NE(driver.Find("AllySelect/Frame"), nullptr);
    EXPECT_FALSE(roster->Dirty()) << "the roster on top again was not rebuilt";
    // The tile is looked up again because the roster has been rebuilt since the start; it must now
    // carry the ally at level 2.
    EXPECT_EQ(TileOf<AllyTile>(*roster, "Brannoc")->Icon()->HeldAlly()->Level(), 2);
    driver.Press(engine::Key::Escape);
    driver.WaitUntil([&] { return driver.Find("AllySelect/Frame") == nullptr; }, "the roster to close");
}

TEST(AllyProfileJourney, ALevelThePlayerCannotPayForIsRefusedAsTooLittleGold) {
    auto options = GameLaunch();
    options.standInStart = "no-gold";
    GameDriver driver(std::move(options));
    auto* roster = OpenTheRoster(driver);
    ASSERT_NE(roster, nullptr);
    OpenTheProfileOf(driver, *roster, "Brannoc");
    driver.Click(At(LEVEL, "LevelButton/Button"));
    ASSERT_NE(driver.WaitFor("AllyExperienceWindow/Frame/Items", 1800), nullptr);
    WaitUntilSettled(driver, "the experience window");
    auto* primer = ExperienceRow(driver, "tattered_primer");
    ASSERT_NE(primer, nullptr);
    // A refused primer says why, and nothing is spent.
    driver.Server()->InjectFault("ally_use_exp: error 4, once");
    // The fault is set for one call only, so this use fails with code 4 and the two in the loop
    // below go through.
    driver.Click(std::string(primer->Path()) + "/Use");
    const auto refusal = AwaitMessage(driver);
    EXPECT_NE(refusal.find("(code: 4)"), std::string::npos) << refusal;
    SnapshotAtEverySize(driver, "experience-refused");
    // The box has to go before the window beneath it can be used again.
    DismissTheBox(driver);
    EXPECT_EQ(primer->FindInSubtree("Owned")->GetComponent<engine::Text>()->GetText(), "Owned: 5");
    EXPECT_EQ(Brannoc()->Experience(), 0);
    // Two primers of 100 fill the 200 that level 2 needs, so that gold is the one thing lacking
    // when the level is asked for.
    for (int i = 0; i < 2; ++i) {
        driver.Click(std::string(primer->Path()) + "/Use");
        WaitUntilSettled(driver, "a primer");
    }
    driver.Click("AllyExperienceWindow/Frame/CloseButton");
    driver.WaitUntil([&] { return driver.Find("AllyExperienceWindow/Frame") == nullptr; },
                     "the window to close");
    // An ASSERT, because under the label "Distribute" the same click would open the experience
    // window and no purchase would be tried.
    ASSERT_EQ(ButtonLabel(driver, At(LEVEL, "LevelButton/Button")), "56");
    driver.Click(At(LEVEL, "LevelButton/Button"));
    // Compared whole, unlike the primer's refusal above, which is searched for its code.
    EXPECT_EQ(AwaitMessage(driver), "You do not have enough gold");
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Error");
    SnapshotAtEverySize(driver, "not-enough-gold");
    DismissTheBox(driver);
    EXPECT_EQ(Brannoc()->Level(), 1);
    // The refused level must not have used up the experience either: the bar stays full and the
    // purchase can be tried again.
    EXPECT_EQ(TextAt(driver, At(LEVEL, "Experience/Text")), "200/200");
}

}  // namespace
}  // namespace corvel::testing

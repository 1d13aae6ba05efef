#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/root/Corvel2.h"
#include "data/character/Character.h"
#include "data/inventory/ItemClasses.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "journeys/RoadSteps.h"
#include "screens/character/equipment/EquipmentSelectionWindow.h"
#include "screens/world/town/Town.h"
#include "support/GameLaunch.h"

namespace corvel::testing {
namespace {

using namespace road;

const std::vector<glm::ivec2> SCREENS = {{960, 720}, {1280, 720}, {2400, 1080}};

EquipmentSelectionWindow* SelectionWindow(GameDriver& driver) {
    return driver.App().FindObjectOfType<EquipmentSelectionWindow>();
}

std::string TextAt(GameDriver& driver, std::string_view path) {
    auto* node = driver.WaitFor(path);
    return node ? node->GetComponent<engine::Text>()->GetText() : std::string();
}

/// The content ids of the listed pieces, in the order shown.
std::vector<std::string> ListedIDs(EquipmentSelectionWindow& window) {
    std::vector<std::string> ids;
    for (const auto& tile : window.Tiles())
        if (tile && tile->EquipmentItem())
            ids.push_back(tile->EquipmentItem()->ItemRef().itemID.value_or(""));
    return ids;
}

std::vector<std::int64_t> ListedPowerLevels(EquipmentSelectionWindow& window) {
    std::vector<std::int64_t> levels;
    for (const auto& tile : window.Tiles()) levels.push_back(tile->EquipmentItem()->PowerLevel());
    return levels;
}

void SnapshotAtEverySize(GameDriver& driver, const std::string& name) {
    for (const auto screen : SCREENS) {
        driver.SetScreen(screen);
        driver.Frames(20);
        driver.Snapshot(name + "-" + std::to_string(screen.x));
    }
    driver.SetScreen({1280, 720});
    driver.Frames(20);
}

/// Picks the order by its entry in the drop-down, scrolling the list to it when it is out of view.
void ChooseSort(GameDriver& driver, int index, const std::string& name) {
    driver.Click("Actions/Sort");
    const std::string entry = "Item " + std::to_string(index) + ": " + name;
    ASSERT_NE(driver.WaitFor("Dropdown List"), nullptr);
    if (index >= 5) driver.Scroll("Dropdown List", -4);
    driver.Frames(10);
    driver.Click(entry);
    driver.WaitUntil([&] { return driver.Find("Dropdown List") == nullptr; }, "the list of orders to close");
}

bool Wears(EquipmentSlotType slot, const std::string& id) {
    const auto* worn = Corvel2::Instance().character().EquipmentSlots().GetEquipmentID(slot);
    return worn ? *worn == id : id.empty();
}

TEST(HeroEquipmentJourney, TheOffHandListsWhatFitsInEveryOrderEquipsAPieceAndRemovesIt) {
    GameDriver driver(GameLaunch());
    driver.SetScreen({1280, 720});
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);

    EquipmentSelectionWindowAsset::CreateAndShowInSceneForPlayer(EquipmentSlotType::OffHand);
    ASSERT_NE(driver.WaitFor("EquipmentSelection/Frame/Actions/Equip"), nullptr);
    driver.Frames(30);
    auto* window = SelectionWindow(driver);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TextAt(driver, "EquipmentSelection/Frame/Actions/Sort/Caption"), "Power Level");
    EXPECT_EQ(driver.Find("EquipmentSelection/Frame/List/NoEquipment"), nullptr) << "three shields fit";
    SnapshotAtEverySize(driver, "off-hand");

    // Power level, highest first; then each other order names its own first piece.
    const auto levels = ListedPowerLevels(*window);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_TRUE(std::is_sorted(levels.rbegin(), levels.rend())) << "highest first";
    const struct {
        int index;
        const char* name;
        std::vector<std::string> order;
    } orders[] = {
        {1, "Alphabetical", {"bronze_targe", "iron_kite_shield", "oak_buckler"}},
        {2, "Newest", {"iron_kite_shield", "bronze_targe", "oak_buckler"}},
        {3, "Strength", {"iron_kite_shield"}},
        {4, "Toughness", {"iron_kite_shield", "oak_buckler", "bronze_targe"}},
        {5, "Will", {"bronze_targe"}},
        {6, "Spirit", {"bronze_targe", "oak_buckler", "iron_kite_shield"}},
        {7, "Equipment Set", {"bronze_targe", "iron_kite_shield", "oak_buckler"}},
    };
    for (const auto& [index, name, order] : orders) {
        ChooseSort(driver, index, name);
        window = SelectionWindow(driver);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->Sort(), static_cast<EquipmentSort>(index)) << name;
        const auto listed = ListedIDs(*window);
        ASSERT_EQ(listed.size(), 3u) << name;
        EXPECT_EQ(std::vector(listed.begin(), listed.begin() + static_cast<long>(order.size())), order)
            << name;
        ASSERT_NE(window->SelectedTile(), nullptr);
        EXPECT_EQ(window->SelectedTile(), window->Tiles().front().Get())
            << "nothing worn: the first is chosen";
    }
    driver.Snapshot("off-hand-by-set");

    // The kite shield, chosen by a press, goes on.
    ChooseSort(driver, 1, "Alphabetical");
    window = SelectionWindow(driver);
    auto* kite = window->Tiles()[1].Get();
    driver.ClickAt(driver.ScreenPointOf(kite->Owner()));
    driver.Frames(5);
    EXPECT_EQ(window->SelectedTile(), kite);
    EXPECT_EQ(TextAt(driver, "EquipmentSelection/Frame/Side/Details/Name"), "Iron Kite Shield");
    driver.Click("EquipmentSelection/Frame/Actions/Equip");
    ASSERT_TRUE(driver.WaitUntil([&] { return SelectionWindow(driver) == nullptr; }, "the window to close"));
    EXPECT_TRUE(Wears(EquipmentSlotType::OffHand, "iron_kite_shield"));

    // Opened again, the worn piece is chosen and Remove is offered in place of Equip.
    EquipmentSelectionWindowAsset::CreateAndShowInSceneForPlayer(EquipmentSlotType::OffHand);
    ASSERT_NE(driver.WaitFor("EquipmentSelection/Frame/Actions/Remove"), nullptr);
    driver.Frames(30);
    window = SelectionWindow(driver);
    ASSERT_NE(window->SelectedTile(), nullptr);
    EXPECT_TRUE(window->SelectedTile()->Equipped());
    EXPECT_EQ(driver.Find("EquipmentSelection/Frame/Actions/Equip"), nullptr);
    SnapshotAtEverySize(driver, "off-hand-worn");
    driver.Click("EquipmentSelection/Frame/Actions/Remove");
    ASSERT_TRUE(driver.WaitUntil([&] { return SelectionWindow(driver) == nullptr; }, "the window to close"));
    EXPECT_TRUE(Wears(EquipmentSlotType::OffHand, ""));
}

}  // namespace
}  // namespace corvel::testing

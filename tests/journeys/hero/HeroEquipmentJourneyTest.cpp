#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "PlayerStore.h"
#include "StandIn.h"
#include "client/root/Corvel2.h"
#include "data/character/Character.h"
#include "data/inventory/ItemClasses.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Node.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/text/RichText.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/text/Text.h"
#include "journeys/RoadSteps.h"
#include "screens/character/equipment/EquipmentSelectionWindow.h"
#include "screens/character/equipment/EquipmentSlotButton.h"
#include "screens/character/equipment/EquippableTarget.h"
#include "screens/character/equipment/ProfileEquipmentContent.h"
#include "screens/world/town/Town.h"
#include "support/GameLaunch.h"
#include "support/StandInServer.h"
#include "ui/messages/MessageBoxUIAsset.h"

namespace corvel::testing {
namespace {

using namespace road;

// The widths must differ, because SnapshotAtEverySize tells its pictures apart by width alone.
const std::vector<glm::ivec2> SCREENS = {{960, 720}, {1280, 720}, {2400, 1080}};

// Searches afresh at each call, so null means that no such window exists now. The test uses that
// as its sign that the window has closed, and asks again after each opening instead of keeping an
// old pointer.
EquipmentSelectionWindow* SelectionWindow(GameDriver& driver) {
    return driver.App().FindObjectOfType<EquipmentSelectionWindow>();
}

// Waits for the node, unlike ShownMessage, so it suits a label that is still on its way. If the
// node never comes the text is empty, and the caller's comparison fails without a null being
// followed.
std::string TextAt(GameDriver& driver, std::string_view path) {
    auto* node = driver.WaitFor(path);
    return node ? node->GetComponent<engine::Text>()->GetText() : std::string();
}

/// The title on the frame of the window shown by that scene.
std::string TitleOf(GameDriver& driver, std::string_view scene) {
    auto* window = driver.WaitFor(scene);
    // The title is searched for under its plate, so another node called "Title" elsewhere in the
    // window is not taken for it. A step that finds nothing leads to an empty text.
    auto* plate = window ? window->FindInSubtree("TitlePlate") : nullptr;
    auto* title = plate ? plate->FindInSubtree("Title") : nullptr;
    return title ? title->GetComponent<engine::Text>()->GetText() : std::string();
}

/// The content ids of the listed pieces, in the order shown.
std::vector<std::string> ListedIDs(EquipmentSelectionWindow& window) {
    std::vector<std::string> ids;
    // Tiles without a piece are passed over, so a place in this list matches a place in Tiles()
    // only while each tile holds one. A piece without an id still counts, as an empty string.
    for (const auto& tile : window.Tiles())
        if (tile && tile->EquipmentItem())
            ids.push_back(tile->EquipmentItem()->ItemRef().itemID.value_or(""));
    return ids;
}

// Expects each tile to hold a piece; ListedIDs is the one that skips bare tiles.
std::vector<std::int64_t> ListedPowerLevels(EquipmentSelectionWindow& window) {
    std::vector<std::int64_t> levels;
    for (const auto& tile : window.Tiles()) levels.push_back(tile->EquipmentItem()->PowerLevel());
    return levels;
}

void SnapshotAtEverySize(GameDriver& driver, const std::string& name) {
    for (const auto screen : SCREENS) {
        driver.SetScreen(screen);
        // A new size lays the page out again, so the picture waits for that to finish. The name
        // "off-hand" gives off-hand-960, off-hand-1280 and off-hand-2400.
        driver.WaitUntilIdle("the page at this width");
        driver.Snapshot(name + "-" + std::to_string(screen.x));
    }
    // Back to the size the test begins with, so that later presses meet the same layout.
    driver.SetScreen({1280, 720});
}

/// Picks the order by its entry in the drop-down, scrolling the list to it when it is out of view.
void ChooseSort(GameDriver& driver, int index, const std::string& name, const char* snapshot = nullptr) {
    driver.Click("Actions/Sort");
    // The entry's node is named by place and label: index 3 with "Strength" looks for "Item 3:
    // Strength". The place counts from 0, which is Power Level.
    const std::string entry = "Item " + std::to_string(index) + ": " + name;
    // A failed ASSERT leaves only this helper; the test that called it goes on to its next line.
    ASSERT_NE(driver.WaitFor("Dropdown List"), nullptr);
    if (snapshot) {
        driver.WaitUntilIdle("the list to open");
        driver.Snapshot(snapshot);
    }
    // Will, Spirit and Equipment Set, at 5 to 7, lie below the part of the list first shown.
    if (index >= 5) driver.Scroll("Dropdown List", -4);
    // An entry pressed while the list still moves could be missed or mistaken for its neighbour.
    driver.WaitUntilIdle("the list to come to rest");
    driver.Click(entry);
    driver.WaitUntil([&] { return driver.Find("Dropdown List") == nullptr; }, "the list of orders to close");
}

// An empty id asks whether the slot is bare. With nothing worn, Wears(slot, "") is true and
// Wears(slot, "iron_kite_shield") is false. It reads the client's character, not the labels on the
// page.
bool Wears(EquipmentSlotType slot, const std::string& id) {
    const auto* worn = Corvel2::Instance().character().EquipmentSlots().GetEquipmentID(slot);
    return worn ? *worn == id : id.empty();
}

/// Takes every copy of a piece from the player on the server's side, as if it had been spent elsewhere.
void TakeFromThePlayer(GameDriver& driver, std::string_view equipmentID) {
    auto& players = driver.StandIn()->Players();
    const auto ids = players.Ids();
    // With exactly one player stored, the first id must be the one playing.
    ASSERT_EQ(ids.size(), 1u);
    auto record = players.FindById(ids.front());
    ASSERT_TRUE(record);
    auto state = boost::json::parse(record->state);
    // The loop does not stop at a match, so a piece held in several entries is taken from each of
    // them.
    for (auto& item : state.at("items").as_array()) {
        auto& held = item.as_object();
        if (held.at("itemRef").at("itemID").as_string() != equipmentID) continue;
        // The entry stays in the list with a quantity of zero. Its equippedIDs are emptied too, so
        // that the record does not show a spent piece as still worn.
        held["quantity"] = 0;
        held["equippedIDs"] = boost::json::array();
    }
    // The changes were made to parsed JSON, so they must be turned back into the record's text
    // before Save. Nothing here tells the running client about them.
    record->state = boost::json::serialize(state);
    players.Save(*record);
}

/// Presses the box's OK and waits until it has gone.
void DismissTheBox(GameDriver& driver) {
    // The same button answers a question with yes, which is how the clearing of an item set is
    // confirmed. Waiting for the frame to go keeps a later look for a message from finding this
    // box.
    driver.Click("MessageBox/Frame/Body/Buttons/Okay");
    driver.WaitUntil([&] { return driver.Find("MessageBox/Frame") == nullptr; }, "the box to close");
}

/// The message of the topmost box that is shown, or empty.
std::string ShownMessage(GameDriver& driver) {
    // Looks once without waiting, so a caller that expects a box waits for its message first. An
    // empty answer can then also prove that no box came up.
    auto* node = driver.Find("MessageBox/Frame/Body/Message");
    return node ? node->GetComponent<engine::Text>()->GetText() : std::string();
}

constexpr const char* PAGE = "PlayerProfile/Frame/Pages/EquipmentTab";

std::string InPage(std::string_view path) {
    return std::string(PAGE) + "/" + std::string(path);
}

/// On the hero's equipment page: renames the active item set and saves what the hero wears in it, moves to
/// an empty set and back once a piece of the first is gone, and is told which piece stayed off.
void SaveAndPickAnItemSet(GameDriver& driver, PlayerProfileEquipmentContent& page) {
    // The sets are absent until the server has answered, and the lines below read them without
    // asking again.
    ASSERT_TRUE(driver.WaitUntil([&] { return page.Loadouts().has_value(); }, "the item sets"));
    WaitUntilSettled(driver, "the item sets to come");
    auto* field = page.Owner().FindInSubtree("SetName")->GetComponent<engine::InputField>();
    EXPECT_EQ(field->GetText(), "Loadout 1");
    driver.Click(InPage("SetRow/SetName"));
    driver.Press(engine::Key::End);
    // "Loadout 1" has nine characters, so twelve presses from its end empty the field, and the
    // spare ones find nothing to delete.
    for (int i = 0; i < 12; ++i) driver.Press(engine::Key::Backspace);
    // The tags are part of the name on purpose: they must come back from the server and show in
    // the field as typed.
    driver.Type("Shield <b>Wall</b>");

    // A refused save keeps the page's copy as the server has it.
    driver.Server()->InjectFault("loadout_up: error 4, once");
    // The fault works once, so this save is refused and the same press further down goes through.
    driver.Click(InPage("SetRow/Save"));
    ASSERT_NE(driver.WaitFor("MessageBox/Frame/Body/Message"), nullptr);
    EXPECT_NE(ShownMessage(driver).find("(code: 4)"), std::string::npos) << ShownMessage(driver);
    DismissTheBox(driver);
    // The field already holds the new name; the page's copy of the set must not take it over
    // before the server agrees.
    EXPECT_EQ(page.Loadouts()->ActiveLoadout()->name, "Loadout 1");
    // The first set holds what the hero wore when the sets were first asked for: no shield yet.
    EXPECT_EQ(page.Loadouts()->ActiveLoadout()->equipmentSlots.at(EquipmentSlotType::Head), "wanderers_hood");
    EXPECT_FALSE(page.Loadouts()->ActiveLoadout()->equipmentSlots.contains(EquipmentSlotType::OffHand));

    driver.Click(InPage("SetRow/Save"));
    WaitUntilSettled(driver, "the set to be saved");
    // Asked for again after the save, since the answer may have replaced the page's copy.
    const auto* saved = page.Loadouts()->ActiveLoadout();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->name, "Shield <b>Wall</b>");
    // Saving stores what the hero wears at that moment, so the shield put on since the sets were
    // first fetched is now in the set.
    EXPECT_EQ(saved->equipmentSlots.at(EquipmentSlotType::OffHand), "iron_kite_shield");

    // The selector lists the sets by name, literally, with none chosen; the second one goes on.
    driver.Click(InPage("SetRow/Sets"));
    ASSERT_NE(driver.WaitFor("ItemSetSelector/Frame/Select"), nullptr);
    driver.WaitUntilIdle("the selector's rows");
    SnapshotAtEverySize(driver, "item-sets");
    auto* first = driver.Find("ItemSetSelector/Frame/List/Viewport/Options");
    ASSERT_NE(first, nullptr);
    const auto rows = first->Children();
    ASSERT_EQ(rows.size(), 3u);
    // The row is picked by its place, counted from 0, so this is the second set. The press goes to
    // the point where its name is drawn.
    driver.ClickAt(driver.ScreenPointOf(*rows[1]->FindInSubtree("Name")));
    driver.WaitUntilIdle("the choice to show");
    driver.Snapshot("item-set-chosen");
    driver.Click("ItemSetSelector/Frame/Select");
    WaitUntilSettled(driver, "the second set to go on");
    // Picking a set replaces what is worn instead of adding to it, so an empty one strips the
    // hero.
    EXPECT_EQ(Corvel2::Instance().character().EquipmentSlots().EquipmentSlots().size(), 0u) << "an empty set";
    EXPECT_EQ(field->GetText(), "Loadout 2");
    EXPECT_EQ(ShownMessage(driver), "") << "everything of an empty set is worn";

    // The shield is spent elsewhere; the first set goes on without it, and the page says so.
    TakeFromThePlayer(driver, "iron_kite_shield");
    driver.Click(InPage("SetRow/Sets"));
    ASSERT_NE(driver.WaitFor("ItemSetSelector/Frame/Select"), nullptr);
    driver.WaitUntilIdle("the selector's rows");
    // The first row is the set just renamed, which still lists the shield that the player no
    // longer has.
    driver.ClickAt(driver.ScreenPointOf(*driver.Find("Options")->Children()[0]->FindInSubtree("Name")));
    driver.Click("ItemSetSelector/Frame/Select");
    ASSERT_NE(driver.WaitFor("MessageBox/Frame/Body/Message"), nullptr);
    driver.WaitUntilIdle("the box to fade in");
    // The piece's name is expected in escaped form, because the message is rich text and GetText
    // gives its source.
    EXPECT_EQ(ShownMessage(driver),
              "Some items could not be equipped:\n" + engine::RichText::Escape("Iron Kite Shield"));
    // One missing piece does not hold back the others: the hood goes on and the off hand stays
    // bare.
    EXPECT_TRUE(Wears(EquipmentSlotType::Head, "wanderers_hood"));
    EXPECT_TRUE(Wears(EquipmentSlotType::OffHand, ""));
    EXPECT_EQ(field->GetText(), "Shield <b>Wall</b>");
    SnapshotAtEverySize(driver, "could-not-equip");
    DismissTheBox(driver);

    // Clear asks first, then empties the active set and keeps its name.
    driver.Click(InPage("SetRow/Clear"));
    ASSERT_NE(driver.WaitFor("MessageBox/Frame/Body/Message"), nullptr);
    EXPECT_EQ(ShownMessage(driver), "Are you sure you want to clear your item set?");
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Clear");
    driver.Snapshot("clear-item-set");
    // OK is the yes to the question, so this press sends the clearing.
    DismissTheBox(driver);
    WaitUntilSettled(driver, "the set to be cleared");
    const auto* cleared = page.Loadouts()->ActiveLoadout();
    ASSERT_NE(cleared, nullptr);
    EXPECT_TRUE(cleared->equipmentSlots.empty());
    EXPECT_EQ(cleared->name, "Shield <b>Wall</b>");
    EXPECT_EQ(Corvel2::Instance().character().EquipmentSlots().EquipmentSlots().size(), 0u)
        << "the active set is worn as saved";
}

TEST(HeroEquipmentJourney, TheOffHandListsWhatFitsInEveryOrderEquipsAPieceRemovesItAndItemSetsAreKept) {
    GameDriver driver(GameLaunch());
    driver.SetScreen({1280, 720});
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);

    // Town, portrait, the Equipment tab: every slot with what the hero wears, or "Unequipped".
    driver.Click("CurrencyBar/Portrait");
    ASSERT_NE(driver.WaitFor("PlayerProfile/Frame/Pages/Tabs/TabEquipment"), nullptr);
    driver.Click("PlayerProfile/Frame/Pages/Tabs/TabEquipment");
    ASSERT_NE(driver.WaitFor(InPage("Slots/OffHand")), nullptr);
    auto* page = driver.App().FindObjectOfType<PlayerProfileEquipmentContent>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(driver.WaitUntil([&] { return page->Loadouts().has_value(); }, "the item sets"));
    WaitUntilSettled(driver, "the item sets to come");
    // This button is kept through the whole visit to the page, because the selection window opens
    // over the page without closing it.
    auto* offHand = page->Owner().FindInSubtree("OffHand")->GetComponent<EquipmentSlotButton>();
    EXPECT_FALSE(offHand->EquippedID().has_value());
    EXPECT_NE(driver.Find(InPage("Slots/OffHand/Unequipped")), nullptr);
    EXPECT_EQ(TextAt(driver, InPage("Slots/MainHand/PowerLevel")), "PL: 20");
    SnapshotAtEverySize(driver, "equipment-tab");

    // The Off Hand lists the three shields, by power level first.
    driver.Click(InPage("Slots/OffHand"));
    ASSERT_NE(driver.WaitFor("EquipmentSelection/Frame/Actions/Equip"), nullptr);
    driver.WaitUntilIdle("the shields and their pictures");
    auto* window = SelectionWindow(driver);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TitleOf(driver, "EquipmentSelection"), "Equipment: Off Hand");
    EXPECT_EQ(TextAt(driver, "EquipmentSelection/Frame/Actions/Sort/Caption"), "Power Level");
    EXPECT_EQ(driver.Find("EquipmentSelection/Frame/List/NoEquipment"), nullptr) << "three shields fit";
    SnapshotAtEverySize(driver, "off-hand");
    const auto levels = ListedPowerLevels(*window);
    ASSERT_EQ(levels.size(), 3u);
    // Walking backwards must give rising levels, so forwards they fall. Equal neighbours pass, as
    // in 9, 7, 7.
    EXPECT_TRUE(std::is_sorted(levels.rbegin(), levels.rend())) << "highest first";

    // Each other order puts its own piece first; with nothing worn, the first piece is the chosen one.
    const struct {
        // Both the place in the drop-down and the value of EquipmentSort, to which the loop casts
        // it.
        int index;
        const char* name;
        // Only the leading ids that are pinned down: Strength names just the first piece, and
        // Power Level none.
        std::vector<std::string> order;
    } orders[] = {
        {1, "Alphabetical", {"bronze_targe", "iron_kite_shield", "oak_buckler"}},
        {2, "Newest", {"iron_kite_shield", "bronze_targe", "oak_buckler"}},
        {3, "Strength", {"iron_kite_shield"}},
        {4, "Toughness", {"iron_kite_shield", "oak_buckler", "bronze_targe"}},
        {5, "Will", {"bronze_targe"}},
        {6, "Spirit", {"bronze_targe", "oak_buckler", "iron_kite_shield"}},
        {7, "Equipment Set", {"bronze_targe", "iron_kite_shield", "oak_buckler"}},
        {0, "Power Level", {}},
    };
    // The window opens in Power Level order, so that one comes last and each choice is a real
    // change.
    for (const auto& [index, name, order] : orders) {
        ChooseSort(driver, index, name, index == 1 ? "sort-orders" : nullptr);
        window = SelectionWindow(driver);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->Sort(), static_cast<EquipmentSort>(index)) << name;
        EXPECT_EQ(TextAt(driver, "EquipmentSelection/Frame/Actions/Sort/Caption"), name);
        const auto listed = ListedIDs(*window);
        ASSERT_EQ(listed.size(), 3u) << name;
        // Compares as many listed ids as the order names: one of three for Strength, and nothing
        // with nothing for Power Level. The check for three entries above keeps the end of that
        // range inside the list.
        EXPECT_EQ(std::vector(listed.begin(), listed.begin() + static_cast<long>(order.size())), order)
            << name;
        ASSERT_NE(window->SelectedTile(), nullptr);
        EXPECT_EQ(window->SelectedTile(), window->Tiles().front().Get())
            << "nothing worn: the first is chosen";
    }

    // The kite shield, chosen by a press, goes on: the slot and the figure show it.
    ChooseSort(driver, 1, "Alphabetical");
    window = SelectionWindow(driver);
    // Alphabetically the kite shield stands between the bronze targe and the oak buckler, at place
    // 1. It is not the piece chosen by default, so the press has something to change.
    auto* kite = window->Tiles()[1].Get();
    driver.ClickAt(driver.ScreenPointOf(kite->Owner()));
    driver.WaitUntilIdle("the choice to show");
    EXPECT_EQ(window->SelectedTile(), kite);
    EXPECT_EQ(TextAt(driver, "EquipmentSelection/Frame/Side/Details/Name"), "Iron Kite Shield");
    driver.Click("EquipmentSelection/Frame/Actions/Equip");
    ASSERT_TRUE(driver.WaitUntil([&] { return SelectionWindow(driver) == nullptr; }, "the window to close"));
    // The same change is looked for in the character, in the slot's button and in its labels,
    // since any of them could lag behind the others.
    EXPECT_TRUE(Wears(EquipmentSlotType::OffHand, "iron_kite_shield"));
    EXPECT_EQ(offHand->EquippedID(), "iron_kite_shield");
    EXPECT_EQ(driver.Find(InPage("Slots/OffHand/Unequipped")), nullptr);
    EXPECT_EQ(TextAt(driver, InPage("Slots/OffHand/PowerLevel")), "PL: 13");
    driver.WaitUntilIdle("the figure to wear it");
    SnapshotAtEverySize(driver, "kite-shield-worn");

    // Opened again, the worn piece is chosen and Remove is offered in place of Equip; Remove empties the
    // slot.
    driver.Click(InPage("Slots/OffHand"));
    ASSERT_NE(driver.WaitFor("EquipmentSelection/Frame/Actions/Remove"), nullptr);
    driver.WaitUntilIdle("the window's way in");
    window = SelectionWindow(driver);
    ASSERT_NE(window->SelectedTile(), nullptr);
    EXPECT_TRUE(window->SelectedTile()->Equipped());
    EXPECT_EQ(driver.Find("EquipmentSelection/Frame/Actions/Equip"), nullptr);
    SnapshotAtEverySize(driver, "off-hand-worn");
    driver.Click("EquipmentSelection/Frame/Actions/Remove");
    ASSERT_TRUE(driver.WaitUntil([&] { return SelectionWindow(driver) == nullptr; }, "the window to close"));
    EXPECT_TRUE(Wears(EquipmentSlotType::OffHand, ""));
    EXPECT_NE(driver.Find(InPage("Slots/OffHand/Unequipped")), nullptr);

    // A refusal closes the window and gives the server's code and reason.
    driver.Click(InPage("Slots/OffHand"));
    ASSERT_NE(driver.WaitFor("EquipmentSelection/Frame/Actions/Equip"), nullptr);
    driver.WaitUntilIdle("the window's way in");
    // Set only once the window is open, so that the single fault meets the equip request.
    driver.Server()->InjectFault("equip: error 4, once");
    driver.Click("EquipmentSelection/Frame/Actions/Equip");
    ASSERT_NE(driver.WaitFor("MessageBox/Frame/Body/Message"), nullptr);
    EXPECT_EQ(SelectionWindow(driver), nullptr);
    // A result of 0 from rfind means that the text starts with the code; the reason after it is
    // left open.
    EXPECT_EQ(ShownMessage(driver).rfind("Code 4: ", 0), 0u) << ShownMessage(driver);
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Error");
    DismissTheBox(driver);
    EXPECT_TRUE(Wears(EquipmentSlotType::OffHand, ""));

    // Worn once more, the shield goes into a named item set.
    driver.Click(InPage("Slots/OffHand"));
    ASSERT_NE(driver.WaitFor("EquipmentSelection/Frame/Actions/Equip"), nullptr);
    driver.WaitUntilIdle("the window's way in");
    // Strength puts the kite shield first, and with the slot bare the first piece is already
    // chosen, so Equip follows without a press on a tile.
    ChooseSort(driver, 3, "Strength");
    driver.Click("EquipmentSelection/Frame/Actions/Equip");
    ASSERT_TRUE(driver.WaitUntil([&] { return SelectionWindow(driver) == nullptr; }, "the window to close"));
    EXPECT_EQ(offHand->EquippedID(), "iron_kite_shield");
    page = driver.App().FindObjectOfType<PlayerProfileEquipmentContent>();
    ASSERT_NE(page, nullptr);
    SaveAndPickAnItemSet(driver, *page);
    driver.Click("PlayerProfile/Frame/CloseButton");
    driver.WaitUntil([&] { return driver.Find("PlayerProfile/Frame") == nullptr; }, "the profile to close");

    // An ally wears what its race may: Sefa, a gnome, takes the goggles and gives them back; Brannoc, a
    // dwarf, is refused them with the server's reason.
    const auto sefa = std::make_shared<AllyEquippableTarget>("sefa");
    EXPECT_EQ(sefa->TargetDebugString(), "AllyID=sefa");
    EquipmentSelectionWindowAsset::CreateAndShowInScene(EquipmentSlotType::Head, sefa);
    ASSERT_NE(driver.WaitFor("EquipmentSelection/Frame/Actions/Equip"), nullptr);
    driver.WaitUntilIdle("the window's way in");
    EXPECT_EQ(TitleOf(driver, "EquipmentSelection"), "Equipment: Helm");
    // By name the goggles come before the hood, and as Sefa wears nothing on her head they are the
    // piece chosen.
    ChooseSort(driver, 1, "Alphabetical");
    EXPECT_EQ(ListedIDs(*SelectionWindow(driver)),
              (std::vector<std::string>{"gnomish_goggles", "wanderers_hood"}));
    driver.Click("EquipmentSelection/Frame/Actions/Equip");
    ASSERT_TRUE(driver.WaitUntil([&] { return SelectionWindow(driver) == nullptr; }, "the window to close"));
    EXPECT_EQ(sefa->GetEquippedItemID(EquipmentSlotType::Head), "gnomish_goggles");
    EXPECT_EQ(sefa->GetEquipmentAtSlot(EquipmentSlotType::Head)->ItemRef().itemID, "gnomish_goggles");

    // Opened by the ally's id this time instead of a target. The earlier target must still see the
    // removal, which shows that it reads the ally's present state.
    EquipmentSelectionWindowAsset::CreateAndShowInScene(EquipmentSlotType::Head, std::string("sefa"));
    ASSERT_NE(driver.WaitFor("EquipmentSelection/Frame/Actions/Remove"), nullptr);
    driver.WaitUntilIdle("the window's way in");
    driver.Click("EquipmentSelection/Frame/Actions/Remove");
    ASSERT_TRUE(driver.WaitUntil([&] { return SelectionWindow(driver) == nullptr; }, "the window to close"));
    EXPECT_EQ(sefa->GetEquippedItemID(EquipmentSlotType::Head), std::nullopt);

    const auto brannoc = std::make_shared<AllyEquippableTarget>("brannoc");
    EquipmentSelectionWindowAsset::CreateAndShowInScene(EquipmentSlotType::Head, brannoc);
    ASSERT_NE(driver.WaitFor("EquipmentSelection/Frame/Actions/Equip"), nullptr);
    driver.WaitUntilIdle("the window's way in");
    // The same order as for Sefa, so that the goggles are the piece sent for Brannoc as well.
    ChooseSort(driver, 1, "Alphabetical");
    driver.Click("EquipmentSelection/Frame/Actions/Equip");
    ASSERT_NE(driver.WaitFor("MessageBox/Frame/Body/Message"), nullptr);
    EXPECT_EQ(ShownMessage(driver).rfind("Code ", 0), 0u) << ShownMessage(driver);
    EXPECT_NE(ShownMessage(driver).find("That ally cannot wear it."), std::string::npos)
        << ShownMessage(driver);
    DismissTheBox(driver);
    // A refused piece must not stay on the ally in the client.
    EXPECT_EQ(brannoc->GetEquippedItemID(EquipmentSlotType::Head), std::nullopt);
}

}  // namespace
}  // namespace corvel::testing

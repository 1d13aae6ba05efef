/*
 * Drives the window that stands before an instance, from a launched game, in four tests that each
 * start their own GameDriver. The first goes through it by clicks, from the territory's node to
 * the instance's map; the second feeds it loadouts and formation states directly to reach cases
 * that clicks would not easily bring about. The last two check an equipment window and the answer
 * given to a player without a guild. Most steps act, wait for the screen to settle and then read
 * labels by path, so the waits must stay between an action and its check.
 */
#include <gtest/gtest.h>

#include "client/root/Corvel2.h"
#include "data/character/Character.h"
#include "data/character/CharacterData.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/Toggle.h"
#include "journeys/RoadSteps.h"
#include "screens/ScreenWindows.h"
#include "screens/guild/GuildScene.h"
#include "screens/items/ItemInfoUtil.h"
#include "screens/items/ItemInfoWindow.h"
#include "screens/world/maps/Territory.h"
#include "screens/world/preinstance/PreInstanceRewards.h"
#include "screens/world/preinstance/PreInstanceSelectDisplay.h"
#include "screens/world/town/Town.h"
#include "ui/UIManager.h"
#include "ui/assets/GameScene.h"
#include "ui/loading/LoadingScreen.h"
#include "world/flows/InstanceUtil.h"

namespace corvel::testing {
namespace {

using namespace road;

// The loading cover must go first: a screen can be idle beneath it, and a click or a snapshot
// would then meet the cover instead of the window.
void WaitForQuiet(GameDriver& driver) {
    driver.WaitUntil([] { return LoadingCoverGone(); }, "the loading screen to go", GameDriver::LONG_WAIT);
    driver.WaitUntilIdle("the screen to settle");
}

// The width is added to the name, so \"rewards\" would become rewards-960, rewards-1280 and
// rewards-2400. The screen ends at 1280x720, which the steps after it rely on.
void LookAtEveryShape(GameDriver& driver, const std::string& name) {
    for (const auto& [width, height] : {std::pair{960, 720}, {1280, 720}, {2400, 1080}}) {
        driver.SetScreen({width, height});
        driver.Snapshot(name + "-" + std::to_string(width));
    }
    driver.SetScreen({1280, 720});
}

// A missing node or text gives a marker naming the path rather than an empty string, so a check
// that expects \"\" passes for a blank label but fails for an absent one.
std::string TextAt(const GameDriver& driver, std::string_view path) {
    const auto* node = driver.Find(path);
    const auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : "<no text at " + std::string(path) + ">";
}

TEST(PreInstanceJourney, OpensFromTheTerritoryNodeSwitchesLoadoutShowsRewardsAndEntersTheRun) {
    GameDriver driver(GameLaunch());
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    ClickBack(driver);
    ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);
    driver.Click("Territory/Node_wolfden");

    PreInstanceSelectDisplay* view = nullptr;
    driver.WaitUntil(
        [&] { return (view = driver.App().FindObjectOfType<PreInstanceSelectDisplay>()) != nullptr; },
        "the pre-instance window", GameDriver::LONG_WAIT);
    WaitForQuiet(driver);
    EXPECT_EQ(TextAt(driver, "Power/PowerValue"), "120");
    EXPECT_EQ(TextAt(driver, "Completed/CompletedValue"), "0%");
    EXPECT_EQ(TextAt(driver, "BossCard/BossName"), "Grey Wolf Alpha");
    EXPECT_EQ(TextAt(driver, "FormationChoice/FormationName"), "Line of Three");
    EXPECT_EQ(view->CurrentLoadoutText(), "Loadout 1");
    LookAtEveryShape(driver, "pre-instance");

    // The second loadout, picked from the list; the label follows the server's answer.
    int changed = -1;
    Corvel2::Instance().character().OnActiveLoadoutChanged.Add(
        [&changed](std::int32_t index) { changed = index; });
    // Escape closes the open list and nothing else: the window stays.
    driver.Click("LoadoutRow/LoadoutChoice");
    driver.WaitUntilIdle("the list to open");
    ASSERT_NE(driver.Find("Dropdown List"), nullptr);
    driver.Press(engine::Key::Escape);
    driver.WaitUntilIdle("whatever Escape brings");
    EXPECT_EQ(driver.Find("Dropdown List"), nullptr);
    EXPECT_NE(driver.Find("PreInstanceSelect/Frame"), nullptr) << "Escape closed the window under the list";
    driver.Click("LoadoutRow/LoadoutChoice");
    driver.WaitUntilIdle("the list to open");
    // The list stands under its field, its entries in the middle of the field's width, clear of the
    // button beside it.
    const auto field = driver.Find("LoadoutRow/LoadoutChoice")->Rect()->GetWorldCorners();
    const auto entry = driver.Find("Dropdown List/Content/Item 0: Loadout 1")->Rect()->GetWorldCorners();
    const auto edit = driver.Find("FormationRow/EditFormation")->Rect()->GetWorldCorners();
    // The gaps at either side of the entry: a field from 100 to 300 with an entry from 110 to 290
    // gives 10 and 10. A negative gap would mean that the entry sticks out of the field.
    const float left = entry.Min().x - field.Min().x, right = field.Max().x - entry.Max().x;
    EXPECT_GE(left, 0);
    EXPECT_GE(right, 0);
    EXPECT_NEAR(left, right, 0.5f) << "the entries are not under the middle of the field";
    // World y grows upwards, so the entry's top edge must lie at or below the field's bottom edge.
    EXPECT_LE(entry.Max().y, field.Min().y) << "the list starts under its field";
    EXPECT_LT(entry.Max().x, edit.Min().x) << "the list covers the Edit button";
    for (const auto& [width, height] : {std::pair{960, 720}, {1600, 720}, {1280, 720}}) {
        // Closes the list left open by the steps above or by the previous pass, so that it is
        // opened afresh at the new size. The last pass returns to 1280x720 and leaves the list
        // open for the pick that follows.
        driver.Press(engine::Key::Escape);
        driver.SetScreen({width, height});
        driver.Click("LoadoutRow/LoadoutChoice");
        driver.WaitUntilIdle("the list to open");
        driver.Snapshot("pre-instance-loadouts-" + std::to_string(width));
    }
    driver.Click("Dropdown List/Content/Item 1: Loadout 2");
    // The event comes before the label is read; reading straight after the click could still find
    // the old loadout's name.
    driver.WaitUntil([&] { return changed == 1; }, "the worn loadout to change");
    driver.WaitUntilIdle("the new loadout to show");
    EXPECT_EQ(view->CurrentLoadoutText(), "Loadout 2");

    // The rewards, and a reward's own window, at each shape of screen.
    for (const auto& [width, height] : {std::pair{960, 720}, {1280, 720}, {2400, 1080}}) {
        const auto size = std::to_string(width);
        driver.SetScreen({width, height});
        // Taken in the first pass, before the rewards cover the window, to show the picked loadout
        // on the narrowest screen.
        if (width == 960) driver.Snapshot("pre-instance-loadout-picked-960");
        driver.Click("PreInstanceSelect/Frame/Rewards");
        driver.WaitFor("PreInstanceRewards/Frame/FirstPage/Tiles/RewardTile", GameDriver::LONG_WAIT);
        WaitForQuiet(driver);
        driver.Snapshot("rewards-" + size);
        driver.Click("PreInstanceRewards/Frame/ThirdButton");
        driver.WaitUntilIdle("the tab to change");
        EXPECT_EQ(driver.Find("PreInstanceRewards/Frame/FirstPage"), nullptr) << "the first tab stays shown";
        driver.Snapshot("rewards-nodes-" + size);
        // The tile clicked next belongs to the first page, which the other tab has just hidden, so
        // that tab must be shown again.
        driver.Click("PreInstanceRewards/Frame/FirstButton");
        driver.WaitUntilIdle("the tab to change");
        driver.Click("PreInstanceRewards/Frame/FirstPage/Tiles/RewardTile");
        driver.WaitFor("ItemInfo/Frame/Name", GameDriver::LONG_WAIT);
        WaitForQuiet(driver);
        EXPECT_EQ(TextAt(driver, "ItemInfo/Frame/Name"), "Gold");
        driver.Snapshot("item-info-" + size);
        driver.Click("ItemInfo/Frame/CloseButton");
        // The item window lies over the rewards. Until it is gone, Escape or a click meant for the
        // rewards could reach it instead.
        driver.WaitUntil([&] { return driver.Find("ItemInfo") == nullptr; }, "the item window to close");
        // The Back key closes the topmost window as its close button does.
        if (width == 2400)
            driver.Press(engine::Key::Escape);
        else
            driver.Click("PreInstanceRewards/Frame/CloseButton");
        // The next pass opens the rewards again and waits for a tile by path, which a window still
        // closing could satisfy too early.
        driver.WaitUntil([&] { return driver.Find("PreInstanceRewards") == nullptr; },
                         "the rewards to close");
        driver.WaitUntilIdle("the window under it");
    }
    driver.SetScreen({1280, 720});

    // Enter starts the run on the server and takes the party onto the instance's map.
    driver.Click("PreInstanceSelect/Frame/Enter");
    // Both conditions are needed: the scene's name alone could match while the loading screen
    // still stands before the map.
    driver.WaitUntil([&] { return CurrentSceneName() == "SoloInstance" && !LoadingScreen::IsShowing(); },
                     "the instance map", GameDriver::LONG_WAIT);
    EXPECT_EQ(driver.App().FindObjectOfType<PreInstanceSelectDisplay>(), nullptr)
        << "the window outlived its scene";
}

/// Changes the held formation's state as the editor would.
void EditFormation(const std::function<void(FormationStateData&)>& edit) {
    // The state is read, changed by the callback and handed back with SetData, so fields the
    // callback leaves alone keep their values.
    auto formation = Corvel2::Instance().inventory().GetItem<FormationItem>("line_of_three");
    // ASSERT returns from this helper alone; the calling test records the failure and goes on.
    ASSERT_NE(formation, nullptr);
    auto state = formation->GetData();
    edit(*state);
    formation->SetData(*state);
}

std::string BoxMessage(GameDriver& driver) {
    // The box appears some time after the click that causes it, so its message is read once it
    // exists and the screen has settled.
    driver.WaitFor("MessageBox/Frame/Body/Message", GameDriver::LONG_WAIT);
    WaitForQuiet(driver);
    return TextAt(driver, "MessageBox/Frame/Body/Message");
}

void CloseBox(GameDriver& driver, std::string_view button) {
    driver.Click("MessageBox/Frame/Body/Buttons/" + std::string(button));
    // Waiting for the message to vanish keeps a later BoxMessage from reading the text of the box
    // just closed.
    driver.WaitUntil([&] { return driver.Find("MessageBox/Frame/Body/Message") == nullptr; },
                     "the box to close");
}

TEST(PreInstanceJourney, KeepsLoadoutIndexesApartFromPositionsAndEntersOnlyWithAFreeFormationOfAllies) {
    GameDriver driver(GameLaunch());
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    // Opens the window straight from the town, without the way through the territory that the
    // first test covers.
    InstanceUtil::OpenSoloInstanceWithContent("wolfden");
    PreInstanceSelectDisplay* view = nullptr;
    driver.WaitUntil(
        [&] { return (view = driver.App().FindObjectOfType<PreInstanceSelectDisplay>()) != nullptr; },
        "the pre-instance window", GameDriver::LONG_WAIT);
    WaitForQuiet(driver);
    // Kept to inspect the chosen formation itself, beside the label that names it.
    auto window = view->TypedAsset();
    ASSERT_NE(window, nullptr);

    // Listed out of order: the worn loadout is found by its index and picked without asking the server.
    CharacterLoadoutListData list;
    // Index 0 is Roam, which stands second in the list. Were it taken for a position, Raid would
    // show as worn; picking Raid, at position 0, must in turn report index 2.
    list.activeLoadoutIndex = 0;
    list.loadouts = std::vector<LoadoutData>{{2, "Raid", {}}, {0, "Roam", {}}, {1, "Rest", {}}};
    // A list rather than a single value, so that a change sent twice, or one sent merely by
    // showing the loadouts, is noticed too.
    std::vector<std::int32_t> changes;
    Corvel2::Instance().character().OnActiveLoadoutChanged.Add(
        [&changes](std::int32_t index) { changes.push_back(index); });
    view->AddLoadOutOptions(list);
    driver.WaitUntilIdle("the loadouts to show");
    EXPECT_EQ(view->CurrentLoadoutText(), "Roam");
    EXPECT_TRUE(changes.empty()) << "showing the worn loadout sent a change";
    driver.Click("LoadoutRow/LoadoutChoice");
    driver.WaitUntilIdle("the list to open");
    driver.Click("Dropdown List/Content/Item 0: Raid");
    driver.WaitUntil([&] { return !changes.empty(); }, "the worn loadout to change");
    EXPECT_EQ(changes, std::vector<std::int32_t>{2}) << "the first entry's own index";
    driver.WaitUntilIdle("the new loadout to show");
    EXPECT_EQ(view->CurrentLoadoutText(), "Raid");

    // No favourite left when the editor closes: the list is rebuilt and the old choice goes with it.
    std::function<void()> editorClosed;
    // Stands in for the formation editor: it opens nothing and keeps the callback, so the test
    // decides when the editor counts as closed.
    Windows::Register(ScreenWindows::FORMATION_EDITOR,
                      [&](std::function<void()> onClosed) { editorClosed = std::move(onClosed); });
    driver.Click("FormationRow/EditFormation");
    ASSERT_TRUE(editorClosed) << "the editor was not opened";
    // The state must change before the callback runs, because the callback is what makes the
    // window rebuild its formations.
    EditFormation([](FormationStateData& state) { state.favorite = false; });
    editorClosed();
    EXPECT_EQ(TextAt(driver, "FormationChoice/FormationName"), PreInstanceSelectDisplay::NO_FAVORITES);
    EXPECT_EQ(TextAt(driver, "Formation/FormationBenefits"), "");
    // The label and the formation held by the window are checked separately, since Enter must not
    // go in with a choice that is no longer shown.
    EXPECT_EQ(window->Formation, nullptr);
    driver.Click("PreInstanceSelect/Frame/Enter");
    EXPECT_EQ(BoxMessage(driver), "All formations are in use!");
    driver.Snapshot("no-formation");
    CloseBox(driver, "Okay");

    // A favourite without allies may be chosen, but not taken in.
    EditFormation([](FormationStateData& state) {
        state.favorite = true;
        state.allies.clear();
    });
    // Called directly this time, as no editor was opened whose closing would rebuild the options.
    view->AddFormationOptions();
    EXPECT_EQ(TextAt(driver, "FormationChoice/FormationName"), "Line of Three");
    EXPECT_NE(window->Formation, nullptr);
    driver.Click("PreInstanceSelect/Frame/Enter");
    EXPECT_EQ(BoxMessage(driver), "You need to have allies in your formation!");
    CloseBox(driver, "Okay");

    // Committed to another live instance: listed, but neither chosen nor pickable.
    EditFormation([](FormationStateData& state) {
        // An ally is put back so that the lock is the one thing left that keeps this favourite
        // from being chosen.
        state.allies = {"brannoc"};
        state.instanceLock = FormationInstanceLock{InstanceRef{InstanceType::Solo, "elsewhere"}, "old_mill"};
    });
    view->AddFormationOptions();
    // A different text from NO_FAVORITES: here a favourite exists but is held by another instance.
    EXPECT_EQ(TextAt(driver, "FormationChoice/FormationName"), PreInstanceSelectDisplay::ALL_IN_USE);
    EXPECT_EQ(window->Formation, nullptr);
    driver.Click("FormationRow/FormationChoice");
    driver.WaitUntilIdle("the list to open");
    const auto* entry = driver.Find("Dropdown List/Content/Item 0: Line of Three");
    ASSERT_NE(entry, nullptr);
    // The entry must be present and yet refuse a pick, so finding it in the list is not enough.
    EXPECT_FALSE(entry->GetComponent<engine::Toggle>()->IsInteractable());
    driver.Frames(20);  // Longer than the tenth of a second in which the entry fades to its disabled tint.
    driver.Snapshot("formation-in-use");
}

TEST(PreInstanceJourney, APieceOfEquipmentOpensItsStatsWindow) {
    GameDriver driver(GameLaunch());
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    // The item is made from its content id with a quantity of 1, so the player need not own it for
    // the window to open.
    ItemInfoUtil::ShowItemInfoWindow(
        std::make_shared<ItemQtyRef>(ItemContentRef(ItemType::Equipment, std::string("wanderers_hood")), 1));
    driver.WaitFor("EquipmentItemInfo/Frame/Details/Name", GameDriver::LONG_WAIT);
    WaitForQuiet(driver);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix:
    // \"PL: 12\" gives 0, while \"12 PL:\" gives npos.
    EXPECT_EQ(TextAt(driver, "Details/PowerLevel").rfind("PL:", 0), 0u);
    LookAtEveryShape(driver, "equipment-info");
}

TEST(PreInstanceJourney, OneInNoGuildIsSentElsewhereOrToldSo) {
    GameDriver driver(GameLaunch());
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    // Set by the callback alone, so the wait ends only if the fallback really ran.
    bool fellBack = false;
    GuildScene::LoadIfInGuild([&fellBack] { fellBack = true; });
    driver.WaitUntil([&] { return fellBack; }, "the fallback", GameDriver::LONG_WAIT);
    // The same call without a fallback must tell the player in a message box instead.
    GuildScene::LoadIfInGuild(nullptr);
    EXPECT_EQ(BoxMessage(driver), "Not in a Guild");
    CloseBox(driver, "Okay");
}

}  // namespace
}  // namespace corvel::testing

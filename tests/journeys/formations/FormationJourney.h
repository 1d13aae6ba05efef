// The steps that the formation journeys share: the editor from the nav bar, its rows and places, the ally
// picker, the boxes that answer a press, and pictures at every screen shape.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "client/root/Corvel2.h"
#include "data/inventory/Inventory.h"
#include "data/inventory/ItemClasses.h"
#include "data/items/ItemContentRecords.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "journeys/RoadSteps.h"
#include "screens/formations/FormationAllyIcon.h"
#include "screens/formations/FormationAllySelect.h"
#include "screens/formations/FormationWindow.h"
#include "screens/world/town/Town.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"
#include "support/Reading.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel::testing::formations {

using namespace road;

inline void LookAtEveryShape(GameDriver& driver, const std::string& name) {
    for (const auto& [width, height] : {std::pair{960, 720}, {1280, 720}, {2400, 1080}}) {
        driver.SetScreen({width, height});
        driver.WaitUntilStill("the window at " + std::to_string(width));
        driver.Snapshot(name + "-" + std::to_string(width));
    }
    driver.SetScreen({1280, 720});
    driver.WaitUntilStill("the window again");
}

/// Arrives in town and opens the editor from the nav bar.
inline Formation* OpenTheEditor(GameDriver& driver) {
    driver.SetScreen({1280, 720});
    if (!WaitForScreen<Town>(driver, "Town")) return nullptr;
    driver.Click("Strip/Formations");
    driver.WaitFor("Formation/Frame/Tabs/All", GameDriver::LONG_WAIT);
    WaitUntilSettled(driver, "the editor");
    return driver.App().FindObjectOfType<Formation>();
}

/// The row of the formation of that name, or null.
inline FormationListItem* RowOf(Formation& editor, std::string_view name) {
    for (auto* row : editor.Rows())
        if (row->Content() && row->Content()->displayName == name) return row;
    return nullptr;
}

inline std::vector<std::string> RowNames(Formation& editor) {
    std::vector<std::string> names;
    for (auto* row : editor.Rows()) names.push_back(row->Content() ? row->Content()->displayName : "");
    return names;
}

inline std::string SaveLabel(GameDriver& driver) {
    return TextOf(driver, "Formation/Frame/Save");
}

inline bool SaveTakesPresses(GameDriver& driver) {
    auto* node = driver.Find("Formation/Frame/Save");
    auto* save = node ? node->GetComponent<StandardCorvelButtonSpawnerBehaviour>() : nullptr;
    return save && save->Interactable();
}

/// Shows the formation of that row, and waits for its places.
inline void Select(GameDriver& driver, Formation& editor, std::string_view name) {
    auto* row = RowOf(editor, name);
    ASSERT_NE(row, nullptr) << name;
    driver.ClickAt(driver.ScreenPointOf(*row->Owner().FindInSubtree("Button")));
    driver.WaitUntilIdle("the formation's places");
}

/// The ids placed in the editor's places, empty for an empty one, as the tiles show them.
inline std::vector<std::string> PlacedAllies(Formation& editor) {
    std::vector<std::string> ids;
    for (auto* tile : editor.Tiles())
        ids.push_back(tile->Icon()->Ally() ? tile->Icon()->Ally()->itemID : std::string());
    return ids;
}

/// Presses the place and waits for its picker.
inline FormationAllySelect* OpenThePicker(GameDriver& driver, Formation& editor, std::size_t slot) {
    const auto tiles = editor.Tiles();
    if (slot >= tiles.size()) return nullptr;
    driver.ClickAt(driver.ScreenPointOf(tiles[slot]->Icon()->Owner()));
    driver.WaitFor("FormationAllySelect/Frame/List", GameDriver::LONG_WAIT);
    WaitUntilSettled(driver, "the picker");
    return driver.App().FindObjectOfType<FormationAllySelect>();
}

/// The picker's card of that ally, or null.
inline engine::Node* PickerCardOf(GameDriver& driver, std::string_view allyID) {
    for (auto* row : RowsOf(driver, "FormationAllySelect/Frame/List/Viewport/Allies")) {
        auto* icon = row->GetComponent<FormationAllyIcon>();
        if (icon && icon->Ally() && icon->Ally()->itemID == allyID) return row;
    }
    return nullptr;
}

/// Picks the ally in the picker with an impatient double click, and waits for the picker to close.
inline void Pick(GameDriver& driver, std::string_view allyID) {
    auto* card = PickerCardOf(driver, allyID);
    ASSERT_NE(card, nullptr) << allyID;
    const auto point = driver.ScreenPointOf(*card);
    driver.DoubleClickAt(point);
    ASSERT_TRUE(driver.WaitForGone("FormationAllySelect/Frame"));
    driver.WaitUntilIdle("the picked ally");
}

/// Fills the place with the ally through its picker.
inline void Place(GameDriver& driver, Formation& editor, std::size_t slot, std::string_view allyID) {
    ASSERT_NE(OpenThePicker(driver, editor, slot), nullptr);
    Pick(driver, allyID);
}

/// The title on the frame of the window shown by that scene.
inline std::string TitleOf(GameDriver& driver, std::string_view scene) {
    auto* window = driver.WaitFor(scene);
    auto* plate = window ? window->FindInSubtree("TitlePlate") : nullptr;
    return TextOf(plate ? plate->FindInSubtree("Title") : nullptr);
}

/// The message of the topmost box, once one is shown.
inline std::string AwaitMessage(GameDriver& driver) {
    driver.WaitFor("MessageBox/Frame/Body/Message", GameDriver::LONG_WAIT);
    driver.WaitUntilIdle("the box");
    return TextOf(driver, "MessageBox/Frame/Body/Message");
}

inline void PressInTheBox(GameDriver& driver, std::string_view button) {
    driver.Click("MessageBox/Frame/Body/Buttons/" + std::string(button));
    driver.WaitForGone("MessageBox/Frame");
    driver.WaitUntilIdle("what the box leads to");
}

/// The allies that the inventory holds for the formation, as the server last sent them.
inline std::vector<std::string> StoredAllies(std::string_view formationID) {
    const auto formation = Corvel2::Instance().inventory().GetItem<FormationItem>(formationID);
    return formation ? formation->GetData()->allies : std::vector<std::string>{};
}

inline bool StoredFavorite(std::string_view formationID) {
    const auto formation = Corvel2::Instance().inventory().GetItem<FormationItem>(formationID);
    return formation && formation->GetData()->favorite;
}

}  // namespace corvel::testing::formations

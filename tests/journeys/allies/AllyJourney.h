// The steps that the ally journeys share: the roster from the nav bar, an ally's profile from its tile, the
// boxes that answer a press, and pictures at every screen shape.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "data/items/ItemContentRecords.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "journeys/RoadSteps.h"
#include "screens/allies/AllyIcon.h"
#include "screens/allies/AllySelectWindow.h"
#include "screens/world/town/Town.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"

namespace corvel::testing::allies {

using namespace road;

inline const std::vector<glm::ivec2> SCREENS = {{960, 720}, {1280, 720}, {2400, 1080}};

inline void SnapshotAtEverySize(GameDriver& driver, const std::string& name) {
    for (const auto screen : SCREENS) {
        driver.SetScreen(screen);
        driver.Frames(20);
        driver.Snapshot(name + "-" + std::to_string(screen.x));
    }
    driver.SetScreen({1280, 720});
    driver.Frames(20);
}

inline std::string TextAt(GameDriver& driver, std::string_view path) {
    auto* node = driver.WaitFor(path);
    auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : std::string();
}

/// The title on the frame of the window shown by that scene.
inline std::string TitleOf(GameDriver& driver, std::string_view scene) {
    auto* window = driver.WaitFor(scene);
    auto* plate = window ? window->FindInSubtree("TitlePlate") : nullptr;
    auto* title = plate ? plate->FindInSubtree("Title") : nullptr;
    return title ? title->GetComponent<engine::Text>()->GetText() : std::string();
}

/// The message of the topmost box that is shown, or empty.
inline std::string ShownMessage(GameDriver& driver) {
    auto* node = driver.Find("MessageBox/Frame/Body/Message");
    return node ? node->GetComponent<engine::Text>()->GetText() : std::string();
}

/// Waits for a box and gives its message.
inline std::string AwaitMessage(GameDriver& driver) {
    driver.WaitFor("MessageBox/Frame/Body/Message", 1800);
    driver.WaitUntil([&] { return !ShownMessage(driver).empty(); }, "the box's message");
    return ShownMessage(driver);
}

/// Presses the box's OK (or its only button) and waits until it has gone.
inline void DismissTheBox(GameDriver& driver) {
    driver.Click("MessageBox/Frame/Body/Buttons/Okay");
    driver.WaitUntil([&] { return driver.Find("MessageBox/Frame") == nullptr; }, "the box to close");
    driver.Frames(20);
}

/// Arrives in town and opens the roster from the nav bar.
inline AllySelectWindow* OpenTheRoster(GameDriver& driver) {
    driver.SetScreen({1280, 720});
    if (!WaitForScreen<Town>(driver, "Town")) return nullptr;
    driver.Click("Strip/Allies");
    driver.WaitFor("AllySelect/Frame/Filters/Source", 1800);
    WaitUntilSettled(driver, "the roster");
    return driver.App().FindObjectOfType<AllySelectWindow>();
}

/// The tile of the ally of that name in the roster, held or not; null when it is not shown.
template <class Tile>
Tile* TileOf(AllySelectWindow& roster, std::string_view name) {
    std::vector<Tile*> tiles;
    if constexpr (std::is_same_v<Tile, AllyTile>)
        tiles = roster.OwnedTiles();
    else
        tiles = roster.UnownedTiles();
    for (auto* tile : tiles)
        if (tile->AllyContent() && tile->AllyContent()->displayName.starts_with(name)) return tile;
    return nullptr;
}

/// The display names of the tiles of one section, in order.
template <class Tile>
std::vector<std::string> NamesShown(AllySelectWindow& roster) {
    std::vector<std::string> names;
    std::vector<Tile*> tiles;
    if constexpr (std::is_same_v<Tile, AllyTile>)
        tiles = roster.OwnedTiles();
    else
        tiles = roster.UnownedTiles();
    for (auto* tile : tiles) names.push_back(tile->AllyContent() ? tile->AllyContent()->displayName : "");
    return names;
}

/// Scrolls the roster until the node is well inside the list's view, then presses it.
inline void ClickInTheRoster(GameDriver& driver, engine::Node& node) {
    auto* view = driver.Find("AllySelect/Frame/List/Viewport");
    if (!view) return;
    // The canvas is 720 units high whatever the screen.
    const float unitsToPixels = static_cast<float>(driver.Input().ScreenSize().y) / 720.0f;
    for (int i = 0; i < 40; ++i) {
        const float half = (view->Rect()->Size().y * 0.5f - node.Rect()->Size().y * 0.5f) * unitsToPixels;
        const float offset = driver.ScreenPointOf(node).y - driver.ScreenPointOf(*view).y;
        if (std::abs(offset) <= half) break;
        driver.Scroll("AllySelect/Frame/List", offset < 0 ? -1.0f : 1.0f);
        driver.Frames(10);
    }
    driver.ClickAt(driver.ScreenPointOf(node));
}

/// Two clicks at the node's centre, one right after the other, as an impatient player gives.
inline void DoubleClick(GameDriver& driver, engine::Node& node) {
    const auto point = driver.ScreenPointOf(node);
    driver.ClickAt(point);
    driver.ClickAt(point);
}

/// Presses the tile of a held ally in the roster and waits for its profile.
inline void OpenTheProfileOf(GameDriver& driver, AllySelectWindow& roster, std::string_view name) {
    auto* tile = TileOf<AllyTile>(roster, name);
    ASSERT_NE(tile, nullptr) << name;
    ClickInTheRoster(driver, tile->Icon()->Owner());
    ASSERT_NE(driver.WaitFor("AllyProfile/Frame/Pages/Tabs/TabEquipment", 1800), nullptr);
    WaitUntilSettled(driver, "the ally's profile");
}

/// Shows one page of the ally's profile.
inline void ShowPage(GameDriver& driver, std::string_view tab) {
    driver.Click("AllyProfile/Frame/Pages/Tabs/Tab" + std::string(tab));
    driver.Frames(20);
}

}  // namespace corvel::testing::allies

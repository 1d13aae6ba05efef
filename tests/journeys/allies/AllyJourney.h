// The steps that the ally journeys share: the roster from the nav bar, an ally's profile from its tile, and
// pictures at every screen shape; with them, the road's steps and those that answer the boxes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "data/items/ItemContentRecords.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "journeys/BoxSteps.h"
#include "journeys/RoadSteps.h"
#include "screens/allies/AllyIcon.h"
#include "screens/allies/AllySelectWindow.h"
#include "screens/world/town/Town.h"
#include "support/GameDriver.h"
#include "support/GameLaunch.h"

namespace corvel::testing::allies {

using namespace boxes;
using namespace road;

inline const std::vector<glm::ivec2> SCREENS = {{960, 720}, {1280, 720}, {2400, 1080}};

inline void SnapshotAtEverySize(GameDriver& driver, const std::string& name) {
    for (const auto screen : SCREENS) {
        driver.SetScreen(screen);
        driver.WaitUntilIdle("the window at this width");
        driver.Snapshot(name + "-" + std::to_string(screen.x));
    }
    driver.SetScreen({1280, 720});
    driver.WaitUntilIdle("the window back at 16:9");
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

/// Arrives in town and opens the roster from the nav bar.
inline AllySelectWindow* OpenTheRoster(GameDriver& driver) {
    driver.SetScreen({1280, 720});
    if (!WaitForScreen<Town>(driver, "Town")) return nullptr;
    driver.Click("Strip/Allies");
    driver.WaitFor("AllySelect/Frame/Filters/Source", GameDriver::LONG_WAIT);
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

/// Scrolls the roster with the wheel, as a player would, until the node lies whole inside the list's view.
inline void ScrollTheRosterTo(GameDriver& driver, engine::Node& node) {
    auto* view = driver.Find("AllySelect/Frame/List/Viewport");
    ASSERT_NE(view, nullptr);
    // The canvas is 720 units high whatever the screen.
    const float unitsToPixels = static_cast<float>(driver.Input().ScreenSize().y) / 720.0f;
    const auto inView = [&] {
        const float half = (view->Rect()->Size().y * 0.5f - node.Rect()->Size().y * 0.5f) * unitsToPixels;
        return std::abs(driver.ScreenPointOf(node).y - driver.ScreenPointOf(*view).y) <= half;
    };
    for (int notch = 0; notch < 40 && !inView(); ++notch) {
        const float offset = driver.ScreenPointOf(node).y - driver.ScreenPointOf(*view).y;
        driver.Scroll("AllySelect/Frame/List", offset < 0 ? -1.0f : 1.0f);
        driver.WaitUntilStill("the roster to come to rest");
    }
    EXPECT_TRUE(inView()) << "the wheel never brought " << node.Name() << " into the roster's view";
}

/// Scrolls the roster until the node is well inside the list's view, then presses it.
inline void ClickInTheRoster(GameDriver& driver, engine::Node& node) {
    ScrollTheRosterTo(driver, node);
    driver.ClickAt(driver.ScreenPointOf(node));
}

/// Two clicks at the node's centre, one right after the other, as an impatient player gives.
inline void DoubleClick(GameDriver& driver, engine::Node& node) {
    driver.DoubleClickAt(driver.ScreenPointOf(node));
}

/// Presses the tile of a held ally in the roster and waits for its profile.
inline void OpenTheProfileOf(GameDriver& driver, AllySelectWindow& roster, std::string_view name) {
    auto* tile = TileOf<AllyTile>(roster, name);
    ASSERT_NE(tile, nullptr) << name;
    ClickInTheRoster(driver, tile->Icon()->Owner());
    ASSERT_NE(driver.WaitFor("AllyProfile/Frame/Pages/Tabs/TabEquipment", GameDriver::LONG_WAIT), nullptr);
    WaitUntilSettled(driver, "the ally's profile");
}

/// Shows one page of the ally's profile.
inline void ShowPage(GameDriver& driver, std::string_view tab) {
    driver.Click("AllyProfile/Frame/Pages/Tabs/Tab" + std::string(tab));
    driver.WaitUntilIdle("the page " + std::string(tab));
}

}  // namespace corvel::testing::allies

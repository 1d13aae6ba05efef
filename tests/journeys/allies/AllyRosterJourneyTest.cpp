#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/root/Corvel2.h"
#include "data/inventory/AllyItem.h"
#include "data/inventory/Inventory.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/graphics/Image.h"
#include "journeys/allies/AllyJourney.h"
#include "screens/allies/AllyIcon.h"
#include "screens/allies/AllySelectWindow.h"

namespace corvel::testing {
namespace {

using namespace allies;

/// Picks an entry of one of the roster's controls, scrolling its list to it when it is out of view.
void Choose(GameDriver& driver, std::string_view control, int index, const std::string& name) {
    driver.Click("AllySelect/Frame/Filters/" + std::string(control));
    ASSERT_NE(driver.WaitFor("Dropdown List"), nullptr);
    driver.Frames(10);
    const std::string entry = "Item " + std::to_string(index) + ": " + name;
    const auto reachable = [&] {
        const auto controls = driver.ReachableControls();
        return std::ranges::any_of(controls,
                                   [&](const auto& control) { return control.path.ends_with(entry); });
    };
    for (int i = 0; i < 12 && !reachable(); ++i) {
        driver.Scroll("Dropdown List", -2);
        driver.Frames(10);
    }
    driver.Click(entry);
    driver.WaitUntil([&] { return driver.Find("Dropdown List") == nullptr; }, "the list to close");
    driver.Frames(10);
}

TEST(AllyRosterJourney, TheRosterShowsEveryAllyFiltersThemAndSummonsOneWhoseShardsAreComplete) {
    GameDriver driver(GameLaunch());
    auto* roster = OpenTheRoster(driver);
    ASSERT_NE(roster, nullptr);

    // The four held, then below the divider the eight still to summon, greyed, newest first.
    EXPECT_EQ(TextAt(driver, "Filters/Sort/Caption"), "Sort: Newest");
    EXPECT_EQ(TextAt(driver, "Filters/Race/Caption"), "Racial Filter: None");
    auto owned = NamesShown<AllyTile>(*roster);
    std::ranges::sort(owned);
    EXPECT_EQ(owned, (std::vector<std::string>{"Brannoc Hollowhelm", "Ilvaine of the Reeds",
                                               "Sefa Wrenwhistle", "Torvik Emberjaw"}));
    EXPECT_EQ(roster->UnownedTiles().size(), 8u);
    for (auto* tile : roster->OwnedTiles()) {
        EXPECT_FALSE(tile->Icon()->Greyscale());
        EXPECT_EQ(tile->Owner()
                      .FindInSubtree("PowerLevel")
                      ->GetComponent<engine::Text>()
                      ->GetText()
                      .rfind("PL: ", 0),
                  0u);
        EXPECT_TRUE(tile->Owner().FindInSubtree("Class")->ActiveInHierarchy());
    }
    for (auto* tile : roster->UnownedTiles()) EXPECT_TRUE(tile->Icon()->Greyscale());
    auto* quillon = TileOf<UnknownAllyTile>(*roster, "Quillon");
    ASSERT_NE(quillon, nullptr);
    EXPECT_EQ(quillon->Owner().FindInSubtree("Count")->GetComponent<engine::Text>()->GetText(), "4/10");
    EXPECT_FLOAT_EQ(quillon->Owner().FindInSubtree("Fill")->GetComponent<engine::Image>()->FillAmount(),
                    0.4f);
    auto* maelis = TileOf<UnknownAllyTile>(*roster, "Maelis");
    ASSERT_NE(maelis, nullptr);
    EXPECT_TRUE(maelis->Owner().FindInSubtree("Summon")->ActiveInHierarchy());
    EXPECT_FALSE(maelis->Owner().FindInSubtree("Progress")->ActiveInHierarchy());
    driver.Frames(60);
    SnapshotAtEverySize(driver, "roster");
    driver.Scroll("AllySelect/Frame/List", -6);
    driver.Frames(30);
    SnapshotAtEverySize(driver, "roster-unowned");

    // An elf filter leaves the elves: Ilvaine above the divider, Liriel below; None shows all again.
    Choose(driver, "Race", 4, "Elf");
    EXPECT_EQ(TextAt(driver, "Filters/Race/Caption"), "Racial Filter: Elf");
    EXPECT_EQ(NamesShown<AllyTile>(*roster), std::vector<std::string>{"Ilvaine of the Reeds"});
    EXPECT_EQ(NamesShown<UnknownAllyTile>(*roster), std::vector<std::string>{"Liriel Thornveil"});
    SnapshotAtEverySize(driver, "roster-elves");
    Choose(driver, "Race", 0, "None");
    EXPECT_EQ(TextAt(driver, "Filters/Race/Caption"), "Racial Filter: None");
    EXPECT_EQ(roster->OwnedTiles().size(), 4u);
    EXPECT_EQ(roster->UnownedTiles().size(), 8u);

    // Maelis's shards are complete: summoning her asks for the price, then she joins for 100 gold.
    const auto gold = GoldShown(driver);
    auto* summon =
        TileOf<UnknownAllyTile>(*roster, "Maelis")->Owner().FindInSubtree("Summon")->FindInSubtree("Button");
    ClickInTheRoster(driver, *summon);
    // The ally's name is shown as written, never read as mark-up.
    const auto name = engine::RichText::Escape("Maelis Dawnmantle");
    EXPECT_EQ(AwaitMessage(driver), "It costs 100 gold to summon " + name + ". Summon this ally?");
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Summon");
    driver.Frames(30);
    SnapshotAtEverySize(driver, "summon");
    DismissTheBox(driver);
    EXPECT_EQ(AwaitMessage(driver), "You have summoned " + name);
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Success");
    SnapshotAtEverySize(driver, "summoned");
    DismissTheBox(driver);
    WaitUntilSettled(driver, "the roster after the summon");
    EXPECT_EQ(roster->OwnedTiles().size(), 5u);
    EXPECT_EQ(roster->UnownedTiles().size(), 7u);
    EXPECT_NE(TileOf<AllyTile>(*roster, "Maelis"), nullptr);
    EXPECT_TRUE(driver.WaitUntil([&] { return GoldShown(driver) == gold - 100; }, "the gold to fall by 100"));
    SnapshotAtEverySize(driver, "roster-five");
}

}  // namespace
}  // namespace corvel::testing

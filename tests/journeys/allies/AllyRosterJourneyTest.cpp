/*
 * Follows the roster from its full list through filtering and summoning to the windows that
 * describe an ally not yet held. The counts carry over from step to step: four held and eight to
 * summon at first, the same again once the filter is cleared, then five and seven after one
 * summon. Expected abilities, stats and description are taken from the codex, so they follow the
 * game's data, while names, counts and prices are written out. The second journey reaches the same
 * info window by another road, from a shard among a map node's rewards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_view/hud/ProfileAbilityTile.h"
#include "client/root/Corvel2.h"
#include "data/codex/Codex.h"
#include "data/inventory/AllyItem.h"
#include "data/inventory/Inventory.h"
#include "data/items/AllyProgression.h"
#include "data/items/ItemQtyRef.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/graphics/Image.h"
#include "journeys/allies/AllyJourney.h"
#include "screens/allies/AllyIcon.h"
#include "screens/allies/AllyItemInfoWindow.h"
#include "screens/allies/AllySelectWindow.h"
#include "screens/items/RewardTile.h"
#include "screens/world/maps/Territory.h"
#include "ui/messages/MessageBox.h"

namespace corvel::testing {
namespace {

using namespace allies;

/// Picks an entry of one of the roster's controls, scrolling its list to it when it is out of view.
void Choose(GameDriver& driver, std::string_view control, int index, const std::string& name) {
    // The index and the name must both match, since together they make the entry's node name: 4
    // and "Elf" look for "Item 4: Elf".
    driver.Click("AllySelect/Frame/Filters/" + std::string(control));
    ASSERT_NE(driver.WaitFor("Dropdown List"), nullptr);
    driver.Frames(10);
    const std::string entry = "Item " + std::to_string(index) + ": " + name;
    // An entry outside the list's view can be in the scene and still not take a press, so the test
    // is whether it can be reached and not whether it exists.
    const auto reachable = [&] {
        const auto controls = driver.ReachableControls();
        return std::ranges::any_of(controls,
                                   [&](const auto& control) { return control.path.ends_with(entry); });
    };
    // Bounded, so that an entry which never comes into reach ends the scrolling after twelve turns
    // instead of hanging the run.
    for (int i = 0; i < 12 && !reachable(); ++i) {
        driver.Scroll("Dropdown List", -2);
        driver.Frames(10);
    }
    driver.Click(entry);
    // The caption and the tiles are read straight after this returns, so it waits for the list to
    // go and gives the roster a few frames to apply the choice.
    driver.WaitUntil([&] { return driver.Find("Dropdown List") == nullptr; }, "the list to close");
    driver.Frames(10);
}

/// The names on the ability tiles shown under that node, in order.
std::vector<std::string> AbilitiesShown(GameDriver& driver, std::string_view path) {
    // A missing group gives an empty list, the same as a group without tiles. The caller therefore
    // checks that the list is not empty before comparing it.
    std::vector<std::string> names;
    auto* group = driver.Find(path);
    if (!group) return names;
    for (const auto& child : group->Children())
        if (child->ActiveSelf() && child->GetComponent<ProfileAbilityTile>())
            names.push_back(child->FindInSubtree("Name")->GetComponent<engine::Text>()->GetText());
    return names;
}

/// The display names of the abilities an ally starts with, in the order their slots fill.
std::vector<std::string> StartingAbilitiesOf(const std::string& allyID) {
    // Works out the expected names from the ally's own data, at its starting shard rank and
    // training rank 0, so a change to its abilities needs no change here. The ally and its
    // abilities must be in the codex, as the lookups are used unchecked.
    const auto ally = Codex::AllyBook().Lookup(allyID);
    std::vector<std::string> names;
    for (const auto& [slot, id] : AllyProgressionResults(*ally, ally->startingShardRank, 0).abilities)
        names.push_back(Codex::AbilityBook().Lookup(id)->displayName);
    return names;
}

TEST(AllyRosterJourney, TheRosterShowsEveryAllyFiltersThemAndSummonsOneWhoseShardsAreComplete) {
    GameDriver driver(GameLaunch());
    auto* roster = OpenTheRoster(driver);
    ASSERT_NE(roster, nullptr);

    // The four held, then below the divider the eight still to summon, greyed, newest first.
    EXPECT_EQ(TextAt(driver, "Filters/Sort/Caption"), "Sort: Newest");
    EXPECT_EQ(TextAt(driver, "Filters/Race/Caption"), "Racial Filter: None");
    // Sorted before comparing, because this check is about which allies are held and not about
    // their order on the screen.
    auto owned = NamesShown<AllyTile>(*roster);
    std::ranges::sort(owned);
    EXPECT_EQ(owned, (std::vector<std::string>{"Brannoc Hollowhelm", "Ilvaine of the Reeds",
                                               "Sefa Wrenwhistle", "Torvik Emberjaw"}));
    EXPECT_EQ(roster->UnownedTiles().size(), 8u);
    for (auto* tile : roster->OwnedTiles()) {
        EXPECT_FALSE(tile->Icon()->Greyscale());
        // rfind from position 0 can match only at the very start, so a result of 0 means that the
        // text begins with "PL: ".
        EXPECT_EQ(tile->Owner()
                      .FindInSubtree("PowerLevel")
                      ->GetComponent<engine::Text>()
                      ->GetText()
                      .rfind("PL: ", 0),
                  0u);
        EXPECT_TRUE(tile->Owner().FindInSubtree("Class")->ActiveInHierarchy());
    }
    for (auto* tile : roster->UnownedTiles()) EXPECT_TRUE(tile->Icon()->Greyscale());
    // The tile type picks the section: UnknownAllyTile searches the allies still to summon,
    // AllyTile those held. The first name is enough, as names are matched by their beginning.
    auto* quillon = TileOf<UnknownAllyTile>(*roster, "Quillon");
    ASSERT_NE(quillon, nullptr);
    EXPECT_EQ(quillon->Owner().FindInSubtree("Count")->GetComponent<engine::Text>()->GetText(), "4/10");
    // Four of ten shards is a fill of 0.4, so the bar and the count beside it must agree.
    EXPECT_FLOAT_EQ(quillon->Owner().FindInSubtree("Fill")->GetComponent<engine::Image>()->FillAmount(),
                    0.4f);
    auto* maelis = TileOf<UnknownAllyTile>(*roster, "Maelis");
    ASSERT_NE(maelis, nullptr);
    // With the shards complete the tile offers the summon button in place of the progress bar.
    // Both nodes exist, so what is checked is which of them is active.
    EXPECT_TRUE(maelis->Owner().FindInSubtree("Summon")->ActiveInHierarchy());
    EXPECT_FALSE(maelis->Owner().FindInSubtree("Progress")->ActiveInHierarchy());
    driver.Frames(60);
    SnapshotAtEverySize(driver, "roster");
    // A negative turn moves down the list, to the allies below the divider.
    driver.Scroll("AllySelect/Frame/List", -6);
    driver.Frames(30);
    SnapshotAtEverySize(driver, "roster-unowned");

    // The race filter offers every race, spelt as the game spells them, the list opening beside it.
    driver.Click("AllySelect/Frame/Filters/Race");
    auto* races = driver.WaitFor("Dropdown List");
    ASSERT_NE(races, nullptr);
    driver.Frames(20);
    // The spelling is part of the entry's name, so a corrected "Monsterous" would not be found.
    // Entries count from 0, which is "None".
    EXPECT_NE(driver.Find("Dropdown List/Viewport/Content/Item 20: Monsterous"), nullptr);
    EXPECT_NE(driver.Find("Dropdown List/Viewport/Content/Item 24: Undead"), nullptr);
    // Undead is expected at 24 alone; finding it at 25 too would mean a doubled entry.
    EXPECT_EQ(driver.Find("Dropdown List/Viewport/Content/Item 25: Undead"), nullptr);
    SnapshotAtEverySize(driver, "race-filter");
    driver.Press(engine::Key::Escape);
    driver.WaitUntil([&] { return driver.Find("Dropdown List") == nullptr; }, "the list to close");
    EXPECT_NE(driver.Find("AllySelect/Frame"), nullptr) << "Escape closed the roster under the list";

    // An elf filter leaves the elves: Ilvaine above the divider, Liriel below; None shows all again.
    Choose(driver, "Race", 4, "Elf");
    EXPECT_EQ(TextAt(driver, "Filters/Race/Caption"), "Racial Filter: Elf");
    // Whole lists are compared, so an ally of another race left in either section fails the check
    // as surely as a missing elf.
    EXPECT_EQ(NamesShown<AllyTile>(*roster), std::vector<std::string>{"Ilvaine of the Reeds"});
    EXPECT_EQ(NamesShown<UnknownAllyTile>(*roster), std::vector<std::string>{"Liriel Thornveil"});
    SnapshotAtEverySize(driver, "roster-elves");
    Choose(driver, "Race", 0, "None");
    EXPECT_EQ(TextAt(driver, "Filters/Race/Caption"), "Racial Filter: None");
    // Clearing the filter must bring back both sections in full, four and eight.
    EXPECT_EQ(roster->OwnedTiles().size(), 4u);
    EXPECT_EQ(roster->UnownedTiles().size(), 8u);

    // Maelis's shards are complete: summoning her asks for the price, then she joins for 100 gold.
    const auto gold = GoldShown(driver);
    // The button is kept for the second try further down, which works only as long as declining
    // leaves the tile in place.
    auto* summon =
        TileOf<UnknownAllyTile>(*roster, "Maelis")->Owner().FindInSubtree("Summon")->FindInSubtree("Button");
    // Maelis is in the lower section, so the roster may have to scroll before her button can be
    // pressed.
    ClickInTheRoster(driver, *summon);
    // The ally's name is shown as written, never read as mark-up.
    const auto name = engine::RichText::Escape("Maelis Dawnmantle");
    EXPECT_EQ(AwaitMessage(driver), "It costs 100 gold to summon " + name + ". Summon this ally?");
    // Escape declines: nothing is spent and she stays to summon.
    driver.Press(engine::Key::Escape);
    driver.WaitUntil([&] { return driver.Find("MessageBox/Frame") == nullptr; }, "the box to close");
    // Nothing is expected to change, so the check would pass at once if made too early. The frames
    // leave time for a wrong charge to show.
    driver.Frames(30);
    EXPECT_EQ(GoldShown(driver), gold);
    EXPECT_NE(TileOf<UnknownAllyTile>(*roster, "Maelis"), nullptr);
    EXPECT_NE(driver.Find("AllySelect/Frame"), nullptr) << "Escape closed the roster under the box";
    // A double press asks once.
    DoubleClick(driver, *summon);
    EXPECT_EQ(AwaitMessage(driver), "It costs 100 gold to summon " + name + ". Summon this ally?");
    // A second box from the second press could come a little later, so some frames pass before the
    // boxes are counted.
    driver.Frames(30);
    EXPECT_EQ(driver.App().FindObjectsOfType<MessageBox>().size(), 1u);
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Summon");
    driver.Frames(30);
    SnapshotAtEverySize(driver, "summon");
    // On this box the step accepts: the summon goes ahead and the next message reports it.
    // Declining was done with Escape above.
    DismissTheBox(driver);
    EXPECT_EQ(AwaitMessage(driver), "You have summoned " + name);
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Success");
    SnapshotAtEverySize(driver, "summoned");
    DismissTheBox(driver);
    WaitUntilSettled(driver, "the roster after the summon");
    // One ally has moved across the divider: 4 + 1 held and 8 - 1 to summon.
    EXPECT_EQ(roster->OwnedTiles().size(), 5u);
    EXPECT_EQ(roster->UnownedTiles().size(), 7u);
    EXPECT_NE(TileOf<AllyTile>(*roster, "Maelis"), nullptr);
    EXPECT_TRUE(driver.WaitUntil([&] { return GoldShown(driver) == gold - 100; }, "the gold to fall by 100"));
    SnapshotAtEverySize(driver, "roster-five");

    // Her training asks for the paladin's seal, which the player does not hold yet: drawn, and 0 held.
    OpenTheProfileOf(driver, *roster, "Maelis");
    ShowPage(driver, "Training");
    EXPECT_EQ(TextAt(driver, "AllyProfile/Frame/Pages/TrainingTab/Seals/Class/Name"), "Paladin's Seal");
    // A seal not held at all must still have its tile, reading 0 of the 1 needed.
    EXPECT_EQ(TextAt(driver, "AllyProfile/Frame/Pages/TrainingTab/Seals/Class/Quantity/Label"), "0/1");
    SnapshotAtEverySize(driver, "maelis-training");
    driver.Press(engine::Key::Escape);
    driver.WaitUntil([&] { return driver.Find("AllyProfile/Frame") == nullptr; }, "her profile to close");

    // Quillon, still to summon, opens his info: name, traits, starting abilities and shards.
    ClickInTheRoster(driver, TileOf<UnknownAllyTile>(*roster, "Quillon")->Icon()->Owner());
    ASSERT_NE(driver.WaitFor("AllyItemInfo/Frame/Info/AllStats", 1800), nullptr);
    WaitUntilSettled(driver, "the ally's info");
    EXPECT_EQ(TitleOf(driver, "AllyItemInfo"), engine::RichText::Escape("Quillon Ashgrove"));
    EXPECT_EQ(TextAt(driver, "AllyItemInfo/Frame/Info/Traits/Race/Text"), "Race: Human");
    EXPECT_EQ(TextAt(driver, "AllyItemInfo/Frame/Info/Traits/Class/Text"), "Class: Wizard");
    EXPECT_EQ(TextAt(driver, "AllyItemInfo/Frame/Shards/Count"), "4/10");
    auto* info = driver.App().FindObjectOfType<AllyItemInfoContent>();
    ASSERT_NE(info, nullptr);
    const auto starting = AbilitiesShown(driver, "AllyItemInfo/Frame/Info/Abilities");
    // Without this, two empty lists would compare equal and the next check would prove nothing.
    EXPECT_FALSE(starting.empty());
    EXPECT_EQ(starting, StartingAbilitiesOf("quillon"));
    SnapshotAtEverySize(driver, "quillon-info");

    // Story: his description, closed by OK.
    driver.Click("AllyItemInfo/Frame/Info/Traits/Story");
    ASSERT_NE(driver.WaitFor("AllyStory/Frame/Okay", 1800), nullptr);
    WaitUntilSettled(driver, "the story");
    EXPECT_EQ(TitleOf(driver, "AllyStory"), engine::RichText::Escape("Quillon Ashgrove"));
    // The description is expected exactly as the codex has it, while the title above is expected
    // escaped.
    EXPECT_EQ(TextAt(driver, "AllyStory/Frame/Story/Viewport/Text"),
              Codex::AllyBook().Lookup("quillon")->description);
    SnapshotAtEverySize(driver, "quillon-story");
    driver.Click("AllyStory/Frame/Okay");
    driver.WaitUntil([&] { return driver.Find("AllyStory/Frame") == nullptr; }, "the story to close");

    // All stats: a row for every stat, at his base values without a bonus.
    driver.Click("AllyItemInfo/Frame/Info/AllStats");
    ASSERT_NE(driver.WaitFor("AllyStats/Frame/Stats/StatGlanceMitigation", 1800), nullptr);
    WaitUntilSettled(driver, "the stats");
    const auto quillonContent = Codex::AllyBook().Lookup("quillon");
    // The bonus is written out even when it is zero, and its colour mark-up is part of the text
    // compared.
    EXPECT_EQ(TextAt(driver, "AllyStats/Frame/Stats/StatHealth/Value"),
              std::to_string(quillonContent->baseStats.GetBaseStatValue(StatType::Health)) +
                  " <color=green>+0</color>");
    SnapshotAtEverySize(driver, "quillon-stats");
    driver.Click("AllyStats/Frame/CloseButton");
    driver.WaitUntil([&] { return driver.Find("AllyStats/Frame") == nullptr; }, "the stats to close");
    // The info window lay under the story and the stats, so it is closed last.
    driver.Click("AllyItemInfo/Frame/CloseButton");
    driver.WaitUntil([&] { return driver.Find("AllyItemInfo/Frame") == nullptr; }, "the info to close");
}

TEST(AllyRosterJourney, IlvainesShardAmongTheWolfdensRewardsOpensHerInfoWindow) {
    GameDriver driver(GameLaunch());
    ASSERT_NE(WaitForScreen<Town>(driver, "Town"), nullptr);
    // The game arrives in town; going back from there leads to the territory, where the Wolfden's
    // node is.
    ClickBack(driver);
    ASSERT_NE(WaitForScreen<Territory>(driver, "Territory"), nullptr);
    driver.Click("Territory/Node_wolfden");
    ASSERT_NE(driver.WaitFor("PreInstanceSelect/Frame/Rewards", 1800), nullptr);
    WaitUntilSettled(driver, "the pre-instance window");
    driver.Click("PreInstanceSelect/Frame/Rewards");
    ASSERT_NE(driver.WaitFor("PreInstanceRewards/Frame/ThirdButton", 1800), nullptr);
    WaitUntilSettled(driver, "the rewards");
    driver.Click("PreInstanceRewards/Frame/ThirdButton");
    driver.Frames(10);
    // Stays null unless a tile passes all the tests in the loop, and the ASSERT below then stops
    // the journey before the tile is used.
    RewardTile* shard = nullptr;
    for (auto* tile : driver.App().FindObjectsOfType<RewardTile>()) {
        // Rewards can be of other kinds. The cast gives null for those and for a tile without an
        // item, and the loop passes over them.
        const auto* item = dynamic_cast<const ItemQtyRef*>(tile->Item().get());
        // Type and ID are both needed, since the ID is the ally's own and does not say that the
        // item is a shard. The last condition leaves out tiles that exist but are not shown, as a
        // press at their place would land on something else.
        if (item && item->Item.itemType == ItemType::Shard && item->Item.itemID == "ilvaine" &&
            tile->Owner().ActiveInHierarchy())
            shard = tile;
    }
    ASSERT_NE(shard, nullptr) << "no shard of Ilvaine among the Wolfden's rewards";
    driver.ClickAt(driver.ScreenPointOf(shard->Owner()));
    ASSERT_NE(driver.WaitFor("AllyItemInfo/Frame/Info/AllStats", 1800), nullptr);
    WaitUntilSettled(driver, "her info");
    // A shard is an item too, so both windows could answer the press. Only the ally's may open.
    EXPECT_EQ(driver.Find("ItemInfo/Frame"), nullptr) << "the general item window opened";
    EXPECT_EQ(TitleOf(driver, "AllyItemInfo"), engine::RichText::Escape("Ilvaine of the Reeds"));
    EXPECT_EQ(TextAt(driver, "AllyItemInfo/Frame/Info/Traits/Race/Text"), "Race: Elf");
    SnapshotAtEverySize(driver, "ilvaine-info");
    driver.Press(engine::Key::Escape);
    driver.WaitUntil([&] { return driver.Find("AllyItemInfo/Frame") == nullptr; }, "her info to close");
    // Escape must take away one layer only and leave the rewards list that the shard was pressed
    // in.
    EXPECT_NE(driver.Find("PreInstanceRewards/Frame"), nullptr) << "Escape closed more than the info";
}

}  // namespace
}  // namespace corvel::testing

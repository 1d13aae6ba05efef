#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/controls/Toggle.h"
#include "journeys/formations/FormationJourney.h"
#include "support/StandInServer.h"

namespace corvel::testing {
namespace {

using namespace formations;

/// Presses the row's star.
void PressTheStar(GameDriver& driver, Formation& editor, std::string_view name) {
    auto* row = RowOf(editor, name);
    ASSERT_NE(row, nullptr) << name;
    driver.ClickAt(driver.ScreenPointOf(*row->Owner().FindInSubtree("Favorite")));
    driver.WaitUntilIdle("what the star brings");
}

TEST(FormationFavoritesJourney, AStarNeedsAFullFormationARequiredAllyIsShownAndASavedStarSurvivesALaterSave) {
    GameDriver driver(GameLaunch());
    auto* editor = OpenTheEditor(driver);
    ASSERT_NE(editor, nullptr);

    // Iron Wedge is empty: its star is refused and goes back.
    PressTheStar(driver, *editor, "Iron Wedge");
    EXPECT_EQ(AwaitMessage(driver), "Formation must be full to save");
    EXPECT_EQ(TitleOf(driver, "MessageBox"), "Error");
    LookAtEveryShape(driver, "not-full");
    PressInTheBox(driver, "Okay");
    EXPECT_FALSE(RowOf(*editor, "Iron Wedge")->FavoriteShown()) << "the refused star stayed on";
    EXPECT_FALSE(StoredFavorite("iron_wedge"));

    // The restricted formation: its first place shows the ally it requires, and lists only him.
    Select(driver, *editor, "Hollowhelm's Oath");
    ASSERT_EQ(editor->Tiles().size(), 3u);
    auto* required = editor->Tiles()[0]->Icon();
    EXPECT_EQ(required->Ally(), nullptr) << "a required ally counts as placed";
    EXPECT_FALSE(required->Owner().FindInSubtree("Empty")->ActiveInHierarchy());
    EXPECT_TRUE(required->Owner().FindInSubtree("Portrait")->ActiveInHierarchy());
    EXPECT_EQ(TextOf(required->Owner().FindInSubtree("Name")), "Brannoc Hollowhelm");
    // Its info mark shows, as with any ally shown, but opens nothing while he is not placed.
    driver.ClickAt(driver.ScreenPointOf(*required->Owner().FindInSubtree("Info")));
    driver.WaitUntilIdle("a press on the info mark");
    EXPECT_EQ(driver.Find("BattleAllyWindow/Frame"), nullptr) << "the required ally's info opened";
    EXPECT_FALSE(editor->Tiles()[0]->Owner().FindInSubtree("Clear")->ActiveInHierarchy());
    EXPECT_EQ(SaveLabel(driver), "0/3  Save Form");
    LookAtEveryShape(driver, "oath-empty");
    auto* picker = OpenThePicker(driver, *editor, 0);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->ShownAllies(), std::vector<std::string>{"brannoc"});
    LookAtEveryShape(driver, "picker-required");
    Pick(driver, "brannoc");
    Place(driver, *editor, 1, "sefa");
    Place(driver, *editor, 2, "torvik");
    EXPECT_EQ(SaveLabel(driver), "3/3  Save Form");

    driver.Click("Formation/Frame/Save");
    WaitUntilSettled(driver, "the save");
    EXPECT_EQ(StoredAllies("hollowhelm_oath"), (std::vector<std::string>{"brannoc", "sefa", "torvik"}));

    // An unsaved change, then a star on the chosen row: the star is saved over the stored places, and the
    // unsaved change stays unsaved, Save still lit.
    driver.ClickAt(driver.ScreenPointOf(*editor->Tiles()[2]->Owner().FindInSubtree("Clear")));
    driver.WaitUntilIdle("the cleared place");
    Place(driver, *editor, 2, "ilvaine");
    PressTheStar(driver, *editor, "Hollowhelm's Oath");
    WaitUntilSettled(driver, "the star's save");
    EXPECT_EQ(driver.Find("MessageBox/Frame"), nullptr) << "the star was refused";
    EXPECT_TRUE(StoredFavorite("hollowhelm_oath"));
    EXPECT_EQ(StoredAllies("hollowhelm_oath"), (std::vector<std::string>{"brannoc", "sefa", "torvik"}));
    EXPECT_TRUE(editor->Dirty()) << "the star's save dropped the unsaved places";
    EXPECT_TRUE(SaveTakesPresses(driver));
    // Saving the places keeps the star that was saved meanwhile.
    driver.Click("Formation/Frame/Save");
    WaitUntilSettled(driver, "the second save");
    EXPECT_EQ(StoredAllies("hollowhelm_oath"), (std::vector<std::string>{"brannoc", "sefa", "ilvaine"}));
    EXPECT_TRUE(StoredFavorite("hollowhelm_oath")) << "the later save undid the star";
}

TEST(FormationFavoritesJourney, TheFavouritesButtonListsOnlyFavouritesWithoutStars) {
    GameDriver driver(GameLaunch());
    auto* editor = OpenTheEditor(driver);
    ASSERT_NE(editor, nullptr);

    // Fill Iron Wedge and save it, then star it.
    Select(driver, *editor, "Iron Wedge");
    Place(driver, *editor, 0, "brannoc");
    Place(driver, *editor, 1, "ilvaine");
    Place(driver, *editor, 2, "torvik");
    Place(driver, *editor, 3, "sefa");
    driver.Click("Formation/Frame/Save");
    WaitUntilSettled(driver, "the save");
    // An impatient double click on the star stars it once.
    const auto star = driver.ScreenPointOf(*RowOf(*editor, "Iron Wedge")->Owner().FindInSubtree("Favorite"));
    driver.DoubleClickAt(star);
    WaitUntilSettled(driver, "the star's save");
    EXPECT_TRUE(StoredFavorite("iron_wedge"));
    EXPECT_TRUE(RowOf(*editor, "Iron Wedge")->FavoriteShown());

    // Favourites: the two starred formations, without stars; the first is chosen.
    driver.Click("Formation/Frame/Tabs/Favorites");
    driver.WaitUntilIdle("the favourites");
    EXPECT_EQ(editor->CurrentFilter(), Formation::FormationFilter::Favorite);
    EXPECT_EQ(RowNames(*editor), (std::vector<std::string>{"Line of Three", "Iron Wedge"}));
    for (auto* row : editor->Rows())
        EXPECT_FALSE(row->Owner().FindInSubtree("Favorite")->ActiveInHierarchy());
    EXPECT_EQ(TextOf(driver, "Formation/Frame/Details/Name"), "Line of Three");
    LookAtEveryShape(driver, "favorites");
    // Pressed again, the same list stays; All brings the four back with their stars.
    driver.Click("Formation/Frame/Tabs/Favorites");
    driver.WaitUntilIdle("the favourites again");
    EXPECT_EQ(RowNames(*editor).size(), 2u);
    driver.Click("Formation/Frame/Tabs/All");
    driver.WaitUntilIdle("every formation");
    EXPECT_EQ(RowNames(*editor).size(), 4u);
    EXPECT_TRUE(RowOf(*editor, "Iron Wedge")->FavoriteShown());

    // An unsaved change to a formation without a star, then Favourites: asked first; No keeps the store.
    Select(driver, *editor, "Circle of Thorns");
    ASSERT_EQ(editor->Tiles().size(), 5u);
    Place(driver, *editor, 4, "brannoc");
    EXPECT_EQ(SaveLabel(driver), "1/5  Save Form");
    driver.Click("Formation/Frame/Tabs/Favorites");
    driver.WaitUntilIdle("the favourites");
    EXPECT_EQ(driver.Find("MessageBox/Frame"), nullptr) << "a formation that cannot be saved asked";
    EXPECT_EQ(RowNames(*editor).size(), 2u);
    EXPECT_TRUE(StoredAllies("circle_of_thorns").empty());
}

TEST(FormationFavoritesJourney, ARefusedSaveOnTheWayToAnEmptyFavouritesListShowsItsErrorAndNothingElse) {
    GameDriver driver(GameLaunch());
    auto* editor = OpenTheEditor(driver);
    ASSERT_NE(editor, nullptr);
    // No favourite left.
    PressTheStar(driver, *editor, "Line of Three");
    WaitUntilSettled(driver, "the star's save");
    ASSERT_FALSE(StoredFavorite("line_of_three"));

    // A change to Line of Three, then Favourites: asked, Yes sends the save, and the empty list follows.
    driver.ClickAt(driver.ScreenPointOf(*editor->Tiles()[1]->Owner().FindInSubtree("Clear")));
    driver.WaitUntilIdle("the cleared place");
    Place(driver, *editor, 1, "torvik");
    driver.Server()->InjectFault("for_sv: error 4, once");
    driver.Click("Formation/Frame/Tabs/Favorites");
    EXPECT_EQ(AwaitMessage(driver), "Unsaved formation changes!\nWould you like to save?");
    PressInTheBox(driver, "Okay");
    EXPECT_EQ(AwaitMessage(driver).rfind("Error saving formation: ", 0), 0u);
    PressInTheBox(driver, "Okay");
    EXPECT_TRUE(RowNames(*editor).empty());
    EXPECT_EQ(editor->SelectedRow(), nullptr);
    EXPECT_TRUE(editor->Tiles().empty()) << "the refusal showed a formation again";
    EXPECT_EQ(TextOf(driver, "Formation/Frame/Details/Name"), Formation::NO_SELECTION);
    EXPECT_FALSE(SaveTakesPresses(driver));
    EXPECT_EQ(SaveLabel(driver), "Save Form");
    EXPECT_EQ(StoredAllies("line_of_three"), (std::vector<std::string>{"brannoc", "sefa", "ilvaine"}));
    LookAtEveryShape(driver, "no-favorites");
}

}  // namespace
}  // namespace corvel::testing
